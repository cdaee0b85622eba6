/*
 * Feeds JSON texts to the reader and checks the events it sends to a handler, or the error it
 * returns. Most tests go through Trace, which turns the events into one line of text, and the
 * helpers trace and traceInPieces, which return that line or the read error. The same text is also
 * read with progress reports, split into pieces, or as a value enclosed in outer arrays, and must
 * give the same outcome as the plain read. The number tests use NumberCollector instead, because
 * they compare exact doubles.
 */
#include "Platform/Expected.hpp"
#include "Platform/JSON/JSONReader.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// Records the events as a compact trace, e.g. "[ 1 \"a\" ]".
class Trace final : public JSON::ReadHandler {
public:
    std::string text;
    // Makes number() return false after its event is recorded, so the trace still shows the number
    // that ended the read.
    bool stopAtNumbers = false;

    bool beginArray() override { return add("["); }
    // The count the reader passes is part of the event, so an array of five elements ends as "]5"
    // and a wrong count fails the comparison.
    bool endArray(std::size_t count) override { return add("]" + std::to_string(count)); }
    bool beginObject() override { return add("{"); }
    bool endObject(std::size_t count) override { return add("}" + std::to_string(count)); }
    bool key(std::string_view key) override { return add("k:" + std::string(key)); }
    bool string(std::string_view value) override { return add("s:" + std::string(value)); }
    bool number(double value) override {
        char buffer[64];
        // %g keeps six significant digits, so 123456789012345678901234567890 appears as
        // 1.23457e+29. Traces therefore cannot prove that a number was read exactly.
        std::snprintf(buffer, sizeof buffer, "n:%g", value);
        add(buffer);
        return !stopAtNumbers;
    }
    bool boolean(bool value) override { return add(value ? "true" : "false"); }
    bool null() override { return add("null"); }

private:
    // Puts one space between events and none before the first. The result is always true, which
    // tells the reader to go on.
    bool add(const std::string& event) {
        if (!text.empty())
            text += ' ';
        text += event;
        return true;
    }
};

// A failed read returns its error alone and drops the events recorded before it, so comparing two
// failed traces compares their errors and nothing else.
std::expected<std::string, JSON::ReadError> trace(std::string_view input, std::size_t depth = 64) {
    Trace handler;
    JSON::ReadOptions options;
    options.maximumDepth = depth;
    VANTIRO_TRY(JSON::read(input, options, handler));
    return handler.text;
}

