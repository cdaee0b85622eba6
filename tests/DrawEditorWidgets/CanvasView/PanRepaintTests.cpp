#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace vantiro {

namespace {

std::string panElementJSON(const std::string& id, const std::string& type, double x, double y, double width,
                           double height, const std::string& style, const std::string& extra) {
    return R"({"id":")" + id + R"(","type":")" + type + R"(","x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"width":)" + std::to_string(width) + R"(,"height":)" +
           std::to_string(height) + R"(,"angle":0.3,"strokeColor":"#1e1e1e",)" + style +
           R"(,"opacity":100,"roundness":null,"seed":)" + std::to_string(id.size() * 7919 + 11) +
           R"(,"version":1,"versionNonce":1,"groupIds":[],"frameId":null,"boundElements":null,
           "locked":false,"isDeleted":false)" +
           extra + "}";
}

// Every kind the static layer draws, spread so that the view's edges and the layer's columns cut many of
// them: hatched and cross-hatched fills, rough and dashed outlines, arrows, text and freehand ink; with
// `hugeHatch`, a hatched rectangle larger than the view under everything.
std::vector<Element> panElements(bool hugeHatch = false) {
    std::string elements;
    const auto add = [&](const std::string& element) { elements += (elements.empty() ? "" : ",") + element; };
    if (hugeHatch)
        add(panElementJSON("huge", "rectangle", -900, -700, 3200, 2600,
                           R"("backgroundColor":"#a5d8ff","fillStyle":"hachure","strokeWidth":2,
                              "strokeStyle":"solid","roughness":1)",
                           ""));
    int index = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 10; ++column, ++index) {
            const double x = -330 + column * 173.3 + row * 11.7, y = -260 + row * 151.9 + column * 7.3;
            const std::string id = "e" + std::to_string(index);
            switch (index % 6) {
            case 0:
                add(panElementJSON(id, "rectangle", x, y, 150, 95,
                                   R"("backgroundColor":"#ffc9c9","fillStyle":"hachure","strokeWidth":2,
                                      "strokeStyle":"solid","roughness":1)",
                                   ""));
                break;
            case 1:
                add(panElementJSON(id, "ellipse", x, y, 130, 120,
                                   R"("backgroundColor":"#b2f2bb","fillStyle":"cross-hatch","strokeWidth":1,
                                      "strokeStyle":"dashed","roughness":2)",
                                   ""));
                break;
            case 2:
                add(panElementJSON(id, "arrow", x, y, 190, 80,
                                   R"("backgroundColor":"transparent","fillStyle":"solid","strokeWidth":4,
                                      "strokeStyle":"dotted","roughness":0)",
                                   R"(,"points":[[0,0],[190,30],[60,80]],"startArrowhead":"dot",
                                      "endArrowhead":"triangle","startBinding":null,"endBinding":null)"));
                break;
            case 3:
                add(panElementJSON(
                    id, "text", x, y, 160, 50,
                    R"("backgroundColor":"transparent","fillStyle":"solid","strokeWidth":2,
                                      "strokeStyle":"solid","roughness":1)",
                    R"(,"text":"Pan me\nacross","fontSize":20,"fontFamily":5,"textAlign":"left",
                                      "verticalAlign":"top","containerId":null,"originalText":"Pan me\nacross",
                                      "autoResize":true,"lineHeight":1.25)"));
                break;
            case 4: {
                std::string points = "[[0,0]", pressures = "[0.5";
                for (int p = 1; p < 40; ++p) {
                    points += ",[" + std::to_string(p * 4.1) + "," + std::to_string((p % 7) * 6.3 + p) + "]";
                    pressures += "," + std::to_string(0.2 + (p % 5) * 0.15);
                }
                add(panElementJSON(id, "freedraw", x, y, 160, 80,
                                   R"("backgroundColor":"transparent","fillStyle":"solid","strokeWidth":2,
                                      "strokeStyle":"solid","roughness":1)",
                                   ",\"points\":" + points + "],\"pressures\":" + pressures +
                                       "],\"simulatePressure\":false,\"lastCommittedPoint\":null"));
                break;
            }
            default:
                add(panElementJSON(id, "diamond", x, y, 140, 110,
                                   R"("backgroundColor":"#ffec99","fillStyle":"solid","strokeWidth":1,
                                      "strokeStyle":"solid","roughness":1)",
                                   ""));
                break;
            }
        }
    const std::string text = R"({"type":"excalidraw","version":2,"source":"test","elements":[)" + elements +
                             R"(],"appState":{"viewBackgroundColor":"#fdfcf7","gridSize":20},"files":{}})";
    auto loaded = ExcalidrawCodec().decode(text, FixedProviders::deterministic());
    if (!loaded)
        return {};
    std::vector<Element> decoded;
    for (const Element& element : loaded->scene.snapshot().elements)
        decoded.push_back(element);
    return decoded;
}

