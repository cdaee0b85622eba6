/*
 * Converts a width variation between its stored text and its kind, and builds stroke options; text
 * taken in by fromRawValue comes back from rawValue unchanged.
 */
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"

namespace vantiro {

FreeDrawVariability FreeDrawVariability::fromRawValue(std::string rawValue) {
    if (rawValue == "variable")
        return variable();
    if (rawValue == "constant")
        return constant();
    return other(std::move(rawValue));
}

std::string FreeDrawVariability::rawValue() const {
    switch (kind_) {
    case Kind::variable:
        return "variable";
    case Kind::constant:
        return "constant";
    // Leaves the switch so that the return below serves the open case and gives the function a
    // value on every path.
    case Kind::other:
        break;
    }
    return otherText_;
}

std::optional<FreeDrawStrokeOptions>
FreeDrawStrokeOptions::make(FreeDrawVariability variability, Scalar streamline, JSONObject extraProperties) {
    if (streamline.value() < 0.0)
        return std::nullopt;
    if (streamline.value() > 1.0)
        return std::nullopt;
    return FreeDrawStrokeOptions(std::move(variability), streamline, std::move(extraProperties));
}

// Uses the constructor directly: 0.5 is within range, so there is no failure to pass on.
FreeDrawStrokeOptions FreeDrawStrokeOptions::defaults() {
    return FreeDrawStrokeOptions(FreeDrawVariability::variable(), Scalar::constant(0.5), JSONObject());
}

} // namespace vantiro