// Wraps the inner text in that many arrays: nested(2, "1") is "[[1]]". Empty inner text leaves an
// empty innermost array.
std::string nested(std::size_t levels, std::string_view inner) {
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

TEST(JSONReader, StreamsValuesInDocumentOrder) {
    struct Case {
        const char* label;
        std::string input;
        std::string events;
    };
    // In the escape case the reader must join two surrogates into one character: 0xD83D gives 0x3D
    // << 10 = 0xF400, 0xDE00 gives 0x200, and with 0x10000 added the sum is 0x1F600.
    const Case cases[] = {
        {"scalars", R"([true,false,null,-2.5,"x"])", "[ true false null n:-2.5 s:x ]5"},
        {"object", R"({"a":{"b":[]}})", "{ k:a { k:b [ ]0 }1 }1"},
        {"escapes joined", R"("a\nb\u00e9\ud83d\ude00")", "s:a\nb\u00e9\U0001F600"},
        {"big integer read as double", "123456789012345678901234567890", "n:1.23457e+29"},
        {"surrounding whitespace", " \n 7 \t", "n:7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(trace(c.input), c.events);
    }
}

TEST(JSONReader, RejectsAnythingButOneStandardJSONText) {
    struct Case {
        const char* label;
        std::string input;
    };
    // The bytes ED A0 80 follow the three-byte UTF-8 pattern but would encode U+D800, a surrogate,
    // which UTF-8 does not allow. The escaped forms fail for the same reason unless a high
    // surrogate is directly followed by a low one.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace only", "  "},
        {"trailing garbage", "{} x"},
        {"two values", "1 2"},
        {"trailing comma", "[1,]"},
        {"comment", "[1] // note"},
        {"single quotes", "['a']"},
        {"NaN", "NaN"},
        {"Infinity", "[Infinity]"},
        {"hexadecimal", "0x10"},
        {"invalid UTF-8", "\"\xff\""},
        {"encoded surrogate in raw UTF-8", "\"\xed\xa0\x80\""},
        {"escaped lone high surrogate", R"("\ud800")"},
        {"escaped lone low surrogate", R"("\udc00")"},
        {"high surrogate then letter", R"("\ud800x")"},
        {"unterminated", "[1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(trace(c.input), std::unexpected(JSON::ReadError::invalid));
    }
}

TEST(JSONReader, LimitsDepthCountingScalars) {
    struct Case {
        const char* label;
        std::string input;
        std::size_t limit;
        bool accepted;
    };
    // A value's depth is the number of arrays and objects around it plus one for itself. In
    // {"a":[1]} the object is at 1, the array at 2 and the number at 3, so limit 2 rejects it,
    // while {"a":[]} stays at 2. Keys add nothing.
    const Case cases[] = {
        {"scalar at limit 1", "5", 1, true},
        {"empty array at limit 1", "[]", 1, true},
        {"scalar inside array at limit 1", "[5]", 1, false},
        {"empty object key does not count", R"({"a":[]})", 2, true},
        {"member value counts", R"({"a":[1]})", 2, false},
        {"64 arrays", nested(64, ""), 64, true},
        {"65 arrays", nested(65, ""), 64, false},
        {"63 arrays around a number", nested(63, "1"), 64, true},
        {"64 arrays around a number", nested(64, "1"), 64, false},
        {"very deep input", nested(100000, ""), 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = trace(c.input, c.limit);
        if (c.accepted)
            EXPECT_TRUE(result.has_value());
        else
            EXPECT_EQ(result, std::unexpected(JSON::ReadError::tooDeep));
    }
}

// Read in pieces, reporting how far the read has passed, and with the reports checked: they only grow
// and never pass the end.
std::expected<std::string, JSON::ReadError> traceInPieces(std::string_view input, std::size_t depth,
                                                          std::vector<std::size_t>& passed) {
    Trace handler;
    JSON::ReadOptions options;
    options.maximumDepth = depth;
    // The reports go into the caller's vector as they arrive, so those made before a failure
    // remain there when the error is returned.
    options.passed = [&passed, &input](std::size_t at) {
        EXPECT_TRUE(passed.empty() || passed.back() < at);
        EXPECT_LE(at, input.size());
        passed.push_back(at);
    };
    VANTIRO_TRY(JSON::read(input, options, handler));
    return handler.text;
}

TEST(JSONReader, ReadingInPiecesChangesNeitherEventsNorOutcome) {
    struct Case {
        const char* label;
        std::string payload;
        std::size_t depth = 64;
    };
    // The last case has six arrays and a number at depth 7, one beyond its limit of 6, so the
    // depth error is also tried at each split.
    const Case cases[] = {
        {"document", R"({"key":[1,-0,2.5e3,0.30000000000000004,"x\u00e9y\n"],"other":true,"n":null}  )"},
        {"top-level number then whitespace", "1234.5678 \n"},
        {"trailing garbage", R"({"a":"b"}  x)"},
        {"two values", "[1] [2]"},
        {"incomplete", R"({"a":[1,2)"},
        {"invalid UTF-8", "[\"ab\xff\"]"},
        {"too deep", nested(6, "1"), 6},
    };
    // The whitespace in front puts the end of the first piece (1 MiB) at every byte of the payload.
    constexpr std::size_t piece = std::size_t{1} << 20;
    for (const Case& c : cases) {
        // Both ends are included: at offset 0 the whole payload lies behind the boundary, and at
        // the full size the input ends exactly on it.
        for (std::size_t offset = 0; offset <= c.payload.size(); ++offset) {
            SCOPED_TRACE(std::string(c.label) + " split at " + std::to_string(offset));
            // With piece - offset spaces in front, the payload byte at index offset lands at
            // position 1 MiB, the first byte after the boundary. At offset 3, three payload bytes
            // lie before it.
            const std::string input = std::string(piece - offset, ' ') + c.payload;
            std::vector<std::size_t> passed;
            const auto inPieces = traceInPieces(input, c.depth, passed);
            // The reference is the same padded text read without a progress callback.
            EXPECT_EQ(inPieces, trace(input, c.depth));
            // A completed read must have reported at least once; nothing is required of one that
            // failed.
            if (inPieces) {
                EXPECT_FALSE(passed.empty());
            }
        }
    }
}

TEST(JSONReader, PiecesReadAsTheirJoinedText) {
    const std::string cases[] = {
        R"({"key":[1,-0,2.5e3,"x\u00e9y\n\"]"],"other":true,"n":null}  )",
        R"({"a":"b"}  x)",
        "[1] [2]",
        R"({"a":[1,2)",
        "[\"ab\xff\"]",
        nested(6, "1"),
    };
    for (const std::string& text : cases) {
        for (std::size_t first = 0; first <= text.size(); ++first) {
            // Starting at first makes the middle piece empty on the first pass, and the outer
            // pieces can be empty too, so empty pieces must not change the result. The step of 3
            // limits how many splits are tried.
            for (std::size_t second = first; second <= text.size(); second += 3) {
                SCOPED_TRACE(text + " split at " + std::to_string(first) + ", " + std::to_string(second));
                const std::string_view whole(text);
                const std::string_view pieces[] = {whole.substr(0, first),
                                                   whole.substr(first, second - first), whole.substr(second)};
                Trace handler;
                JSON::ReadOptions options;
                options.maximumDepth = 6;
                const std::expected<void, JSON::ReadError> read = JSON::readPieces(pieces, options, handler);
                // readPieces returns no text of its own, so its outcome is put into the form trace
                // returns and both can be compared directly.
                const std::expected<std::string, JSON::ReadError> joined =
                    read ? std::expected<std::string, JSON::ReadError>(handler.text)
                         : std::expected<std::string, JSON::ReadError>(std::unexpected(read.error()));
                EXPECT_EQ(joined, trace(text, 6));
            }
        }
    }
}

