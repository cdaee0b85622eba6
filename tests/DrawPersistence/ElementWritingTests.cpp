/*
 * Runs elements through the codec's writer and compares the resulting objects with expected text
 * or with the stored originals. Stored JSON from `wellFormed`, `object` or a fixture goes through
 * `read`, which gives an element and a list of repairs, and `written` turns the element back into
 * an object. Some tests change the model between these two steps, through `withCommon`, `withKind`
 * or `withExtraProperties`, to tell which source wins for a key. The index passed when reading and
 * writing shows up in repair and error locations, so tests that check those pass it explicitly.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace CodecTest;

namespace {

// The deterministic providers make generated values repeatable, so a test can expect the seed to
// be exactly 1. The frame's x of 1 is likewise expected in the written object.
Element rectangle() {
    return ElementFactory(FixedProviders::deterministic()).makeRectangle(*Rect::make(1, 2, 3, 4), {});
}

// The edit works on a copy of the common fields and a new element is built from it, so the element
// passed in keeps its values. An edit may therefore touch one field and leave the rest as the
// factory or reader set them.
Element withCommon(const Element& element, const std::function<void(ElementCommon&)>& edit) {
    ElementCommon common = element.common();
    edit(common);
    return element.withCommon(std::move(common));
}

// The fixture must be an object with an `elements` array that holds only objects, because each
// dereference below relies on that shape.
std::vector<JSONObject> storedElements(std::string_view fixtureName) {
    const JSONValue document = json(fixture(fixtureName));
    std::vector<JSONObject> elements;
    // The array belongs to `document`, which ends with this function, so each entry is copied into
    // the result.
    for (const JSONValue& entry : *(*document.asObject())["elements"]->asArray())
        elements.push_back(*entry.asObject());
    return elements;
}

} // namespace

TEST(ElementWriting, AbsentOptionalFieldsAreWrittenAsNull) {
    const JSONObject out = written(rectangle());
    // The lookup gives a pointer that is dereferenced at once, so these keys must be present with
    // a null value; leaving them out is not equivalent.
    for (const char* key : {"index", "frameId", "link", "boundElements", "roundness", "customData"})
        EXPECT_TRUE((*out[key]).isNull()) << key;
    // An empty list of groups differs from the fields above: it is written as an empty array, not
    // as null.
    EXPECT_EQ(text(*out["groupIds"]), "[]");
    EXPECT_EQ(text(*out["type"]), R"("rectangle")");
    // The total catches a key gained or lost that no line above names. It has to be updated
    // together with any change to the set of keys a rectangle writes.
    EXPECT_EQ(out.size(), 27u);
}

TEST(ElementWriting, KnownKeysWinOverKeptKeysOfTheSameName) {
    // Two kept keys collide with fields of the model and one does not. The written x must come
    // from the frame and the seed from the common fields, while `other` has no rival and passes
    // through.
    const Element box = rectangle().withExtraProperties(object(R"({"x":"stale","seed":"stale","other":1})"));
    const JSONObject out = written(box);
    EXPECT_EQ(text(*out["x"]), "1");
    EXPECT_EQ(text(*out["seed"]), "1");
    EXPECT_EQ(text(*out["other"]), "1");

    // On a line, the payload's kept keys win over the element's, and the linear keys over both.
    const Element line =
        read(wellFormed("line", R"({"points":[[0,0],[1,1]],"polygon":false,"shared":"payload"})"))
            .ok()
            .withExtraProperties(object(R"({"shared":"element","points":"element","only":1})"));
    // The layers go from weakest to strongest: element keys, payload keys, linear keys. `shared`
    // is in the first two and ends as "payload"; `points` is in the first and last and ends as the
    // real points; `only` has no competitor and survives.
    const JSONObject lineOut = written(line);
    EXPECT_EQ(text(*lineOut["shared"]), R"("payload")");
    EXPECT_EQ(text(*lineOut["points"]), "[[0,0],[1,1]]");
    EXPECT_EQ(text(*lineOut["only"]), "1");
}

TEST(ElementWriting, NestedRecordsKeepTheirUnknownKeysUnderTheWrittenOnes) {
    // The unknown `type2` begins with the name of a known key, so it also checks that keys are
    // matched whole and not by their start.
    const JSONObject stored = wellFormed(
        "ellipse",
        R"({"roundness":{"type":3,"value":12,"curve":"smooth"},)"
        R"("boundElements":[{"id":"a","type":"arrow","since":2,"type2":"x"}],"customData":{"k":[1]}})");
    const JSONObject out = written(read(stored).ok());
    // The text comes out in key order, so `curve` precedes `type` although it was stored last.
    EXPECT_EQ(text(*out["roundness"]), R"({"curve":"smooth","type":3,"value":12})");
    EXPECT_EQ(text(*out["boundElements"]), R"([{"id":"a","since":2,"type":"arrow","type2":"x"}])");
    EXPECT_EQ(out, stored);
}

TEST(ElementWriting, IntegersWithoutAnExactDoubleFailAtTheirLocation) {
    // Above 2^53 doubles are two apart, so 2^53 + 1 = 9007199254740993 falls between two of them
    // and cannot be written without changing its value.
    const std::int64_t inexact = (std::int64_t{1} << 53) + 1;
    // 2^63 - 1 rounds up to 2^63 as a double, one past the largest 64-bit integer, so converting
    // it back to compare would leave the range. The case checks that this is reported as a failure
    // too.
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // An empty `failure` means that the edited element must be written; otherwise it is the
    // location the error must carry.
    struct Case {
        const char* label;
        std::function<void(ElementCommon&)> edit;
        std::optional<DocumentLocation> failure;
    };
    // Takes a number and returns an edit for the table. The inner lambda captures the number by
    // value because it runs after this call has ended. The style is rebuilt whole, with its other
    // seven values passed through, so that roughness is the only thing that can fail.
    const auto roughness = [](std::int64_t value) {
        return [value](ElementCommon& c) {
            c.style = *ElementStyle::make(c.style.strokeColor(), c.style.backgroundColor(),
                                          c.style.fillStyle(), c.style.strokeWidth(), c.style.strokeStyle(),
                                          OpenInteger{value}, c.style.roundness(), c.style.opacity());
        };
    };
    const auto roundnessType = [](std::int64_t value) {
        return [value](ElementCommon& c) {
            c.style = *ElementStyle::make(
                c.style.strokeColor(), c.style.backgroundColor(), c.style.fillStyle(), c.style.strokeWidth(),
                c.style.strokeStyle(), c.style.roughness(),
                ElementRoundness{OpenInteger{value}, std::nullopt, {}}, c.style.opacity());
        };
    };
    const Case cases[] = {
        {"2^53 is written", [](ElementCommon& c) { c.seed = std::int64_t{1} << 53; }, std::nullopt},
        {"2^53 + 1 seed", [&](ElementCommon& c) { c.seed = inexact; }, at({"elements", 7, "seed"})},
        {"-2^63 is exact", [](ElementCommon& c) { c.updated = std::numeric_limits<std::int64_t>::min(); },
         std::nullopt},
        {"2^63 - 1 rounds out of range", [&](ElementCommon& c) { c.updated = largest; },
         at({"elements", 7, "updated"})},
        {"version", [&](ElementCommon& c) { c.version = inexact; }, at({"elements", 7, "version"})},
        {"version nonce", [&](ElementCommon& c) { c.versionNonce = -inexact; },
         at({"elements", 7, "versionNonce"})},
        {"roughness", roughness(inexact), at({"elements", 7, "roughness"})},
        {"roundness type", roundnessType(largest), at({"elements", 7, "roundness", "type"})},
        {"the first failing field in writing order",
         [&](ElementCommon& c) {
             // All three values are unwritable and the roundness is set last, yet it is the one
             // expected. The error thus follows the order in which the writer visits fields, not
             // the order of the edits.
             c.updated = inexact;
             c.seed = inexact;
             roundnessType(inexact)(c);
         },
         at({"elements", 7, "roundness", "type"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Calls the encoder directly instead of through `written`, because the error itself is
        // compared. The 7 has no other role than to appear in the expected locations.
        const std::expected<JSONObject, ExcalidrawCodecError> out =
            codec().encodeElement(withCommon(rectangle(), c.edit), 7);
        if (c.failure)
            EXPECT_EQ(out, std::unexpected(ExcalidrawCodecError::integerNotExactlyRepresentable(*c.failure)));
        else
            EXPECT_TRUE(out.has_value());
    }
    // The font family is written as the nearest double, without the test.
    const Element label = read(wellFormed("text", R"({"text":"a"})")).ok();
    // This reference points into `label`, which has to stay alive while the wider copy is built
    // from it.
    const TextElement& stored = *label.kind().asText();
    const TextElement wide = *TextElement::make(
        stored.text(), stored.originalText(), stored.fontSize(), OpenInteger{inexact}, stored.textAlign(),
        stored.verticalAlign(), stored.lineHeight(), stored.containerID(), stored.baseline(),
        stored.autoResize(), stored.extraProperties());
    const JSONObject text = written(label.withKind(ElementKind::text(wide)));
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2, and the tie goes to the even neighbour, so
    // the expected value is 2^53 exactly.
    EXPECT_EQ((*text["fontFamily"]).asNumber()->value(), 9007199254740992.0);
}

TEST(ElementWriting, AnUnsupportedElementKeepsItsStoredObjectUnderTheModelsCommonKeys) {
    // Built with `object` instead of `wellFormed`, so the stored element lacks many common keys,
    // and its `customData` is a number where an object is needed.
    const JSONObject stored =
        object(R"({"id":"w","type":"magicWand","x":1,"y":2,"width":3,"height":4,)"
               R"("spell":{"words":["a","b"],"power":[[1,2],{"x":null}]},"customData":5})");
    const Element read1 = read(stored, 2).ok();
    // Only the position changes while the size stays 3 by 4. That separates the two sources: x and
    // y must follow the model, and `spell` must still come from the stored object.
    const Element moved =
        withCommon(read1, [](ElementCommon& c) { c.geometry.frame = *Rect::make(50, 60, 3, 4); });
    const JSONObject out = written(moved, 2);
    EXPECT_EQ(text(*out["spell"]), text(*stored["spell"]));
    EXPECT_EQ(text(*out["type"]), R"("magicWand")");
    EXPECT_EQ(text(*out["x"]), "50");
    EXPECT_EQ(text(*out["y"]), "60");
    // Custom data that could not be read is written as null; an element read without it writes none.
    EXPECT_TRUE((*out["customData"]).isNull());
    JSONObject withoutCustomData = stored;
    // Setting no value takes the key out of the copy; `stored` itself stays intact.
    withoutCustomData.setValue(std::nullopt, "customData");
    EXPECT_FALSE(written(read(withoutCustomData).ok()).contains("customData"));
}

// Stored documents in the shapes real files take: every current kind with unknown keys at every level,
// types this system does not draw, elbowed arrows with fixed points, CJK text and embedded files.
TEST(ElementWriting, CurrentElementsComeBackExactlyAsStored) {
    const std::vector<JSONObject> elements = storedElements("current-elements.json");
    // Without this check an empty fixture would let the loop below pass without testing a single
    // element.
    ASSERT_EQ(elements.size(), 6u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(text(elements[i]));
        const Read result = read(elements[i], i);
        EXPECT_EQ(result.repairs(), std::vector<std::string>{});
        const JSONObject out = written(result.ok(), i);
        // Comparing text is meant to show differences in the way values are written as well as in
        // the values themselves.
        EXPECT_EQ(text(out), text(elements[i]));
        // Writing what was read again changes nothing more.
        EXPECT_EQ(read(out, i).ok(), result.ok());
    }
}

TEST(ElementWriting, OlderElementsAreRepairedAndKeepEveryUnknownKey) {
    const std::vector<JSONObject> elements = storedElements("older-elements.json");
    const std::vector<std::vector<std::string>> repairs = {
        {"missing elements.0.updated", "missing elements.0.locked"},
        {"missing elements.1.updated", "missing elements.1.locked", "missing elements.1.elbowed"},
        {"missing elements.2.updated", "missing elements.2.locked", "missing elements.2.originalText",
         "missing elements.2.lineHeight", "missing elements.2.autoResize"},
        {"missing elements.3.updated", "missing elements.3.locked"},
    };
    // The loop indexes `repairs` by element, so both lists must have the same length before it
    // starts.
    ASSERT_EQ(elements.size(), repairs.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(text(elements[i]));
        const Read result = read(elements[i], i);
        EXPECT_EQ(result.repairs(), repairs[i]);
        const JSONObject out = written(result.ok(), i);
        for (const JSONObject::Member& member : elements[i].members()) {
            // Known keys are skipped because a repair may have added or replaced their values. The
            // check that follows is about the keys the codec does not know, which must come back
            // unchanged.
            if (ElementKeySet::common().contains(member.key) ||
                ElementKeySet::linear().contains(member.key) || ElementKeySet::text().contains(member.key))
                continue;
            // Stops the test when a key is lost, since the next line dereferences the lookup.
            ASSERT_TRUE(out.contains(member.key)) << member.key;
            EXPECT_EQ(*out[member.key], member.value) << member.key;
        }
    }
    // The older ink type is not drawn here; it travels through whole.
    const Element ink = read(elements[3], 3).ok();
    // The pointer is null for a kind the model draws, so this has to hold before the two lines
    // below use it.
    ASSERT_NE(ink.kind().asUnsupported(), nullptr);
    EXPECT_EQ(ink.kind().asUnsupported()->type, "draw");
    EXPECT_EQ(text(*written(ink, 3)["points"]), "[[0,0],[15,10],[30,0]]");
}

TEST(ElementWriting, ManyKeptKeysAllTravelThrough) {
    std::string more = "{";
    // Yields "kept0":0 up to "kept59":59, with a comma before each entry but the first. Each key
    // carries its own number, so swapped values would show up in the comparison.
    for (int k = 0; k < 60; ++k)
        more += (k ? "," : "") + std::string("\"kept") + std::to_string(k) + "\":" + std::to_string(k);
    more += R"(,"x":10})";
    const JSONObject stored = wellFormed("rectangle", more);
    const Element box = read(stored).ok();
    // Sixty and not sixty-one: `x` is a known key and goes to the frame, not to the kept ones.
    EXPECT_EQ(box.extraProperties().size(), 60u);
    EXPECT_EQ(written(box), stored);
    // The same sixty keys on another type name must also come back whole.
    const Element odd = read(wellFormed("sticker", more)).ok();
    EXPECT_EQ(written(odd), wellFormed("sticker", more));
}

} // namespace vantiro
