/*
 * Drives the telemetry calls for both render phases and reads back what reached the log, then
 * checks the text forms on their own. A test sink, installed for the length of the first test,
 * collects begin and end records in order, so names, messages and signpost IDs can be compared row
 * by row. The second test needs no sink, because phase parsing and the summary functions simply
 * return values.
 */
#include "DrawRendering/Telemetry/RenderPhase.hpp"
#include "DrawRendering/Telemetry/RenderTelemetry.hpp"
#include "Platform/Log/TestSink.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace vantiro {
namespace {

TEST(RenderTelemetry, EachPhaseIsOneIntervalEndedWithItsCounts) {
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    RenderTelemetry::Interval preparation = RenderTelemetry::beginScenePreparation();
    RenderTelemetry::endScenePreparation(preparation, {1, 2, 3, 4, 5, 6});
    RenderTelemetry::Interval render = RenderTelemetry::beginStaticViewportRender();
    RenderTelemetry::endStaticViewportRender(render, 7, 8, 9);
    // Ending again is reported, not a failure.
    RenderTelemetry::endStaticViewportRender(render, 7, 8, 9);

    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.rendering", "rendering");
    // Stops on a wrong count, because the loop below indexes the five rows of `expected` by record
    // number.
    ASSERT_EQ(records.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {
        {"scene-preparation", ""},
        {"scene-preparation", "hits=1 misses=2 tombstones=3 omissions=4 culled=5 visible=6"},
        {"static-viewport-render", ""},
        {"static-viewport-render", "drawn=7 skipped=8 issues=9"},
        {"static-viewport-render", "[Error] Interval already ended"},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Records 0 and 2 are begins; 1, 3 and 4 are ends. Index 4 is even, so `i < 4` keeps the
        // repeated end from being expected as a begin.
        EXPECT_EQ(records[i].kind,
                  i % 2 == 0 && i < 4 ? Log::Record::Kind::intervalBegin : Log::Record::Kind::intervalEnd);
        EXPECT_EQ(records[i].intervalName, expected[i].first);
        EXPECT_EQ(records[i].message, expected[i].second);
    }
    // A begin and its end share one ID, and the two phases differ. The repeated end still carries
    // the ID of the interval it was called on.
    EXPECT_EQ(records[0].signpostID, records[1].signpostID);
    EXPECT_NE(records[0].signpostID, records[2].signpostID);
    EXPECT_EQ(records[3].signpostID, records[4].signpostID);
}

TEST(RenderTelemetry, PhasesAndSummaries) {
    EXPECT_EQ(RenderPhases::fromRawValue("scene-preparation"), RenderPhase::scenePreparation);
    EXPECT_EQ(RenderPhases::fromRawValue("static-viewport-render"), RenderPhase::staticViewportRender);
    // Matching is exact: letter case counts, and an empty string names no phase.
    EXPECT_EQ(RenderPhases::fromRawValue("Scene-Preparation"), std::nullopt);
    EXPECT_EQ(RenderPhases::fromRawValue(""), std::nullopt);
    EXPECT_EQ(RenderTelemetry::scenePreparationSummary({1, 2, 3, 4, 5, 6}),
              "render phase=scene-preparation hits=1 misses=2 tombstones=3 omissions=4 culled=5 visible=6");
    EXPECT_EQ(RenderTelemetry::staticViewportRenderSummary(1, 2, 3),
              "render phase=static-viewport-render drawn=1 skipped=2 issues=3");
}

} // namespace
} // namespace vantiro
