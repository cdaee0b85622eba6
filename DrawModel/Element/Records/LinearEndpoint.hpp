// Names one end of a line or arrow: the first point or the last.
#pragma once

#include <array>

namespace vantiro {

enum class LinearEndpoint { start, end };

inline constexpr std::array<LinearEndpoint, 2> allLinearEndpoints{LinearEndpoint::start, LinearEndpoint::end};

constexpr LinearEndpoint opposite(LinearEndpoint endpoint) {
    return endpoint == LinearEndpoint::start ? LinearEndpoint::end : LinearEndpoint::start;
}

} // namespace vantiro
