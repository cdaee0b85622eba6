/*
 * Checks that PathCommandList behaves like a vector of commands although its verbs and points can
 * be read separately. Commands go in whole, and must come out the same through iterators,
 * indexing, front, back and the forEach visitor, which hands over a verb with a pointer to its
 * points. Equality has to weigh both verbs and points, since different commands can carry the same
 * points.
 */
#include "DrawGeometry/PathCommandList.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {

// Holds each kind of command at least once, with varying point counts, so an offset error after a
// curve or a close would shift the points of later commands. It starts with a line before any
// move, which the list must store unchanged.
const std::vector<PathCommand> commandListMixed = {
    lineTo(-1, -1),
    moveTo(0, 0),
    lineTo(10, 0),
    quadTo(15, 5, 10, 10),
    closePath(),
    moveTo(20, 20),
    cubicTo(21, 22, 23, 24, 25, 26),
    closePath(),
};

} // namespace

TEST(PathCommandList, GivesBackTheCommandsItWasGivenInOrder) {
    PathCommandList list;
    for (const PathCommand& command : commandListMixed)
        list.push_back(command);
    EXPECT_EQ(std::vector<PathCommand>(list.begin(), list.end()), commandListMixed);
    ASSERT_EQ(list.size(), commandListMixed.size());
    for (std::size_t i = 0; i < commandListMixed.size(); ++i)
        EXPECT_EQ(list[i], commandListMixed[i]) << i;
    EXPECT_EQ(list.front(), commandListMixed.front());
    EXPECT_EQ(list.back(), commandListMixed.back());
    // The index equals the size, the first one out of range.
    EXPECT_THROW((void)list.at(commandListMixed.size()), std::out_of_range);
    // One point for a move or a line, two for a quadratic curve, three for a cubic, none for a close.
    EXPECT_EQ(list.points().size(), 1u + 1 + 1 + 2 + 1 + 3);
    std::vector<PathCommand> visited;
    // commandOf rebuilds a command from the verb and its points; the points must be those of this
    // verb, so comparing the result also checks that the pointer advances by the right amount.
    list.forEach([&](PathCommandList::Verb verb, const Point* points) {
        visited.push_back(PathCommandList::commandOf(verb, points));
    });
    EXPECT_EQ(visited, commandListMixed);
}

TEST(PathCommandList, EqualsExactlyTheListsOfTheSameCommands) {
    const PathCommandList list(commandListMixed);
    EXPECT_EQ(list, PathCommandList(commandListMixed.begin(), commandListMixed.end()));
    PathCommandList assigned;
    assigned = {moveTo(0, 0), lineTo(1, 1)};
    EXPECT_EQ(assigned, PathCommandList({moveTo(0, 0), lineTo(1, 1)}));
    EXPECT_NE(assigned, PathCommandList({moveTo(0, 0), lineTo(1, 2)}));
    // The same points under other commands are another path.
    EXPECT_NE(assigned, PathCommandList({moveTo(0, 0), moveTo(1, 1)}));
    // Both lists carry the points (0, 0) and (1, 1) in the same order, so just the verbs tell them
    // apart.
    EXPECT_NE(PathCommandList({quadTo(0, 0, 1, 1)}), PathCommandList({lineTo(0, 0), lineTo(1, 1)}));
    EXPECT_TRUE(PathCommandList().empty());
    assigned.clear();
    // A cleared list must leave no points behind that would make it differ from a new one.
    EXPECT_EQ(assigned, PathCommandList());
}

} // namespace vantiro
