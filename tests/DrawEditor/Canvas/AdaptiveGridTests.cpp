/*
 * Tests the dot grid behind the canvas in two stages: which lattice lines a view gets, and which
 * pixels the dots then cover. The layout tests turn a viewport into column and row positions and
 * compare counts, indices and spacing. The drawing tests paint into small images and read single
 * pixels, first through AdaptiveGrid and then through StaticScenePainter, which also picks dot
 * colours to suit the background. Grid positions are tied to scene coordinates, so expected pixels
 * follow from origin, zoom and backing scale.
 */
#include "DrawEditor/Canvas/AdaptiveGrid.hpp"
#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

namespace {

using namespace EditorTest;

// The origin is the scene point shown at the view's top-left corner, so a scene x appears at (x -
// originX) × zoom. The scale is the number of device pixels per point.
ViewportTransform gridFrame(double originX, double originY, double zoom, double width = 800,
                            double height = 600, double scale = 1.0) {
    return ViewportTransform(viewport(originX, originY, zoom), metrics(0, 0, width, height, scale));
}

std::vector<std::int64_t> gridIndices(const std::vector<AdaptiveGrid::GridAxisPosition>& positions) {
    std::vector<std::int64_t> indices;
    for (const AdaptiveGrid::GridAxisPosition& position : positions)
        indices.push_back(position.latticeIndex);
    return indices;
}

constexpr int gridSimpleAlpha = 56;     // 0.22 × 255
constexpr int gridEmphasizedAlpha = 97; // 0.38 × 255

} // namespace

TEST(AdaptiveGridLayout, CoversTheViewWithLatticeLinesEveryFourthEmphasised) {
    const std::optional<AdaptiveGrid::GridLayout> layout =
        AdaptiveGrid::layout(Scalar::make(20.0), gridFrame(0, 0, 1));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->sceneInterval.value(), 20.0);
    // Both edges of the view carry a line, which adds one to each count: 800 / 20 + 1 = 41 and 600
    // / 20 + 1 = 31.
    ASSERT_EQ(layout->columns.size(), 41u);
    ASSERT_EQ(layout->rows.size(), 31u);
    EXPECT_EQ(layout->columns.front().latticeIndex, 0);
    EXPECT_EQ(layout->columns.back().sceneCoordinate.value(), 800.0);
    EXPECT_EQ(layout->rows.back().sceneCoordinate.value(), 600.0);
    // Emphasis follows the index counted from scene zero and not the place within the view, so
    // panning does not change which lines stand out.
    for (const AdaptiveGrid::GridAxisPosition& column : layout->columns)
        EXPECT_EQ(column.isEmphasized, column.latticeIndex % 4 == 0) << column.latticeIndex;

    // Both bounds are included. The range lies below zero because C++ remainders are negative
    // there (-7 % 4 is -3); only the multiples -8 and -4 may be emphasised.
    const std::vector<AdaptiveGrid::GridAxisPosition> negative =
        *AdaptiveGrid::axisPositions(-8, -1, *Scalar::make(20.0));
    EXPECT_EQ(gridIndices(negative), (std::vector<std::int64_t>{-8, -7, -6, -5, -4, -3, -2, -1}));
    for (const AdaptiveGrid::GridAxisPosition& position : negative)
        EXPECT_EQ(position.isEmphasized, position.latticeIndex == -8 || position.latticeIndex == -4);
}

TEST(AdaptiveGridLayout, KeepsDotsSixteenToThirtyTwoPointsApartAndRefusesHugeGrids) {
    struct Case {
        std::optional<double> gridSize;
        double zoom;
        double interval;
    };
    // At zoom 2 a 20-unit grid would put dots 40 points apart, so the interval halves to 10; at
    // zoom 0.5 they would be 10 apart, so it doubles to 40. Both end at 20 points. A missing, zero
    // or negative size falls back to 20.
    for (const Case& c : {Case{.gridSize = 20.0, .zoom = 2.0, .interval = 10.0},
                          Case{.gridSize = 20.0, .zoom = 0.5, .interval = 40.0},
                          Case{.gridSize = std::nullopt, .zoom = 1.0, .interval = 20.0},
                          Case{.gridSize = 0.0, .zoom = 1.0, .interval = 20.0},
                          Case{.gridSize = -5.0, .zoom = 1.0, .interval = 20.0}}) {
        const std::optional<Scalar> size = c.gridSize ? Scalar::make(*c.gridSize) : std::nullopt;
        const std::optional<AdaptiveGrid::GridLayout> layout =
            AdaptiveGrid::layout(size, gridFrame(0, 0, c.zoom));
        ASSERT_TRUE(layout) << c.zoom;
        EXPECT_EQ(layout->sceneInterval.value(), c.interval) << c.zoom;
        // Only the drawn interval adapts to the zoom; the grid size itself is reported unchanged.
        EXPECT_EQ(layout->gridSize.value(), 20.0);
    }
    // 2,000 × 2,000 points at 16 to 32 points per dot: well over 60,000 dots.
    EXPECT_FALSE(AdaptiveGrid::layout(Scalar::make(20.0), gridFrame(0, 0, 1, 8000, 8000)));
    // At an interval of 20 this view has 3,000 / 20 + 1 = 151 lines each way, or 22,801 dots,
    // which is accepted. The 8,000-point view above has 401 each way, or 160,801.
    EXPECT_TRUE(AdaptiveGrid::layout(Scalar::make(20.0), gridFrame(0, 0, 1, 3000, 3000)));
    // Indices beyond 2^53 − 1 give no grid.
    EXPECT_FALSE(AdaptiveGrid::layout(Scalar::make(20.0), gridFrame(1e300, 0, 1)));
}

