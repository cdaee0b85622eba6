/*
 * Checks how a drag becomes a selection of elements. The start and end points make a rectangle
 * and, by the horizontal direction, a mode, and the selector then tests the elements of a snapshot
 * against both within a tolerance. The results come back as identifiers or as positions in the
 * scene, with or without a query cache, and the forms have to agree.
 */
#include "DrawEditor/Marquee/MarqueeSelector.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// The order of the two points matters, as swapping them switches between containment and
// intersection. The selection is dereferenced unchecked, so the points must span a finite
// rectangle.
std::unordered_set<ElementID> marqueeTestSelect(const SceneSnapshot& snapshot, Point from, Point to,
                                                double tolerance = 0.25) {
    return MarqueeSelector::selectedIDs(snapshot, *MarqueeSelection::make(from, to), tolerance);
}
} // namespace

TEST(MarqueeSelection, DirectionChoosesTheModeOverTheSameRectangle) {
    const MarqueeSelection rightwards = *MarqueeSelection::make(point(10, 50), point(110, 0));
    const MarqueeSelection leftwards = *MarqueeSelection::make(point(110, 0), point(10, 50));
    EXPECT_EQ(rightwards.mode, PathRegionMode::containment);
    EXPECT_EQ(leftwards.mode, PathRegionMode::intersection);
    // The drag runs from y = 50 up to y = 0, and the rectangle is normalised to the origin (10, 0)
    // with a size of 100 by 50 whichever corner comes first.
    EXPECT_EQ(rightwards.rect, *Rect::make(10, 0, 100, 50));
    EXPECT_EQ(leftwards.rect, rightwards.rect);
    // A drag with no horizontal movement counts as rightwards, and its rectangle of zero width is
    // still valid.
    const MarqueeSelection vertical = *MarqueeSelection::make(point(10, 50), point(10, 0));
    EXPECT_EQ(vertical.mode, PathRegionMode::containment);
    EXPECT_EQ(vertical.rect.width().value(), 0);
    // The width would be 2e308, beyond the largest double, so no selection is made.
    EXPECT_EQ(MarqueeSelection::make(point(-1e308, 0), point(1e308, 0)), std::nullopt);
    // The rectangles are equal, so only the mode can set these two hashes apart.
    EXPECT_NE(std::hash<MarqueeSelection>{}(rightwards), std::hash<MarqueeSelection>{}(leftwards));

    EXPECT_EQ(MarqueeSelector::tolerance(2)->value(), 0.125);
    // Scaling the 0.125 at zoom 2 down in proportion would give 2.5e-13 here, but the tolerance
    // does not sink below 1e-9. A zoom of zero or less gives none.
    EXPECT_EQ(MarqueeSelector::tolerance(1e12)->value(), 1e-9);
    EXPECT_EQ(MarqueeSelector::tolerance(0), std::nullopt);
    EXPECT_EQ(MarqueeSelector::tolerance(-1), std::nullopt);
}

TEST(MarqueeSelector, ContainmentRightwardsIntersectionLeftwardsNeverTheExcluded) {
    // The label's frame (10, 10, 40, 20) lies inside the marquee while its box is far away.
    const SceneSnapshot snapshot = snapshotOf({
        rectangle("inside", 10, 10, 20, 20),
        rectangle("straddle", 80, 10, 40, 20),
        rectangle("outside", 200, 200, 10, 10),
        rectangle("locked", 10, 10, 20, 20, lockedShape()),
        rectangle("gone", 10, 10, 20, 20, deletedShape()),
        unsupported("raw"),
        naming(rectangle("box", 300, 300, 100, 100), "boxLabel"),
        label("boxLabel", "box"),
        text("words", 40, 20),
    });
    // The straddling rectangle runs from x = 80 to 120 and crosses the edge at 100, so containment
    // leaves it out and the leftward drag below takes it in. The locked and deleted ones have the
    // same frame as the one inside, so their state alone excludes them.
    EXPECT_EQ(marqueeTestSelect(snapshot, point(0, 0), point(100, 50)), ids({"inside", "words"}));
    EXPECT_EQ(marqueeTestSelect(snapshot, point(100, 50), point(0, 0)), ids({"inside", "straddle", "words"}));
    // A tolerance that is not positive selects nothing, even where elements lie fully inside.
    EXPECT_TRUE(marqueeTestSelect(snapshot, point(0, 0), point(100, 50), 0).empty());
    EXPECT_TRUE(marqueeTestSelect(snapshot, point(0, 0), point(100, 50), -1).empty());
    // Dragged over the whole scene, the box comes without its label.
    EXPECT_EQ(marqueeTestSelect(snapshot, point(-10, -10), point(500, 500)),
              ids({"inside", "straddle", "outside", "box", "words"}));
}

