/*
 * Checks the text the JSON writer produces for numbers, strings and whole documents in compact and
 * pretty layout. A test calls the writer in document order and then compares what take() returns
 * with a literal, with std::to_chars, or with the same document written by another writer. Numbers
 * and strings that JSON cannot hold must be refused through the return value and leave no text
 * behind. The last test joins the output of several writers into one document.
 */
#include "Platform/JSON/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// A new writer for each call keeps the text to this one number. A refused number is reported as a
// failure here, and the text is still returned.
std::string numberText(double value) {
    JSON::Writer writer(JSON::Layout::compact);
    EXPECT_TRUE(writer.number(value));
    return writer.take();
}

TEST(JSONWriter, WritesNumbersShortestAndIntegralWithoutFraction) {
    struct Case {
        const char* label;
        double value;
        const char* text;
    };
    // Integral values below 2^63, about 9.22e18, are written digit by digit, so 1e18 has no
    // exponent while 1e21 does. Negative zero is integral as well, but an integer has no way to
    // keep its sign.
    const Case cases[] = {
        {"integral", 2.0, "2"},
        {"negative integral", -17.0, "-17"},
        {"negative zero keeps its sign", -0.0, "-0"},
        {"fraction", 0.1, "0.1"},
        {"shortest round trip", 1.0 / 3.0, "0.3333333333333333"},
        {"2^53", 9007199254740992.0, "9007199254740992"},
        {"below 2^63 as integer", 1e18, "1000000000000000000"},
        {"large integral", 1e21, "1e+21"},
        {"tiny", 5e-324, "5e-324"},
        {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = numberText(c.value);
        EXPECT_EQ(text, c.text);
        double back = 0;
        // Reading the text back proves that the short form loses nothing. For negative zero this
        // comparison ignores the sign, which the text comparison above covers.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, c.value);
    }
    JSON::Writer writer(JSON::Layout::compact);
    EXPECT_FALSE(writer.number(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(writer.number(std::nan("")));
    EXPECT_EQ(writer.take(), "");
}

TEST(JSONWriter, WritesEveryFractionAsTheGeneralShortestFormDoes) {
    // Values with a few decimals take a quicker road than other fractions; the text must be the same.
    std::mt19937_64 generator(5);
    const auto general = [](double value) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    // 4503599627370495.5 lies just below 2^52, where neighbouring doubles are 0.5 apart, so it is
    // the largest double with a fraction.
    std::vector<double> values = {
        0.1, -0.1,  0.05,  0.099,  0.125, 999999999999.5, 1e12 + 0.5, 1e11 + 0.25,
        0.3, 2.675, 1.005, -3.125, 0.7,   0.001,          12.0001,    4503599627370495.5};
    for (int i = 0; i < 20000; ++i) {
        const auto whole =
            static_cast<double>(generator() % 1000000000000ULL) / std::pow(10.0, generator() % 12);
        const double decimals = std::pow(10.0, 1 + generator() % 4);
        // Rounds to between one and four decimals, then picks a sign.
        const double value = std::round(whole * decimals) / decimals * (generator() % 2 ? -1 : 1);
        values.push_back(value);
        // The neighbour one step nearer zero looks almost the same but needs many more digits:
        // next to 0.3 it is 0.29999999999999993. It must not be written as the short decimal.
        values.push_back(std::nextafter(value, 0.0));
    }
    for (double value : values) {
        // Integral values are left out because the two forms differ there: to_chars writes 100000
        // as 1e+05, the writer as plain digits.
        if (std::trunc(value) != value) {
            ASSERT_EQ(numberText(value), general(value)) << general(value);
        }
    }
}

TEST(JSONWriter, EscapesStringsAndRefusesIllFormedUtf8) {
    JSON::Writer writer(JSON::Layout::compact);
    writer.beginArray();
    EXPECT_TRUE(writer.string("q\"b\\s/\n\t\x01\u00e9"));
    EXPECT_FALSE(writer.string("bad\xff"));
    EXPECT_FALSE(writer.string("\xed\xa0\x80"));
    EXPECT_TRUE(writer.string("next"));
    writer.endArray();
    EXPECT_EQ(writer.take(), "[\"q\\\"b\\\\s/\\n\\t\\u0001\u00e9\",\"next\"]");
}

TEST(JSONWriter, LaysOutCompactOrPretty) {
    const auto document = [](JSON::Writer& writer) {
        writer.beginObject();
        writer.key("a");
        writer.beginArray();
        writer.number(1);
        writer.boolean(true);
        writer.endArray();
        writer.key("b");
        writer.beginObject();
        writer.endObject();
        writer.key("c");
        writer.null();
        writer.endObject();
    };
    JSON::Writer compact(JSON::Layout::compact);
    document(compact);
    EXPECT_EQ(compact.take(), R"({"a":[1,true],"b":{},"c":null})");
    JSON::Writer pretty(JSON::Layout::pretty);
    document(pretty);
    // Pretty output indents by two spaces per level, keeps an empty object on one line and has no
    // newline at the end.
    EXPECT_EQ(pretty.take(), "{\n  \"a\": [\n    1,\n    true\n  ],\n  \"b\": {},\n  \"c\": null\n}");
}

TEST(JSONWriter, TextWrittenInPiecesJoinsToTheWholeText) {
    for (const JSON::Layout layout : {JSON::Layout::compact, JSON::Layout::pretty}) {
        const auto entry = [](JSON::Writer& writer, int n) {
            writer.beginObject();
            writer.key("n");
            writer.number(n);
            writer.endObject();
        };
        JSON::Writer whole(layout);
        whole.beginObject();
        whole.key("a");
        whole.beginArray();
        for (int n = 0; n < 3; ++n)
            entry(whole, n);
        whole.endArray();
        whole.key("b");
        whole.null();
        whole.endObject();

        JSON::Writer head(layout);
        head.beginObject();
        head.key("a");
        head.beginArray();
        // Taken while the object and the array are still open, so the text stops right after the
        // opening bracket.
        std::string joined = head.take();
        for (int n = 0; n < 3; ++n) {
            JSON::Writer piece(layout);
            // Two containers are open at this point, the object and the array. The flag says
            // whether the array already has elements, so the first entry gets no comma and the
            // later ones do.
            piece.continueInside(2, n > 0);
            entry(piece, n);
            joined += piece.take();
        }
        JSON::Writer tail(layout);
        // The array has three entries by now, so pretty layout puts its closing bracket on a new
        // line. The comma before "b" must appear too, although this writer never wrote "a".
        tail.continueInside(2, true);
        tail.endArray();
        tail.key("b");
        tail.null();
        tail.endObject();
        joined += tail.take();
        EXPECT_EQ(joined, whole.take());

        JSON::Writer emptyTail(layout);
        // With no elements before it, the bracket closes directly after the opening one; the
        // object around it still counts as filled, so in pretty layout its brace goes on a new
        // line.
        emptyTail.continueInside(2, false);
        emptyTail.endArray();
        emptyTail.endObject();
        EXPECT_EQ(emptyTail.take(), layout == JSON::Layout::pretty ? "]\n}" : "]}");
    }
}

} // namespace

} // namespace vantiro
