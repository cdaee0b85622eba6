/*
 * Exercises how a label is kept in place when it or its container changes. affectedLabels turns
 * changed identifiers into pairs of container and label, mayBeInLabelPair judges a single element
 * beforehand, and placeLabel works out the new label of a pair. The result of placeLabel has two
 * layers: the outer one reports success or an error, the inner one is empty when there is nothing
 * to place, so tests check placed before *placed. An overload that also takes the former pair
 * carries a label along with a bent arrow.
 */
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingLinkageTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace vantiro {

using namespace BindingFixtures;

namespace {

using Entries = std::vector<BoundElement>;
using IDs = std::unordered_set<ElementID>;

// Two containers listed against identifier order, each with its centred label
// in place.
struct Labelled {
    // The label t2 is centred in this box: (100 - 40) / 2 = 30 and (50 - 20) / 2 = 15. The arrow
    // entry comes before the text entry and names no element of the scene, so the search for a
    // label has to pass over it.
    Element c2 = rectangle("c2", 0, 0, 100, 50, Entries{arrowEntry("x"), textEntry("t2")});
    Element t2 = text("t2", rect(30, 15, 40, 20), "c2", TextAlign::Kind::center, VerticalAlign::Kind::middle);
    Element c1 = rectangle("c1", 200, 0, 100, 50, Entries{textEntry("t1")});
    Element t1 = text("t1", rect(205, 5, 40, 20), "c1");
    // Names c1 as its container, but c1 lists only t1, so the two form no pair.
    Element stray = text("s", rect(0, 0, 40, 20), "c1");

    std::vector<Element> elements() const { return {c2, t2, stray, c1, t1}; }
};

std::vector<std::pair<std::string, std::string>> ids(const std::vector<BoundTextRepair::LabelPair>& pairs) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const BoundTextRepair::LabelPair& pair : pairs)
        found.emplace_back(pair.container.id().rawValue(), pair.label.id().rawValue());
    return found;
}

} // namespace