TEST(AdaptiveGridDrawing, SnapsDotsToDevicePixelsAndEmphasisesCrossings) {
    // At backing scale 2 a simple dot (scene 20, index 1) at x = 10.3 starts at round(19.6) / 2 = 10.
    CanvasImage snapped(40, 40, 2.0);
    AdaptiveGrid::draw(Scalar::make(20.0), gridFrame(9.7, 9.7, 1, 40, 40, 2.0), RenderColor{0, 0, 0, 1},
                       RenderColor{0, 0, 0, 1}, snapped.context());
    // A simple dot is one point wide, here two device pixels. Its left edge is 10.3 - 0.5 = 9.8
    // points, or 19.6 pixels, rounded to 20, so it fills pixels 20 and 21 completely. Unsnapped
    // edges would spill partial coverage into pixel 19.
    EXPECT_EQ(snapped.device(20, 20).alpha, 255);
    EXPECT_EQ(snapped.device(21, 21).alpha, 255);
    EXPECT_EQ(snapped.device(19, 20).alpha, 0);
    EXPECT_EQ(snapped.device(22, 20).alpha, 0);

    // Origin (−100, −100): scene −80 (index −4) lies at view 20, scene −60 (index −3) at view 40.
    CanvasImage image(200, 200);
    AdaptiveGrid::draw(Scalar::make(20.0), gridFrame(-100, -100, 1, 200, 200), RenderColor{0, 0, 0, 0.22},
                       RenderColor{0, 0, 0, 0.38}, image.context());
    // A dot is emphasised only where both its column and its row are. The larger dot reaches one
    // point either side of 20 and so covers pixels 19 and 20.
    EXPECT_NEAR(image.at(20, 20).alpha, gridEmphasizedAlpha, 1); // emphasised column × emphasised row
    EXPECT_NEAR(image.at(19, 19).alpha, gridEmphasizedAlpha, 1); // 2 × 2 points
    EXPECT_NEAR(image.at(40, 20).alpha, gridSimpleAlpha, 1);     // simple column × emphasised row
    EXPECT_NEAR(image.at(20, 40).alpha, gridSimpleAlpha, 1);     // emphasised column × simple row
    // The small dot's edge at 40 - 0.5 = 39.5 rounds up to 40, which leaves pixel 39 empty.
    EXPECT_EQ(image.at(39, 39).alpha, 0);                        // 1 × 1 point
    EXPECT_EQ(image.at(30, 30).alpha, 0);
    EXPECT_NEAR(image.at(100, 100).alpha, gridEmphasizedAlpha, 1); // scene 0, index 0
}

// The sampled point (40, 20) is a simple dot of alpha 0.22. White over black gives 0.22 × 255 =
// 56, and black over white gives 0.78 × 255 = 199. An unparsable background is painted white. A
// transparent one gets white dots, read back as grey 255 with alpha 56, so the image reports
// colour unscaled by alpha.
TEST(AdaptiveGridDrawing, StaticLayerChoosesDotColoursByBackgroundLuminance) {
    struct Case {
        std::string background;
        int backgroundGrey;
        int dotGrey;
        int backgroundAlpha;
    };
    // Over an opaque background the dot's alpha shows as a grey step towards the dot colour.
    for (const Case& c :
         {Case{.background = "#000000", .backgroundGrey = 0, .dotGrey = 56, .backgroundAlpha = 255},
          Case{.background = "#ffffff", .backgroundGrey = 255, .dotGrey = 199, .backgroundAlpha = 255},
          Case{.background = "not a colour", .backgroundGrey = 255, .dotGrey = 199, .backgroundAlpha = 255},
          Case{.background = "transparent", .backgroundGrey = 0, .dotGrey = 255, .backgroundAlpha = 56}}) {
        SceneSnapshot snapshot = snapshotOf({});
        snapshot.settings.viewBackgroundColor = ColorString{c.background};
        snapshot.settings.gridSize = Scalar::make(20.0);
        RenderSceneCache cache;
        CanvasImage image(200, 200);
        const ViewportTransform frame = gridFrame(-100, -100, 1, 200, 200);
        const std::unordered_set<ElementID> none;
        StaticScenePainter::paint({snapshot, none, {}, true, frame, *Rect::make(0, 0, 200, 200)}, cache,
                                  image.context());
        EXPECT_EQ(image.at(30, 30).red, c.backgroundGrey) << c.background;
        EXPECT_NEAR(image.at(40, 20).red, c.dotGrey, 1) << c.background;
        EXPECT_NEAR(image.at(40, 20).alpha, c.backgroundAlpha, 1) << c.background;

        // With the grid flag off, a former dot position must equal a gap between dots. The cache
        // is shared with the first paint, which shows that it does not bring the dots back.
        CanvasImage hidden(200, 200);
        StaticScenePainter::paint({snapshot, none, {}, false, frame, *Rect::make(0, 0, 200, 200)}, cache,
                                  hidden.context());
        EXPECT_EQ(hidden.at(40, 20), hidden.at(30, 30)) << c.background;
    }
    // These greys lie on either side of the switch in dot colour: 0.45 still gets white dots, 0.6
    // already gets black ones.
    EXPECT_EQ(CanvasBackground::dotColors(RenderColor{0.45, 0.45, 0.45, 1}).simple,
              (RenderColor{1, 1, 1, 0.22}));
    EXPECT_EQ(CanvasBackground::dotColors(RenderColor{0.6, 0.6, 0.6, 1}).emphasized,
              (RenderColor{0, 0, 0, 0.38}));
}

} // namespace vantiro
