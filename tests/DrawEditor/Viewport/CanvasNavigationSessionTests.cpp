/*
 * Checks how a session pans a shared viewport state by dragging while the space key is held, and
 * which cursor it reports. A drag needs the key down first, and then each pointer position is
 * measured from the viewport saved at the start of the drag. Ending keeps the result and
 * cancelling restores the saved viewport.
 */
#include "DrawEditor/Viewport/CanvasNavigationSession.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
using NavigationCursor = CanvasNavigationSession::Cursor;

// At zoom 2 a pointer move of 10 view points shifts the origin by 5 scene units, the other way.
struct NavigationFixture {
    std::shared_ptr<CanvasViewportState> state = std::make_shared<CanvasViewportState>(viewport(100, 50, 2));
    CanvasNavigationSession session{state};
    std::vector<NavigationCursor> cursors;

    NavigationFixture() {
        session.setOnCursorChange([this](NavigationCursor cursor) { cursors.push_back(cursor); });
    }
};
} // namespace

TEST(CanvasNavigationSessionPan, FollowsThePointerFromItsBaselineWithoutDrift) {
    NavigationFixture f;
    EXPECT_FALSE(f.session.beginDrag(point(0, 0)));
    f.session.spaceKeyDown();
    // A repeated key-down must not report the open hand again; the cursor list at the end holds it
    // once before the closed hand.
    f.session.spaceKeyDown();
    ASSERT_TRUE(f.session.beginDrag(point(0, 0)));
    // Refused while a drag runs, so its baseline stays at (0, 0).
    EXPECT_FALSE(f.session.beginDrag(point(5, 5)));

    f.session.drag(point(10, 0));
    // 100 - 10 / 2 = 95.
    EXPECT_EQ(f.state->viewport(), viewport(95, 50, 2));

    // A thousand small steps sum to the same place as one move there, and back to the start is exact.
    for (int i = 1; i <= 1000; ++i)
        f.session.drag(point(10 + 0.1 * i, 0.3 * i));
    const Viewport direct = *Viewport::make(point(100 - (10 + 0.1 * 1000) / 2, 50 - 0.3 * 1000 / 2), 2.0);
    EXPECT_EQ(f.state->viewport(), direct);
    f.session.drag(point(0, 0));
    EXPECT_EQ(f.state->viewport(), viewport(100, 50, 2));

    f.session.drag(point(40, 20));
    EXPECT_TRUE(f.session.endDrag());
    EXPECT_FALSE(f.session.endDrag());
    EXPECT_EQ(f.state->viewport(), viewport(80, 40, 2));
    EXPECT_EQ(f.cursors,
              (std::vector<NavigationCursor>{NavigationCursor::openHand, NavigationCursor::closedHand,
                                             NavigationCursor::openHand}));
}

TEST(CanvasNavigationSessionPan, EscapeRestoresTheBaselineAndSpaceUpWaitsForMouseUp) {
    NavigationFixture f;
    f.session.spaceKeyDown();
    f.session.beginDrag(point(0, 0));
    f.session.drag(point(33, 17));
    f.session.cancelDrag();
    EXPECT_EQ(f.state->viewport(), viewport(100, 50, 2));
    EXPECT_EQ(f.session.cursor(), NavigationCursor::openHand);

    f.session.beginDrag(point(0, 0));
    f.session.spaceKeyUp();
    // Releasing space doesn't end a running drag: the hand stays closed and the viewport still
    // follows, until endDrag() gives the arrow.
    EXPECT_EQ(f.session.cursor(), NavigationCursor::closedHand);
    f.session.drag(point(-20, 0));
    EXPECT_EQ(f.state->viewport(), viewport(110, 50, 2));
    f.session.endDrag();
    EXPECT_EQ(f.session.cursor(), NavigationCursor::arrow);

    // Reset during a drag keeps the panned viewport.
    f.session.spaceKeyDown();
    f.session.beginDrag(point(0, 0));
    f.session.drag(point(0, 10));
    f.session.reset();
    EXPECT_FALSE(f.session.isDragging());
    EXPECT_EQ(f.session.cursor(), NavigationCursor::arrow);
    // x is 110 from the drag before, and y is 50 - 10 / 2 = 45.
    EXPECT_EQ(f.state->viewport(), viewport(110, 45, 2));
}