TEST(BoundTextRepair, AffectedPairsFromEitherSide) {
    const Labelled scene;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* label;
        IDs changed;
        Pairs pairs;
    };
    // With c2 and t1 changed, c1 comes first in the result although c2 precedes it in the scene,
    // so neither scene order nor the order of the set shows through. With c1 and t1 changed, both
    // lead to the same pair, which is reported once.
    const Case cases[] = {
        {"nothing changed", {}, {}},
        {"a container", {eid("c2")}, {{"c2", "t2"}}},
        {"a label alone finds its container", {eid("t1")}, {{"c1", "t1"}}},
        {"container and label give one pair", {eid("c1"), eid("t1")}, {{"c1", "t1"}}},
        {"two containers in identifier order", {eid("c2"), eid("t1")}, {{"c1", "t1"}, {"c2", "t2"}}},
        {"a text its container does not list", {eid("s")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        forEachLinkage(scene.elements(), [&](const auto& linkage) {
            EXPECT_EQ(ids(BoundTextRepair::affectedLabels(c.changed, linkage)), c.pairs);
        });
    }
}

TEST(BoundTextRepair, PlacesTheLabelOnlyWhenItMoved) {
    const Labelled scene;
    const CountingProviders counting;
    // Both labels already stand where they belong, so each call succeeds with an empty inner
    // result and leaves the clock and the random source untouched.
    for (const auto& pair : BoundTextRepair::affectedLabels(IDs{eid("c1"), eid("c2")},
                                                            SnapshotLinkage{snapshotOf(scene.elements())})) {
        const auto placed = BoundTextRepair::placeLabel(pair, counting.clock(), counting.random());
        ASSERT_TRUE(placed);
        EXPECT_FALSE(*placed);
    }
    EXPECT_EQ(counting.calls(), 0);

    // The container goes 10 to the right, so the label goes from x = 30 to x = 40 and keeps y =
    // 15. A placed label gets a new version and nonce, for two provider calls, while its text
    // payload stays the same.
    const Element moved = movedTo(scene.c2, 10, 0);
    const auto placed = BoundTextRepair::placeLabel({moved, scene.t2}, counting.providers());
    ASSERT_TRUE(placed && *placed);
    const Element& label = **placed;
    EXPECT_EQ(label.common().geometry.frame, rect(40, 15, 40, 20));
    EXPECT_EQ(label.common().version, 2);
    EXPECT_NE(label.common().versionNonce, scene.t2.common().versionNonce);
    EXPECT_EQ(label.kind(), scene.t2.kind());
    EXPECT_EQ(counting.calls(), 2);
}

TEST(BoundTextRepair, RealignsRotatesAndGivesUp) {
    const Labelled scene;
    const CountingProviders counting;
    struct Case {
        const char* label;
        Element container;
        Element text;
        std::optional<ElementGeometry> geometry;
    };
    // Still stored at y = 15 but now aligned to the top, so the label has to rise to y = 5, just
    // inside the top edge of c2; x stays at 30.
    const Element realigned =
        text("t2", rect(30, 15, 40, 20), "c2", TextAlign::Kind::center, VerticalAlign::Kind::top);
    const Element turned =
        changed(scene.c2, [](ElementCommon& c) { c.geometry.angle = radians(std::numbers::pi); });
    const Element threePoints =
        withBoundElements(linear(LinearElementType::arrow, "c2", {point(0, 0), point(50, 50), point(100, 0)}),
                          Entries{textEntry("t2")});
    // The middle of the line from (10, 10) to (110, 10) is (60, 10), so a 40 by 20 label centred
    // on it starts at (40, 0).
    const Element twoPoints =
        withBoundElements(arrow("c2", point(10, 10), point(110, 10)), Entries{textEntry("t2")});
    const Case cases[] = {
        {"alignment changed to top", scene.c2, realigned, ElementGeometry{rect(30, 5, 40, 20), radians(0)}},
        {"turned container", turned, scene.t2, std::nullopt},
        {"arrow with three points", threePoints, scene.t2, std::nullopt},
        {"two-point arrow", twoPoints, scene.t2, ElementGeometry{rect(40, 0, 40, 20), radians(0)}},
        {"text container", text("c2", rect(0, 0, 9, 9)), scene.t2, std::nullopt},
        {"not a text", scene.c2, rectangle("t2", 0, 0, 4, 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto placed = BoundTextRepair::placeLabel({c.container, c.text}, counting.providers());
        ASSERT_TRUE(placed);
        if (c.geometry) {
            ASSERT_TRUE(*placed);
            EXPECT_EQ((*placed)->common().geometry, *c.geometry);
        } else if (c.container == turned) {
            // This row has no exact geometry to compare with. The label takes over the angle, and
            // because it shares the container's centre (50, 25), the half turn leaves x at 30 up
            // to rounding, hence the tolerance.
            ASSERT_TRUE(*placed);
            EXPECT_EQ((*placed)->common().geometry.angle, radians(std::numbers::pi));
            EXPECT_NEAR((*placed)->common().geometry.frame.minX().value(), 30, 1e-9);
        } else {
            EXPECT_FALSE(*placed);
        }
    }

    // The container has to move as well, because a label that stays in place needs no new version
    // and could not overflow. The error arrives in the outer layer of the result.
    const Element worn =
        changed(scene.t2, [](ElementCommon& c) { c.version = std::numeric_limits<std::int64_t>::max(); });
    const auto overflow = BoundTextRepair::placeLabel({movedTo(scene.c2, 10, 0), worn}, counting.providers());
    ASSERT_FALSE(overflow);
    EXPECT_EQ(overflow.error(), ElementMutationError::versionOverflow);
}

TEST(BoundTextRepair, ABentArrowsLabelFollowsTheArrowFromItsFormerPlace) {
    const Element bent =
        withBoundElements(linear(LinearElementType::arrow, "k", {point(0, 0), point(50, 50), point(100, 0)}),
                          Entries{textEntry("t")});
    const Element label =
        text("t", rect(60, 30, 40, 20), "k", TextAlign::Kind::center, VerticalAlign::Kind::middle);
    const BoundTextRepair::LabelPair former{bent, label};
    const CountingProviders counting;

    // Nothing changed: nothing to place, and no provider is asked.
    const auto unchanged = BoundTextRepair::placeLabel(former, former, counting.clock(), counting.random());
    ASSERT_TRUE(unchanged);
    EXPECT_FALSE(*unchanged);
    EXPECT_EQ(counting.calls(), 0);

    // The arrow moved: the label moves by as much, from where it stood before, whatever state it is in now.
    const Element shifted = movedTo(bent, 30, 10);
    // (60, 30) shifted by (30, 10) gives (90, 40) both times. The current position of the label is
    // ignored, so repeated calls with the same former pair do not pile up shifts.
    for (const Element& now : {label, movedTo(label, 500, 500)}) {
        const auto placed =
            BoundTextRepair::placeLabel({shifted, now}, former, counting.clock(), counting.random());
        ASSERT_TRUE(placed && *placed);
        EXPECT_EQ((*placed)->common().geometry.frame, rect(90, 40, 40, 20));
    }
}

// The pre-filter may pass elements that yield no pair (a stray text), but never drops one that does.
TEST(BoundTextRepair, ThePreFilterKeepsEveryElementInAPair) {
    const Labelled scene;
    // Its only entry is for an arrow, so it is neither a text nor a container that lists one, and
    // the filter can reject it.
    const Element plain = rectangle("p", 0, 300, 10, 10, Entries{arrowEntry("x")});
    std::vector<Element> elements = scene.elements();
    elements.push_back(plain);
    const std::vector<std::pair<const char*, bool>> expected{{"c1", true}, {"t1", true}, {"c2", true},
                                                             {"t2", true}, {"s", true},  {"p", false}};
    forEachLinkage(elements, [&](const auto& linkage) {
        for (const auto& [name, passes] : expected) {
            SCOPED_TRACE(name);
            const Element element = *linkage.element(eid(name));
            EXPECT_EQ(BoundTextRepair::mayBeInLabelPair(element), passes);
            // Rejection is the answer that must be exact: a rejected element may yield no pair,
            // whereas letting s through costs only a lookup that finds nothing.
            if (!passes) {
                EXPECT_TRUE(BoundTextRepair::affectedLabels(IDs{eid(name)}, linkage).empty());
            }
        }
    });
}

} // namespace vantiro
