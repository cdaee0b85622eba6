/*
 * Marks the phases of an export as signpost intervals and logs how the export ended. begin returns
 * an Interval that the caller keeps and hands to one of the end overloads, which close it with
 * counts. Completion and failure messages are built by separate functions, so their text can be
 * had without logging it. Signposter and logger are each created on first use and shared by all
 * calls.
 */
#include "DrawExport/Telemetry/ExportTelemetry.hpp"

#include "Platform/Log/Logger.hpp"

#include <initializer_list>

namespace vantiro {

namespace ExportPhases {

// These texts name the signpost intervals and appear in the failure message, so a changed spelling
// shows up in both.
std::string_view rawValue(ExportPhase phase) {
    switch (phase) {
    case ExportPhase::preparation:
        return "preparation";
    case ExportPhase::rendering:
        return "rendering";
    case ExportPhase::encoding:
        return "encoding";
    case ExportPhase::destinationWrite:
        return "destination-write";
    }
    return "preparation";
}

std::optional<ExportPhase> fromRawValue(std::string_view text) {
    // Searching through rawValue keeps the two directions in step without a second table. The
    // match is exact, including case.
    for (ExportPhase phase : all)
        if (rawValue(phase) == text)
            return phase;
    return std::nullopt;
}

} // namespace ExportPhases

namespace ExportTelemetry {

namespace {

Log::Signposter& signposter() {
    static Log::Signposter instance{std::string(subsystem), std::string(category)};
    return instance;
}

const Log::Logger& logger() {
    static const Log::Logger instance{std::string(subsystem), std::string(category)};
    return instance;
}

void endNamed(Interval& interval, std::string_view name, Log::FormatText format,
              std::initializer_list<Log::Argument> arguments) {
    if (interval.state.isOpen) {
        signposter().endInterval(Log::Word::named(name), interval.state, format, arguments);
        return;
    }
    // The signposter ends an interval once; a second end is reported on a copy, the interval stays ended.
    Log::SignpostIntervalState again = interval.state;
    // Only the copy is marked open. The counts of the second end are dropped in favour of the
    // fixed error text.
    again.isOpen = true;
    signposter().endInterval(Log::Word::named(name), again, "[Error] Interval already ended");
}

} // namespace

Interval begin(ExportPhase phase) {
    Log::Signposter& signposts = signposter();
    const Log::SignpostID id = signposts.makeSignpostID();
    // The phase is stored beside the state so that end can close the interval under the name it
    // was begun with.
    return Interval{phase, signposts.beginInterval(Log::Word::named(ExportPhases::rawValue(phase)), id)};
}

void end(Interval& interval, std::int64_t elements, std::int64_t omissions) {
    endNamed(interval, ExportPhases::rawValue(interval.phase), "elements={} omissions={}",
             {elements, omissions});
}

// Closes under the encoding name whatever interval.phase holds, so the interval must have been
// begun with ExportPhase::encoding.
void end(Interval& interval, const ExportReport& report) {
    endNamed(interval, ExportPhases::rawValue(ExportPhase::encoding),
             "format={} elements={} omissions={} rejected={} sanitized={} fonts={} pixels={}x{} bitmap={} "
             "bytes={}",
             {Log::Word::named(report.formatID.rawValue), report.elementCount, report.omittedElementCount,
              report.rejectedPrimitiveCount, report.replacedCharacterCount, report.embeddedFontCount,
              report.pixelWidth, report.pixelHeight, report.bitmapByteCount, report.byteCount});
}

// Uses the same labels as the encoding interval and adds notices, which is the number of entries
// and not the sum of their counts. An SVG report with 3 elements, 1200 bytes and everything else
// zero has "pixels=0x0 bitmap=0 bytes=1200 notices=0" at its end.
std::string completionMessage(const ExportReport& report) {
    return "export completed format=" + report.formatID.rawValue +
           " elements=" + std::to_string(report.elementCount) +
           " omissions=" + std::to_string(report.omittedElementCount) +
           " rejected=" + std::to_string(report.rejectedPrimitiveCount) +
           " sanitized=" + std::to_string(report.replacedCharacterCount) +
           " fonts=" + std::to_string(report.embeddedFontCount) +
           " pixels=" + std::to_string(report.pixelWidth) + "x" + std::to_string(report.pixelHeight) +
           " bitmap=" + std::to_string(report.bitmapByteCount) +
           " bytes=" + std::to_string(report.byteCount) + " notices=" + std::to_string(report.notices.size());
}

void logCompleted(const ExportReport& report) {
    const std::string message = completionMessage(report);
    // The finished message goes in as an argument to a fixed format and is not used as the format
    // itself.
    logger().info("{}", {Log::Word::named(message)});
}

// Names only the format and the phase; the reason for the failure is not passed in and does not
// appear.
std::string failureMessage(ExportPhase phase, const ExportFormatID& formatID) {
    return "export failed format=" + formatID.rawValue +
           " phase=" + std::string(ExportPhases::rawValue(phase));
}

void logFailure(ExportPhase phase, const ExportFormatID& formatID) {
    const std::string message = failureMessage(phase, formatID);
    logger().error("{}", {Log::Word::named(message)});
}

} // namespace ExportTelemetry

} // namespace vantiro
