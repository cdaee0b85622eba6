/*
 * Checks the element as a value made of three parts: a common record, a kind with its payload, and
 * extra properties. Copies share these parts, an edit replaces or changes one of them, and
 * equality and hashing go by content, so sharing must never show in a comparison. The later tests
 * cover the small records an element is built from, with the limits their make calls enforce and
 * the difference between an absent value and an empty one. The last two cover an element's
 * position in the scene and the error for a metadata overflow.
 */
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace vantiro {

using namespace ElementTestValues;

namespace {

// Spares the tests from naming the hash object; equal elements must give equal results here.
std::size_t hashOf(const Element& element) {
    return std::hash<Element>{}(element);
}

// Changes a copy of the common record and builds a new element from it, leaving the argument as it
// was. It does not go through editCommon, so it can serve as the independent expectation for the
// in-place edit.
Element withCommon(const Element& element, const std::function<void(ElementCommon&)>& change) {
    ElementCommon changed = element.common();
    change(changed);
    return element.withCommon(std::move(changed));
}

} // namespace

// Each case changes one stored field or the kind, so a field forgotten in the comparison or in the
// hash fails under its own label. A field added to the common record needs a case here.
TEST(ElementEquality, EveryStoredFieldTakesPartInEqualityAndHash) {
    struct Case {
        const char* label;
        std::function<Element(const Element&)> change;
    };
    const Case cases[] = {
        {"extra properties", [](const Element& e) { return e.withExtraProperties(object("x", 1)); }},
        {"custom data absent vs empty",
         [](const Element& e) {
             // An empty object is still a value, so it must differ from no custom data at all.
             return withCommon(e, [](ElementCommon& c) { c.customData = JSONObject(); });
         }},
        {"custom data contents",
         [](const Element& e) {
             return withCommon(e, [](ElementCommon& c) { c.customData = object("k", 2); });
         }},
        {"version nonce",
         [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.versionNonce++; }); }},
        {"version", [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.version++; }); }},
        {"seed", [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.seed++; }); }},
        {"updated", [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.updated++; }); }},
        {"id",
         [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.id = elementID("other"); }); }},
        {"index absent vs present",
         [](const Element& e) {
             // The base has no index; setting one tests the step from absent to present.
             return withCommon(e, [](ElementCommon& c) { c.index = FractionalIndex::make("a0"); });
         }},
        {"frame origin",
         [](const Element& e) {
             return withCommon(e, [](ElementCommon& c) { c.geometry.frame = rect(11, 20, 30, 40); });
         }},
        {"angle",
         [](const Element& e) {
             return withCommon(e, [](ElementCommon& c) { c.geometry.angle = Angle(scalar(0.5)); });
         }},
        {"style",
         [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.style = style(4); }); }},
        {"group ids",
         [](const Element& e) {
             return withCommon(e, [](ElementCommon& c) { c.relationships.groupIDs.push_back(groupID("g")); });
         }},
        {"frame id",
         [](const Element& e) {
             return withCommon(e, [](ElementCommon& c) { c.relationships.frameID = elementID("frame"); });
         }},
        {"bound elements absent vs empty",
         [](const Element& e) {
             // Calling emplace without arguments puts an empty list into the optional, which is
             // different from leaving it absent.
             return withCommon(e, [](ElementCommon& c) { c.relationships.boundElements.emplace(); });
         }},
        {"link absent vs empty",
         [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.link = ""; }); }},
        {"locked", [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.locked = true; }); }},
        {"deleted",
         [](const Element& e) { return withCommon(e, [](ElementCommon& c) { c.isDeleted = true; }); }},
        {"rectangle vs ellipse", [](const Element& e) { return e.withKind(ElementKind::ellipse()); }},
        {"rectangle vs triangle", [](const Element& e) { return e.withKind(ElementKind::triangle()); }},
        {"rectangle vs text", [](const Element& e) { return e.withKind(ElementKind::text(text("", ""))); }},
    };
    const Element base = rectangle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The change returns a new element, so the same base serves all the cases.
        const Element changed = c.change(base);
        EXPECT_NE(changed, base);
        EXPECT_NE(base, changed);
        // Different values may in principle share a hash, but a match here would most likely mean
        // that the changed field is not hashed.
        EXPECT_NE(hashOf(changed), hashOf(base));
        // Applying the change twice builds two separate elements, so their equality and matching
        // hashes must come from the contents and not from shared records.
        EXPECT_EQ(changed, c.change(base));
        EXPECT_EQ(hashOf(changed), hashOf(c.change(base)));
    }
}

