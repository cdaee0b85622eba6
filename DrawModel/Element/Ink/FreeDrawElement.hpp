// The payload of freehand ink: one stroke relative to the frame origin, whether its pressures are
// simulated, and how it is drawn. A stored stroke is exactly one segment, and either every sample carries
// a pressure (simulatePressure false) or none does.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"

#include <optional>

namespace vantiro {

class FreeDrawElement {
public:
    static std::optional<FreeDrawElement> make(InkPath path, bool simulatePressure,
                                               FreeDrawStrokeOptions strokeOptions,
                                               JSONObject extraProperties);

    // The tolerance under which a stroke counts as a dot; freehand input uses its absolute part too.
    static GeometryTolerance dotTolerance();
    // The largest width and height of a dot: absolute x (1 + relative) of the dot tolerance.
    static constexpr double dotExtent = 0.000100001;

    const InkPath& path() const { return path_; }
    bool simulatePressure() const { return simulatePressure_; }
    const FreeDrawStrokeOptions& strokeOptions() const { return strokeOptions_; }
    const JSONObject& extraProperties() const { return extraProperties_; }

    // At least three samples and the last point exactly on the first; such strokes are filled.
    bool isClosed() const;
    // The samples' bounds are no wider and no taller than the dot extent.
    bool isDot() const;

    bool operator==(const FreeDrawElement&) const = default;

private:
    FreeDrawElement(InkPath path, bool simulatePressure, FreeDrawStrokeOptions strokeOptions,
                    JSONObject extraProperties)
        : path_(std::move(path)), simulatePressure_(simulatePressure),
          strokeOptions_(std::move(strokeOptions)), extraProperties_(std::move(extraProperties)) {}

    InkPath path_;
    bool simulatePressure_;
    FreeDrawStrokeOptions strokeOptions_;
    JSONObject extraProperties_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::FreeDrawElement> {
    std::size_t operator()(const vantiro::FreeDrawElement& freeDraw) const {
        return vantiro::detail::ModelHash::of(freeDraw.path(), freeDraw.simulatePressure(),
                                              freeDraw.strokeOptions(), freeDraw.extraProperties());
    }
};
