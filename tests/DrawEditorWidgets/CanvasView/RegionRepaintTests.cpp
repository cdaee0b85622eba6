/*
 * Repaints a canvas piecemeal through a gesture and checks that no stale pixel survives. One
 * canvas lives through the whole test and repaints only the rectangle its view reports, so an area
 * missed in one step stays wrong in its image. After each step a second canvas, built on the same
 * window state, paints everything once and serves as the reference. The store's gesture supplies
 * the preview states, and both canvases read them through the shared window.
 */
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawModel/Element/ElementCommon.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantiro {

namespace {

using EditorTest::rectangle;

// A thick arrow with heads at both ends and a sharp turn, and a short text.
std::vector<Element> decodedElements() {
    const std::string text = R"({"type":"excalidraw","version":2,"source":"test","elements":[
        {"id":"arrow","type":"arrow","x":300,"y":300,"width":200,"height":120,"angle":0,
         "strokeColor":"#1971c2","backgroundColor":"transparent","fillStyle":"solid","strokeWidth":16,
         "strokeStyle":"solid","roughness":0,"opacity":100,"roundness":null,"seed":5,"version":1,
         "versionNonce":1,"groupIds":[],"frameId":null,"boundElements":null,"locked":false,
         "isDeleted":false,"points":[[0,0],[200,10],[20,120]],"startArrowhead":"arrow",
         "endArrowhead":"triangle","startBinding":null,"endBinding":null},
        {"id":"note","type":"text","x":420,"y":80,"width":120,"height":25,"angle":0,
         "strokeColor":"#1e1e1e","backgroundColor":"transparent","fillStyle":"solid","strokeWidth":2,
         "strokeStyle":"solid","roughness":1,"opacity":100,"roundness":null,"seed":7,"version":1,
         "versionNonce":1,"groupIds":[],"frameId":null,"boundElements":null,"locked":false,
         "isDeleted":false,"text":"Moving note","fontSize":20,"fontFamily":5,"textAlign":"left",
         "verticalAlign":"top","containerId":null,"originalText":"Moving note","autoResize":true,
         "lineHeight":1.25}],"appState":{"viewBackgroundColor":"#ffffff"},"files":{}})";
    // A text that fails to decode gives an empty list, which the test's check for two elements
    // turns into a failure.
    auto loaded = ExcalidrawCodec().decode(text, FixedProviders::deterministic());
    if (!loaded)
        return {};
    std::vector<Element> elements;
    for (const Element& element : loaded->scene.snapshot().elements)
        elements.push_back(element);
    return elements;
}

// The element with a changed frame, angle and (for a linear element) points.
Element changed(const Element& element, double dx, double dy, double angle = 0) {
    // The offsets add to the frame of the element passed in, while the angle replaces the old one;
    // the size stays. Passing the committed element each time therefore keeps steps from
    // accumulating.
    ElementCommon common = element.common();
    const Rect& frame = common.geometry.frame;
    common.geometry.frame = *Rect::make(frame.minX().value() + dx, frame.minY().value() + dy,
                                        frame.width().value(), frame.height().value());
    common.geometry.angle = *Angle::make(angle);
    return element.withCommon(std::move(common));
}

struct Canvas {
    std::unique_ptr<EditorCanvasView> view;
    QImage target;

    Canvas(const CanvasViewTest::CanvasWindow& window, Executor& executor) {
        view = std::make_unique<EditorCanvasView>(window.collaborators(), &executor);
        view->resize(800, 600);
        view->setBackingScaleOverride(2.0);
        target = QImage(1600, 1200, QImage::Format_ARGB32_Premultiplied);
        // Magenta is none of the scene's colours, so a pixel that no frame reached stands out.
        target.fill(Qt::magenta);
        target.setDevicePixelRatio(2.0);
    }

    // As a paint event over what the view asked to repaint, into a target that keeps the rest.
    QRect paintPending() {
        // The bounding rectangle joins separate dirty areas, so an element that jumps across the
        // view exposes its old place, its new place and what lies between.
        const QRect exposed = view->pendingRepaint().boundingRect();
        QPainter painter(&target);
        view->composeFrame(painter, exposed);
        return exposed;
    }
    void paintAll() {
        QPainter painter(&target);
        view->composeFrame(painter);
    }
};

} // namespace

