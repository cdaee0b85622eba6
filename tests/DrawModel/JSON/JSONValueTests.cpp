/*
 * Checks how JSON text becomes a JSONValue tree and how a tree becomes text again. Most tests go
 * through decoded() and compact(), which use the default limits; the depth tests set their own.
 * Two bounds on nesting are kept apart: a configurable limit that counts scalars as a level, and a
 * fixed ceiling on nested arrays that no limit can raise. The remaining tests cover equality with
 * matching hashes, sorted output, and the sharing of storage between copies and between a tree and
 * its parts.
 */
#include "DrawModel/JSON/JSONValue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantiro {

namespace {

using Kind = JSONValue::Kind;

// A failed decode is recorded with its text and replaced by a default value, so the calling test
// goes on.
JSONValue decoded(std::string_view text) {
    const auto result = JSONValue::decode(text, JSONValue::Limits::defaults());
    EXPECT_TRUE(result.has_value()) << text;
    return result.value_or(JSONValue());
}

std::expected<JSONValue, JSONValueError> decodeWithDepth(std::string_view text, int depth) {
    return JSONValue::decode(text, *JSONValue::Limits::fromMaximumDepth(depth));
}

// A failure gives a marker that is not valid JSON, so it cannot be mistaken for encoded output.
std::string compact(const JSONValue& value) {
    return value.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults())
        .value_or("<failed>");
}

// The levels count only the brackets. An inner scalar adds one more level by the limit's count, so
// nested(64, "1") is 65 deep.
std::string nested(int levels, std::string_view inner) {
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

TEST(JSONValue, DecodesEachCase) {
    struct Case {
        const char* label;
        const char* text;
        Kind kind;
    };
    const Case cases[] = {
        {"empty object", "{}", Kind::object},
        {"empty array", "[]", Kind::array},
        {"null", "null", Kind::null},
        {"true is a boolean", "true", Kind::boolean},
        {"zero is a number", "0", Kind::number},
        {"string", "\"1\"", Kind::string},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decoded(c.text).kind(), c.kind);
    }
    EXPECT_TRUE(decoded("{}").asObject()->empty());
    EXPECT_TRUE(decoded("[]").asArray()->empty());
    EXPECT_EQ(decoded("true").asBoolean(), true);
    // The doubled backslash passes the escape itself to the decoder, which must turn it into the
    // same UTF-8 bytes that the C++ literal on the right holds.
    EXPECT_EQ(decoded("\"a\\u00e9\"").asString(), "a\u00e9");
}

