#include "DrawEditor/Viewport/OpeningViewport.hpp"
#include "DrawEditor/Viewport/OpeningViewportFit.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

Rect openingRect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

// Every rectangle lies within the view the viewport gives.
bool showsAll(const Viewport& viewport, const CanvasMetrics& view, const std::vector<Rect>& content) {
    const std::optional<Rect> visible = ViewportTransform(viewport, view).visibleSceneRect();
    if (!visible)
        return false;
    for (const Rect& rect : content)
        if (rect.minX() < visible->minX() || rect.maxX() > visible->maxX() || rect.minY() < visible->minY() ||
            rect.maxY() > visible->maxY())
            return false;
    return true;
}

} // namespace

TEST(OpeningViewport, OpensAtTheInitialViewportWhenSomeContentShowsThere) {
    const CanvasMetrics view = metrics(0, 0, 800, 600, 1);
    const std::vector<std::vector<Rect>> cases{
        {},
        {openingRect(100, 100, 50, 50)},
        // One element far away, one in view: the one in view is enough.
        {openingRect(-6023, 0, 2822, 200), openingRect(700, 500, 10, 10)},
        // A line along the view's top edge has no height but shows.
        {openingRect(10, 0, 300, 0)},
    };
    for (const std::vector<Rect>& content : cases)
        EXPECT_EQ(OpeningViewport::choose(content, view), Viewport::initial()) << content.size();
}

TEST(OpeningViewport, CentresContentThatDoesNotShowZoomingOutOnlyAsFarAsNeeded) {
    const CanvasMetrics view = metrics(0, 0, 800, 600, 1);
    struct Case {
        std::string name;
        std::vector<Rect> content;
        double zoom;
    };
    const std::vector<Case> cases{
        // Wider than the view less its margins: 752 view points for 2,822 units.
        {"far left", {openingRect(-6023, -100, 2822, 200)}, 752.0 / 2822.0},
        {"above", {openingRect(0, -2004, 400, 1647)}, 552.0 / 1647.0},
        // Small content is shown at actual size, never magnified.
        {"small", {openingRect(50000, 50000, 10, 10)}, 1.0},
        // Far too large for the zoom range: the least zoom, centred.
        {"huge", {openingRect(-900000, -900000, 100000, 50)}, 0.1},
        // Content on both sides of the view, none in it: all of it is fitted.
        {"both sides", {openingRect(-1200, 0, 100, 100), openingRect(1500, 0, 100, 100)}, 752.0 / 2800.0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Viewport chosen = OpeningViewport::choose(testCase.content, view);
        EXPECT_DOUBLE_EQ(chosen.zoom().value(), testCase.zoom);
        // The content's centre sits at the view's centre.
        std::optional<Rect> all = testCase.content.front();
        for (const Rect& rect : testCase.content)
            all = all->unionWith(rect);
        ASSERT_TRUE(all.has_value());
        const std::optional<Point> centre = ViewportTransform(chosen, view).sceneToView(*all->center());
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->x.value(), 400, 1e-6);
        EXPECT_NEAR(centre->y.value(), 300, 1e-6);
        if (testCase.zoom > 0.1) {
            EXPECT_TRUE(showsAll(chosen, view, testCase.content));
        }
    }
}

TEST(OpeningViewportFit, FollowsTheCanvasSizeUntilTheViewportMovesOtherwise) {
    CanvasViewportState state(Viewport::initial());
    state.setScheduleMetricsPublication([](std::function<void()> action) { action(); });
    const std::vector<Rect> content{openingRect(-6023, -100, 2822, 200)};
    OpeningViewportFit fit(state, content);
    EXPECT_EQ(state.viewport(), Viewport::initial());

    state.updateMetrics(metrics(0, 0, 640, 546, 1));
    EXPECT_EQ(state.viewport(), OpeningViewport::choose(content, metrics(0, 0, 640, 546, 1)));
    // The window settles at its size on the screen.
    state.updateMetrics(metrics(0, 0, 800, 600, 1));
    EXPECT_EQ(state.viewport(), OpeningViewport::choose(content, metrics(0, 0, 800, 600, 1)));
    EXPECT_TRUE(fit.isFollowing());

    // A pan is the user's: later sizes leave the viewport where it was put.
    const Viewport panned = *Viewport::make(point(0, 0), state.viewport().zoom());
    state.setViewport(panned);
    state.updateMetrics(metrics(0, 0, 900, 700, 1));
    EXPECT_EQ(state.viewport(), panned);
    EXPECT_FALSE(fit.isFollowing());
}

TEST(OpeningViewportFit, LeavesContentThatShowsAtTheOriginAlone) {
    CanvasViewportState state(Viewport::initial());
    state.setScheduleMetricsPublication([](std::function<void()> action) { action(); });
    OpeningViewportFit fit(state, {openingRect(100, 100, 50, 50)});
    state.updateMetrics(metrics(0, 0, 800, 600, 1));
    EXPECT_EQ(state.viewport(), Viewport::initial());
    EXPECT_FALSE(fit.isFollowing());
}
