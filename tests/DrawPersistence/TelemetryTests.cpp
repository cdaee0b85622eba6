/*
 * Checks what loading a document leaves in the log and how codec errors are sorted into outcome
 * categories. The load tests install a TestSink, run loads through DocumentTest and read back the
 * records of the restore category: the begin and end of an interval, then one outcome line. The
 * category test needs no load and calls RestoreOutcome directly, first from error to category,
 * then from name to category and back.
 */
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantiro {

namespace {

// Every record the restore telemetry wrote during one load.
std::vector<Log::Record>
restoreRecords(std::string_view bytes,
               const ExcalidrawRestoreLimits& limits = ExcalidrawRestoreLimits::defaults(),
               const RestoreCancellation& cancellation = RestoreCancellation::never()) {
    // The sink is shared with the guard, so this function can still read the records it collected.
    // The guard has to be in place before the load, or the records would go to another sink.
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    (void)DocumentTest::load(bytes, limits, cancellation);
    return sink->records("com.vantiro.mac.persistence", "restore");
}

TEST(RestoreTelemetry, EachLoadIsOneIntervalAndOneOutcomeLine) {
    // 120 bytes holding three elements; every element field they lack is one diagnostic.
    std::string document = R"({"type":"excalidraw","elements":[{"id":"a"},{"id":"b"},{"id":"c"}]})";
    // Pads the text from 67 to 120 bytes with 53 spaces before the closing brace, where JSON
    // ignores them. The byte count in the outcome lines is then a round number while the three
    // elements stay the same. The subtraction is unsigned, so the text must not grow beyond 120
    // bytes.
    document.insert(document.size() - 1, 120 - document.size(), ' ');
    ASSERT_EQ(document.size(), 120u);
    // The count comes from a real load, so the expected line follows the decoder when it reports
    // more or fewer diagnostics. It has to be above 3 so that it cannot be confused with the
    // element count.
    const std::size_t diagnostics = DocumentTest::loaded(DocumentTest::load(document)).diagnostics.size();
    ASSERT_GT(diagnostics, 3u);

    struct Case {
        const char* label;
        std::string bytes;
        ExcalidrawRestoreLimits limits;
        bool cancelled;
        Log::Level level;
        std::string line;
    };
    // Only the success line carries element and diagnostic counts; the others end after the byte
    // count. A cancelled load is logged at error level like the failures. The limit of 119 is one
    // byte below the size of the document.
    const Case cases[] = {
        {"success", document, ExcalidrawRestoreLimits::defaults(), false, Log::Level::info,
         "restore outcome=success bytes=120 elements=3 diagnostics=" + std::to_string(diagnostics)},
        {"cancelled before it starts", document, ExcalidrawRestoreLimits::defaults(), true, Log::Level::error,
         "restore outcome=cancelled bytes=120"},
        {"over the size limit", document, DocumentTest::limits({.documentBytes = 119}), false,
         Log::Level::error, "restore outcome=resourceLimitExceeded bytes=120"},
        {"an array", "[]", ExcalidrawRestoreLimits::defaults(), false, Log::Level::error,
         "restore outcome=invalidStructure bytes=2"},
        {"not JSON", "{]", ExcalidrawRestoreLimits::defaults(), false, Log::Level::error,
         "restore outcome=malformedJSON bytes=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Log::Record> records =
            restoreRecords(c.bytes, c.limits, RestoreCancellation([cancel = c.cancelled] { return cancel; }));
        // Stops the test before the indexing below could run past the end. Failed and cancelled
        // loads have to close their interval as well, so they also leave three records.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].kind, Log::Record::Kind::intervalBegin);
        EXPECT_EQ(records[0].intervalName, "restore");
        EXPECT_EQ(records[0].message, "");
        EXPECT_EQ(records[1].kind, Log::Record::Kind::intervalEnd);
        EXPECT_EQ(records[1].intervalName, "restore");
        // The shared signpost ID is what ties an end to its begin.
        EXPECT_EQ(records[1].signpostID, records[0].signpostID);
        EXPECT_EQ(records[2].kind, Log::Record::Kind::message);
        EXPECT_EQ(records[2].level, c.level);
        EXPECT_EQ(records[2].message, c.line);
    }
}

TEST(RestoreTelemetry, LoadsGetTheirOwnIntervals) {
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    (void)DocumentTest::load("{}");
    (void)DocumentTest::load("[]");
    // Each load leaves three records, so the first has indexes 0 to 2 and the second 3 to 5.
    // Record 3 is therefore the begin of the second interval and record 4 its end.
    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.persistence", "restore");
    ASSERT_EQ(records.size(), 6u);
    EXPECT_NE(records[0].signpostID, records[3].signpostID);
    EXPECT_EQ(records[3].signpostID, records[4].signpostID);
}

TEST(RestoreOutcomeCategory, NamesAndErrors) {
    struct Case {
        ExcalidrawCodecError error;
        RestoreOutcomeCategory category;
    };
    // Four kinds of error have a category of their own here, and the other nine fall under
    // invalidStructure. The kind of codec error decides, not the JSON error inside it: the same
    // invalidData gives malformedJSON in one row and invalidStructure in another.
    const Case cases[] = {
        {ExcalidrawCodecError::malformedJSON(JSONValueError::invalidData()),
         RestoreOutcomeCategory::malformedJSON},
        {DocumentTest::exceeded(ExcalidrawRestoreLimitKind::totalPoints, 1, 2, CodecTest::at({"elements"})),
         RestoreOutcomeCategory::resourceLimitExceeded},
        {ExcalidrawCodecError::elementInvariantViolation(3), RestoreOutcomeCategory::modelInvariantFailure},
        {ExcalidrawCodecError::cancelled(), RestoreOutcomeCategory::cancelled},
        {ExcalidrawCodecError::elementNotObject(0), RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::unsupportedElementKind(0), RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::integerNotExactlyRepresentable(CodecTest::at({"elements", 0, "seed"})),
         RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::invalidGridSize(CodecTest::at({"appState", "gridSize"})),
         RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::invalidOutputJSON(JSONValueError::invalidData()),
         RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::rootNotObject(), RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::invalidType(), RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::elementsNotArray(), RestoreOutcomeCategory::invalidStructure},
        {ExcalidrawCodecError::filesNotObject(), RestoreOutcomeCategory::invalidStructure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DocumentTest::describe(c.error));
        EXPECT_EQ(RestoreOutcome::category(c.error), c.category);
    }
    // Includes success, which none of the errors above maps to. Each name has to survive the way
    // to its category and back, as the outcome lines carry these names.
    for (const char* name : {"success", "resourceLimitExceeded", "malformedJSON", "invalidStructure",
                             "modelInvariantFailure", "cancelled"}) {
        const std::optional<RestoreOutcomeCategory> category = RestoreOutcome::fromRawValue(name);
        ASSERT_TRUE(category.has_value()) << name;
        EXPECT_EQ(RestoreOutcome::rawValue(*category), name);
    }
    // Names match by exact case, and an unknown one gives no category instead of a default.
    EXPECT_EQ(RestoreOutcome::fromRawValue("Success"), std::nullopt);
    EXPECT_EQ(RestoreOutcome::fromRawValue(""), std::nullopt);
}

} // namespace

} // namespace vantiro
