/*
 * Times two rendering phases as signpost intervals and words their counts, either as the closing
 * message of the interval or as a plain string. A begin function hands the caller an Interval,
 * which has to come back to the end function of the same phase, since it holds the signposter's
 * state but not the phase. Both phases go through one private pair, `begin` and `end`, and through
 * one signposter shared by the process.
 */
#include "DrawRendering/Telemetry/RenderTelemetry.hpp"

#include "DrawRendering/Telemetry/RenderPhase.hpp"

#include <initializer_list>

namespace vantiro {

namespace RenderTelemetry {

namespace {

Interval begin(RenderPhase phase) {
    Log::Signposter& signposts = signposter();
    const Log::SignpostID id = signposts.makeSignpostID();
    return Interval{signposts.beginInterval(Log::Word::named(RenderPhases::rawValue(phase)), id)};
}

void end(Interval& interval, RenderPhase phase, Log::FormatText format,
         std::initializer_list<Log::Argument> arguments) {
    const Log::Word name = Log::Word::named(RenderPhases::rawValue(phase));
    if (interval.state.isOpen) {
        // Passes the caller's own state, not a copy, so that a change the signposter makes to it
        // is seen by the `isOpen` test at the next end.
        signposter().endInterval(name, interval.state, format, arguments);
        return;
    }
    // The signposter ends an interval once; a second end is reported on a copy, the interval stays ended.
    Log::SignpostIntervalState again = interval.state;
    // Set on the copy alone: set on `interval.state`, it could make a third end look like a first
    // one. The counts of a repeated end are dropped.
    again.isOpen = true;
    signposter().endInterval(name, again, "[Error] Interval already ended");
}

} // namespace

Log::Signposter& signposter() {
    static Log::Signposter instance{std::string(subsystem), std::string(category)};
    return instance;
}

Interval beginScenePreparation() {
    return begin(RenderPhase::scenePreparation);
}

void endScenePreparation(Interval& interval, const RenderPreparationStatistics& statistics) {
    end(interval, RenderPhase::scenePreparation,
        "hits={} misses={} tombstones={} omissions={} culled={} visible={}",
        {statistics.hits, statistics.misses, statistics.tombstones, statistics.omissions, statistics.culled,
         statistics.visible});
}

Interval beginStaticViewportRender() {
    return begin(RenderPhase::staticViewportRender);
}

void endStaticViewportRender(Interval& interval, std::int64_t drawn, std::int64_t skipped,
                             std::int64_t issues) {
    end(interval, RenderPhase::staticViewportRender, "drawn={} skipped={} issues={}",
        {drawn, skipped, issues});
}

// The phase is spelled out here, not taken from `RenderPhases::rawValue`, so a renamed phase has
// to be changed in both places.
std::string scenePreparationSummary(const RenderPreparationStatistics& statistics) {
    return "render phase=scene-preparation hits=" + std::to_string(statistics.hits) +
           " misses=" + std::to_string(statistics.misses) +
           " tombstones=" + std::to_string(statistics.tombstones) +
           " omissions=" + std::to_string(statistics.omissions) +
           " culled=" + std::to_string(statistics.culled) + " visible=" + std::to_string(statistics.visible);
}

std::string staticViewportRenderSummary(std::int64_t drawn, std::int64_t skipped, std::int64_t issues) {
    return "render phase=static-viewport-render drawn=" + std::to_string(drawn) +
           " skipped=" + std::to_string(skipped) + " issues=" + std::to_string(issues);
}

} // namespace RenderTelemetry

} // namespace vantiro
