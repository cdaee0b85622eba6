/*
 * Checks how an element is copied in two stages. ElementCopyTemplate::make first turns a source, a
 * new order key and a map from old to new identifiers into a detached base element, or refuses
 * with an ElementCopyError; element(offset) then places that base by moving its frame. The helpers
 * build sources with links, bindings and unknown keys set, so that whole-element comparisons show
 * what a copy keeps, rewrites or drops. Where the draws matter, providers that log their calls
 * show their order, and that a refused copy makes none.
 */
#include "DrawModel/Element/Copy/ElementCopyTemplate.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

using namespace ElementTestValues;

namespace {

using IDMap = std::unordered_map<ElementID, ElementID>;

// Providers that log every call, so that a test sees which were drawn and in what order.
struct RecordingProviders {
    // Must stay declared before providers, whose initializers capture it and run in declaration
    // order. Each lambda holds its own copy of the shared pointer, so the log stays one and the
    // same even if the providers are copied out of this struct.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    ElementProviders providers{
        ElementIDProvider([calls = calls] {
            calls->push_back("id");
            // An identifier that no test expects, so a copy that took its id from here instead of
            // from the map would fail the comparison.
            return elementID("from-provider");
        }),
        ClockProvider([calls = calls] {
            calls->push_back("clock");
            return std::int64_t{5000};
        }),
        RandomProvider([calls = calls] {
            calls->push_back("random");
            // The call is logged before the size is read, so the value tells the draw's place in
            // the log: the first call overall gives 101, the second 102.
            return std::int64_t{100} + static_cast<std::int64_t>(calls->size());
        }),
    };
};

// The result of make is dereferenced unchecked, so the text must be a valid order key.
FractionalIndex key(std::string text) {
    return *FractionalIndex::make(std::move(text));
}

IDMap map(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    IDMap result;
    // With emplace the first pair for an identifier wins; a repeated source identifier would be
    // dropped silently.
    for (const auto& [from, to] : pairs)
        result.emplace(elementID(from), elementID(to));
    return result;
}

BoundElement bound(const char* id, const char* type, JSONObject extra = JSONObject()) {
    return BoundElement{elementID(id), OpenString{type}, std::move(extra)};
}

// A source with every link and stored extra set, and version data that a copy must not keep.
ElementCommon linkedCommon() {
    ElementCommon fields = common("source");
    fields.index = key("a1");
    // Neither 7 nor 8 may show up in the copy, which starts its own count at 1.
    fields.version = 7;
    fields.isDeleted = true;
    fields.locked = true;
    fields.link = "https://example.org/";
    fields.customData = object("note", 3);
    fields.relationships =
        ElementRelationships{{groupID("g1"), groupID("g2")}, elementID("frame-1"), std::nullopt};
    return fields;
}

Element element(ElementCommon fields, ElementKind kind) {
    // The unknown key "future" rides along on each element built here, so comparing whole elements
    // also proves that a copy carries extra properties over.
    return Element(std::move(fields), std::move(kind), object("future", 1));
}

// The order key is fixed at "a5", which differs from the "a1" of linkedCommon, so a copy that kept
// its source's key would be noticed.
std::expected<ElementCopyTemplate, ElementCopyError> copyOf(const Element& source, const IDMap& ids,
                                                            const ElementProviders& providers) {
    return ElementCopyTemplate::make(source, key("a5"), ids, providers);
}

} // namespace

TEST(ElementCopyTemplate, DetachesTheCopyAndGivesItNewVersionData) {
    const InkSegment segment =
        *InkSegment::make(InkSegmentKind::free, {*InkSample::make(point(1, 2), std::nullopt)});
    const ElementKind kinds[] = {
        ElementKind::rectangle(),
        ElementKind::triangle(),
        ElementKind::freeDraw(*FreeDrawElement::make(InkPath{{segment}}, true,
                                                     FreeDrawStrokeOptions::defaults(), JSONObject())),
    };
    for (const ElementKind& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.which()));
        RecordingProviders recording;
        const Element source = element(linkedCommon(), kind);
        const auto copy = copyOf(source, map({{"source", "copy"}}), recording.providers);
        ASSERT_TRUE(copy);

        // Seed, then nonce, then time; the new identifier comes from the map, not the provider.
        EXPECT_EQ(*recording.calls, (std::vector<std::string>{"random", "random", "clock"}));
        // Starting from the source's own fields makes the comparison strict both ways: what is not
        // overwritten below, such as locked, link and customData, must be kept, and what is
        // overwritten must have changed.
        ElementCommon expected = linkedCommon();
        expected.id = elementID("copy");
        expected.index = key("a5");
        expected.seed = 101;
        expected.versionNonce = 102;
        expected.updated = 5000;
        expected.version = 1;
        // Copying a deleted element gives a live one.
        expected.isDeleted = false;
        expected.relationships = ElementRelationships::empty();
        // The payload is compared too, so these three kinds must pass through the copy unaltered.
        EXPECT_EQ(copy->base, element(expected, kind));
        EXPECT_EQ(copy->sourceID, elementID("source"));
        EXPECT_EQ(copy->id, elementID("copy"));
        EXPECT_EQ(copy->index, key("a5"));
    }
}

