// Element objects read for a document are put in key order by the known keys' ranks, with the few other
// keys merged in; the result must be exactly the object any other read of the same text builds.
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantiro {

namespace {

struct ElementOrderCase {
    const char* name;
    std::string element;
};

// The members of the first element as key and written value, in the order the object keeps them.
std::vector<std::string> elementOrderMembers(const JSONValue& root) {
    std::vector<std::string> members;
    const JSONValue* elements = (*root.asObject())["elements"];
    const JSONObject& element = *(*elements->asArray())[0].asObject();
    for (const JSONObject::Member& member : element.members())
        members.push_back(
            member.key + "=" +
            *member.value.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults()));
    return members;
}

TEST(ElementObjectOrder, RankedOrderIsTheOrderOfAnyOtherRead) {
    const std::vector<ElementOrderCase> cases = {
        {"known keys in writer order",
         R"({"type":"rectangle","version":3,"id":"a","x":1,"y":2,"index":"a0"})"},
        {"known keys sorted", R"({"angle":0,"height":2,"id":"a","type":"text","width":1})"},
        {"unknown keys among known",
         R"({"type":"arrow","lastCommittedPoint":null,"id":"a","zeta":1,"aa":2})"},
        {"repeated known key keeps the last", R"({"id":"a","x":1,"type":"line","x":2,"x":3})"},
        {"repeated unknown key keeps the last", R"({"zz":1,"id":"a","zz":2,"b":0,"zz":3})"},
        {"unknown key sharing a known key's start", R"({"versionNonce":1,"version":2,"versionN":3,"x":4})"},
        {"long unknown keys differing late",
         R"({"strokeSharpnessAlpha":1,"strokeSharpnessAlpa":2,"strokeSharpness":3,"id":"a"})"},
        {"non-ASCII unknown key", R"({"type":"text","\u00e9t\u00e9":1,"e\u0301te\u0301":2,"id":"a"})"},
        {"empty key", R"({"":1,"id":"a","x":0})"},
        {"no members", R"({})"},
        {"many unknown keys",
         R"({"u17":0,"u16":0,"u15":0,"u14":0,"u13":0,"u12":0,"u11":0,"u10":0,"u09":0,"u08":0,"u07":0,)"
         R"("u06":0,"u05":0,"u04":0,"u03":0,"u02":0,"u01":0,"id":"a"})"},
        {"sixteen unknown keys",
         R"({"u15":0,"u14":0,"u13":0,"u12":0,"u11":0,"u10":0,"u09":0,"u08":0,"u07":0,)"
         R"("u06":0,"u05":0,"u04":0,"u03":0,"u02":0,"u01":0,"u01":1,"type":"x","id":"a"})"},
    };
    for (const ElementOrderCase& c : cases) {
        const std::string text = R"({"type":"excalidraw","elements":[)" + c.element + "]}";
        DocumentTreeBuilder builder;
        const std::expected<JSONValue, JSONValueError> ranked =
            JSONValue::decode(text, JSONValue::Limits::defaults(), builder);
        const std::expected<JSONValue, JSONValueError> plain =
            JSONValue::decode(text, JSONValue::Limits::defaults());
        ASSERT_TRUE(ranked.has_value()) << c.name;
        ASSERT_TRUE(plain.has_value()) << c.name;
        EXPECT_EQ(elementOrderMembers(*ranked), elementOrderMembers(*plain)) << c.name;
        EXPECT_EQ(*ranked, *plain) << c.name;
    }
}

} // namespace

} // namespace vantiro
