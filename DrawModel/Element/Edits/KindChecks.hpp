// The first test of nearly every edit: an element of a type the system does not model is held as raw
// JSON and is never edited.
#pragma once

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

namespace detail {

namespace KindChecks {

inline bool isUnsupported(const Element& element) {
    return element.kind().which() == ElementKind::Case::unsupported;
}

} // namespace KindChecks

} // namespace detail

} // namespace vantiro