TEST(ElementCopyTemplate, RefusesUnsupportedAndUnmappedSourcesBeforeDrawing) {
    const Element unsupported =
        element(common("source"),
                ElementKind::unsupported(UnsupportedElement{"embeddable", JSONObject(), std::nullopt}));
    const Element shape = element(common("source"), ElementKind::rectangle());
    struct Case {
        const char* label;
        Element source;
        IDMap ids;
        ElementCopyError error;
    };
    // The first case is both unsupported and unmapped, and expects the unsupported error: the kind
    // is checked before the map is consulted. The last two show that an unmapped source names its
    // own identifier in the error, whether the map is empty or merely lacks it.
    const Case cases[] = {
        {"unsupported, not in the map", unsupported, map({{"other", "copy"}}),
         ElementCopyError::unsupportedElement()},
        {"unsupported, in the map", unsupported, map({{"source", "copy"}}),
         ElementCopyError::unsupportedElement()},
        {"empty map", shape, IDMap(), ElementCopyError::unmappedSource(elementID("source"))},
        {"map without the source", shape, map({{"other", "copy"}}),
         ElementCopyError::unmappedSource(elementID("source"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto copy = copyOf(c.source, c.ids, recording.providers);
        ASSERT_FALSE(copy);
        EXPECT_EQ(copy.error(), c.error);
        // Both refusals must come before the first draw, so a failed copy uses up no random number
        // or time.
        EXPECT_TRUE(recording.calls->empty());
    }
}

TEST(ElementCopyTemplate, KeepsOnlyBackReferencesToCopiedArrows) {
    // T is mapped on purpose: its entry is dropped for its type "text", not for want of a new
    // identifier. B is left out of the map, so its entry is dropped although its type is "arrow".
    // An entry needs both to survive.
    const IDMap ids = map({{"source", "copy"}, {"A", "A2"}, {"C", "C2"}, {"T", "T2"}});
    using List = std::optional<std::vector<BoundElement>>;
    struct Case {
        const char* label;
        List source;
        List copied;
    };
    // A surviving entry changes its identifier alone: A becomes A2 and keeps its "extra" key. When
    // no entry survives the result is an absent list, not an empty one, even if the source's list
    // was present but empty.
    const Case cases[] = {
        {"copied arrow, arrow left behind, copied label",
         List({bound("A", "arrow", object("extra", 1)), bound("B", "arrow"), bound("T", "text")}),
         List({bound("A2", "arrow", object("extra", 1))})},
        {"only its label: no list at all", List({bound("T", "text")}), std::nullopt},
        {"absent stays absent", std::nullopt, std::nullopt},
        {"an empty list is dropped", List(std::vector<BoundElement>{}), std::nullopt},
        {"types compare exactly", List({bound("A", "Arrow"), bound("C", "frame")}), std::nullopt},
        {"order is kept", List({bound("C", "arrow"), bound("A", "arrow")}),
         List({bound("C2", "arrow"), bound("A2", "arrow")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ElementCommon fields = common("source");
        fields.relationships.boundElements = c.source;
        const auto copy =
            copyOf(element(fields, ElementKind::rectangle()), ids, FixedProviders::deterministic());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->base.common().relationships.boundElements, c.copied);
    }
}

TEST(ElementCopyTemplate, RewritesBindingsAndFreesLabels) {
    // S has a new identifier while X, used by the other binding, has none; box is mapped too, so
    // that the label's container is seen to be dropped even though it was copied.
    const IDMap ids = map({{"source", "copy"}, {"S", "S2"}, {"box", "box2"}});
    const ElementBinding toCopied{elementID("S"), scalar(0.25),        scalar(4),
                                  point(1, 0.5),  OpenString{"orbit"}, object("extra", 2)};
    const ElementBinding toOther{elementID("X"), scalar(-0.5), scalar(2),
                                 std::nullopt,   std::nullopt, JSONObject()};
    const std::vector<Point> points = {point(0, 0), point(40, 10), point(80, 0)};
    const LinearElement bound = *LinearElement::make(
        LinearElementType::arrow, points, Arrowhead(Arrowhead::Kind::bar), Arrowhead(Arrowhead::Kind::arrow),
        toCopied, toOther, point(80, 0), object("lin", 1));
    const auto arrow =
        copyOf(element(common("source"), ElementKind::linear(bound)), ids, FixedProviders::deterministic());
    ASSERT_TRUE(arrow);
    // Everything in the binding but the identifier must survive, including its optional point, its
    // mode string and its unknown key. The binding to X vanishes altogether, while points,
    // arrowheads and the line's extra properties stay.
    ElementBinding rewritten = toCopied;
    rewritten.elementID = elementID("S2");
    EXPECT_EQ(arrow->base.kind(), ElementKind::linear(*LinearElement::make(
                                      LinearElementType::arrow, points, Arrowhead(Arrowhead::Kind::bar),
                                      Arrowhead(Arrowhead::Kind::arrow), rewritten, std::nullopt,
                                      point(80, 0), object("lin", 1))));

    // A label copied with its container comes out as free text, otherwise unchanged.
    const TextElement labelText =
        *TextElement::make("Hello", "Hello", scalar(28), OpenInteger{3}, TextAlign(TextAlign::Kind::center),
                           VerticalAlign(VerticalAlign::Kind::middle), scalar(1.25), elementID("box"),
                           scalar(24), true, object("txt", 1));
    const auto label =
        copyOf(element(common("source"), ElementKind::text(labelText)), ids, FixedProviders::deterministic());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->base.kind(),
              ElementKind::text(*TextElement::make("Hello", "Hello", scalar(28), OpenInteger{3},
                                                   TextAlign(TextAlign::Kind::center),
                                                   VerticalAlign(VerticalAlign::Kind::middle), scalar(1.25),
                                                   std::nullopt, scalar(24), true, object("txt", 1))));
}

TEST(ElementCopyTemplate, MovesOnlyTheFrame) {
    const std::vector<Point> points = {point(0, 0), point(30, 40)};
    const LinearElement payload =
        *LinearElement::make(LinearElementType::line, points, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, JSONObject());
    ElementCommon fields = common("source");
    fields.geometry.frame = rect(10, 20, 30, 40);
    const auto copy = copyOf(element(fields, ElementKind::linear(payload)), map({{"source", "copy"}}),
                             FixedProviders::deterministic());
    ASSERT_TRUE(copy);

    // A zero offset gives back an element equal to the base, with no new version data.
    EXPECT_EQ(copy->element(Vector::zero()), copy->base);
    const auto moved = copy->element(*Vector::make(10, -5));
    ASSERT_TRUE(moved);
    // Placing the copy is not counted as an edit: only the frame differs from the base, so
    // version, nonce and time must stay as make set them. The origin goes from (10, 20) by (10,
    // -5) to (20, 15) and the size stays 30 x 40.
    ElementCommon expected = copy->base.common();
    expected.geometry.frame = rect(20, 15, 30, 40);
    EXPECT_EQ(*moved, copy->base.withCommon(expected));
    // A line's points are relative to its frame, so moving the frame moves the line and the points
    // must not be shifted as well.
    EXPECT_EQ(moved->kind(), copy->base.kind());

    // A frame as wide as a tenth of the largest number, so that its far corner can overflow on its own.
    const double max = std::numeric_limits<double>::max();
    ElementCommon wideFields = common("source");
    wideFields.geometry.frame = rect(1e307, 1e307, max / 10, 10);
    const auto wide = copyOf(element(wideFields, ElementKind::rectangle()), map({{"source", "copy"}}),
                             FixedProviders::deterministic());
    ASSERT_TRUE(wide);
    struct Case {
        const char* label;
        Vector offset;
    };
    // The largest number is about 1.797e308. Adding it to an origin of 1e307 overflows at once.
    // With 0.9 of it the origin lands at about 1.718e308, still finite, but the width of about
    // 1.8e307 takes the far corner to about 1.898e308, so checking the origin alone would miss the
    // last case.
    const Case overflowing[] = {
        {"origin x", *Vector::make(max, 0)},
        {"origin y", *Vector::make(0, max)},
        {"far corner only", *Vector::make(max * 0.9, 0)},
    };
    for (const Case& c : overflowing) {
        SCOPED_TRACE(c.label);
        const auto result = wide->element(c.offset);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), ElementCopyError::invalidDerivedGeometry());
    }
}

TEST(ElementCopyError, UnmappedSourcesCompareByIdentifier) {
    const auto a = ElementCopyError::unmappedSource(elementID("a"));
    const std::hash<ElementCopyError> hash;
    EXPECT_EQ(a, ElementCopyError::unmappedSource(elementID("a")));
    // Equal errors must hash alike, or hashed containers could hold the same error twice.
    EXPECT_EQ(hash(a), hash(ElementCopyError::unmappedSource(elementID("a"))));
    // The identifier is part of the error's value; comparing the kind of error alone would make
    // these two equal.
    EXPECT_NE(a, ElementCopyError::unmappedSource(elementID("b")));
    EXPECT_NE(ElementCopyError::unsupportedElement(), ElementCopyError::invalidDetachedPayload());
}

} // namespace vantiro
