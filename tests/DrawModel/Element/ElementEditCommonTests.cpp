/*
 * Checks the rules shared by the edits that apply to elements of many kinds. Two tables pair an
 * element with an edit, one where nothing changes and one where something does, and the first
 * tests run whole tables through the same expectations: an edit without effect gives back the same
 * storage, a real change raises the version and draws a nonce and then a time, and refusals draw
 * nothing. Later tests check exact results, the comparison that ignores version data, and
 * ElementEdits::successor, which raises the version even when the content is the same.
 */
#include "DrawModel/EditorStore/Delta/ElementSuccessor.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vantiro {

using namespace EditTest;

namespace {

using Edit =
    std::function<std::expected<Element, ElementMutationError>(const Element&, const ElementProviders&)>;

// One row of the tables. The edit receives its element as an argument instead of capturing it, so
// a test can run the same edit on a variant at another version or on an unsupported element.
struct EditCase {
    const char* label;
    Element element;
    Edit edit;
};

// One more would overflow the signed 64-bit version, so a change starting here has to be refused.
constexpr std::int64_t largestVersion = std::numeric_limits<std::int64_t>::max();

Element atVersion(const Element& element, std::int64_t version) {
    // Works on a copy of the shared fields, so the element passed in keeps its version and the
    // tables' rows can be reused.
    ElementCommon common = element.common();
    common.version = version;
    return element.withCommon(common);
}

Element withIndex(const Element& element, const char* key) {
    ElementCommon common = element.common();
    common.index = FractionalIndex::make(key);
    return element.withCommon(common);
}

Element deleted(const Element& element) {
    ElementCommon common = element.common();
    common.isDeleted = true;
    return element.withCommon(common);
}

// Differs from the empty relationships that the plain rectangle carries, which makes replacing
// them a real change.
ElementRelationships grouped(const char* group) {
    ElementRelationships relationships;
    relationships.groupIDs.push_back(*GroupID::fromRawValue(group));
    return relationships;
}

ElementStyle thickStyle() {
    const ElementStyle base = ElementStyle::defaults();
    // Takes each part from the defaults but one, so the style differs from the rectangle's in a
    // single value. An edit that compared styles incompletely could take it for unchanged.
    return *ElementStyle::make(base.strokeColor(), base.backgroundColor(), base.fillStyle(),
                               Scalar::constant(4), base.strokeStyle(), base.roughness(), base.roundness(),
                               base.opacity());
}

// Edits that leave their element exactly as it is.
std::vector<EditCase> unchangingEdits() {
    const Element shape = rectangle(rect(10, 20, 100, 50), 0.25);
    // Stored more than a full turn round, so the row below can show that directions are compared,
    // not raw numbers. The stored angle is left as it is, not normalised in passing.
    const Element turned = rectangle(rect(10, 20, 100, 50), 2 * M_PI + 0.5);
    const Element label = text("Hello");
    return {
        {"translate by zero", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::translated(e, Vector{}, p);
         }},
        {"rotate to the current angle", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::rotated(e, angle(0.25), p);
         }},
        {"rotate to the same direction as a stored 2pi + 0.5", turned,
         [](const Element& e, const ElementProviders& p) { return ElementEdits::rotated(e, angle(0.5), p); }},
        {"re-centre on the current centre", shape,
         [](const Element& e, const ElementProviders& p) {
             // The centre of the frame is (10 + 100 / 2, 20 + 50 / 2) = (60, 45), so position and
             // angle both match what is stored.
             return ElementEdits::repositioned(e, point(60, 45), angle(0.25), p);
         }},
        {"same relationships", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingRelationships(e, ElementRelationships::empty(), p);
         }},
        {"same style", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingStyle(e, ElementStyle::defaults(), p);
         }},
        {"same geometry", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingGeometry(e, e.common().geometry, p);
         }},
        {"delete a deleted element", deleted(shape),
         [](const Element& e, const ElementProviders& p) { return ElementEdits::markedDeleted(e, true, p); }},
        {"same order key", withIndex(shape, "a0"),
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::reindexed(e, *FractionalIndex::make("a0"), p);
         }},
        {"text metrics differing only in the payload's unknown keys", label,
         [](const Element& e, const ElementProviders& p) {
             // The text and its measures match the label's, and the unknown keys of the new
             // payload are not taken over, so nothing is left to change. The absent geometry
             // leaves the frame alone.
             return ElementEdits::applyingTextMetrics(e, textPayload("Hello", extras("ignored")),
                                                      std::nullopt, p);
         }},
    };
}

