// How an edited text is laid out and sized: wrapped at a fixed width, the box keeping that width and its
// height following the lines, or unwrapped, the box taking the widest line.
#pragma once

#include <optional>

namespace vantiro {

class TextEditMode {
public:
    static TextEditMode intrinsic() { return TextEditMode(false, 0.0); }
    static TextEditMode constrained(double width) { return TextEditMode(true, width); }

    bool isIntrinsic() const { return !constrained_; }
    // The wrapping width of a constrained mode; none for intrinsic.
    std::optional<double> constrainedWidth() const {
        return constrained_ ? std::optional<double>(width_) : std::nullopt;
    }

    // Widths compare as doubles, so a constrained mode with a NaN width equals nothing, itself included.
    bool operator==(const TextEditMode&) const = default;

private:
    TextEditMode(bool constrained, double width) : constrained_(constrained), width_(width) {}

    bool constrained_;
    double width_;
};

} // namespace vantiro
