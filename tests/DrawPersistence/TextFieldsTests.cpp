/*
 * Feeds the element codec stored text elements as JSON and compares what it reads with the
 * expected fields and the exact list of repairs. A row's JSON is laid over a well-formed element,
 * goes through read, and comes out as a repair list and an Element whose text payload is then
 * inspected. The last test sends elements on through written and looks at the JSON that comes
 * back. An odd value is either replaced and reported or kept without a report, and the tests fix
 * which of the two applies.
 */
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace CodecTest;

namespace {

// Unwraps asText without a null check, so the element has to be a text one; the table test asserts
// that before it calls this.
const TextElement& textPayload(const Element& element) {
    return *element.kind().asText();
}

// Every text key well formed, with the members of `more` over them.
JSONObject textElement(std::string_view more) {
    // Font family 1 and baseline 18 differ from the values a repair gives, 5 and 0, so a repaired
    // key cannot pass for an untouched one.
    return wellFormed("text",
                      R"({"text":"Hi","originalText":"Hi","fontSize":20,"fontFamily":1,"textAlign":"left",)"
                      R"("verticalAlign":"top","lineHeight":1.25,"containerId":null,"autoResize":true,)"
                      R"("baseline":18})")
        .merging(object(more));
}

} // namespace

TEST(TextFields, EachTextKeyTakesItsDefaultOrRepair) {
    struct Case {
        const char* label;
        const char* more;
        // Compared whole and in order; an empty list means the value was accepted with no report.
        std::vector<std::string> repairs;
        std::function<void(const TextElement&)> check;
    };
    const Case cases[] = {
        {"well formed", "{}", {}, [](const TextElement& t) { EXPECT_EQ(t.baseline().value(), 18.0); }},
        {"a null original text is the text",
         R"({"text":"漢字かな","originalText":null})",
         {"invalid elements.0.originalText"},
         [](const TextElement& t) { EXPECT_EQ(t.originalText(), "漢字かな"); }},
        {"metrics that are not positive",
         R"({"fontSize":0,"lineHeight":-1})",
         {"invalid elements.0.fontSize", "invalid elements.0.lineHeight"},
         [](const TextElement& t) {
             EXPECT_EQ(t.fontSize().value(), 20.0);
             EXPECT_EQ(t.lineHeight().value(), 1.25);
         }},
        {"a fractional font family",
         R"({"fontFamily":2.5})",
         {"invalid elements.0.fontFamily"},
         [](const TextElement& t) { EXPECT_EQ(t.fontFamily().rawValue, 5); }},
        {"an unknown font family is kept",
         R"({"fontFamily":99})",
         {},
         [](const TextElement& t) { EXPECT_EQ(t.fontFamily().rawValue, 99); }},
        {"unknown alignments are kept open",
         R"({"textAlign":"justify","verticalAlign":""})",
         {},
         [](const TextElement& t) {
             // Alignments are open strings: even an empty one is kept and not reported, while an
             // empty containerId becomes no container and is reported.
             EXPECT_EQ(t.textAlign().rawString(), "justify");
             EXPECT_EQ(t.verticalAlign(), VerticalAlign::fromRawString(""));
         }},
        {"an empty container",
         R"({"containerId":""})",
         {"invalid elements.0.containerId"},
         [](const TextElement& t) { EXPECT_FALSE(t.containerID().has_value()); }},
        {"a container",
         R"({"containerId":"box"})",
         {},
         [](const TextElement& t) { EXPECT_EQ(t.containerID()->rawValue(), "box"); }},
        {"a negative baseline",
         R"({"baseline":-1})",
         {"invalid elements.0.baseline"},
         [](const TextElement& t) { EXPECT_EQ(t.baseline().value(), 0.0); }},
        {"a baseline beyond the coordinate magnitude",
         R"({"baseline":1000001})",
         {"invalid elements.0.baseline"},
         [](const TextElement& t) { EXPECT_EQ(t.baseline().value(), 0.0); }},
        {"an unknown key stays with the text",
         R"({"rtl":true})",
         {},
         [](const TextElement& t) { EXPECT_EQ(t.extraProperties(), object(R"({"rtl":true})")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(textElement(c.more));
        EXPECT_EQ(result.repairs(), c.repairs);
        const Element element = result.ok();
        ASSERT_NE(element.kind().asText(), nullptr);
        // In the rtl row this shows that the unknown key went to the text payload and not to the
        // element.
        EXPECT_TRUE(element.extraProperties().empty());
        c.check(textPayload(element));
    }
}

TEST(TextFields, AnOlderTextElementFillsEveryMissingKeyInOrder) {
    const Read result = read(wellFormed("text"));
    // Eight of the ten text keys are reported; a missing containerId or baseline adds no entry.
    EXPECT_EQ(result.repairs(),
              (std::vector<std::string>{"missing elements.0.text", "missing elements.0.originalText",
                                        "missing elements.0.fontSize", "missing elements.0.fontFamily",
                                        "missing elements.0.textAlign", "missing elements.0.verticalAlign",
                                        "missing elements.0.lineHeight", "missing elements.0.autoResize"}));
    const TextElement& text = textPayload(result.ok());
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(text.fontFamily().rawValue, 5);
    EXPECT_EQ(text.textAlign(), TextAlign(TextAlign::Kind::left));
    EXPECT_EQ(text.verticalAlign(), VerticalAlign(VerticalAlign::Kind::top));
    EXPECT_TRUE(text.autoResize());
    // Absent and unreported, yet read as 0, the same value a bad baseline is repaired to.
    EXPECT_EQ(text.baseline().value(), 0.0);
}

TEST(TextFields, WritingGivesAllTenKeysAndKeepsUnknownOnes) {
    const JSONObject stored =
        textElement(R"({"text":"第一行\n第二行","originalText":"第一行 第二行","fontFamily":99,)"
                    R"("textAlign":"justify","containerId":"box","rtl":true})");
    const JSONObject out = written(read(stored).ok());
    // Whole objects are compared, so the unusual values and rtl must come back unchanged and
    // nothing may be added.
    EXPECT_EQ(out, stored);
    const JSONObject free = written(read(textElement("{}")).ok());
    // No container is written as an explicit null and not left out, which keeps the key count at
    // ten.
    EXPECT_TRUE((*free["containerId"]).isNull());
    for (const char* key : {"text", "originalText", "fontSize", "fontFamily", "textAlign", "verticalAlign",
                            "lineHeight", "containerId", "autoResize", "baseline"})
        EXPECT_TRUE(free.contains(key)) << key;
}

} // namespace vantiro
