/*
 * Checks that a static scene painted with a cache that builds only what comes into view gives the
 * same pixels as one painted with every element built beforehand. Both tests paint the same
 * snapshot through `cullPaint` with differently prepared caches, then compare bytes and drawn
 * counts. One goes through views of a large generated document, the other puts single elements
 * right at the edge of the view. What a cache has already built is the state that matters: it
 * carries over between paints that share it.
 */
#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"
#include "tests/Common/SyntheticDocument.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using EditorTest::CanvasImage;
using EditorTest::metrics;
using EditorTest::snapshotOf;
using EditorTest::viewport;

constexpr int cullWidth = 960;
constexpr int cullHeight = 540;

struct CullPainted {
    std::vector<unsigned char> bytes;
    StaticScenePaint paint;
};

// Paints into a new image each time, so two results differ only through the cache. The cache is
// passed by reference and keeps what this paint builds, so a caller who wants an untouched one
// must make it anew.
CullPainted cullPaint(const SceneSnapshot& snapshot, const ViewportTransform& frame,
                      RenderSceneCache& cache) {
    CanvasImage image(cullWidth, cullHeight, 1.0);
    const std::unordered_set<ElementID> none;
    StaticScenePaint paint = StaticScenePainter::paint(
        {snapshot, none, {}, false, frame, *Rect::make(0, 0, cullWidth, cullHeight)}, cache, image.context());
    return {image.bytes(), std::move(paint)};
}

// A cache that has built every element, so that only the built elements' own bounds decide what is drawn.
void cullBuildAll(RenderSceneCache& cache, const SceneSnapshot& snapshot) {
    cache.prepare(snapshot, std::nullopt);
}

// A failed decode gives an empty snapshot, which the caller's check for more than 1000 elements
// turns into a failure. The providers are deterministic so that repeated runs see the same
// document.
SceneSnapshot cullRealisticDocument() {
    SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
    options.elementCount = 1200;
    const ExcalidrawCodec codec;
    auto loaded = codec.decode(SyntheticDocument::text(options), FixedProviders::deterministic());
    if (!loaded)
        return SceneSnapshot();
    return loaded->scene.snapshot();
}

// Moves an element by its frame alone and keeps its size. The tests use it on lines, ink and text
// as well, so it relies on their drawing following the origin of the frame.
Element cullShifted(const Element& element, double dx, double dy) {
    ElementCommon common = element.common();
    const Rect& frame = common.geometry.frame;
    // `frame` refers to the very field being assigned; the new Rect is complete before it is
    // written, so the old values are still there to read.
    common.geometry.frame = *Rect::make(frame.minX().value() + dx, frame.minY().value() + dy,
                                        frame.width().value(), frame.height().value());
    return element.withCommon(std::move(common));
}

// Rebuilds the whole style with every other value carried over, so that roughness is the only
// difference.
Element cullRough(const Element& element, std::int64_t roughness) {
    ElementCommon common = element.common();
    const ElementStyle& style = common.style;
    common.style = *ElementStyle::make(style.strokeColor(), style.backgroundColor(), style.fillStyle(),
                                       style.strokeWidth(), style.strokeStyle(), OpenInteger{roughness},
                                       style.roundness(), style.opacity());
    return element.withCommon(std::move(common));
}

} // namespace