// Edits that change their element; each must raise the version and draw nonce then time.
std::vector<EditCase> changingEdits() {
    // Three tests run these rows: at the normal version, at the largest version and on an
    // unsupported element. A new row must therefore be an edit that those expectations fit as
    // well.
    const Element shape = rectangle(rect(10, 20, 100, 50), 0.25);
    return {
        {"translate", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::translated(e, Vector{Scalar::constant(5), Scalar::constant(-3)}, p);
         }},
        {"rotate", shape,
         [](const Element& e, const ElementProviders& p) { return ElementEdits::rotated(e, angle(1), p); }},
        {"re-centre", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::repositioned(e, point(0, 0), angle(0.25), p);
         }},
        {"relationships", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingRelationships(e, grouped("g1"), p);
         }},
        {"style", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingStyle(e, thickStyle(), p);
         }},
        {"geometry", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::replacingGeometry(e, ElementGeometry{rect(0, 0, 1, 1), angle(7)}, p);
         }},
        {"delete", shape,
         [](const Element& e, const ElementProviders& p) { return ElementEdits::markedDeleted(e, true, p); }},
        {"first order key", shape,
         [](const Element& e, const ElementProviders& p) {
             // The words "order key" in the label have a function: the test for unsupported
             // elements searches for them to pick out the edits that must succeed there. Changing
             // them would switch this row to the wrong expectations.
             return ElementEdits::reindexed(e, *FractionalIndex::make("a0"), p);
         }},
        {"relationships, clock and random form", shape,
         [](const Element& e, const ElementProviders& p) {
             // This form gets the clock and the random source separately instead of the whole
             // provider set, and must keep to the same rule, down to the order of the draws.
             return ElementMutation::replaceRelationships(e, grouped("g2"), p.clock, p.random);
         }},
        {"geometry, clock and random form", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementMutation::replaceGeometry(e, ElementGeometry{rect(0, 0, 2, 2), angle(0)}, p.clock,
                                                     p.random);
         }},
        {"delete, clock and random form", shape,
         [](const Element& e, const ElementProviders& p) {
             return ElementMutation::setDeleted(e, true, p.clock, p.random);
         }},
        {"order key, clock and random form", withIndex(shape, "a0"),
         [](const Element& e, const ElementProviders& p) {
             // Replaces an existing key with another one, while the row labelled "first order key"
             // adds one.
             return ElementMutation::reindex(e, *FractionalIndex::make("a1"), p.clock, p.random);
         }},
        {"text metrics", text("Hello"),
         [](const Element& e, const ElementProviders& p) {
             return ElementEdits::applyingTextMetrics(e, textPayload("Hello!"), std::nullopt, p);
         }},
    };
}

} // namespace

TEST(ElementEditRule, AnEditThatChangesNothingReturnsTheSameElementAndDrawsNothing) {
    for (const EditCase& c : unchangingEdits()) {
        SCOPED_TRACE(c.label);
        // At the largest version an edit without effect must still succeed, so whether anything
        // changed has to be settled before the version is checked for overflow.
        for (const std::int64_t version : {std::int64_t{7}, largestVersion}) {
            const Element element = atVersion(c.element, version);
            RecordingProviders recording;
            const std::expected<Element, ElementMutationError> result = c.edit(element, recording.providers);
            ASSERT_TRUE(result.has_value());
            // Stricter than equality: an equal but newly built element would fail here.
            EXPECT_TRUE(result->sharesStorage(element));
            EXPECT_TRUE(recording.calls().empty());
        }
    }
}

TEST(ElementEditRule, AChangeRaisesTheVersionAndDrawsTheNonceBeforeTheTime) {
    for (const EditCase& c : changingEdits()) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const std::expected<Element, ElementMutationError> result = c.edit(c.element, recording.providers);
        ASSERT_TRUE(result.has_value());
        // The whole log is compared, so a second draw or a draw of a new identifier would fail as
        // well.
        EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "clock"}));
        EXPECT_EQ(result->common().version, c.element.common().version + 1);
        // The recorder's first random number is 101 and its first time is 5001, so these values
        // show that each draw ends up in the right field.
        EXPECT_EQ(result->common().versionNonce, 101);
        EXPECT_EQ(result->common().updated, 5001);
        EXPECT_EQ(result->id(), c.element.id());
        // An edit renews the nonce but never the seed, which belongs to the element for as long as
        // it is edited.
        EXPECT_EQ(result->common().seed, c.element.common().seed);
        EXPECT_EQ(result->extraProperties(), c.element.extraProperties());
        EXPECT_NE(*result, c.element);
    }
}

