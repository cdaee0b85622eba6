/*
 * Checks the logging layer from the text a format produces to the records a sink receives. Loggers
 * and signposters are given no sink of their own: a ScopedSink names the current one, so a test
 * puts a TestSink in place, logs, and reads its records back. What may be passed as an argument or
 * a format is settled at compile time by the static assertions. The standard-error sink is tested
 * without capturing any output, through its threshold and its line formatting.
 */
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/Logger.hpp"
#include "Platform/Log/Signposter.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Platform/Log/TestSink.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vantiro {

namespace {

// User content cannot reach a log line: runtime text is not an argument and formats are literals.
static_assert(!std::is_constructible_v<Log::Argument, std::string>);
// A view or a C string would carry runtime text just as a std::string does, so each conversion is
// ruled out by itself. Making one possible stops the build rather than failing a test.
static_assert(!std::is_constructible_v<Log::Argument, std::string_view>);
static_assert(!std::is_constructible_v<Log::Argument, const char*>);
static_assert(!std::is_constructible_v<Log::FormatText, std::string>);

TEST(Logger, FormatsPublicWordsCountsAndFlags) {
    struct Case {
        const char* label;
        std::string expected;
        std::string actual;
    };
    // Arguments fill the placeholders from left to right, whatever their types: success, 120, 3,
    // true. The same four also go to the format "plain", which has no placeholder to take them.
    const Log::Argument words[] = {Log::Word("success"), std::int64_t{120}, 3u, true};
    const Log::Argument numbers[] = {-7, 0.5, 1e21};
    const Log::Argument one[] = {Log::Word::named("cancelled")};
    const Case cases[] = {
        {"every placeholder filled", "restore outcome=success bytes=120 elements=3 simulated=true",
         Log::Logger::format("restore outcome={} bytes={} elements={} simulated={}", words)},
        {"negative, fractional and large numbers", "a=-7 b=0.5 c=1e+21",
         Log::Logger::format("a={} b={} c={}", numbers)},
        {"surplus placeholders stay", "outcome=cancelled bytes={}",
         Log::Logger::format("outcome={} bytes={}", one)},
        {"surplus arguments are left out", "plain", Log::Logger::format("plain", words)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Logger, WritesToTheCurrentSinkWithItsNamesAndLevel) {
    const auto sink = std::make_shared<Log::TestSink>();
    {
        // The logger is told only its subsystem and category, so the guard has to be in place for
        // the three calls below to land in this sink.
        const Log::ScopedSink guard(sink);
        const Log::Logger logger("com.vantiro.mac.persistence", "restore");
        logger.info("restore outcome={} bytes={}", {Log::Word("success"), 12});
        logger.error("failed");
        logger.debug("detail {}", {1});
    }
    // Once the guard ends, records go elsewhere again.
    const auto later = std::make_shared<Log::TestSink>();
    {
        const Log::ScopedSink guard(later);
        Log::Logger("com.vantiro.mac.persistence", "restore").error("after the guard");
    }
    // One record here, and still only three in the first sink, show that the ended guard no longer
    // steers anything to the first.
    EXPECT_EQ(later->records().size(), 1u);

    // Read after the guard has gone: the test's own shared pointer keeps the sink and its records
    // alive.
    const std::vector<Log::Record> records = sink->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].subsystem, "com.vantiro.mac.persistence");
    EXPECT_EQ(records[0].category, "restore");
    EXPECT_EQ(records[0].level, Log::Level::info);
    EXPECT_EQ(records[0].kind, Log::Record::Kind::message);
    EXPECT_EQ(records[0].message, "restore outcome=success bytes=12");
    EXPECT_EQ(records[1].level, Log::Level::error);
    EXPECT_EQ(records[1].message, "failed");
    EXPECT_EQ(records[2].level, Log::Level::debug);
}

TEST(Logger, SkipsLevelsTheSinkDoesNotTake) {
    // A standard-error sink at "error" writes nothing below it; one that is off writes nothing at all.
    const Log::StandardErrorSink errorsOnly(Log::Level::error);
    EXPECT_FALSE(errorsOnly.isEnabled(Log::Level::info));
    EXPECT_TRUE(errorsOnly.isEnabled(Log::Level::error));
    EXPECT_TRUE(errorsOnly.isEnabled(Log::Level::fault));
    // With no threshold there is nothing to compare a level with, so even fault is turned down,
    // though it passed the error threshold above.
    const Log::StandardErrorSink off(std::nullopt);
    EXPECT_FALSE(off.isEnabled(Log::Level::fault));
}

TEST(StandardErrorSink, TakesItsThresholdFromTheSetting) {
    struct Case {
        const char* label;
        const char* setting;
        // An empty threshold means the sink is off, not that the setting was unreadable: unset,
        // empty and unknown text give notice instead.
        std::optional<Log::Level> threshold;
    };
    const Case cases[] = {
        {"unset", nullptr, Log::Level::notice},
        {"debug", "debug", Log::Level::debug},
        {"upper case", "ERROR", Log::Level::error},
        {"fault", "fault", Log::Level::fault},
        {"off", "off", std::nullopt},
        {"unknown text", "verbose", Log::Level::notice},
        {"empty", "", Log::Level::notice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Log::StandardErrorSink::thresholdFromSetting(c.setting), c.threshold);
    }
}

TEST(StandardErrorSink, FormatsMessagesAndIntervals) {
    Log::Record message{"com.vantiro.mac.persistence",       "restore",   Log::Level::error,
                        Log::Record::Kind::message,          "",          0,
                        "restore outcome=cancelled bytes=4", std::nullopt};
    EXPECT_EQ(Log::StandardErrorSink::formatLine(message),
              "com.vantiro.mac.persistence:restore error restore outcome=cancelled bytes=4");
    // 1'500'000 nanoseconds are 1.5 milliseconds, written with three decimals as ms=1.500. The id
    // and the duration appear for this interval end but not in the message line above.
    Log::Record end{"s",
                    "c",
                    Log::Level::debug,
                    Log::Record::Kind::intervalEnd,
                    "restore",
                    7,
                    "",
                    std::chrono::nanoseconds(1'500'000)};
    EXPECT_EQ(Log::StandardErrorSink::formatLine(end), "s:c debug end restore id=7 ms=1.500");
}

TEST(Signposter, OpensAndClosesEachIntervalOnceAtDebugLevel) {
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    Log::Signposter signposter("com.vantiro.mac.persistence", "restore");
    const Log::SignpostID first = signposter.makeSignpostID();
    const Log::SignpostID second = signposter.makeSignpostID();
    EXPECT_NE(first, second);

    // The state ties the end to its beginning: endInterval is given no id, yet its record must
    // carry the one passed here. Ending also clears isOpen in the caller's state, which is what
    // makes a second end do nothing.
    Log::SignpostIntervalState state = signposter.beginInterval("restore", first);
    EXPECT_TRUE(state.isOpen);
    signposter.endInterval("restore", state);
    EXPECT_FALSE(state.isOpen);
    signposter.endInterval("restore", state); // already closed: nothing more

    // Two records, not three: the repeated endInterval added none. The size is asserted because
    // the lines below index into the vector.
    const std::vector<Log::Record> records = sink->records("com.vantiro.mac.persistence", "restore");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Log::Record::Kind::intervalBegin);
    EXPECT_EQ(records[0].intervalName, "restore");
    EXPECT_EQ(records[0].signpostID, first.value);
    EXPECT_EQ(records[0].level, Log::Level::debug);
    EXPECT_EQ(records[0].message, "");
    EXPECT_EQ(records[1].kind, Log::Record::Kind::intervalEnd);
    EXPECT_EQ(records[1].signpostID, first.value);
    ASSERT_TRUE(records[1].duration.has_value());
    // Zero is allowed, since the clock need not have advanced between two calls this close
    // together.
    EXPECT_GE(records[1].duration->count(), 0);
}

TEST(LogLevel, NamesRoundTrip) {
    for (const Log::Level level :
         {Log::Level::debug, Log::Level::info, Log::Level::notice, Log::Level::error, Log::Level::fault})
        EXPECT_EQ(Log::levelFromName(Log::levelName(level)), level);
    // An unknown name gives nullopt here, whereas thresholdFromSetting turns one into notice.
    EXPECT_EQ(Log::levelFromName("warning"), std::nullopt);
}

} // namespace

} // namespace vantiro
