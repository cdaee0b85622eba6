/*
 * Decodes single stored objects and checks what the fields shared by the element kinds become,
 * together with the exact diagnostics reported on the way. Most cases lay a few JSON members over
 * the well-formed base object, pass the result through read(), then compare the repairs in order
 * and inspect the decoded element. A value is either taken silently or replaced with a located
 * diagnostic, so an empty repair list is as much a claim as a full one. Each read() starts its own
 * deterministic providers, so generated values begin again at "id-1" and 1. The later tests also
 * write the element back.
 */
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace CodecTest;

namespace {

using Check = std::function<void(const Element&)>;

const ElementCommon& common(const Element& element) {
    return element.common();
}

} // namespace

// Nothing is stored, so every field must come from a default or a provider and the read must still
// succeed. The position 4 has no influence on the values; it only shows up in the reported
// locations.
TEST(ElementCommonFields, AnEmptyObjectIsAnUnknownElementWithEveryDefaultReported) {
    const Read result = read("{}", 4);
    // The vectors are compared whole, so the order of the reports is part of the expectation. The
    // identifier is "generated" and names its replacement, while the other entries are "missing".
    // Absent index, roundness, groupIds, frameId, boundElements, customData and link produce no
    // entry, because leaving them out is a valid way to store "none".
    const std::vector<std::string> expected = {
        "generated elements.4.id id-1",
        "missing elements.4.type",
        "missing elements.4.x",
        "missing elements.4.y",
        "missing elements.4.width",
        "missing elements.4.height",
        "missing elements.4.angle",
        "missing elements.4.strokeColor",
        "missing elements.4.backgroundColor",
        "missing elements.4.fillStyle",
        "missing elements.4.strokeWidth",
        "missing elements.4.strokeStyle",
        "missing elements.4.roughness",
        "missing elements.4.opacity",
        "missing elements.4.seed",
        "missing elements.4.version",
        "missing elements.4.versionNonce",
        "missing elements.4.updated",
        "missing elements.4.locked",
        "missing elements.4.isDeleted",
    };
    EXPECT_EQ(result.repairs(), expected);
    const Element element = result.ok();
    // Stops the test here on a null pointer, because the next line dereferences it.
    ASSERT_NE(element.kind().asUnsupported(), nullptr);
    EXPECT_EQ(element.kind().asUnsupported()->type, "unknown");
    EXPECT_EQ(element.id().rawValue(), "id-1");
    EXPECT_EQ(common(element).style, ElementStyle::defaults());
    // The seed is drawn before the nonce; the time comes from the clock.
    EXPECT_EQ(common(element).seed, 1);
    EXPECT_EQ(common(element).versionNonce, 2);
    EXPECT_EQ(common(element).updated, 1'700'000'000'000);
    // The default version is the constant 1 and takes no random number. It is reported between
    // seed and versionNonce, so a draw for it would have pushed the nonce to 3.
    EXPECT_EQ(common(element).version, 1);
    // From here on the fields are those whose absence was not reported: they end up unset or empty
    // instead of receiving a made-up value.
    EXPECT_FALSE(common(element).index.has_value());
    EXPECT_EQ(common(element).relationships, ElementRelationships::empty());
    EXPECT_FALSE(common(element).customData.has_value());
    EXPECT_FALSE(common(element).link.has_value());
}