TEST(ElementEditRule, AChangeAtTheLargestVersionIsRefusedBeforeAnyDraw) {
    for (const EditCase& c : changingEdits()) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const std::expected<Element, ElementMutationError> result =
            c.edit(atVersion(c.element, largestVersion), recording.providers);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), ElementMutationError::versionOverflow);
        // The version is checked before the providers are called, so a refused change leaves their
        // sequence where it was.
        EXPECT_TRUE(recording.calls().empty());
    }
}

TEST(ElementEditRule, UnsupportedElementsRefuseEveryEditButTheOrderKey) {
    const Element odd = unsupported();
    for (const EditCase& c : changingEdits()) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        // The row's own element is not used here. The text metrics row also reports an unsupported
        // element rather than an incompatible kind, so support is checked first.
        const std::expected<Element, ElementMutationError> result = c.edit(odd, recording.providers);
        EXPECT_TRUE(recording.calls().empty());
        if (std::string(c.label).find("order key") != std::string::npos) {
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(result->common().index.has_value());
            // Reordering an unsupported element sets its key but leaves version, nonce and time as
            // read, which is why the log is empty even though the edit succeeds.
            EXPECT_EQ(result->common().version, odd.common().version);
            EXPECT_EQ(result->common().versionNonce, odd.common().versionNonce);
            EXPECT_EQ(result->common().updated, odd.common().updated);
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), ElementMutationError::unsupportedElement);
        }
    }
}

TEST(ElementEditRule, RotationStoresTheNormalisedAngle) {
    struct Case {
        const char* label;
        double to, stored;
    };
    // Normalised angles lie above minus pi and up to pi inclusive. 3 pi / 2 loses a full turn and
    // becomes -pi / 2; minus pi falls just outside the range and is stored as pi, so that
    // direction has one stored form.
    const Case cases[] = {
        {"three half turns fold to minus a quarter", 3 * M_PI / 2, -M_PI / 2},
        {"minus pi becomes pi", -M_PI, M_PI},
        {"pi stays", M_PI, M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result = ElementEdits::rotated(rectangle(), angle(c.to), recording.providers);
        ASSERT_TRUE(result.has_value());
        // Compared exactly, without a tolerance, so the folding may not add rounding of its own in
        // these cases.
        EXPECT_EQ(result->common().geometry.angle.radians().value(), c.stored);
        EXPECT_EQ(result->common().geometry.frame, rectangle().common().geometry.frame);
    }
}

TEST(ElementEditRule, KindAndGeometryFailures) {
    RecordingProviders recording;
    const Element line = linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)});
    // The geometry of a line cannot be replaced on its own, even with a perfectly finite frame.
    EXPECT_EQ(
        ElementEdits::replacingGeometry(line, ElementGeometry{rect(0, 0, 5, 5), {}}, recording.providers)
            .error(),
        ElementMutationError::incompatibleKind);
    EXPECT_EQ(
        ElementEdits::applyingTextMetrics(rectangle(), textPayload("x"), std::nullopt, recording.providers)
            .error(),
        ElementMutationError::incompatibleKind);
    // The origin stays finite but the far corner does not.
    const Element wide = rectangle(rect(0, 0, 1e308, 10));
    // The origin moves from 0 to 1e308, and adding the width of 1e308 gives 2e308, beyond the
    // largest number of about 1.797e308.
    EXPECT_EQ(
        ElementEdits::translated(wide, Vector{Scalar::constant(1e308), {}}, recording.providers).error(),
        ElementMutationError::invalidDerivedGeometry);
    // Here the near edge overflows: half the width is 5e307, so a centre at -1.5e308 puts the left
    // edge at -2e308.
    EXPECT_EQ(ElementEdits::repositioned(wide, point(-1.5e308, 0), angle(0), recording.providers).error(),
              ElementMutationError::invalidDerivedGeometry);
    // One recorder served all four failures, so this shows that none of them drew anything.
    EXPECT_TRUE(recording.calls().empty());
}

