// One element a live gesture works on: an element of the committed scene that it changes, or one that it
// creates (drawing a shape, laying down ink), whose identifier no element of the scene may hold yet.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <utility>

namespace vantiro {

struct GestureTarget {
    enum class Kind : std::uint8_t { existing, insertion };

    Kind kind = Kind::existing;
    ElementID id;

    static GestureTarget existing(ElementID id) { return {Kind::existing, std::move(id)}; }
    static GestureTarget insertion(ElementID id) { return {Kind::insertion, std::move(id)}; }

    bool operator==(const GestureTarget&) const = default;
};

} // namespace vantiro