// Elements out of view are not built until they come into view, and the frames stay those of a cache
// that built everything: at the first view, panned, zoomed out over the whole document and zoomed in on
// its edge, painted with a fresh cache and with one carried from view to view.
TEST(StaticSceneCulling, PaintsTheRealisticDocumentAsAFullBuildDoes) {
    const SceneSnapshot snapshot = cullRealisticDocument();
    // Guards the test's meaning: with few or no elements, the comparisons below would agree
    // without testing anything.
    ASSERT_GT(snapshot.elements.size(), 1000u);
    // Built apart from all the caches and used only to choose the views, so it cannot fill a cache
    // in advance.
    const RenderScene built = ElementRenderBuilder::buildScene(snapshot.elements);
    const std::optional<Rect> content = RenderBounds::contentBounds(built);
    ASSERT_TRUE(content);
    ASSERT_GT(built.elements.size(), 2u);
    // The document is sparse at this size: the views are set on elements of its own.
    const Rect third = *built.elements[built.elements.size() / 3].visualBounds;
    const Rect half = *built.elements[built.elements.size() / 2].visualBounds;
    // The smaller ratio makes both sides fit. Content of 9600 by 2700 gives 0.1 and 0.2, so 0.1 is
    // taken; times 0.95 the width fills 912 of the 960 points.
    const double fit = std::min(cullWidth / content->width().value(), cullHeight / content->height().value());
    struct View {
        const char* label;
        Viewport viewport;
    };
    // "panned" puts the corner of `third` at (200, 100) in the view. The last two begin inside an
    // element: one at the middle of `half`, leaving its left part outside, the other 20 scene
    // points above the bottom of `third`, which at zoom 3 shows its last 60 view points. The order
    // matters, since `views[2]` is used again at the end.
    const std::vector<View> views{
        {"initial", viewport(0, 0, 1)},
        {"panned", viewport(third.minX().value() - 200, third.minY().value() - 100, 1)},
        {"everything", viewport(content->minX().value(), content->minY().value(), fit * 0.95)},
        {"zoomed in on an element's left edge",
         viewport(half.minX().value() + half.width().value() / 2, half.minY().value(), 4)},
        {"zoomed in on an element's bottom edge",
         viewport(third.minX().value(), third.maxY().value() - 20, 3)},
    };
    // Lives across the loop, so in later views it mixes elements built earlier with ones still
    // unbuilt, a state that a fresh cache never has.
    RenderSceneCache carried;
    bool leftSomeUnbuilt = false;
    for (const View& view : views) {
        SCOPED_TRACE(view.label);
        const ViewportTransform frame(view.viewport, metrics(0, 0, cullWidth, cullHeight, 1.0));
        RenderSceneCache full;
        cullBuildAll(full, snapshot);
        RenderSceneCache fresh;
        const CullPainted expected = cullPaint(snapshot, frame, full);
        const CullPainted culled = cullPaint(snapshot, frame, fresh);
        const CullPainted carriedPaint = cullPaint(snapshot, frame, carried);
        EXPECT_EQ(culled.paint.preparation.scene.elements, expected.paint.preparation.scene.elements);
        EXPECT_TRUE(culled.bytes == expected.bytes);
        EXPECT_TRUE(carriedPaint.bytes == expected.bytes);
        EXPECT_EQ(carriedPaint.paint.preparation.scene.elements, expected.paint.preparation.scene.elements);
        // The first view may be empty because the document is sparse; the others are placed on its
        // content and must draw something.
        if (&view != &views.front()) {
            EXPECT_GT(expected.paint.report.drawnElements, 0);
        }
        EXPECT_EQ(culled.paint.report.drawnElements, expected.paint.report.drawnElements);
        EXPECT_EQ(expected.paint.preparation.statistics.unbuilt, 0);
        // Gathered over all views, because the view of the whole document may rightly leave
        // nothing unbuilt.
        leftSomeUnbuilt = leftSomeUnbuilt || culled.paint.preparation.statistics.unbuilt > 0;
    }
    // Without this, a cache that always builds everything would pass every comparison above.
    EXPECT_TRUE(leftSomeUnbuilt);
    // Everything that came into view was built on the way: the whole document at last draws in full.
    const ViewportTransform everything(views[2].viewport, metrics(0, 0, cullWidth, cullHeight, 1.0));
    // The loop has already painted this view with `carried`, so no element may still be waiting to
    // be built.
    EXPECT_EQ(cullPaint(snapshot, everything, carried).paint.preparation.statistics.unbuilt, 0);
}

