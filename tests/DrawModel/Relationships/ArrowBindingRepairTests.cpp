/*
 * Tests how bound arrows are repaired after elements change. terminalRepairs and terminalRepair
 * look through a linkage and say which terminals of an arrow are bound to which target;
 * repairedArrow then turns such a repair into a moved arrow, an empty value when nothing is to
 * move, or an error. The tests share the scene of MovedShape and check a repair before they apply
 * it. Rules about which arrows are found run through forEachLinkage, so the answers must not
 * depend on how back-references are looked up.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingLinkageTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

using namespace BindingFixtures;

namespace {

using Entries = std::vector<BoundElement>;
using IDs = std::unordered_set<ElementID>;

// Two arrows listed out of identifier order, both starting on the centre of r
// and leaving it to either side, already in place; and a bystander.
struct MovedShape {
    // The entries name b2 before a1, the reverse of the order the repairs are expected in. Both
    // arrows stand 6 units off r: b2 starts at x = 106 beside the right edge at 100, a1 at x = -6
    // beside the left edge at 0.
    Element r = rectangle("r", 0, 0, 100, 100, Entries{arrowEntry("b2"), arrowEntry("a1")});
    Element b2 = arrow("b2", point(106, 50), point(300, 50), binding("r", point(0.5, 0.5)));
    Element a1 = arrow("a1", point(-6, 50), point(-200, 50), binding("r", point(0.5, 0.5)));
    Element bystander = rectangle("z", 500, 500, 10, 10);
};

// Applies each repair and collects the arrows that moved. A failed result is reported and skipped;
// an empty value inside a successful result means the arrow stays as it is and is left out, so
// callers check the size before indexing.
std::vector<Element> repairedArrows(const std::vector<ArrowTerminalRepair>& repairs) {
    std::vector<Element> arrows;
    const CountingProviders counting;
    for (const ArrowTerminalRepair& repair : repairs) {
        auto moved = ArrowBindingRepair::repairedArrow(repair, counting.clock(), counting.random());
        EXPECT_TRUE(moved);
        if (moved && *moved)
            arrows.push_back(**moved);
    }
    return arrows;
}

} // namespace

TEST(ArrowBindingRepair, MovingAShapeRepairsItsArrowsInIdentifierOrder) {
    const MovedShape scene;
    // The arrows keep the places they had beside the old frame, which is why they need a repair.
    const Element moved = movedTo(scene.r, 20, 0);
    // In the overlaid linkage the stale index holds b2 and the bystander, at places 0 and 2, so
    // the moved shape and a1 are known from the overlay alone.
    forEachLinkage({scene.b2, moved, scene.bystander, scene.a1}, [&](const auto& linkage) {
        const std::vector<ArrowTerminalRepair> repairs =
            ArrowBindingRepair::terminalRepairs(IDs{eid("r")}, linkage);
        ASSERT_EQ(repairs.size(), 2u);
        EXPECT_EQ(repairs[0].arrow.id(), eid("a1"));
        EXPECT_EQ(repairs[1].arrow.id(), eid("b2"));
        ASSERT_TRUE(repairs[0].start);
        EXPECT_FALSE(repairs[0].end);
        // The repair carries the target as it now stands and not just its identifier, since
        // repairedArrow is given no linkage to look it up in.
        EXPECT_EQ(repairs[0].start->target, moved);

        // With r now spanning x from 20 to 120, the gap of 6 puts a1's start at 20 - 6 = 14 and
        // b2's at 120 + 6 = 126.
        const std::vector<Element> arrows = repairedArrows(repairs);
        ASSERT_EQ(arrows.size(), 2u);
        // Each bound start follows r's edge; the free ends stay where they
        // were.
        EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, arrows[0]), point(14, 50));
        EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::end, arrows[0]), point(-200, 50));
        EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, arrows[1]), point(126, 50));
        EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::end, arrows[1]), point(300, 50));
        // One repair raises the version by one from the fixture's 1. It moves the endpoint and
        // leaves the stored binding as it was.
        EXPECT_EQ(arrows[1].common().version, 2);
        EXPECT_EQ(arrows[1].kind().asLinear()->startBinding(), scene.b2.kind().asLinear()->startBinding());
    });
}

TEST(ArrowBindingRepair, WhichChangesYieldRepairs) {
    // The shape stays in place here. terminalRepairs lists arrows by their bindings; whether one
    // really has to move is settled later, by repairedArrow.
    const MovedShape scene;
    const Element locked = changed(scene.r, [](ElementCommon& c) { c.locked = true; });
    // Bound to r and named in r's entries as if it were an arrow, so only its own kind can keep it
    // out of the repairs.
    const Element boundLine = line("l", point(0, 0), point(200, 0), binding("r"));
    const Element rWithLine =
        withBoundElements(scene.r, Entries{arrowEntry("b2"), arrowEntry("a1"), arrowEntry("l")});
    // The text t names container c and c names it back, which makes it a label. Arrow x is bound
    // to it and listed in its entries, yet yields no repair.
    const Element label = withBoundElements(text("t", rect(0, 0, 50, 20), "c"), Entries{arrowEntry("x")});
    const Element labelArrow = arrow("x", point(0, 0), point(200, 0), binding("t"));
    const Element container = rectangle("c", 0, 0, 80, 40, Entries{textEntry("t")});
    struct Case {
        const char* label;
        std::vector<Element> elements;
        IDs changed;
        std::vector<std::string> repaired;
    };
    const Case cases[] = {
        {"nothing changed", {scene.r, scene.a1, scene.b2}, {}, {}},
        {"a bound arrow that also changed is listed once",
         {scene.r, scene.a1, scene.b2},
         {eid("r"), eid("b2")},
         {"a1", "b2"}},
        {"a changed arrow alone", {scene.r, scene.a1, scene.b2}, {eid("a1")}, {"a1"}},
        {"a locked target binds nothing", {locked, scene.a1, scene.b2}, {eid("r"), eid("a1")}, {}},
        {"a line is never repaired", {rWithLine, boundLine}, {eid("r"), eid("l")}, {}},
        {"a label is no target", {label, labelArrow, container}, {eid("t")}, {}},
        {"unknown identifiers are skipped", {scene.r, scene.a1}, {eid("nothing")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        forEachLinkage(c.elements, [&](const auto& linkage) {
            std::vector<std::string> repaired;
            for (const ArrowTerminalRepair& repair : ArrowBindingRepair::terminalRepairs(c.changed, linkage))
                repaired.push_back(repair.arrow.id().rawValue());
            // Comparing whole sequences checks order and duplicates as well as membership: with r
            // and b2 both changed, b2 can be reached in two ways but appears once.
            EXPECT_EQ(repaired, c.repaired);
        });
    }
}

TEST(ArrowBindingRepair, ArrowsInPlaceOrUnmovableYieldNothing) {
    const MovedShape scene;
    const CountingProviders counting;
    forEachLinkage({scene.r, scene.a1, scene.b2}, [&](const auto& linkage) {
        for (const ArrowTerminalRepair& repair :
             ArrowBindingRepair::terminalRepairs(IDs{eid("r")}, linkage)) {
            const auto moved = ArrowBindingRepair::repairedArrow(repair, counting.providers());
            ASSERT_TRUE(moved);
            // A success holding an empty value: the arrow is listed as bound, but its endpoint
            // already lies where the repair would put it.
            EXPECT_FALSE(*moved);
        }
    });
    // An arrow that stays as it is must cost neither a clock reading nor a random draw.
    EXPECT_EQ(counting.calls(), 0);

    const Element r = scene.r;
    // Both ends are bound to r, and the middle point makes this more than a two-point arrow. The
    // repair still comes back with both terminals; it is repairedArrow that answers with no
    // change.
    const Element threePoints =
        linear(LinearElementType::arrow, "a1", {point(0, 0), point(5, 5), point(300, 50)},
               binding("r", point(0.5, 0.5)), binding("r", point(0.5, 0.5)));
    const auto repair =
        ArrowBindingRepair::terminalRepair(threePoints, SnapshotLinkage{snapshotOf({r, threePoints})});
    ASSERT_TRUE(repair);
    EXPECT_TRUE(repair->start && repair->end);
    EXPECT_FALSE(ArrowBindingRepair::repairedArrow(*repair, counting.providers()).value());
    // A repair with neither terminal is accepted and changes nothing.
    EXPECT_FALSE(ArrowBindingRepair::repairedArrow(ArrowTerminalRepair{scene.a1, std::nullopt, std::nullopt},
                                                   counting.providers())
                     .value());
    EXPECT_EQ(counting.calls(), 0);
}

TEST(ArrowBindingRepair, VersionOverflowIsPassedOn) {
    const MovedShape scene;
    const Element worn =
        changed(scene.a1, [](ElementCommon& c) { c.version = std::numeric_limits<std::int64_t>::max(); });
    // The shape is shifted by 20 so that the arrow has to move, which would need a version one
    // above the largest 64-bit value.
    const Element moved = movedTo(scene.r, 20, 0);
    const auto repair = ArrowBindingRepair::terminalRepair(worn, SnapshotLinkage{snapshotOf({moved, worn})});
    ASSERT_TRUE(repair);
    const CountingProviders counting;
    const auto result = ArrowBindingRepair::repairedArrow(*repair, counting.providers());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ElementMutationError::versionOverflow);
}

TEST(ArrowBindingRepair, RefreshedTakesCurrentElements) {
    const MovedShape scene;
    const auto repair =
        ArrowBindingRepair::terminalRepair(scene.a1, SnapshotLinkage{snapshotOf({scene.r, scene.a1})});
    ASSERT_TRUE(repair);
    const Element movedShape = movedTo(scene.r, 20, 0);
    const Element impostor = rectangle("other", 0, 0, 1, 1);
    // The lookup answers by identifier. The moved r is accepted as the new target, but the
    // rectangle returned for a1 is not taken as the arrow, so the old arrow stays in the repair
    // and in its start terminal.
    const ArrowTerminalRepair refreshed =
        repair->refreshed([&](const ElementID& id) -> std::optional<Element> {
            if (id == eid("r"))
                return movedShape;
            if (id == eid("a1"))
                return impostor;
            return std::nullopt;
        });
    EXPECT_EQ(refreshed.arrow, scene.a1);
    ASSERT_TRUE(refreshed.start);
    EXPECT_EQ(refreshed.start->target, movedShape);
    EXPECT_EQ(refreshed.start->arrow, scene.a1);
    EXPECT_EQ(refreshed.start->binding, repair->start->binding);
    EXPECT_FALSE(refreshed.end);
}

// The pre-filter may pass elements that need nothing, but never drops one that yields a repair.
TEST(ArrowBindingRepair, ThePreFilterKeepsEveryElementThatYieldsARepair) {
    const MovedShape scene;
    const Element moved = movedTo(scene.r, 20, 0);
    const Element plain = rectangle("p", 0, 300, 10, 10);
    const Element boundLine = line("l", point(0, 0), point(200, 0), binding("p"));
    const std::vector<Element> elements{moved, scene.a1, scene.b2, scene.bystander, plain, boundLine};
    // The filter is given one element and no linkage. Here r has arrow entries, a1 and b2 are
    // arrows with a bound start, z and p have neither, and l is bound but is a line.
    const std::vector<std::pair<const char*, bool>> expected{{"r", true},  {"a1", true}, {"b2", true},
                                                             {"z", false}, {"p", false}, {"l", false}};
    forEachLinkage(elements, [&](const auto& linkage) {
        for (const auto& [name, passes] : expected) {
            SCOPED_TRACE(name);
            const Element element = *linkage.element(eid(name));
            EXPECT_EQ(ArrowBindingRepair::mayNeedTerminalRepairs(element), passes);
            // Only a refusal is checked against terminalRepairs, as a pass promises nothing.
            if (!passes) {
                EXPECT_TRUE(ArrowBindingRepair::terminalRepairs(IDs{eid(name)}, linkage).empty());
            }
        }
    });
}

} // namespace vantiro