// Every step of a live preview, painted only over the region the canvas asked for, gives the very pixels of
// a canvas that paints the same state afresh.
TEST(CanvasRegionRepaint, EveryPreviewStepMatchesAFullRepaint) {
    std::vector<Element> elements = decodedElements();
    ASSERT_EQ(elements.size(), 2u);
    // The box goes in front so that the indices 0, 1 and 2 below mean box, arrow and note.
    elements.insert(elements.begin(), rectangle("box", 100, 100, 160, 90));
    CanvasViewTest::CanvasWindow window(elements);
    Executor executor(2);
    Canvas regional(window, executor);
    // The first frame covers the whole view; the partial ones after it need a complete picture to
    // build on.
    regional.paintAll();
    window.session->select(EditorTest::ids({"box", "arrow"}));
    regional.paintPending();

    // The references below point into this snapshot, and the step lambdas use them, so it has to
    // outlive the loop.
    const SceneSnapshot committed = window.store->snapshot();
    ASSERT_EQ(committed.elements.size(), 3u);
    const Element& box = committed.elements[0];
    const Element& arrow = committed.elements[1];
    const Element& note = committed.elements[2];
    std::vector<GestureTarget> targets;
    for (const Element& element : committed.elements)
        targets.push_back(GestureTarget::existing(element.id()));
    ASSERT_TRUE(window.store->beginGesture(GestureID{1}, "Move", targets));

    struct Step {
        const char* name;
        std::function<std::vector<ElementState>()> states;
        bool endsDraft = false;
    };
    // Offsets count from the committed places: "across the view" puts the box's left edge at 100 +
    // 420 = 520 and the note's at 420 - 200 = 220.
    const auto at = [&](double boxDx, double boxDy, double boxAngle, double arrowDx, double arrowAngle,
                        double noteDx) {
        return std::vector<ElementState>{{changed(box, boxDx, boxDy, boxAngle), 0},
                                         {changed(arrow, arrowDx, 0, arrowAngle), 1},
                                         {changed(note, noteDx, 0), 2}};
    };
    const std::vector<Step> steps{
        {"a small move", [&] { return at(3, 1, 0, 0, 0, 0); }},
        {"across the view", [&] { return at(420, 200, 0, 0, 0, -200); }},
        {"rotated", [&] { return at(420, 200, 0.7, 0, 0, -200); }},
        {"the thick arrow moved and turned", [&] { return at(420, 200, 0.7, 57.5, 2.4, -200); }},
        {"partly out of the view", [&] { return at(700, 480, 0.7, 480, 2.4, 300); }},
        {"wholly out of the view", [&] { return at(1500, 900, 0.7, 1500, 2.4, 900); }},
        {"back in", [&] { return at(-60, -60, 0.2, -250, 0.1, -400); }},
        {"the draft ends", nullptr, true},
    };
    int regionalSteps = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cancelling brings the committed scene back, so this step has to erase the preview and
        // redraw the elements where they started. It has no states function to call.
        if (step.endsDraft)
            ASSERT_TRUE(window.store->cancelGesture(GestureID{1}));
        else
            ASSERT_TRUE(window.store->updateGesture(GestureID{1}, step.states()));
        const QRect exposed = regional.paintPending();
        // A step counts when it exposes less than half the view, 240000 square points: 500 × 400
        // counts, 700 × 400 does not. Without this, a canvas that always repainted everything
        // would pass the pixel comparison.
        regionalSteps += exposed.width() * exposed.height() < 800 * 600 / 2;
        Canvas fresh(window, executor);
        fresh.paintAll();
        EXPECT_EQ(CanvasViewTest::differingPixels(regional.target, fresh.target), 0);
    }
    EXPECT_GE(regionalSteps, 3) << "most steps repaint a part of the view";
}

} // namespace vantiro
