/*
 * Times a hit test as a signpost interval and formats its counters as text. The caller keeps the
 * Interval that begin returns and hands it to end with the finished statistics. Both take the name
 * from HitTestPhases::rawValue, so the two ends of an interval match, and both use the one shared
 * signposter.
 */
#include "DrawEditor/HitTesting/HitTestTelemetry.hpp"

namespace vantiro {

namespace {
constexpr std::string_view candidateQueryName = "candidate-query";
} // namespace

namespace HitTestPhases {

// The argument is ignored because the enum has a single case; a second one would need a choice
// here, in fromRawValue and in end, which names candidateQuery itself.
std::string_view rawValue(HitTestPhase) {
    return candidateQueryName;
}

std::optional<HitTestPhase> fromRawValue(std::string_view rawValue) {
    if (rawValue == candidateQueryName)
        return HitTestPhase::candidateQuery;
    return std::nullopt;
}

} // namespace HitTestPhases

namespace HitTestTelemetry {

Log::Signposter& signposter() {
    // The language initialises a local static once even when threads race to it, so its creation
    // needs no lock.
    static Log::Signposter instance{std::string(subsystem), std::string(category)};
    return instance;
}

Interval begin(HitTestPhase phase) {
    Log::Signposter& signposts = signposter();
    const Log::SignpostID id = signposts.makeSignpostID();
    return Interval{signposts.beginInterval(Log::Word::named(HitTestPhases::rawValue(phase)), id)};
}

void end(Interval& interval, const HitTestStatistics& statistics) {
    const Log::Word name = Log::Word::named(HitTestPhases::rawValue(HitTestPhase::candidateQuery));
    // Tells a first end from a repeated one. The values fill the placeholders by position, so the
    // list must keep the order of the format string.
    if (interval.state.isOpen) {
        signposter().endInterval(name, interval.state,
                                 "considered={} skipped={} rejected={} precise={} hits={}",
                                 {statistics.elementsConsidered, statistics.policySkips,
                                  statistics.broadPhaseRejects, statistics.preciseTests, statistics.hits});
        return;
    }
    // The signposter ends an interval once; a second end is reported on a copy, the interval stays ended.
    Log::SignpostIntervalState again = interval.state;
    // Set on the copy alone, so interval.state stays closed and a third end takes this path again.
    again.isOpen = true;
    signposter().endInterval(name, again, "[Error] Interval already ended");
}

std::string summary(const HitTestStatistics& statistics) {
    // The phase name is spelled out here, so renaming the phase means changing this text as well
    // as candidateQueryName.
    return "hit-test phase=candidate-query considered=" + std::to_string(statistics.elementsConsidered) +
           " skipped=" + std::to_string(statistics.policySkips) +
           " rejected=" + std::to_string(statistics.broadPhaseRejects) +
           " precise=" + std::to_string(statistics.preciseTests) + " hits=" + std::to_string(statistics.hits);
}

} // namespace HitTestTelemetry

} // namespace vantiro
