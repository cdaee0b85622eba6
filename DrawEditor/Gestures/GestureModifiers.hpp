// The modifier keys held during a pointer gesture. The roles follow the desktop conventions of the
// editor: shift keeps proportions and snaps angles, option draws about the centre, command suspends grid
// snapping and arrow binding. On Linux command is the Ctrl key, option Alt and control the Meta key.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

namespace vantiro {

struct GestureModifiers {
    std::uint8_t rawValue = 0;

    static constexpr GestureModifiers none() { return {}; }
    static constexpr GestureModifiers shift() { return {1}; }
    static constexpr GestureModifiers option() { return {2}; }
    static constexpr GestureModifiers command() { return {4}; }
    static constexpr GestureModifiers control() { return {8}; }

    static GestureModifiers fromQt(Qt::KeyboardModifiers flags) {
        GestureModifiers modifiers;
        if (flags.testFlag(Qt::ShiftModifier))
            modifiers = modifiers | shift();
        if (flags.testFlag(Qt::AltModifier))
            modifiers = modifiers | option();
        if (flags.testFlag(Qt::ControlModifier))
            modifiers = modifiers | command();
        if (flags.testFlag(Qt::MetaModifier))
            modifiers = modifiers | control();
        return modifiers;
    }

    constexpr bool contains(GestureModifiers member) const {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr GestureModifiers removing(GestureModifiers member) const {
        return {static_cast<std::uint8_t>(rawValue & ~member.rawValue)};
    }
    friend constexpr GestureModifiers operator|(GestureModifiers a, GestureModifiers b) {
        return {static_cast<std::uint8_t>(a.rawValue | b.rawValue)};
    }

    constexpr bool operator==(const GestureModifiers&) const = default;
};

// Qt stamps input events in milliseconds; the gestures measure dwell and pointer speed in seconds.
namespace GestureEventTime {
constexpr double seconds(std::uint64_t milliseconds) {
    return static_cast<double>(milliseconds) / 1000.0;
}
} // namespace GestureEventTime

} // namespace vantiro