TEST(JSONReader, EnclosedValueKeepsTheDepthsOfTheWholeText) {
    // [[ value ]] read whole at limit 5 against the value read alone, enclosed two deep.
    for (const std::string& value : {std::string("1"), nested(1, "1"), nested(2, "1"), nested(3, ""),
                                     nested(3, "1"), std::string(R"({"a":[{"b":2}]})")}) {
        SCOPED_TRACE(value);
        Trace handler;
        JSON::ReadOptions options;
        options.maximumDepth = 5;
        // The value starts as if two arrays were already open. nested(2, "1") reaches 2 + 3 = 5
        // and is accepted at limit 5; nested(3, "1") reaches 6 and is rejected.
        options.enclosingDepth = 2;
        const auto alone = JSON::read(value, options, handler);
        const auto whole = trace(nested(2, value), 5);
        // The outcomes are compared and not the events, because the whole text also has the events
        // of its two outer arrays.
        EXPECT_EQ(alone.has_value(), whole.has_value());
        if (!alone) {
            EXPECT_EQ(std::unexpected(alone.error()), whole);
        }
    }
}

TEST(JSONReader, NeverNestsBeyondItsCeiling) {
    // This bound holds however large maximumDepth is. Nesting exactly this deep is read; one level
    // more gives invalid, not tooDeep, because the limit of 1'000'000 set here has not been
    // passed.
    const std::size_t ceiling = JSON::nestingCeiling;
    EXPECT_TRUE(trace(nested(ceiling, ""), 1'000'000).has_value());
    EXPECT_EQ(trace(nested(ceiling + 1, ""), 1'000'000), std::unexpected(JSON::ReadError::invalid));
    EXPECT_EQ(trace(nested(1'000'000, ""), 1'000'000), std::unexpected(JSON::ReadError::invalid));
}

