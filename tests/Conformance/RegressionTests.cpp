// The faults the conformance runs have found, each as the smallest test that shows it. A test that still
// fails because the fault is not mended yet is disabled, with the fault named beside it; KnownFaults.hpp
// holds the matching switch that lets the random runs go on past it.
#include "ConformanceProgram.hpp"
#include "SceneRun.hpp"

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include <gtest/gtest.h>

namespace Conformance {
namespace {

JSONObject object(std::string_view text) {
    auto value = JSONValue::decode(text, JSONValue::Limits::defaults());
    return *value->asObject();
}

Element read(const JSONObject& stored) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    std::vector<DocumentDiagnostic> diagnostics;
    auto element = codec.decodeElement(stored, 0, FixedProviders::deterministic(), diagnostics);
    EXPECT_TRUE(element.has_value());
    return *element;
}

JSONObject written(const Element& element) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    auto stored = codec.encodeElement(element, 0);
    EXPECT_TRUE(stored.has_value());
    return *stored;
}

// Fault: reading a line, arrow or stroke makes every stored point absolute by adding the frame origin and
// relative again by taking the new origin off, so a frame origin with many digits rounds the points. The
// arrow below was moved by the editor and saved; loading it gives points (0, 63.999999999999986) instead
// of (0, 64) and a height to match. Found by the scene runs (element codec round trip after a translation).
// Mend: ElementRestore (linear and ink normalisation) should work in relative coordinates: subtract the
// smallest relative x and y from the relative points and add them to the origin, which leaves stored
// points that already start at 0 exactly as they are.
TEST(SaveAndLoad, DISABLED_KeepsTheGeometryOfLinesAndStrokesExactly) {
    const Element arrow = read(object(R"({"id": "a", "type": "arrow", "index": "a0", "x": -117.621364,
        "y": 122.425506, "width": 372.96304, "height": 64, "angle": 0, "points": [[0, 64], [372.96304, 0]],
        "version": 3, "seed": 1, "versionNonce": 2, "updated": 3, "elbowed": false})"));
    ASSERT_NE(arrow.kind().asLinear(), nullptr);
    EXPECT_EQ(arrow.kind().asLinear()->points()[0], *Point::make(0, 64));
    EXPECT_EQ(arrow.common().geometry.frame.height().value(), 64.0);
    EXPECT_EQ(read(written(arrow)), arrow);

    const Element stroke = read(object(R"({"id": "s", "type": "freedraw", "index": "a0", "x": 232,
        "y": 154.999647, "width": 27, "height": 107, "angle": 0, "points": [[0, 0], [27, 107]],
        "simulatePressure": true, "pressures": [], "version": 3, "seed": 1, "versionNonce": 2, "updated": 3,
        "strokeOptions": {"variability": "variable", "streamline": 0.5}})"));
    ASSERT_NE(stroke.kind().asFreeDraw(), nullptr);
    EXPECT_EQ(stroke.kind().asFreeDraw()->path().allSamples()[1].point(), *Point::make(27, 107));
    EXPECT_EQ(read(written(stroke)), stroke);
}

} // namespace
} // namespace Conformance
