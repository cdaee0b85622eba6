// Every static canvas repaint is two timed intervals with the counts of what each did: preparing the
// scene through the render cache, then drawing it. Only counts are logged, never document text.
// Subsystem "com.vantiro.mac.rendering", category "rendering".
#pragma once

#include "DrawRendering/Cache/RenderPreparationStatistics.hpp"
#include "Platform/Log/Signposter.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantiro {

namespace RenderTelemetry {

inline constexpr std::string_view subsystem = "com.vantiro.mac.rendering";
inline constexpr std::string_view category = "rendering";

// Created once, on first use, from any thread.
Log::Signposter& signposter();

struct Interval {
    Log::SignpostIntervalState state;
};

// Opens a "scene-preparation" interval with a new signpost identifier and an empty message.
Interval beginScenePreparation();
// Ends it with "hits=<n> misses=<n> tombstones=<n> omissions=<n> culled=<n> visible=<n>". An interval
// that already ended gets an end marked "[Error] Interval already ended" instead.
void endScenePreparation(Interval& interval, const RenderPreparationStatistics& statistics);

Interval beginStaticViewportRender();
// Ends it with "drawn=<n> skipped=<n> issues=<n>", or as above when it already ended.
void endStaticViewportRender(Interval& interval, std::int64_t drawn, std::int64_t skipped,
                             std::int64_t issues);

// The same counts as plain text: "render phase=scene-preparation hits=1 misses=2 ..." and
// "render phase=static-viewport-render drawn=1 skipped=2 issues=3".
std::string scenePreparationSummary(const RenderPreparationStatistics& statistics);
std::string staticViewportRenderSummary(std::int64_t drawn, std::int64_t skipped, std::int64_t issues);

} // namespace RenderTelemetry

} // namespace vantiro