TEST(JSONReader, HandlerCanStopTheRead) {
    Trace handler;
    handler.stopAtNumbers = true;
    EXPECT_EQ(JSON::read("[1,2]", JSON::ReadOptions{}, handler),
              std::unexpected(JSON::ReadError::stoppedByHandler));
    // The trace ends with the number that was refused: neither the 2 nor the end of the array is
    // reported.
    EXPECT_EQ(handler.text, "[ n:1");
}

TEST(JSONReader, OverflowingLiteralIsInfiniteOrRejected) {
    // Either answer ends a decode; the model turns infinity into its own error.
    const auto result = trace("1e400");
    if (result)
        EXPECT_EQ(*result, "n:inf");
    else
        EXPECT_EQ(result.error(), JSON::ReadError::invalid);
}

} // namespace

namespace {
// Keeps the numbers at full precision and in document order, and accepts the other events without
// recording them.
class NumberCollector final : public JSON::ReadHandler {
public:
    std::vector<double> numbers;
    bool beginArray() override { return true; }
    bool endArray(std::size_t) override { return true; }
    bool beginObject() override { return true; }
    bool endObject(std::size_t) override { return true; }
    bool key(std::string_view) override { return true; }
    bool string(std::string_view) override { return true; }
    bool number(double value) override {
        numbers.push_back(value);
        return true;
    }
    bool boolean(bool) override { return true; }
    bool null() override { return true; }
};
} // namespace

TEST(JSONReader, ReadsEveryShortestDoubleBackExactly) {
    // Written numbers use the shortest text that round-trips; reading must give back the same bits.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> distribution(-1000.0, 1000.0);
    // The first number is written before the loop, so each later one can put a comma in front of
    // itself.
    std::string text = "[0.21449935132782239";
    std::vector<double> written = {0.21449935132782239};
    for (int i = 0; i < 2000; ++i) {
        const double value = distribution(generator);
        char buffer[64];
        // to_chars writes no terminating null, so the string is built from the returned end
        // pointer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text += ',' + std::string(buffer, result.ptr);
        written.push_back(value);
    }
    text += ']';
    NumberCollector collector;
    ASSERT_TRUE(JSON::read(text, JSON::ReadOptions{}, collector));
    // Must stop the test on a mismatch, since the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(collector.numbers.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(collector.numbers[i], written[i]) << "number " << i;
}

TEST(JSONReader, ReadsShortDecimalsAsCorrectlyRoundedDoubles) {
    // Up to 15 digits with the point anywhere, as coordinates and pressures are stored: each must read as
    // the double nearest its decimal value, which from_chars gives.
    std::mt19937_64 generator(11);
    std::string text = "[";
    std::vector<std::string> numbers;
    for (int i = 0; i < 20000; ++i) {
        // Between 1 and 15 digits. Taken as one integer they stay below 2^53, about 9.007e15, so a
        // double holds them exactly before the point is applied.
        const int digits = 1 + static_cast<int>(generator() % 15);
        std::string number = generator() % 2 ? "-" : "";
        std::string body;
        for (int d = 0; d < digits; ++d)
            body += static_cast<char>('0' + generator() % 10);
        // Ranges from 0 to digits - 1, and 0 means no point, so a number never starts or ends with
        // one. Digits 00123 with the point at 2 become 00.123, and the loop below shortens that to
        // 0.123.
        const std::size_t point = generator() % static_cast<std::size_t>(digits);
        body = point == 0 ? body : body.substr(0, point) + "." + body.substr(point);
        // JSON allows no leading zeros before other digits.
        while (body.size() > 1 && body[0] == '0' && body[1] != '.')
            body.erase(0, 1);
        number += body;
        text += (i ? "," : "") + number;
        numbers.push_back(number);
    }
    text += ']';
    NumberCollector collector;
    ASSERT_TRUE(JSON::read(text, JSON::ReadOptions{}, collector));
    ASSERT_EQ(collector.numbers.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        double expected = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), expected);
        ASSERT_EQ(collector.numbers[i], expected) << numbers[i];
        // -0.0 and 0.0 compare equal, so the sign of a zero such as "-0.00" needs its own check.
        ASSERT_EQ(std::signbit(collector.numbers[i]), std::signbit(expected)) << numbers[i];
    }
}

} // namespace vantiro
