// The raw reading of one pointer or tablet event that feeds freehand ink: where it happened in the canvas
// view, what kind of pointer produced it, its pressure as reported, its time and the modifier keys. The
// device of a stroke (a pen recording pressure, or anything else) is decided from the press's reading.
#pragma once

#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawGeometry/Point.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vantiro {

enum class InkPointerSubtype : std::uint8_t { mouse, tabletPoint, tabletProximity, touch, unrecognized };

inline constexpr std::array<InkPointerSubtype, 5> inkPointerSubtypes{
    InkPointerSubtype::mouse, InkPointerSubtype::tabletPoint, InkPointerSubtype::tabletProximity,
    InkPointerSubtype::touch, InkPointerSubtype::unrecognized};

// A stylus stroke records the pen's pressure; a simulated one (mouse, trackpad, touch, anything else)
// records none and the renderer simulates it.
enum class InkDeviceKind : std::uint8_t { stylus, simulated };

inline constexpr std::array<InkDeviceKind, 2> inkDeviceKinds{InkDeviceKind::stylus, InkDeviceKind::simulated};

struct InkPointerReading {
    Point viewPoint;
    InkPointerSubtype subtype = InkPointerSubtype::mouse;
    // As reported: neither clamped nor tested for finiteness.
    double rawPressure = 0.0;
    // Seconds.
    double timestamp = 0.0;
    GestureModifiers modifiers;

    // The device of a stroke whose press gave this reading.
    InkDeviceKind deviceKind() const {
        return subtype == InkPointerSubtype::tabletPoint || subtype == InkPointerSubtype::tabletProximity
                   ? InkDeviceKind::stylus
                   : InkDeviceKind::simulated;
    }

    // Two unusable pressures (NaN) count as the same pressure, so that a reading always equals itself and
    // a repeated reading is recognised whatever its pressure.
    friend bool operator==(const InkPointerReading& a, const InkPointerReading& b) {
        const bool samePressure =
            a.rawPressure == b.rawPressure || (std::isnan(a.rawPressure) && std::isnan(b.rawPressure));
        return a.viewPoint == b.viewPoint && a.subtype == b.subtype && samePressure &&
               a.timestamp == b.timestamp && a.modifiers == b.modifiers;
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::InkPointerReading> {
    std::size_t operator()(const vantiro::InkPointerReading& reading) const {
        std::size_t seed = std::hash<vantiro::Point>{}(reading.viewPoint);
        vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(reading.subtype));
        const double pressure = std::isnan(reading.rawPressure) ? 0.0 : reading.rawPressure;
        vantiro::GeometryHash::combineNumber(seed, pressure);
        vantiro::GeometryHash::combineNumber(seed, reading.timestamp);
        vantiro::GeometryHash::combine(seed, reading.modifiers.rawValue);
        return seed;
    }
};
