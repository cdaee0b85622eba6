// A compact, comparable reference to a container's bound label: the label's id, edit stamps and scene
// frame. The line builder cuts its line open around the frame, and the scene cache rebuilds a line
// whenever its label's reference changes (the label moved, resized or was edited).
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vantiro {

struct BoundLabelReference {
    ElementID id;
    std::int64_t version = 0;
    std::int64_t versionNonce = 0;
    Rect frame; // the label's frame in scene coordinates, unrotated, as stored

    static BoundLabelReference forLabel(const Element& label) {
        const ElementCommon& common = label.common();
        return BoundLabelReference{common.id, common.version, common.versionNonce, common.geometry.frame};
    }

    bool operator==(const BoundLabelReference&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::BoundLabelReference> {
    std::size_t operator()(const vantiro::BoundLabelReference& reference) const {
        std::size_t seed = std::hash<vantiro::ElementID>{}(reference.id);
        vantiro::GeometryHash::combine(seed, std::hash<std::int64_t>{}(reference.version));
        vantiro::GeometryHash::combine(seed, std::hash<std::int64_t>{}(reference.versionNonce));
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::Rect>{}(reference.frame));
        return seed;
    }
};
