/*
 * Pins down JSONObject as a keyed collection: merging, setting, lookup, key order, equality and
 * hashing. Inputs are mostly written as JSON text and decoded by object(), so expected and actual
 * values meet as objects and not as strings. Keys are matched by Unicode canonical equivalence
 * throughout, so a composed and a decomposed spelling name the same member. Where a key is given
 * twice, the last value wins.
 */
#include "DrawModel/JSON/JSONValue.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

JSONValue jsonNumber(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

// A text that does not decode to an object is recorded as a failure together with the text, and an
// empty object is returned so the test can run on.
JSONObject object(std::string_view text) {
    const auto value = JSONValue::decode(text, JSONValue::Limits::defaults());
    EXPECT_TRUE(value && value->asObject()) << text;
    return value && value->asObject() ? *value->asObject() : JSONObject();
}

TEST(JSONObject, MergesShallowAndDeep) {
    struct Case {
        const char* label;
        const char* receiver;
        const char* argument;
        const char* merged;
        const char* deepMerged;
    };
    // The two merges differ only where both sides hold an object under the same key. In the fourth
    // row the shallow merge replaces k as a whole and loses p, while the deep merge descends
    // through m and k, keeps p at 1 and sets q to 2. In the last row equality ignores the spelling
    // of the key, so it shows that the members meet, not which spelling stays.
    const Case cases[] = {
        {"nested objects", R"({"a":1,"b":{"x":1}})", R"({"b":{"y":2},"c":3})", R"({"a":1,"b":{"y":2},"c":3})",
         R"({"a":1,"b":{"x":1,"y":2},"c":3})"},
        {"object meets number", R"({"a":{"x":1}})", R"({"a":5})", R"({"a":5})", R"({"a":5})"},
        {"number meets object", R"({"a":5})", R"({"a":{"x":1}})", R"({"a":{"x":1}})", R"({"a":{"x":1}})"},
        {"argument wins inside", R"({"m":{"k":{"p":1,"q":1}}})", R"({"m":{"k":{"q":2}}})",
         R"({"m":{"k":{"q":2}}})", R"({"m":{"k":{"p":1,"q":2}}})"},
        {"empty argument", R"({"a":1})", "{}", R"({"a":1})", R"({"a":1})"},
        {"empty receiver", "{}", R"({"a":1})", R"({"a":1})", R"({"a":1})"},
        {"canonically equal keys meet", R"({"caf\u00e9":1,"z":0})", R"({"cafe\u0301":2})",
         R"({"caf\u00e9":2,"z":0})", R"({"caf\u00e9":2,"z":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const JSONObject receiver = object(c.receiver);
        const JSONObject argument = object(c.argument);
        EXPECT_EQ(receiver.merging(argument), object(c.merged));
        EXPECT_EQ(receiver.deepMerging(argument), object(c.deepMerged));
    }
}

TEST(JSONObject, SetValueReplacesInsertsAndRemoves) {
    JSONObject members = object(R"({"a":1,"c":3})");
    const JSONObject before = members;
    members.setValue(jsonNumber(2), "b");
    members.setValue(jsonNumber(10), "a");
    // An absent value removes the member, and removing a key that is not there changes nothing.
    // This differs from storing a JSON null, which would keep the member.
    members.setValue(std::nullopt, "c");
    members.setValue(std::nullopt, "missing");
    EXPECT_EQ(members, object(R"({"a":10,"b":2})"));
    EXPECT_EQ(before, object(R"({"a":1,"c":3})")); // copies are untouched
    members.setValue(std::nullopt, "a");
    members.setValue(std::nullopt, "b");
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(members, JSONObject());
}

TEST(JSONObject, LooksUpKeysByCanonicalEquivalence) {
    const JSONObject members = object(R"({"caf\u00e9":1,"a":null})");
    EXPECT_TRUE(members.contains("cafe\u0301"));
    EXPECT_EQ(*members["cafe\u0301"], jsonNumber(1));
    EXPECT_TRUE(members.contains("a"));
    // A member holding null is present and gives a pointer to a null value; a missing key gives a
    // null pointer. Callers must keep the two apart.
    EXPECT_TRUE(members["a"]->isNull());
    EXPECT_FALSE(members.contains("A"));
    EXPECT_EQ(members["b"], nullptr);
    EXPECT_FALSE(JSONObject().contains(""));
    // The Kelvin sign is canonically the letter K, so it finds an all-ASCII key.
    EXPECT_EQ(*object(R"({"K":1,"L":2})")["\u212a"], jsonNumber(1));
}

TEST(JSONObject, BuildsLargeObjectsFromPartsInKeyOrder) {
    std::vector<std::string> keys;
    std::vector<JSONValue> values;
    // Counting down feeds the keys out of order and in two rounds. key7 first comes with 107 and
    // later with 7, so finding 7 shows that the later pair wins.
    for (int i = 199; i >= 0; --i) {
        keys.push_back("key" + std::to_string(i % 100)); // every key twice; the later one is i < 100
        values.push_back(jsonNumber(i));
    }
    const JSONObject built = JSONObject::fromKeysAndValues(keys, values);
    ASSERT_EQ(built.size(), 100u);
    const std::vector<std::string> sorted = built.sortedKeys();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(*built["key7"], jsonNumber(7));
    EXPECT_EQ(*built["key99"], jsonNumber(99));
}

TEST(JSONObject, SortsKeysByScalarValues) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<std::string> keys;
    };
    // Keys compare by character value, not by locale or number: B is 0x42 and comes before a at
    // 0x61, and a10 comes before a9 because 1 is less than 9. The decomposed key is returned in
    // the spelling it was written in.
    const Case cases[] = {
        {"upper case first", R"({"b":0,"a":0,"B":0})", {"B", "a", "b"}},
        {"digits as text", R"({"a9":0,"a10":0})", {"a10", "a9"}},
        {"decomposed key in composed place", R"({"f":0,"cafe\u0301":0,"e":0})", {"cafe\u0301", "e", "f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(object(c.text).sortedKeys(), c.keys);
    }
    // The keys run down from k40 to k10, which makes 31, and k20 comes again at the end, so 32
    // members shrink to 31.
    const JSONObject many =
        object(R"({"k40":0,"k39":0,"k38":0,"k37":0,"k36":0,"k35":0,"k34":0,"k33":0,"k32":0,"k31":0,"k30":0,)"
               R"("k29":0,"k28":0,"k27":0,"k26":0,"k25":0,"k24":0,"k23":0,"k22":0,"k21":0,"k20":0,"k19":0,)"
               R"("k18":0,"k17":0,"k16":0,"k15":0,"k14":0,"k13":0,"k12":0,"k11":0,"k10":0,"k20":1})");
    const std::vector<std::string> keys = many.sortedKeys();
    EXPECT_EQ(keys.size(), 31u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(*many["k20"], jsonNumber(1)); // the last of a repeated key survives
}

TEST(JSONObject, EqualObjectsHashAlikeWhateverTheMemberOrder) {
    const JSONObject built{{"b", jsonNumber(2)}, {"a", jsonNumber(1)}};
    const JSONObject decoded = object(R"({"a":1,"b":2})");
    EXPECT_EQ(built, decoded);
    EXPECT_EQ(std::hash<JSONObject>{}(built), std::hash<JSONObject>{}(decoded));
    EXPECT_NE(built, object(R"({"a":1,"b":"2"})"));
    EXPECT_NE(built, object(R"({"a":1})"));
    // Equal objects must hash alike, so the hash has to treat both spellings as one, in string
    // values as well as in keys.
    EXPECT_EQ(std::hash<JSONObject>{}(object(R"({"caf\u00e9":"x\u00e9"})")),
              std::hash<JSONObject>{}(object(R"({"cafe\u0301":"xe\u0301"})")));
}

} // namespace

} // namespace vantiro
