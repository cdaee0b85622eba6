/*
 * Brackets a document load with a signpost interval and a closing log line. The interval from
 * begin carries the byte count to succeeded or failed, and just one of these should be called for
 * it, since both end it through the shared signposter.
 */
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"

#include <string>

namespace vantiro {

namespace RestoreTelemetry {

const Log::Logger& logger() {
    static const Log::Logger instance{std::string(subsystem), std::string(category)};
    return instance;
}

Log::Signposter& signposter() {
    static Log::Signposter instance{std::string(subsystem), std::string(category)};
    return instance;
}

Interval begin(std::int64_t byteCount) {
    Log::Signposter& signposts = signposter();
    // A new identifier per load keeps overlapping intervals apart, as they share the name
    // "restore".
    const Log::SignpostID id = signposts.makeSignpostID();
    return Interval{signposts.beginInterval("restore", id), byteCount};
}

void succeeded(Interval& interval, std::int64_t elementCount, std::int64_t diagnosticCount) {
    signposter().endInterval("restore", interval.state);
    logger().info("restore outcome={} bytes={} elements={} diagnostics={}",
                  {Log::Word("success"), interval.byteCount, elementCount, diagnosticCount});
}

void failed(Interval& interval, RestoreOutcomeCategory category) {
    signposter().endInterval("restore", interval.state);
    logger().error("restore outcome={} bytes={}",
                   {Log::Word::named(RestoreOutcome::rawValue(category)), interval.byteCount});
}

} // namespace RestoreTelemetry

} // namespace vantiro