// A canvas of 800 × 600 view points at device ratio 2 whose frames are painted over what it asked to
// repaint, into a target that keeps the rest, as paint events do.
struct PanCanvas {
    std::unique_ptr<EditorCanvasView> view;
    QImage target;

    PanCanvas(const CanvasViewTest::CanvasWindow& window, Executor& executor, double scale = 2.0) {
        view = std::make_unique<EditorCanvasView>(window.collaborators(), &executor);
        view->resize(800, 600);
        setScale(scale);
        paint();
    }

    // A new device ratio, with a target of its own.
    void setScale(double scale) {
        view->setBackingScaleOverride(scale);
        target = QImage(static_cast<int>(800 * scale), static_cast<int>(600 * scale),
                        QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::magenta);
        target.setDevicePixelRatio(scale);
    }

    void paint() {
        QPainter painter(&target);
        view->composeFrame(painter, view->pendingRepaint().boundingRect());
    }
    const StaticSceneView& staticLayer() {
        return dynamic_cast<StaticSceneView&>(view->controller().layer(0));
    }
    void scroll(double dx, double dy) { view->controller().scroll({Point::make(400, 300), dx, dy, {}}); }
};

// The pixels a fresh canvas paints for the window's state as it stands.
QImage freshFrame(const CanvasViewTest::CanvasWindow& window, Executor& executor, double scale = 2.0) {
    return PanCanvas(window, executor, scale).target;
}

struct PanStep {
    const char* label;
    double dx, dy;
    // Whether the static layer keeps the pixels it had and draws only what the pan uncovered.
    bool keeps;
};

} // namespace

// A pan by whole device pixels moves the kept pixels and draws only what it uncovered; any other pan draws
// the layer whole. Either way every frame has the very pixels of a canvas painting the same view afresh.
TEST(CanvasPanRepaint, EveryPanMatchesAFullRepaint) {
    const std::vector<Element> elements = panElements();
    ASSERT_EQ(elements.size(), 80u);
    for (const double zoom : {1.0, 1.3}) {
        SCOPED_TRACE(zoom);
        CanvasViewTest::CanvasWindow window(elements);
        window.viewportState->setViewport(*Viewport::make(*Point::make(-40.3, -25.7), zoom));
        Executor executor(3);
        PanCanvas canvas(window, executor);
        const PanStep steps[] = {
            {"right by whole pixels", 7, 0, true},
            {"left", -13, 0, true},
            {"down", 0, 9, true},
            {"up", 0, -21.5, true},
            {"one device pixel up and left", -0.5, -0.5, true},
            {"diagonally", 37, -45, true},
            {"by a fraction of a pixel", 0.3, 0, false},
            {"by whole pixels again, from the fractional place", 11, 4, true},
            {"by less than a pixel from a fractional place", 0.1, 0.45, false},
            {"past the whole view sideways", 900, 0, false},
            {"past the whole view downwards", 0, -650, false},
            {"across most of the view", -790, 590, true},
            {"back", 3, -1, true},
        };
        for (const PanStep& step : steps) {
            SCOPED_TRACE(step.label);
            const int partialDraws = canvas.staticLayer().partialDrawCount();
            const int draws = canvas.view->layerDrawCount(0);
            canvas.scroll(step.dx, step.dy);
            canvas.paint();
            EXPECT_EQ(canvas.view->layerDrawCount(0), draws + 1);
            EXPECT_EQ(canvas.staticLayer().partialDrawCount(), partialDraws + (step.keeps ? 1 : 0));
            EXPECT_EQ(CanvasViewTest::differingPixels(canvas.target, freshFrame(window, executor)), 0);
        }
        const char* suffix = std::getenv("VANTIRO_SCREENSHOT_SUFFIX");
        QDir().mkpath(VANTIRO_SCREENSHOT_DIRECTORY);
        const std::string path = std::string(VANTIRO_SCREENSHOT_DIRECTORY) + "/canvas-after-pans-" +
                                 (zoom == 1.0 ? "zoom1" : "zoom1.3") + (suffix ? suffix : "") + ".png";
        EXPECT_TRUE(canvas.target.save(QString::fromStdString(path))) << path;
    }
}