TEST(ElementEditRule, EditsKeepWhatTheyDoNotTouch) {
    RecordingProviders recording;
    const Element shape = rectangle(rect(10, 20, 100, 50), 0.25);

    const auto moved = ElementEdits::translated(shape, Vector{Scalar::constant(5), Scalar::constant(-3)},
                                                recording.providers);
    ASSERT_TRUE(moved.has_value());
    // The origin (10, 20) moves by (5, -3) to (15, 17); size and angle stay.
    EXPECT_EQ(moved->common().geometry, (ElementGeometry{rect(15, 17, 100, 50), angle(0.25)}));

    const auto centred = ElementEdits::repositioned(shape, point(0, 0), angle(-7), recording.providers);
    ASSERT_TRUE(centred.has_value());
    // The given point is the new centre, not the origin, so the origin lies half the size before
    // it: (0 - 100 / 2, 0 - 50 / 2).
    EXPECT_EQ(centred->common().geometry.frame, rect(-50, -25, 100, 50));
    // Repositioning normalises its angle just as rotating does: -7 gains a full turn and becomes
    // about -0.717.
    EXPECT_EQ(centred->common().geometry.angle, *angle(-7).normalized());

    const Element label = text("Hello");
    const ElementGeometry box{rect(1, 2, 3, 4), angle(0.1)};
    const auto measured = ElementEdits::applyingTextMetrics(label, textPayload("Hi", extras("ignored")), box,
                                                            recording.providers);
    ASSERT_TRUE(measured.has_value());
    EXPECT_EQ(measured->kind().asText()->text(), "Hi");
    // The label's own unknown keys win over those of the measured payload, so an edit of the text
    // does not lose data that was read with the element.
    EXPECT_EQ(measured->kind().asText()->extraProperties(), extras("textExtra"));
    EXPECT_EQ(measured->common().geometry, box);
}

TEST(ElementEditEquivalence, IgnoresOnlyVersionNonceAndTime) {
    const Element shape = rectangle();
    // Changes all three ignored fields at once; the next checks each alter one other part, to show
    // that it still counts.
    ElementCommon restamped = shape.common();
    restamped.version = 99;
    restamped.versionNonce = 12345;
    restamped.updated = 1;
    EXPECT_TRUE(ElementEdits::isEquivalent(shape, shape.withCommon(restamped)));

    ElementCommon reseeded = shape.common();
    reseeded.seed = 43;
    EXPECT_FALSE(ElementEdits::isEquivalent(shape, shape.withCommon(reseeded)));
    // Relies on the rectangle having extra properties, so that removing them makes a difference.
    EXPECT_FALSE(ElementEdits::isEquivalent(shape, shape.withExtraProperties({})));
    EXPECT_FALSE(ElementEdits::isEquivalent(
        shape, Element(shape.common(), ElementKind::ellipse(), shape.extraProperties())));
}

TEST(ElementEditSuccessor, AlwaysRaisesAboveTheElementInPlace) {
    RecordingProviders recording;
    // The two versions are far apart on purpose: a result of 5 would mean that the count followed
    // the recorded element, while 31 follows the one in place.
    const Element inPlace = atVersion(rectangle(), 30);
    const Element recorded = atVersion(rectangle(), 4);

    const auto installed = ElementEdits::successor(inPlace, recorded, recording.providers);
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->common().version, 31);
    EXPECT_EQ(installed->common().versionNonce, 101);
    EXPECT_EQ(installed->common().updated, 5001);
    // The content comes from the recorded element; only its version data is new.
    EXPECT_TRUE(ElementEdits::isEquivalent(*installed, recorded));

    // The form with a single element raises that element itself. Unlike the edits above it does so
    // with nothing changed, drawing a nonce and a time again.
    const auto same = ElementEdits::successor(inPlace, recording.providers);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->common().version, 31);
    EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "clock", "random", "clock"}));

    const auto overflow =
        ElementEdits::successor(atVersion(inPlace, largestVersion), recorded, recording.providers);
    ASSERT_FALSE(overflow.has_value());
    // The error carries the element's identifier, which tells a caller that applies many elements
    // which one could not be raised.
    EXPECT_EQ(overflow.error(), SceneDeltaError::metadataOverflow(recorded.id()));

    const Element odd = unsupported();
    // An unsupported recorded element is handed back as it is, so even the largest version in
    // place does not make this fail.
    const auto kept = ElementEdits::successor(atVersion(inPlace, largestVersion), odd, recording.providers);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->sharesStorage(odd));
    // Still the four draws of the first two calls: neither the overflow nor the unsupported
    // element added one.
    EXPECT_EQ(recording.calls().size(), 4u);
}

} // namespace vantiro
