// One planned rewrite of one element: the element as it stands in the snapshot and what to write into it
// (a whole style record, a text payload with or without a new frame, a frame, both arrowheads, or the
// stroke options of freehand ink). Planning makes candidates without touching providers; applying one
// takes the store's.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Values/Arrowhead.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <variant>

namespace vantiro {

struct StyleReplacement {
    struct Style {
        ElementStyle style;
        bool operator==(const Style&) const = default;
    };
    struct Text {
        TextElement payload;
        std::optional<ElementGeometry> geometry;
        bool operator==(const Text&) const = default;
    };
    struct Geometry {
        ElementGeometry geometry;
        bool operator==(const Geometry&) const = default;
    };
    // Absent: no arrowhead.
    struct Arrowheads {
        std::optional<Arrowhead> start;
        std::optional<Arrowhead> end;
        bool operator==(const Arrowheads&) const = default;
    };
    struct FreeDrawStrokeOptions {
        vantiro::FreeDrawStrokeOptions options;
        bool operator==(const FreeDrawStrokeOptions&) const = default;
    };

    std::variant<Style, Text, Geometry, Arrowheads, FreeDrawStrokeOptions> value;

    bool operator==(const StyleReplacement&) const = default;
};

struct StyleCandidate {
    Element baseline;
    StyleReplacement replacement;

    // The baseline with the replacement written; an element whose content would not change comes back as
    // it is, any other rewrite takes a new version and the providers' stamps.
    std::expected<Element, ElementMutationError> applied(const ElementProviders& providers) const;

    bool operator==(const StyleCandidate&) const = default;
};

} // namespace vantiro
