/*
 * Checks how repeated pastes of one source step away from each other instead of landing on the
 * same spot. A proposal is only an offer with an ordinal, a base and a centre; the tracker moves
 * on when that offer is committed, so the tests propose, commit and propose again. A different
 * source identity or a reset starts over at the point that is passed in.
 */
#include "DrawEditor/Paste/PasteCascade.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {
PasteSourceIdentity pasteSource(std::int64_t changeCount, std::uint8_t digest = 0xAB) {
    return PasteSourceIdentity{changeCount, "com.vantiro.mac.scene-fragment", {digest, 0x01, 0x02}};
}
} // namespace

TEST(PasteCascadeTracker, CascadesTheSameSourceAndCommitsOnlyLandedPastes) {
    PasteCascadeTracker tracker;
    const auto first = tracker.propose(pasteSource(7), point(100, 100));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ordinal, 0);
    EXPECT_EQ(first->center, point(100, 100));
    // Not committed (nothing landed): the same proposal again.
    EXPECT_EQ(tracker.propose(pasteSource(7), point(100, 100)), first);
    ASSERT_TRUE(tracker.commit(*first));

    // Once a paste has landed, the point passed in no longer counts: the base stays (100, 100) and
    // the centre is the base plus 10 × ordinal on both axes, here (110, 110).
    const auto second = tracker.propose(pasteSource(7), point(300, 0));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ordinal, 1);
    EXPECT_EQ(second->base, point(100, 100));
    EXPECT_EQ(second->center, point(110, 110));
    ASSERT_TRUE(tracker.commit(*second));
    EXPECT_EQ(tracker.propose(pasteSource(7), point(5, 5))->center, point(120, 120));

    struct Case {
        const char* label;
        PasteSourceIdentity identity;
    };
    PasteSourceIdentity otherType = pasteSource(7);
    otherType.representationIdentifier = "application/vnd.excalidraw.clipboard+json";
    const Case fresh[] = {
        {"new change count", pasteSource(8)},
        {"other fingerprint", pasteSource(7, 0xAC)},
        {"other representation", otherType},
    };
    // These proposals are not committed, so the tracker still holds the two landed pastes of
    // source 7 until the reset below.
    for (const Case& c : fresh) {
        SCOPED_TRACE(c.label);
        const auto proposal = tracker.propose(c.identity, point(5, 5));
        EXPECT_EQ(proposal->ordinal, 0);
        EXPECT_EQ(proposal->center, point(5, 5));
    }
    tracker.reset();
    EXPECT_EQ(tracker.propose(pasteSource(7), point(5, 5))->ordinal, 0);
}

TEST(PasteCascadeTracker, StaysFiniteAtTheEdgeAndNeverWrapsItsCount) {
    PasteCascadeTracker tracker;
    const auto first = tracker.propose(pasteSource(1), point(1.7976931348623157e308, 0));
    ASSERT_TRUE(tracker.commit(*first));
    // The step is absorbed by rounding at the largest double: still a finite centre, never an infinite one.
    const auto next = tracker.propose(pasteSource(1), point(0, 0));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->center, point(1.7976931348623157e308, 10));

    // Counting one more paste after the largest 64-bit ordinal would overflow, so commit refuses
    // it and the count stays at the 1 left by the first commit.
    PasteCascadeProposal last = *first;
    last.ordinal = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(tracker.commit(last), std::unexpected(PasteCascadeError::invalidPlacement));
    EXPECT_EQ(tracker.current()->landed, 1);
}