// Hatched fills that the view's edges cut are laid over what the view shows, so they are drawn again
// wherever they show after a pan; a hatch larger than the view is drawn again whole.
TEST(CanvasPanRepaint, HatchesCutByTheViewAreDrawnAgain) {
    CanvasViewTest::CanvasWindow window(panElements(true));
    window.viewportState->setViewport(*Viewport::make(*Point::make(-40.3, -25.7), 1.3));
    Executor executor(3);
    PanCanvas canvas(window, executor);
    for (const PanStep& step : {PanStep{"right", 7, 0, true}, PanStep{"up and left", -31, -9, true}}) {
        SCOPED_TRACE(step.label);
        canvas.scroll(step.dx, step.dy);
        canvas.paint();
        EXPECT_EQ(CanvasViewTest::differingPixels(canvas.target, freshFrame(window, executor)), 0);
    }
}

// What was kept is dropped when anything but the view's place changes: the scene, the zoom, the device
// ratio, the grid, the look of the application; the next pan draws the layer whole.
TEST(CanvasPanRepaint, ChangesOtherThanThePanDrawTheLayerWhole) {
    CanvasViewTest::CanvasWindow window(panElements());
    window.viewportState->setViewport(*Viewport::make(*Point::make(-40.3, -25.7), 1.3));
    Executor executor(3);
    PanCanvas canvas(window, executor);
    struct Change {
        const char* label;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"an element moved",
         [&] {
             const SceneSnapshot snapshot = window.store->snapshot();
             const Element& moved = snapshot.elements[5];
             ElementCommon common = moved.common();
             common.geometry.frame =
                 *Rect::make(common.geometry.frame.minX().value() + 40, common.geometry.frame.minY().value(),
                             common.geometry.frame.width().value(), common.geometry.frame.height().value());
             ASSERT_TRUE(window.store->perform("Move", TransactionCapture::immediate,
                                               [&](SceneTransaction& transaction) {
                                                   return transaction.replace(moved.withCommon(common));
                                               }));
         }},
        {"zoomed", [&] { canvas.view->controller().magnify(*Point::make(300, 200), 0.25); }},
        {"the grid hidden", [&] { window.session->setGridVisible(false); }},
        {"the device ratio changed", [&] { canvas.setScale(1.5); }},
        {"the device ratio back", [&] { canvas.setScale(2.0); }},
        {"the palette changed",
         [&] {
             QEvent change(QEvent::PaletteChange);
             QApplication::sendEvent(canvas.view.get(), &change);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        // The change and a pan reach the same frame.
        const int partialDraws = canvas.staticLayer().partialDrawCount();
        change.apply();
        canvas.scroll(-9, 5);
        canvas.paint();
        EXPECT_EQ(canvas.staticLayer().partialDrawCount(), partialDraws);
        const double scale = canvas.view->backingScale();
        EXPECT_EQ(CanvasViewTest::differingPixels(canvas.target, freshFrame(window, executor, scale)), 0);
        // The pan after it keeps pixels again.
        canvas.scroll(6, -2);
        canvas.paint();
        EXPECT_EQ(canvas.staticLayer().partialDrawCount(), partialDraws + 1);
        EXPECT_EQ(CanvasViewTest::differingPixels(canvas.target, freshFrame(window, executor, scale)), 0);
    }
}

} // namespace vantiro