TEST(MarqueeSelector, ACurvedArrowBulgingIntoTheRectangleIsFoundByIntersection) {
    // The curve through (0, 0), (300, 0), (300, 300) swings up to y = -22 near x = 211; all its points lie
    // below the rectangle.
    const std::vector<Point> corner{point(0, 0), point(300, 0), point(300, 300)};
    const SceneSnapshot snapshot =
        snapshotOf({linearThrough("curve", corner, {.curved = true}), linearThrough("straight", corner)});
    // The leftward drag asks for intersection, and the straight twin shows that the bulge is what
    // gets hit, since its segments stay at y = 0 or below on the screen. Dragged rightwards, the
    // same rectangle finds nothing because the curve runs out of it.
    EXPECT_EQ(marqueeTestSelect(snapshot, point(230, -30), point(190, -15)), ids({"curve"}));
    EXPECT_TRUE(marqueeTestSelect(snapshot, point(190, -30), point(230, -15)).empty());
}

TEST(MarqueeSelector, ManySelectedComeBackWholeFromBothPaths) {
    // More elements than the walk fetches ahead, some with identifiers too long to be held inline.
    std::vector<Element> elements;
    std::unordered_set<ElementID> leftColumns;
    for (int i = 0; i < 60; ++i) {
        const std::string raw = (i % 3 == 0 ? "a-rather-long-element-identifier-" : "e") + std::to_string(i);
        // Ten columns, 20 apart and 10 wide, in six rows. Columns 0 to 4 end at x = 90 and column
        // 5 starts at 100, so a right edge at 95 parts them cleanly into 30 and 30.
        elements.push_back(rectangle(raw, (i % 10) * 20, (i / 10) * 20, 10, 10));
        if (i % 10 < 5)
            leftColumns.insert(id(raw));
    }
    const SceneSnapshot snapshot = snapshotOf(elements);
    ElementQueryCache cache;
    const MarqueeSelection left = *MarqueeSelection::make(point(-5, -5), point(95, 200));
    // Dragged leftwards, so this one works by intersection while the other works by containment.
    const MarqueeSelection all = *MarqueeSelection::make(point(300, 200), point(-5, -5));
    // The first pass meets an empty cache and the second one that has been used, and both must
    // give the same answer.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(MarqueeSelector::selectedIDs(snapshot, left, 0.25, cache), leftColumns);
        EXPECT_EQ(MarqueeSelector::selectedIDs(snapshot, all, 0.25, cache).size(), 60u);
    }
    EXPECT_EQ(MarqueeSelector::selectedIDs(snapshot, left, 0.25), leftColumns);
    // The positions name the same elements, in the scene's order.
    const std::vector<std::size_t> positions =
        MarqueeSelector::selectedPositions(snapshot, left, 0.25, cache);
    // The size is compared first, because the loop below only proves that each position belongs to
    // the expected set, not that none is missing.
    ASSERT_EQ(positions.size(), leftColumns.size());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    for (const std::size_t position : positions)
        EXPECT_TRUE(leftColumns.contains(elements[position].id()));
    EXPECT_EQ(MarqueeSelector::selectedIDs(snapshot, all, 0.25),
              MarqueeSelector::selectedIDs(snapshot, all, 0.25, cache));
}
