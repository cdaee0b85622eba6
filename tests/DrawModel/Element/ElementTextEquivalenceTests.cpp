// Wherever the element model compares text, a composed and a decomposed spelling of the same characters
// are one value and hash alike; different characters stay different.
#include "DrawModel/Element/Element.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace ElementTestValues;

namespace {

// "Crème brûlée" with precomposed letters, and with each accent as a combining mark after its letter.
const std::string composed = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                             "e";
// The literal is split before the last "e" because a hex escape takes in every hex digit that
// follows it. Written in one piece, \x81e would be read as a single escape instead of the byte
// 0x81 and a letter.
const std::string decomposed = "Cre\xCC\x80me bru\xCC\x82le\xCC\x81"
                               "e";
// The same letters without accents: not equivalent.
const std::string plain = "Creme brulee";

// Checks equality and hash together, because hashed containers need equal values to have equal
// hashes; otherwise a lookup with the other spelling could miss.
template <class T> void expectOneValue(const T& a, const T& b) {
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<T>{}(a), std::hash<T>{}(b));
}

// Leaves the hashes alone, since different values may share a hash.
template <class T> void expectDifferent(const T& a, const T& b) {
    EXPECT_NE(a, b);
}

} // namespace

TEST(ElementTextEquivalence, ComposedAndDecomposedSpellingsAreOneValue) {
    // std::string compares bytes, so this proves that the two spellings really differ in storage.
    // If they were the same bytes, the equalities below would hold trivially, hence the assertion
    // that stops the test.
    ASSERT_NE(composed, decomposed);

    // Each trace lasts until the end of the test body, so a failure further down also lists the
    // labels above it. The most recently added label is the one that applies.
    SCOPED_TRACE("text payload, text and original text");
    expectOneValue(text(composed, composed), text(decomposed, decomposed));
    // Each of these two lines changes one string and keeps the other, so a comparison that skipped
    // either the text or the original text would fail here.
    expectDifferent(text(composed, composed), text(plain, composed));
    expectDifferent(text(composed, composed), text(composed, plain));

    SCOPED_TRACE("group identifier");
    expectOneValue(groupID(composed), groupID(decomposed));
    expectDifferent(groupID(composed), groupID(plain));

    SCOPED_TRACE("unsupported element type");
    expectOneValue(UnsupportedElement{composed, JSONObject(), std::nullopt},
                   UnsupportedElement{decomposed, JSONObject(), std::nullopt});

    SCOPED_TRACE("stroke width variation kept as text");
    // The comparison goes through values built by other, so it covers the case that keeps its text
    // rather than a known setting.
    expectOneValue(FreeDrawVariability::other(composed), FreeDrawVariability::other(decomposed));
    expectDifferent(FreeDrawVariability::other(composed), FreeDrawVariability::other(plain));

    SCOPED_TRACE("back-reference identifier and type");
    // Identifier and type change spelling together, so both must compare by equivalence for the
    // values to be equal.
    expectOneValue(BoundElement{elementID(composed), OpenString{composed}, JSONObject()},
                   BoundElement{elementID(decomposed), OpenString{decomposed}, JSONObject()});
}

TEST(ElementTextEquivalence, WholeElementsCompareTheirTextByEquivalence) {
    struct Case {
        const char* label;
        // Builds a whole element around one spelling. Calling the same function with different
        // spellings guarantees that the string is the only difference between the elements
        // compared.
        std::function<Element(const std::string&)> build;
    };
    const Case cases[] = {
        {"text element",
         [](const std::string& s) { return Element(common(), ElementKind::text(text(s, s)), JSONObject()); }},
        {"identifier", [](const std::string& s) { return rectangle(s); }},
        {"link",
         [](const std::string& s) {
             // The lambda is called on the spot: it edits a fresh set of common fields and returns
             // it, so only the link departs from the defaults.
             return rectangle().withCommon([&] {
                 ElementCommon c = common();
                 c.link = s;
                 return c;
             }());
         }},
        {"group",
         [](const std::string& s) {
             // The first group is the same in each build and only the second carries the spelling,
             // so the comparison has to look beyond the first entry.
             return rectangle().withCommon([&] {
                 ElementCommon c = common();
                 c.relationships.groupIDs = {groupID("outer"), groupID(s)};
                 return c;
             }());
         }},
        {"custom data text",
         [](const std::string& s) {
             // The spelling is both key and value here, so equality needs equivalence on both
             // sides of the entry.
             return rectangle().withCommon([&] {
                 ElementCommon c = common();
                 c.customData = JSONObject{{s, JSONValue::string(s)}};
                 return c;
             }());
         }},
        {"extra property key",
         [](const std::string& s) {
             // The value is null in each build, which leaves the key as the only thing that can
             // tell two elements apart.
             return rectangle().withExtraProperties(JSONObject{{s, JSONValue::null()}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectOneValue(c.build(composed), c.build(decomposed));
        // The unaccented spelling guards against a comparison that ignores the field or drops
        // accents altogether; either would pass the equality check above.
        expectDifferent(c.build(composed), c.build(plain));
    }
}

} // namespace vantiro