// Puts minus zero in the frame, the angle, the points and the extra properties at once. Each of
// these must be treated as zero by both the comparison and the hash.
TEST(ElementEquality, TheSignOfAZeroCoordinateMakesNoDifference) {
    const Element positive = Element(
        [] {
            // The record is built in a lambda called on the spot, so the element can be const and
            // still get its own geometry.
            ElementCommon c = common();
            c.geometry = ElementGeometry{rect(0, 0, 0, 5), Angle::zero()};
            return c;
        }(),
        ElementKind::linear(arrow({point(0, 0), point(0, 5)})), JSONObject());
    const Element negative = Element(
        [] {
            ElementCommon c = common();
            c.geometry = ElementGeometry{rect(-0.0, -0.0, -0.0, 5), Angle(scalar(-0.0))};
            return c;
        }(),
        ElementKind::linear(arrow({point(-0.0, -0.0), point(-0.0, 5)})), object("z", -0.0));
    // Adds the same key with a positive zero, so that the two elements differ in nothing but the
    // signs of their zeros.
    const Element withPositiveExtra = positive.withExtraProperties(object("z", 0.0));
    EXPECT_EQ(withPositiveExtra, negative);
    EXPECT_EQ(hashOf(withPositiveExtra), hashOf(negative));
}

// A copy points at the same parts, while an element built from the same values has parts of its
// own. Both must equal the original, so shared storage may serve as a shortcut to equality but its
// absence proves nothing.
TEST(ElementEquality, CopiesShareTheirPartsAndElementsBuiltApartCompareByContent) {
    const Element original = Element(common(), ElementKind::text(text("hello", "hello")), object("x", 1));
    const Element copy = original;
    EXPECT_TRUE(copy.sharesStorage(original));
    EXPECT_EQ(copy, original);

    const Element builtApart = Element(common(), ElementKind::text(text("hello", "hello")), object("x", 1));
    EXPECT_FALSE(builtApart.sharesStorage(original));
    EXPECT_EQ(builtApart, original);
    EXPECT_EQ(hashOf(builtApart), hashOf(original));

    // Replacing one part leaves the other two shared with the original, which stays as it was.
    ElementCommon moved = original.common();
    moved.geometry.frame = rect(0, 0, 1, 1);
    const Element edited = original.withCommon(moved);
    // Comparing addresses, not contents, shows that the kind is the very same object and was not
    // copied along with the change.
    EXPECT_EQ(&edited.kind(), &original.kind());
    EXPECT_NE(&edited.common(), &original.common());
    EXPECT_EQ(original.common().geometry.frame, rect(10, 20, 30, 40));
    EXPECT_EQ(edited.id(), original.id());
}

// An edit in place changes a record the element holds alone where it is; a record another element
// shares is copied, so that element keeps what it had.
TEST(ElementEquality, EditingTheCommonRecordInPlaceLeavesSharersAlone) {
    const auto moveRight = [](ElementCommon& common) { common.geometry.frame = rect(11, 20, 30, 40); };
    const Element original = Element(common(), ElementKind::text(text("hello", "hello")), object("x", 1));
    // Made by the copying route before any edit in place, so both edits below are measured against
    // the same result.
    const Element expected = withCommon(original, moveRight);

    // From here two elements hold the same common record, so the edit must copy it first or the
    // original would move as well.
    Element shared = original;
    shared.editCommon(moveRight);
    EXPECT_EQ(shared, expected);
    EXPECT_EQ(original.common().geometry.frame, rect(10, 20, 30, 40));
    // One part that differs is enough to make this false, even though the kind is still shared, as
    // the next check shows.
    EXPECT_FALSE(shared.sharesStorage(original));
    EXPECT_EQ(&shared.kind(), &original.kind());

    // Built directly and never copied, so nothing else holds its common record and the edit need
    // not make a new one.
    Element alone = Element(common(), ElementKind::text(text("hello", "hello")), object("x", 1));
    // Taken before the edit, because an unchanged address afterwards is what shows that no copy
    // was made. The contents alone would look the same either way.
    const ElementCommon* before = &alone.common();
    alone.editCommon(moveRight);
    EXPECT_EQ(alone, expected);
    EXPECT_EQ(&alone.common(), before);
}