TEST(JSONValue, DecodeFailuresNameTheirCause) {
    struct Case {
        const char* label;
        std::string text;
        JSONValueError error;
    };
    const JSONValueError invalid = JSONValueError::invalidData();
    const JSONValueError tooDeep = JSONValueError::nestingLimitExceeded(64);
    // Overflow is reported only once the whole text has proved well formed: 1e400 alone is a
    // non-finite number, but followed by an unclosed array it is invalid data. The depth error
    // carries the limit, not the depth found. The million brackets must be refused without one
    // stack frame for each level.
    const Case cases[] = {
        {"overflowing literal", "1e400", JSONValueError::nonFiniteNumber()},
        {"overflow deep inside", R"({"a":[1,-1e999]})", JSONValueError::nonFiniteNumber()},
        {"malformed text wins over an overflow before it", "[1e400,", invalid},
        {"NaN", "NaN", invalid},
        {"empty", "", invalid},
        {"trailing garbage", "{}x", invalid},
        {"trailing comma", "[1,]", invalid},
        {"invalid UTF-8", "\"\xc3\x28\"", invalid},
        {"lone surrogate", R"(["\ud800"])", invalid},
        {"65 nested arrays", nested(65, ""), tooDeep},
        {"64 nested arrays around a number", nested(64, "1"), tooDeep},
        {"deep input does not exhaust the stack", nested(1'000'000, ""), tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(JSONValue::decode(c.text, JSONValue::Limits::defaults()), std::unexpected(c.error));
    }
}

TEST(JSONValue, CountsDepthFromOneWithScalars) {
    struct Case {
        const char* label;
        std::string text;
        int limit;
        bool accepted;
    };
    // The outermost value is at depth 1 and each array or object puts its contents one deeper. So
    // [5] needs a limit of 2, and 63 arrays around a number reach 64 just as 64 empty arrays do.
    const Case cases[] = {
        {"scalar at 1", "5", 1, true},
        {"empty array at 1", "[]", 1, true},
        {"number in array at 1", "[5]", 1, false},
        {"member value is one deeper", R"({"a":1})", 1, false},
        {"member value at 2", R"({"a":1})", 2, true},
        {"64 nested arrays", nested(64, ""), 64, true},
        {"63 nested arrays around a number", nested(63, "1"), 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = decodeWithDepth(c.text, c.limit);
        if (c.accepted) {
            EXPECT_TRUE(result.has_value());
        } else {
            EXPECT_EQ(result, std::unexpected(JSONValueError::nestingLimitExceeded(c.limit)));
        }
    }
    // Even a lone scalar has depth 1, so a limit of 0 could accept nothing and cannot be made.
    EXPECT_FALSE(JSONValue::Limits::fromMaximumDepth(0).has_value());
    EXPECT_EQ(JSONValue::Limits::defaults().maximumDepth(), 64);
}

TEST(JSONValue, EncodingATooDeepTreeFailsBeforeWriting) {
    // This tree is exactly 64 deep, 63 arrays and the number, so it passes the default limit and
    // fails one of 10.
    const JSONValue deep = decoded(nested(63, "1"));
    const auto shallowLimit = JSONValue::Limits::fromMaximumDepth(10);
    EXPECT_EQ(deep.encode(false, JSONValue::Formatting::compact, *shallowLimit),
              std::unexpected(JSONValueError::nestingLimitExceeded(10)));
    EXPECT_TRUE(JSONValue::validateDepth(deep, JSONValue::Limits::defaults()).has_value());
    // One level more than the reader allows can still be built in code, and is refused on the way out.
    const JSONValue deeper = JSONValue::array({deep});
    EXPECT_EQ(deeper.encode(true, JSONValue::Formatting::prettyPrinted, JSONValue::Limits::defaults()),
              std::unexpected(JSONValueError::nestingLimitExceeded(64)));
}

TEST(JSONValue, NestingBeyondTheReadersCeilingIsInvalidWhateverTheLimit) {
    // The limit is set far above the ceiling, so it cannot be what refuses the inputs below; that
    // is why the error is invalid data and not an exceeded limit.
    const JSONValue::Limits generous = *JSONValue::Limits::fromMaximumDepth(100'000);
    // The ceiling counts arrays and leaves out the scalar inside. 512 arrays around a number and
    // 513 empty arrays are both 513 deep by the limit's count, yet only the first is accepted.
    EXPECT_TRUE(JSONValue::decode(nested(512, "1"), generous).has_value());
    EXPECT_EQ(JSONValue::decode(nested(513, ""), generous), std::unexpected(JSONValueError::invalidData()));
    EXPECT_EQ(JSONValue::decode(nested(100'000, ""), generous),
              std::unexpected(JSONValueError::invalidData()));

    JSONValue deep = JSONValue::number(JSONNumber::integer(1));
    // Building the tree in code bypasses the decoder, so the writer has to keep the same ceiling:
    // 512 arrays are written and one more is refused. What can be written can then be read back.
    for (int level = 0; level < 512; ++level)
        deep = JSONValue::array({deep});
    EXPECT_TRUE(deep.encode(true, JSONValue::Formatting::compact, generous).has_value());
    deep = JSONValue::array({deep});
    EXPECT_EQ(deep.encode(true, JSONValue::Formatting::compact, generous),
              std::unexpected(JSONValueError::invalidData()));
}

TEST(JSONValue, EqualityFollowsTheCaseAndValue) {
    struct Case {
        const char* label;
        std::string a, b;
        bool equal;
    };
    // Numbers compare by value and not by spelling, and strings and keys by canonical equivalence.
    // Array order counts while member order does not. A member holding null is not the same as a
    // missing one.
    const Case cases[] = {
        {"1 and 1.0", "1", "1.0", true},
        {"0 and -0", "0", "-0.0", true},
        {"1 and 1e0", "1", "1e0", true},
        {"number never equals string", "1", "\"1\"", false},
        {"boolean never equals number", "true", "1", false},
        {"null equals null", "null", "null", true},
        {"NFC and NFD strings", "\"caf\\u00e9\"", "\"cafe\\u0301\"", true},
        {"arrays in order", "[1,2]", "[2,1]", false},
        {"member order does not matter", R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
        {"member number vs string", R"({"a":1})", R"({"a":"1"})", false},
        {"NFC and NFD keys", R"({"caf\u00e9":1})", R"({"cafe\u0301":1})", true},
        {"extra member", R"({"a":1})", R"({"a":1,"b":null})", false},
        {"nested objects reordered", R"({"x":{"p":[1,{"q":1,"r":2}]}})", R"({"x":{"p":[1,{"r":2,"q":1}]}})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const JSONValue a = decoded(c.a);
        const JSONValue b = decoded(c.b);
        // Compared in both directions, since equality must be symmetric. The hashes are checked
        // only for equal pairs, because unequal values may share a hash.
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(b == a, c.equal);
        if (c.equal) {
            EXPECT_EQ(std::hash<JSONValue>{}(a), std::hash<JSONValue>{}(b));
        }
    }
}

TEST(JSONValue, EncodesSortedAtEveryLevel) {
    const JSONValue value = decoded(R"({"b":{"b":1,"a":2,"B":3},"a":[{"z":true,"y":null}],"B":"x"})");
    EXPECT_EQ(compact(value), R"({"B":"x","a":[{"y":null,"z":true}],"b":{"B":3,"a":2,"b":1}})");
    // The output is sorted with either value of the first argument, so false gives the same text
    // as true.
    EXPECT_EQ(value.encode(false, JSONValue::Formatting::compact, JSONValue::Limits::defaults()),
              compact(value));
    // Pretty printing indents by two spaces for each level, puts a space after the colon and ends
    // without a line break.
    EXPECT_EQ(*value.encode(true, JSONValue::Formatting::prettyPrinted, JSONValue::Limits::defaults()),
              "{\n  \"B\": \"x\",\n  \"a\": [\n    {\n      \"y\": null,\n      \"z\": true\n    }\n  ],\n"
              "  \"b\": {\n    \"B\": 3,\n    \"a\": 2,\n    \"b\": 1\n  }\n}");
}

TEST(JSONValue, RoundTripsThroughText) {
    // The last text has more digits than a double can hold exactly. The loop therefore does not
    // compare the output with the input text, only that the written form reads back as an equal
    // value and is written the same way again.
    const char* texts[] = {
        R"({"a":[1,2.5,-0,1e+21,"x\n\"y\"",true,false,null],"b":{},"c":[]})",
        R"("\u00e9\u0301\ud83d\ude00")",
        "123456789012345678901234567890",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const JSONValue first = decoded(text);
        const std::string written = compact(first);
        EXPECT_EQ(decoded(written), first);
        EXPECT_EQ(compact(decoded(written)), written);
    }
    EXPECT_EQ(compact(number(2.0)), "2");
    EXPECT_EQ(compact(decoded("1.0")), "1");
}

TEST(JSONValue, EncodingRefusesTextThatIsNotUnicode) {
    // The byte 0xff never occurs in UTF-8. A string can be built from it all the same, so the
    // check falls to the encoder, and one bad element fails the whole array.
    const JSONValue bad = JSONValue::array({JSONValue::string("ok"), JSONValue::string("\xff")});
    EXPECT_EQ(bad.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults()),
              std::unexpected(JSONValueError::invalidData()));
}

TEST(JSONValue, CopiesShareTheirContents) {
    const JSONValue original = decoded(R"({"list":[1,2,3],"text":"some longer text that is not inline"})");
    const JSONValue copy = original;
    // Comparing addresses instead of contents shows that the copy did not duplicate the members.
    EXPECT_EQ(copy.asObject()->members().data(), original.asObject()->members().data());
    const JSONValue list = *(*original.asObject())["list"];
    EXPECT_EQ(list.asArray(), (*copy.asObject())["list"]->asArray());
    const JSONValue text = *(*original.asObject())["text"];
    // The text is long for a reason: a string kept inside the value itself would have a different
    // address in each copy.
    EXPECT_EQ(text.asString()->data(), (*copy.asObject())["text"]->asString()->data());
}

TEST(JSONValue, RepeatedKeysKeepOneMember) {
    const JSONValue value = decoded(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(value.asObject()->size(), 2u);
    EXPECT_EQ(*(*value.asObject())["a"], number(3));
}

} // namespace

namespace {

TEST(JSONValue, PartsOfADecodedTreeOutliveItAndEqualTheirBuiltTwins) {
    // Many small number arrays and repeated short strings, as stored points and style names are; the
    // decoder packs the one and shares the other, which must never show.
    std::string text = "[";
    // Entry 999 reads [999,0.5,"solid",[999,-1]], so each entry offers a mixed array, a number
    // array and a string that all entries repeat.
    for (int i = 0; i < 2000; ++i)
        text += (i ? "," : "") + std::string("[") + std::to_string(i) + ",0.5,\"solid\",[" +
                std::to_string(i) + ",-1]]";
    text += "]";
    std::vector<JSONValue> kept;
    {
        const JSONValue root = decoded(text);
        const JSONValue::Elements& entries = *root.asArray();
        ASSERT_EQ(entries.size(), 2000u);
        // Takes three parts of the first, a middle and the last entry, in the order entry, number
        // array, string. So kept[3] to kept[5] belong to entry 999 and kept[6] to kept[8] to entry
        // 1999. The root is destroyed at the end of this block, and the parts must keep their own
        // contents alive.
        for (std::size_t i : {std::size_t{0}, std::size_t{999}, std::size_t{1999}}) {
            kept.push_back(entries[i]);
            kept.push_back((*entries[i].asArray())[3]);
            kept.push_back((*entries[i].asArray())[2]);
        }
    }
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(compact(kept[3]), R"([999,0.5,"solid",[999,-1]])");
    // A decoded array must equal and hash like one built in code, however the decoder stores its
    // numbers.
    EXPECT_EQ(kept[4], JSONValue::array({number(999), number(-1)}));
    EXPECT_EQ(std::hash<JSONValue>{}(kept[4]),
              std::hash<JSONValue>{}(JSONValue::array({number(999), number(-1)})));
    EXPECT_EQ(kept[7], JSONValue::array({number(1999), number(-1)}));
    EXPECT_EQ(kept[2], JSONValue::string("solid"));
    EXPECT_EQ(kept[8].asString(), "solid");
    // Each kept part lives on alone as the others go.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        kept.erase(kept.begin());
        EXPECT_FALSE(compact(kept.front()).empty());
    }
}

} // namespace

} // namespace vantiro