TEST(ElementCommonFields, EachFieldTakesItsDefaultOrRepairWithOneLocatedDiagnostic) {
    // One overlay with its outcome. `more` is the text of a JSON object whose members replace
    // those of the base, `repairs` is the complete ordered list of expected diagnostics, and
    // `check` looks at the decoded value, which the diagnostics alone do not reveal.
    struct Case {
        const char* label;
        const char* more;
        std::vector<std::string> repairs;
        Check check;
    };
    // Reports follow the reader's own field order and not the order in the text: height before
    // width still reports width first, and opacity before strokeWidth reports strokeWidth first. A
    // negative size is flipped so that the frame covers the same area. With x 10 and width -1 the
    // left edge is 10 - 1 = 9 and the width 1; with y 20 and height -4 the top is 16 and the
    // height 4.
    const Case cases[] = {
        {"a well-formed rectangle reports nothing",
         "{}",
         {},
         [](const Element& e) {
             // These are the values of the base object. If this case fails, look at wellFormed()
             // first, because the other cases build on it.
             EXPECT_EQ(e.common().geometry.frame, *Rect::make(10, 20, 100, 80));
             EXPECT_EQ(e.common().index->rawValue(), "a0");
             EXPECT_EQ(e.common().version, 3);
         }},
        {"x beyond the coordinate magnitude becomes 0",
         R"({"x":1000000.5})",
         {"invalid elements.0.x"},
         [](const Element& e) { EXPECT_EQ(e.common().geometry.frame.minX().value(), 0.0); }},
        {"x at the coordinate magnitude is kept",
         R"({"x":-1000000})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().geometry.frame.minX().value(), -1000000.0); }},
        {"an angle of any size is kept",
         R"({"angle":12345678.5})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().geometry.angle.radians().value(), 12345678.5); }},
        {"a negative width moves the origin",
         R"({"x":5,"width":-10})",
         {"invalid elements.0.width"},
         [](const Element& e) { EXPECT_EQ(e.common().geometry.frame, *Rect::make(-5, 20, 10, 80)); }},
        {"negative sizes are reported width first",
         R"({"height":-4,"width":-1})",
         {"invalid elements.0.width", "invalid elements.0.height"},
         [](const Element& e) { EXPECT_EQ(e.common().geometry.frame, *Rect::make(9, 16, 1, 4)); }},
        {"version 0",
         R"({"version":0})",
         {"invalid elements.0.version"},
         [](const Element& e) { EXPECT_EQ(e.common().version, 1); }},
        {"version 1.5",
         R"({"version":1.5})",
         {"invalid elements.0.version"},
         [](const Element& e) { EXPECT_EQ(e.common().version, 1); }},
        {"version as a string",
         R"({"version":"2"})",
         {"invalid elements.0.version"},
         [](const Element& e) { EXPECT_EQ(e.common().version, 1); }},
        {"a seed written 3.0 is the integer 3",
         R"({"seed":3.0})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().seed, 3); }},
        {"a seed of 1e20 is drawn anew",
         R"({"seed":1e20})",
         {"invalid elements.0.seed"},
         [](const Element& e) { EXPECT_EQ(e.common().seed, 1); }},
        {"a seed of 2^63 is drawn anew",
         R"({"seed":9223372036854775808})",
         {"invalid elements.0.seed"},
         [](const Element& e) { EXPECT_EQ(e.common().seed, 1); }},
        // Read as a double, -2^63 may have been any integer near it.
        {"a seed of -2^63 is drawn anew",
         R"({"seed":-9223372036854775808})",
         {"invalid elements.0.seed"},
         [](const Element& e) { EXPECT_EQ(e.common().seed, 1); }},
        {"a null index is a repair",
         R"({"index":null})",
         {"invalid elements.0.index"},
         [](const Element& e) { EXPECT_FALSE(e.common().index.has_value()); }},
        {"an empty index is a repair",
         R"({"index":""})",
         {"invalid elements.0.index"},
         [](const Element& e) { EXPECT_FALSE(e.common().index.has_value()); }},
        {"nulls of optional relationships are not repairs",
         R"({"frameId":null,"customData":null,"link":null,"boundElements":null,"roundness":null})",
         {},
         [](const Element& e) {
             // Null means "none" for these keys and is accepted silently. That does not hold for
             // every key: a null index and null groupIds are reported in cases of their own.
             EXPECT_FALSE(e.common().relationships.frameID.has_value());
             EXPECT_FALSE(e.common().relationships.boundElements.has_value());
             EXPECT_FALSE(e.common().customData.has_value());
             EXPECT_FALSE(e.common().link.has_value());
         }},
        {"group entries that are not non-empty strings are dropped",
         R"({"groupIds":["a","",7,"b"]})",
         {"invalid elements.0.groupIds.1", "invalid elements.0.groupIds.2"},
         [](const Element& e) {
             // Diagnostics use positions in the stored array, while the result closes the gaps.
             // Entries 1 and 2 are dropped, so "b", stored at 3, ends up at 1. The size is
             // asserted first because the next lines index into the list.
             ASSERT_EQ(e.common().relationships.groupIDs.size(), 2u);
             EXPECT_EQ(e.common().relationships.groupIDs[0].rawValue(), "a");
             EXPECT_EQ(e.common().relationships.groupIDs[1].rawValue(), "b");
         }},
        {"null groups are a repair",
         R"({"groupIds":null})",
         {"invalid elements.0.groupIds"},
         [](const Element& e) { EXPECT_TRUE(e.common().relationships.groupIDs.empty()); }},
        {"a roundness with a null value is dropped",
         R"({"roundness":{"type":3,"value":null}})",
         {"invalid elements.0.roundness.value"},
         [](const Element& e) { EXPECT_FALSE(e.common().style.roundness().has_value()); }},
        {"a roundness keeps its unknown keys",
         R"({"roundness":{"type":3,"extra":[1]}})",
         {},
         [](const Element& e) {
             // A roundness needs a type but no value. Leaving the value out keeps the roundness,
             // whereas a null value drops all of it, as the case before this one shows.
             ASSERT_TRUE(e.common().style.roundness().has_value());
             EXPECT_EQ(e.common().style.roundness()->type.rawValue, 3);
             EXPECT_FALSE(e.common().style.roundness()->value.has_value());
             // Only the keys the reader does not know land here; type has its own field and must
             // not appear a second time.
             EXPECT_EQ(e.common().style.roundness()->extraProperties, object(R"({"extra":[1]})"));
         }},
        {"a roundness without a type is dropped",
         R"({"roundness":{"value":32}})",
         {"invalid elements.0.roundness.type"},
         [](const Element& e) { EXPECT_FALSE(e.common().style.roundness().has_value()); }},
        {"a roundness that is not an object is dropped",
         R"({"roundness":2})",
         {"invalid elements.0.roundness"},
         [](const Element& e) { EXPECT_FALSE(e.common().style.roundness().has_value()); }},
        {"an empty fill style is kept open",
         R"({"fillStyle":""})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().style.fillStyle(), FillStyle::fromRawString("")); }},
        {"an unknown stroke style is kept open",
         R"({"strokeStyle":"wavy"})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().style.strokeStyle().rawString(), "wavy"); }},
        {"a numeric stroke colour takes the default",
         R"({"strokeColor":5})",
         {"invalid elements.0.strokeColor"},
         [](const Element& e) { EXPECT_EQ(e.common().style.strokeColor().rawValue, "#1e1e1e"); }},
        {"opacity above 100 and a negative stroke width",
         R"({"opacity":100.5,"strokeWidth":-1})",
         {"invalid elements.0.strokeWidth", "invalid elements.0.opacity"},
         [](const Element& e) { EXPECT_EQ(e.common().style, ElementStyle::defaults()); }},
        {"a fractional roughness takes 1",
         R"({"roughness":0.5})",
         {"invalid elements.0.roughness"},
         [](const Element& e) { EXPECT_EQ(e.common().style.roughness().rawValue, 1); }},
        {"an empty identifier is replaced",
         R"({"id":""})",
         {"generated elements.0.id id-1"},
         [](const Element& e) { EXPECT_EQ(e.id().rawValue(), "id-1"); }},
        {"a numeric identifier is replaced",
         R"({"id":12})",
         {"generated elements.0.id id-1"},
         [](const Element& e) { EXPECT_EQ(e.id().rawValue(), "id-1"); }},
        {"an empty type is unknown",
         R"({"type":""})",
         {"invalid elements.0.type"},
         [](const Element& e) { EXPECT_EQ(e.kind().asUnsupported()->type, "unknown"); }},
        {"an empty frame identifier",
         R"({"frameId":""})",
         {"invalid elements.0.frameId"},
         [](const Element& e) { EXPECT_FALSE(e.common().relationships.frameID.has_value()); }},
        {"custom data that is not an object",
         R"({"customData":[]})",
         {"invalid elements.0.customData"},
         [](const Element& e) { EXPECT_FALSE(e.common().customData.has_value()); }},
        {"an empty link is kept, a numeric one dropped",
         R"({"link":""})",
         {},
         [](const Element& e) { EXPECT_EQ(e.common().link, std::optional<std::string>("")); }},
        {"a numeric link",
         R"({"link":3})",
         {"invalid elements.0.link"},
         [](const Element& e) { EXPECT_FALSE(e.common().link.has_value()); }},
        {"flags that are not booleans",
         R"({"locked":"yes","isDeleted":1})",
         {"invalid elements.0.locked", "invalid elements.0.isDeleted"},
         [](const Element& e) {
             // Neither "yes" nor 1 is converted to true; anything but a JSON boolean falls back to
             // false and is reported.
             EXPECT_FALSE(e.common().locked);
             EXPECT_FALSE(e.common().isDeleted);
         }},
        {"a stored deletion is kept",
         R"({"isDeleted":true})",
         {},
         [](const Element& e) { EXPECT_TRUE(e.common().isDeleted); }},
        {"bound entries are checked one by one",
         R"({"boundElements":[{"id":"a","type":"arrow","since":2},3,{"type":"text"},{"id":"b"},{"id":"c","type":""}]})",
         {"invalid elements.0.boundElements.1", "invalid elements.0.boundElements.2.id",
          "invalid elements.0.boundElements.3.type", "invalid elements.0.boundElements.4.type"},
         [](const Element& e) {
             // Only the first of the five entries survives. Entry 1 is no object and is reported
             // as a whole, while the others are reported at the offending key. A key missing
             // inside an entry counts as "invalid" here, not as "missing".
             ASSERT_TRUE(e.common().relationships.boundElements.has_value());
             ASSERT_EQ(e.common().relationships.boundElements->size(), 1u);
             const BoundElement& bound = e.common().relationships.boundElements->front();
             EXPECT_EQ(bound.id.rawValue(), "a");
             EXPECT_EQ(bound.type.rawValue, "arrow");
             // Unknown members of a kept entry survive with it, so loading does not lose them.
             EXPECT_EQ(bound.extraProperties, object(R"({"since":2})"));
         }},
        {"bound entries all dropped leave an empty list",
         R"({"boundElements":[5]})",
         {"invalid elements.0.boundElements.0"},
         [](const Element& e) {
             // An array that loses all its entries stays a present but empty list. A value that is
             // no array at all gives an unset optional, as the next case checks, and the two must
             // not be merged.
             EXPECT_EQ(e.common().relationships.boundElements, std::optional(std::vector<BoundElement>{}));
         }},
        {"bound elements that are not an array",
         R"({"boundElements":"a"})",
         {"invalid elements.0.boundElements"},
         [](const Element& e) { EXPECT_FALSE(e.common().relationships.boundElements.has_value()); }},
        {"an unknown key stays on a rectangle",
         R"({"strokeSharpness":"round","boundElementIds":["x"]})",
         {},
         [](const Element& e) {
             // Keys the reader does not know are kept on the element unchanged and without a
             // diagnostic. The base stores a null roundness, so strokeSharpness has no effect on
             // the corners here.
             EXPECT_EQ(e.extraProperties(), object(R"({"strokeSharpness":"round","boundElementIds":["x"]})"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new set of providers is used for every case. That is why each redrawn seed is expected
        // to be 1, whatever the cases before it drew.
        const Read result = read(wellFormed("rectangle", c.more));
        EXPECT_EQ(result.repairs(), c.repairs);
        // Tests the result before dereferencing it, and records a failure instead of stopping, so
        // the remaining cases still run.
        if (result.element)
            c.check(*result.element);
        else
            ADD_FAILURE() << "the read failed";
    }
}

// Each stored number is finite and within the limits, but the flipped width moves the left edge to
// -1.5e308 - 1.5e308 = -3e308, which a double cannot hold. No single field is to blame, so the
// second diagnostic names the element itself. The whole frame becomes the zero rectangle, and the
// valid y and height are given up with it.
TEST(ElementCommonFields, AFrameTheRectangleCannotHoldBecomesTheZeroRectangleAtTheElement) {
    // The limits must admit magnitudes up to 1.7e308. Under the default limits an x this large
    // would already be replaced by 0, and the overflow would never be reached.
    const ExcalidrawRestoreLimits wide = *ExcalidrawRestoreLimits::make(
        16777216, 10000, 10000, 100000, 10000, 100000, 8388608, 64, 1.7e308, 75000.0);
    std::vector<DocumentDiagnostic> diagnostics;
    const std::expected<Element, ExcalidrawCodecError> element = ExcalidrawElementCodec{wide}.decodeElement(
        wellFormed("ellipse", R"({"x":-1.5e308,"width":-1.5e308})"), 2, FixedProviders::deterministic(),
        diagnostics);
    ASSERT_TRUE(element.has_value());
    EXPECT_EQ(describe(diagnostics),
              (std::vector<std::string>{"invalid elements.2.width", "invalid elements.2"}));
    EXPECT_EQ(element->common().geometry.frame, Rect());
}

// Decoding an element with nothing to repair must not consume an identifier, a time or a random
// number. Otherwise loading a good document would advance the providers and shift the values that
// later elements receive.
TEST(ElementCommonFields, ProvidersAreAskedOnlyForRepairs) {
    int calls = 0;
    // All three providers raise the same counter, so one comparison with 0 covers them all. They
    // capture it by reference, so it has to outlive them.
    const ElementProviders counting{
        ElementIDProvider([&calls] {
            ++calls;
            return *ElementID::fromRawValue("new");
        }),
        ClockProvider([&calls] { return ++calls; }),
        RandomProvider([&calls] { return ++calls; }),
    };
    std::vector<DocumentDiagnostic> diagnostics;
    ASSERT_TRUE(codec().decodeElement(wellFormed("diamond"), 0, counting, diagnostics).has_value());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(diagnostics.empty());
}

} // namespace vantiro

namespace vantiro {

using namespace CodecTest;

// When roundness is absent, strokeSharpness "round" supplies one whose type depends on the
// element: 3 for a rectangle, 2 for a diamond, arrow or line, and none for an ellipse. The key
// only has to be present to take precedence, so a stored null also blocks the derivation.
TEST(ElementCommonFields, OlderRoundStrokeSharpnessGivesTheRoundnessOfANewRoundedElement) {
    struct Case {
        const char* label;
        std::string_view type;
        std::string_view more;
        // The expected roundness type; unset means the element must have no roundness at all.
        std::optional<std::int64_t> roundnessType;
    };
    const Case cases[] = {
        {"a round rectangle gets the fixed radius", "rectangle", R"("strokeSharpness":"round")", 3},
        {"a round diamond gets the proportional radius", "diamond", R"("strokeSharpness":"round")", 2},
        {"a round arrow is curved", "arrow", R"("strokeSharpness":"round")", 2},
        {"a round line is curved", "line", R"("strokeSharpness":"round")", 2},
        {"an ellipse has no corners to round", "ellipse", R"("strokeSharpness":"round")", std::nullopt},
        {"a sharp rectangle stays sharp", "rectangle", R"("strokeSharpness":"sharp")", std::nullopt},
        {"a stored null roundness wins", "rectangle", R"("strokeSharpness":"round","roundness":null)",
         std::nullopt},
        {"a stored roundness wins", "arrow", R"("strokeSharpness":"round","roundness":{"type":1})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The object is put together by hand because wellFormed() stores a null roundness, which
        // would win over strokeSharpness in every case. The many missing fields cause repairs,
        // which this test does not look at. `more` is spliced in as bare members without braces.
        const std::string stored = R"({"id":"e1","type":")" + std::string(c.type) +
                                   R"(","points":[[0,0],[10,10],[20,0]],)" + std::string(c.more) + "}";
        const Element element = read(stored).ok();
        const std::optional<ElementRoundness>& roundness = element.common().style.roundness();
        // Once both sides are known to be set or unset together, the expected type can be
        // dereferenced inside the branch below.
        ASSERT_EQ(roundness.has_value(), c.roundnessType.has_value());
        if (roundness) {
            EXPECT_EQ(roundness->type.rawValue, *c.roundnessType);
        }
        // The older key travels through as the unknown key it is.
        const JSONObject out = written(element);
        ASSERT_NE(out["strokeSharpness"], nullptr);
        EXPECT_EQ(*out["strokeSharpness"], *object(stored)["strokeSharpness"]);
    }
}

// Numbers pass through a double, which tells neighbouring integers apart only up to 2^53 - 1 =
// 9007199254740991, so anything beyond that is repaired. Versions have a lower bound of 2^52 =
// 4503599627370496: that value is kept and one more is reset to 1. A loaded version therefore has
// at least 2^52 - 1 increments left before it leaves the exact range.
TEST(ElementCommonFields, IntegersTheReaderMayHaveRoundedAreRepairedAndEveryLoadedVersionCanRise) {
    struct Case {
        const char* label;
        std::string_view more;
        std::vector<std::string> repairs;
        // The version expected after loading: 3 is the stored one of the base object, and 1 is the
        // default after a repair.
        std::int64_t version;
    };
    const Case cases[] = {
        {"the largest exact integer is kept",
         R"({"seed":9007199254740991,"versionNonce":-9007199254740991})",
         {},
         3},
        // 2^53 + 1 reads as 2^53: nothing tells the two apart, so neither is taken.
        {"a seed past 2^53", R"({"seed":9007199254740993})", {"invalid elements.0.seed"}, 3},
        {"a nonce past -2^53",
         R"({"versionNonce":-9007199254740993})",
         {"invalid elements.0.versionNonce"},
         3},
        {"a version at 2^53", R"({"version":9007199254740992})", {"invalid elements.0.version"}, 1},
        {"a version with too little room to rise",
         R"({"version":4503599627370497})",
         {"invalid elements.0.version"},
         1},
        {"a version with room to rise", R"({"version":4503599627370496})", {}, 4503599627370496},
        {"a roughness past 2^53", R"({"roughness":1e17})", {"invalid elements.0.roughness"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(wellFormed("rectangle", c.more));
        EXPECT_EQ(result.repairs(), c.repairs);
        const Element element = result.ok();
        EXPECT_EQ(element.common().version, c.version);
        // Works on a copy, since withCommon() builds a new element from it. The write must succeed
        // with the raised version, including the case that starts at the highest version accepted.
        ElementCommon raised = element.common();
        raised.version += 1;
        EXPECT_FALSE(written(element.withCommon(raised)).empty());
    }
}

} // namespace vantiro