// The accessor of the matching case gives a pointer to the payload and that of another case gives
// null, so callers must test the pointer or check the case first.
TEST(ElementKind, ReportsItsCaseAndPayload) {
    const ElementKind linear = ElementKind::linear(arrow({point(0, 0), point(3, 4)}));
    EXPECT_EQ(linear.which(), ElementKind::Case::linear);
    ASSERT_NE(linear.asLinear(), nullptr);
    EXPECT_EQ(linear.asLinear()->points().size(), 2u);
    EXPECT_EQ(linear.asText(), nullptr);
    EXPECT_EQ(ElementKind::diamond().which(), ElementKind::Case::diamond);
    // Kinds without a payload are equal when their cases are, and the case has to enter the hash
    // as well, since there is nothing else to tell a diamond from a rectangle.
    EXPECT_EQ(ElementKind::diamond(), ElementKind::diamond());
    EXPECT_NE(ElementKind::diamond(), ElementKind::rectangle());
    EXPECT_NE(std::hash<ElementKind>{}(ElementKind::diamond()),
              std::hash<ElementKind>{}(ElementKind::rectangle()));
}

// The optional list has two empty states: absent, as empty() leaves it, and present with no
// entries. Treating them as equal would lose the difference when elements are compared.
TEST(ElementRelationships, AnAbsentBackReferenceListIsNotAnEmptyOne) {
    const ElementRelationships absent = ElementRelationships::empty();
    EXPECT_TRUE(absent.groupIDs.empty());
    EXPECT_FALSE(absent.frameID.has_value());
    EXPECT_FALSE(absent.boundElements.has_value());

    ElementRelationships empty = absent;
    empty.boundElements.emplace();
    EXPECT_NE(absent, empty);
    EXPECT_NE(std::hash<ElementRelationships>{}(absent), std::hash<ElementRelationships>{}(empty));

    // Starts from the relationships whose list is present, because adding through an absent
    // optional is undefined.
    ElementRelationships arrowBound = empty;
    arrowBound.boundElements->push_back(
        BoundElement{elementID("arrow-1"), OpenString{"arrow"}, JSONObject()});
    EXPECT_NE(arrowBound, empty);
}

// The check is a plain comparison with zero and has no tolerance: -1e-300 is refused although it
// is vanishingly small, and minus zero passes because it is not less than zero.
TEST(ElementStyle, RefusesOnlyANegativeStrokeWidth) {
    struct Case {
        const char* label;
        double width;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0.0, true},         {"minus zero", -0.0, true},        {"default", 2.0, true},
        {"minus half", -0.5, false}, {"tiny negative", -1e-300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ElementStyle::make(ColorString{"#1e1e1e"}, ColorString{"transparent"},
                                     FillStyle(FillStyle::Kind::solid), scalar(c.width),
                                     StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1}, std::nullopt,
                                     Opacity::defaults())
                      .has_value(),
                  c.accepted);
    }
}

