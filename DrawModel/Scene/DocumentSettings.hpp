// The document's own settings: the canvas background colour and the grid spacing, with the unknown keys
// of the stored settings object carried so that a load and save preserves them.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ColorString.hpp"

#include <cstddef>
#include <functional>
#include <optional>

namespace vantiro {

struct DocumentSettings {
    ColorString viewBackgroundColor;
    // Absent when the document has none.
    std::optional<Scalar> gridSize;
    JSONObject extraProperties;

    // Background "#ffffff", grid size 20, no extra keys: what a new document starts from.
    static const DocumentSettings& defaults();

    bool operator==(const DocumentSettings&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::DocumentSettings> {
    std::size_t operator()(const vantiro::DocumentSettings& settings) const {
        return vantiro::detail::ModelHash::of(settings.viewBackgroundColor, settings.gridSize,
                                              settings.extraProperties);
    }
};
