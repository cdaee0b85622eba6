/*
 * Checks that the boundElements lists of shapes are brought in line with the ends of one arrow.
 * reconcileBoundElements takes the arrow and a scene, and returns just the elements whose lists
 * had to change, sorted by identifier, or an error. The tests run through forEachLinkage, so the
 * expectations hold for whichever scene type it passes in. CountingProviders shows that provider
 * calls are spent only on elements that are returned.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingAcquisition.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingLinkageTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace BindingFixtures;

namespace {

using Entries = std::vector<BoundElement>;

// One element the reconciliation should return, with its list afterwards. An absent list and an
// empty one are different values here: a shape that loses its last entry keeps an empty list.
struct Expected {
    std::string id;
    std::optional<Entries> entries;
};

} // namespace

TEST(ArrowBindingAcquisition, BackReferencesFollowTheArrow) {
    // The arrow is bound at its end only, so r2 should name it and r1 should not.
    const Element movedOnto = arrow("a", point(0, 0), point(200, 0), std::nullopt, binding("r2"));
    const Element locked = changed(rectangle("r1", 0, 0, 10, 10, Entries{arrowEntry("a")}),
                                   [](ElementCommon& c) { c.locked = true; });
    struct Case {
        const char* label;
        Element arrow;
        std::vector<Element> others;
        std::vector<Expected> returned;
    };
    // An entry counts as a back-reference only with the arrow type, so entry("a", "text") stays
    // and an arrow entry is added after it. A shape that should name the arrow and already does is
    // not returned, even if it lists the arrow twice. A shape that should not name it loses all
    // its entries for it, while other entries keep their order. Locked shapes, labels, lines and
    // deleted arrows give no wanted back-reference, so old entries are removed there. In the last
    // row the input order is r10, r1, Q, but the result is sorted as Q, r1, r10.
    const Case cases[] = {
        {"end moved from r1 onto r2",
         movedOnto,
         {rectangle("r2", 0, 0, 10, 10, Entries{textEntry("x")}),
          rectangle("r1", 0, 0, 10, 10, Entries{arrowEntry("b"), arrowEntry("a"), textEntry("y")})},
         {{"r1", Entries{arrowEntry("b"), textEntry("y")}},
          {"r2", Entries{textEntry("x"), arrowEntry("a")}}}},
        {"absent list gains one entry, only entry lost leaves an empty list",
         movedOnto,
         {rectangle("r2", 0, 0, 10, 10), rectangle("r1", 0, 0, 10, 10, Entries{arrowEntry("a")})},
         {{"r1", Entries{}}, {"r2", Entries{arrowEntry("a")}}}},
        {"both ends on a shape that already names the arrow",
         arrow("a", point(0, 0), point(200, 0), binding("r"), binding("r")),
         {rectangle("r", 0, 0, 10, 10, Entries{arrowEntry("a"), arrowEntry("a")})},
         {}},
        {"both ends on a shape that does not name it yet",
         arrow("a", point(0, 0), point(200, 0), binding("r"), binding("r")),
         {rectangle("r", 0, 0, 10, 10, Entries{entry("a", "text")})},
         {{"r", Entries{entry("a", "text"), arrowEntry("a")}}}},
        {"a shape listing the arrow twice loses both entries",
         arrow("a", point(0, 0), point(200, 0)),
         {rectangle("r", 0, 0, 10, 10, Entries{arrowEntry("a"), textEntry("t"), arrowEntry("a")})},
         {{"r", Entries{textEntry("t")}}}},
        {"a locked shape is no target",
         arrow("a", point(0, 0), point(200, 0), binding("r1")),
         {locked},
         {{"r1", Entries{}}}},
        {"a label is no target",
         arrow("a", point(0, 0), point(200, 0), binding("t")),
         {withBoundElements(text("t", rect(0, 0, 9, 9), "c"), Entries{arrowEntry("a")}),
          rectangle("c", 50, 50, 40, 40, Entries{textEntry("t")})},
         {{"t", Entries{}}}},
        {"a free-standing text gains the entry",
         arrow("a", point(0, 0), point(200, 0), binding("t")),
         {text("t", rect(0, 0, 9, 9))},
         {{"t", Entries{arrowEntry("a")}}}},
        {"a line wants no back-references",
         line("a", point(0, 0), point(200, 0), binding("r")),
         {rectangle("r", 0, 0, 10, 10, Entries{arrowEntry("a")})},
         {{"r", Entries{}}}},
        {"a deleted arrow wants none, and a deleted namer still loses its entry",
         changed(arrow("a", point(0, 0), point(200, 0), binding("r")),
                 [](ElementCommon& c) { c.isDeleted = true; }),
         {changed(rectangle("r", 0, 0, 10, 10, Entries{arrowEntry("a")}),
                  [](ElementCommon& c) { c.isDeleted = true; })},
         {{"r", Entries{}}}},
        {"a rectangle that nothing names as an arrow",
         rectangle("a", 0, 0, 5, 5),
         {rectangle("r", 0, 0, 1, 1)},
         {}},
        {"identifier order: a prefix comes first",
         arrow("a", point(0, 0), point(200, 0), binding("r10"), binding("r1")),
         {rectangle("r10", 0, 0, 10, 10), rectangle("r1", 0, 0, 10, 10),
          rectangle("Q", 0, 0, 10, 10, Entries{arrowEntry("a")})},
         {{"Q", Entries{}}, {"r1", Entries{arrowEntry("a")}}, {"r10", Entries{arrowEntry("a")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Element> elements = c.others;
        elements.push_back(c.arrow);
        forEachLinkage(elements, [&](const auto& scene) {
            // A new counter for each scene keeps the calls of one run out of the next one's total.
            const CountingProviders counting;
            const auto result =
                ArrowBindingAcquisition::reconcileBoundElements(c.arrow, scene, counting.providers());
            ASSERT_TRUE(result);
            // The sizes must match before the loop indexes both lists side by side.
            ASSERT_EQ(result->size(), c.returned.size());
            for (std::size_t i = 0; i < c.returned.size(); ++i) {
                const Element& reissued = (*result)[i];
                EXPECT_EQ(reissued.id(), eid(c.returned[i].id));
                EXPECT_EQ(reissued.common().relationships.boundElements, c.returned[i].entries);
                // A shape that drops two entries also ends at version 2, so the whole list change
                // is one reissue and not one per entry.
                EXPECT_EQ(reissued.common().version, 2);
                EXPECT_EQ(reissued.common().relationships.groupIDs, std::vector<GroupID>{});
            }
            // Two provider calls belong to each returned element, and none are made when nothing
            // changes.
            EXPECT_EQ(counting.calls(), 2 * static_cast<std::int64_t>(c.returned.size()));
        });
    }
}

TEST(ArrowBindingAcquisition, BoundTargetSet) {
    // Both ends are bound to r, which must appear once in the set. The rectangle does not name the
    // arrow, so the set follows the arrow's own bindings and needs no back-reference.
    const Element a = arrow("a", point(0, 0), point(200, 0), binding("r"), binding("r"));
    forEachLinkage({a, rectangle("r", 0, 0, 10, 10)}, [&](const auto& scene) {
        EXPECT_EQ(ArrowBindingAcquisition::boundTargetIDs(a, scene), std::unordered_set<ElementID>{eid("r")});
        // A rectangle has no bound ends, so it yields an empty set instead of an error.
        EXPECT_TRUE(ArrowBindingAcquisition::boundTargetIDs(rectangle("r", 0, 0, 1, 1), scene).empty());
    });
}

TEST(ArrowBindingAcquisition, FailuresEndTheReconciliation) {
    const Element a = arrow("a", point(0, 0), point(200, 0), binding("r"));
    // This element names the arrow although the arrow is not bound to it, so its entry would have
    // to be removed, which fails for an unsupported element.
    const Element unsupportedNamer = withBoundElements(unsupported("u"), Entries{arrowEntry("a")});
    // Gaining an entry raises the version, which is impossible at the largest 64-bit value.
    const Element worn = changed(rectangle("r", 0, 0, 10, 10), [](ElementCommon& c) {
        c.version = std::numeric_limits<std::int64_t>::max();
    });
    // Both r and u would fail here. The error of r is the one reported, which fits the identifier
    // order of the results.
    forEachLinkage({a, worn, unsupportedNamer}, [&](const auto& scene) {
        const CountingProviders counting;
        const auto result = ArrowBindingAcquisition::reconcileBoundElements(a, scene, counting.providers());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), ElementMutationError::versionOverflow);
    });
    // Now r can be changed, but the failure of u still replaces the whole result, so a caller gets
    // no partial list.
    forEachLinkage({a, rectangle("r", 0, 0, 10, 10), unsupportedNamer}, [&](const auto& scene) {
        const CountingProviders counting;
        const auto result = ArrowBindingAcquisition::reconcileBoundElements(a, scene, counting.providers());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), ElementMutationError::unsupportedElement);
    });
}

} // namespace vantiro