// Spells the defaults out value by value, so changing any of them has to be done here too. Opacity
// is given as 100 and not taken from its own default.
TEST(ElementStyle, DefaultsEqualTheStyleBuiltFromTheDefaultValues) {
    const ElementStyle built = *ElementStyle::make(
        ColorString{"#1e1e1e"}, ColorString{"transparent"}, FillStyle(FillStyle::Kind::solid), scalar(2),
        StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1}, std::nullopt, *Opacity::make(scalar(100)));
    EXPECT_EQ(ElementStyle::defaults(), built);
    EXPECT_EQ(std::hash<ElementStyle>{}(ElementStyle::defaults()), std::hash<ElementStyle>{}(built));
    EXPECT_EQ(ElementStyle::defaultStrokeColor(), ColorString{"#1e1e1e"});

    const ElementRoundness roundness{OpenInteger{3}, std::nullopt, JSONObject()};
    const ElementStyle rounded = *ElementStyle::make(
        ColorString{"#1e1e1e"}, ColorString{"transparent"}, FillStyle(FillStyle::Kind::solid), scalar(2),
        StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1}, roundness, Opacity::defaults());
    EXPECT_NE(rounded, built);
    // An absent roundness value is not the same as a value of 0, so the optional must be compared
    // by presence as well as by number.
    ElementRoundness withValue = roundness;
    withValue.value = scalar(0);
    EXPECT_NE(withValue, roundness);
}

// Opacity runs from 0 to 100, not from 0 to 1, and both ends are allowed. Values just outside,
// such as 100.0001, are refused and not clamped.
TEST(Opacity, AcceptsTheClosedPercentRange) {
    struct Case {
        const char* label;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0.0, true},
        {"minus zero", -0.0, true},
        {"hundred", 100.0, true},
        {"half", 50.0, true},
        {"hundred and a half", 100.5, false},
        {"just above", 100.0001, false},
        {"just below", -0.0001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Opacity::make(scalar(c.value)).has_value(), c.accepted);
    }
    // The first value() gives the scalar held by the opacity, the second the plain number inside
    // it.
    EXPECT_EQ(Opacity::defaults().value().value(), 100.0);
}

// A single space is accepted and comes back untrimmed, and the case of letters matters, so
// identifiers are compared exactly as they were written.
TEST(GroupID, RefusesOnlyTheEmptyText) {
    EXPECT_FALSE(GroupID::fromRawValue("").has_value());
    ASSERT_TRUE(GroupID::fromRawValue(" ").has_value());
    EXPECT_EQ(GroupID::fromRawValue(" ")->rawValue(), " ");
    EXPECT_NE(groupID("a"), groupID("A"));
}

// Taking the opposite twice must lead back to the same end. The list holds start before end, so
// code may rely on index 0 being the start.
TEST(LinearEndpoint, OppositeSwapsTheEnds) {
    EXPECT_EQ(opposite(LinearEndpoint::start), LinearEndpoint::end);
    EXPECT_EQ(opposite(LinearEndpoint::end), LinearEndpoint::start);
    for (LinearEndpoint endpoint : allLinearEndpoints)
        EXPECT_EQ(opposite(opposite(endpoint)), endpoint);
    EXPECT_EQ(allLinearEndpoints[0], LinearEndpoint::start);
    EXPECT_EQ(allLinearEndpoints[1], LinearEndpoint::end);
}

// The position takes part in the comparison: the same element at 4 and at 5 gives two different
// states.
TEST(ElementState, PairsAnElementWithItsPosition) {
    const ElementState state{rectangle(), 4};
    EXPECT_EQ(state, (ElementState{rectangle(), 4}));
    EXPECT_NE(state, (ElementState{rectangle(), 5}));
    EXPECT_NE(state, (ElementState{rectangle("element-2"), 4}));
}

TEST(SceneDeltaError, MetadataOverflowCarriesTheElementIdentifier) {
    const SceneDeltaError error = SceneDeltaError::metadataOverflow(elementID("a"));
    // Gives null when the error holds another alternative, so the pointer is checked before the
    // identifier is read through it. It points into the error, which must outlive it.
    const auto* overflow = std::get_if<SceneDeltaError::MetadataOverflow>(&error.value);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->id, elementID("a"));
    // Two errors of the same sort are equal only when they name the same element.
    EXPECT_EQ(error, SceneDeltaError::metadataOverflow(elementID("a")));
    EXPECT_NE(error, SceneDeltaError::metadataOverflow(elementID("b")));
}

} // namespace vantiro
