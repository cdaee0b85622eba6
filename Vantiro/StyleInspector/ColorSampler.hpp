// Picks a colour from anywhere on the screen for the colour picker's eyedropper. One sampling at a time:
// a new begin replaces a completion still waiting, which is then never called; a finish hands the colour
// (or none, when the user cancelled) to the waiting completion once.
#pragma once

#include "DrawEditor/Defaults/StyleColor.hpp"

#include <functional>
#include <optional>

namespace vantiro {

class ColorSampler {
public:
    using Completion = std::function<void(std::optional<StyleColor>)>;

    virtual ~ColorSampler() = default;
    // False where the platform offers no way to sample (the eyedropper is then disabled).
    virtual bool isAvailable() const = 0;
    virtual void begin(Completion completion) = 0;
    virtual void finish(std::optional<StyleColor> color) = 0;
};

} // namespace vantiro