// Elements whose drawing reaches past their frame (turned, rough, thick strokes, big arrowheads, a curve
// swinging out, ink, text wider than its stored frame) placed so that the edge of what they draw lies a
// point inside the view, then a point outside it: drawn exactly when a full build draws them.
TEST(StaticSceneCulling, BuildsElementsReachingJustIntoTheView) {
    using namespace BuildTest;
    BuildTest::Styling thick;
    thick.width = 24;
    BuildTest::Styling rounded = thick;
    rounded.roundness = 2;
    const std::vector<std::pair<const char*, Element>> cases{
        {"turned rough thick rectangle",
         cullRough(element("box", ElementKind::rectangle(), rect(0, 0, 300, 40), thick, 0.7), 2)},
        {"thick ellipse", element("ellipse", ElementKind::ellipse(), rect(0, 0, 200, 120), thick)},
        {"sharp turned diamond", element("diamond", ElementKind::diamond(), rect(0, 0, 20, 300), thick, 1.2)},
        {"arrow with big heads", linear("arrow", {point(0, 0), point(200, 0)}, "triangle", "bar", thick)},
        {"curve swinging out",
         linear("curve", {point(0, 0), point(100, 200), point(200, 0), point(300, 200)}, {}, {}, rounded)},
        {"thick ink",
         ink("ink", {point(0, 0), point(40, 60), point(90, 10), point(140, 80)}, "variable", thick)},
        {"text wider than its frame",
         text("words", "a line of text far wider than its stored frame", rect(0, 0, 10, 10))},
    };
    const ViewportTransform frame(viewport(0, 0, 1), metrics(0, 0, cullWidth, cullHeight, 1.0));
    const std::optional<Rect> visible = frame.visibleSceneRect();
    ASSERT_TRUE(visible);
    for (const auto& [label, original] : cases) {
        SCOPED_TRACE(label);
        // The position is worked out from what is really drawn, not from the stored frame, since
        // the two differ in these cases.
        const RenderElementOutcome outcome = ElementRenderBuilder::build(original, std::nullopt);
        ASSERT_TRUE(outcome.asRendered() && outcome.asRendered()->visualBounds);
        const Rect drawn = *outcome.asRendered()->visualBounds;
        // The left or top edge of the drawing is put one point before or beyond the right or
        // bottom edge of the view. If the drawing starts at x −12 and the view ends at 960,
        // `inside` 1 gives a shift of 971 and an edge at 959, while −1 gives 973 and 961. The
        // other axis is not shifted, so it does not decide the outcome.
        for (const auto& [side, inside] : {std::pair("right", 1.0), std::pair("right", -1.0),
                                           std::pair("bottom", 1.0), std::pair("bottom", -1.0)}) {
            SCOPED_TRACE(std::string(side) + (inside > 0 ? ", reaching in" : ", just outside"));
            // `side` is a `const char*`, so comparing it directly with a literal would compare
            // addresses instead of text.
            const bool right = std::string_view(side) == "right";
            const double dx = right ? visible->maxX().value() - drawn.minX().value() - inside : 0;
            const double dy = right ? 0 : visible->maxY().value() - drawn.minY().value() - inside;
            const SceneSnapshot snapshot = snapshotOf({cullShifted(original, dx, dy)});
            RenderSceneCache full;
            cullBuildAll(full, snapshot);
            RenderSceneCache fresh;
            const CullPainted expected = cullPaint(snapshot, frame, full);
            const CullPainted culled = cullPaint(snapshot, frame, fresh);
            // Fixes the count itself; comparing the two paints alone would also accept both of
            // them drawing nothing.
            EXPECT_EQ(expected.paint.report.drawnElements, inside > 0 ? 1 : 0);
            EXPECT_EQ(culled.paint.report.drawnElements, expected.paint.report.drawnElements);
            EXPECT_TRUE(culled.bytes == expected.bytes);
        }
    }
}

} // namespace vantiro
