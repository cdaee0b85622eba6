// Why a copy of an element could not be planned or moved. Only a missing identifier names an element;
// the other cases carry nothing.
#pragma once

#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <functional>
#include <optional>

namespace vantiro {

struct ElementCopyError {
    // In declaration order; the hash uses the position.
    enum class Case { unmappedSource, unsupportedElement, invalidDerivedGeometry, invalidDetachedPayload };

    Case which;
    // The source whose identifier the identifier map lacks; present for unmappedSource only.
    std::optional<ElementID> sourceID;

    static ElementCopyError unmappedSource(ElementID sourceID) {
        return ElementCopyError{Case::unmappedSource, std::move(sourceID)};
    }
    static ElementCopyError unsupportedElement() { return ElementCopyError{Case::unsupportedElement, {}}; }
    static ElementCopyError invalidDerivedGeometry() {
        return ElementCopyError{Case::invalidDerivedGeometry, {}};
    }
    static ElementCopyError invalidDetachedPayload() {
        return ElementCopyError{Case::invalidDetachedPayload, {}};
    }

    bool operator==(const ElementCopyError&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementCopyError> {
    std::size_t operator()(const vantiro::ElementCopyError& error) const {
        return vantiro::detail::ModelHash::of(static_cast<int>(error.which), error.sourceID);
    }
};
