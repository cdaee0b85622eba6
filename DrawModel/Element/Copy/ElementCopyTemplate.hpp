// One planned copy of an element when the user duplicates a selection or drags a copy of it: the copy in
// its detached form, with its new identity, order key and version data, which the drag then moves by its
// offset. Links to elements outside the copied set are dropped, links inside it are rewritten to the copies.
#pragma once

#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Copy/ElementCopyError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <functional>
#include <unordered_map>

namespace vantiro {

struct ElementCopyTemplate {
    ElementID sourceID;
    // The identifier the map gives for sourceID.
    ElementID id;
    FractionalIndex index;
    // The detached copy at the source's position, carrying id and index.
    Element base;

    // elementIDMap maps every element of the copied set to the identifier of its copy. The identifier
    // provider is not called; the seed, the version nonce and the time are drawn in that order once the
    // source is known to be copyable, even when building the detached payload then fails.
    static std::expected<ElementCopyTemplate, ElementCopyError>
    make(const Element& source, FractionalIndex index,
         const std::unordered_map<ElementID, ElementID>& elementIDMap, const ElementProviders& providers);

    // base with its frame moved by the offset and nothing else changed: line points and ink are
    // frame-relative and move with it.
    std::expected<Element, ElementCopyError> element(Vector offsetBy) const;

    bool operator==(const ElementCopyTemplate&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementCopyTemplate> {
    std::size_t operator()(const vantiro::ElementCopyTemplate& copy) const {
        return vantiro::detail::ModelHash::of(copy.sourceID, copy.id, copy.index, copy.base);
    }
};
