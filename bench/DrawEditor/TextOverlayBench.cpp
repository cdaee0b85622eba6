// A keystroke in the in-place text editor, to the painted overlay: the key event reaching the overlay view,
// the source spliced, laid out again and mirrored into the overlay's surface, then the overlay painted
// where it lies inside the 1280 × 800 canvas (caret and glyphs, at device ratio 2). A new text typed with the
// text tool, given 100, 1,000 and 10,000 characters in lines of about 60; each iteration types a letter at
// the end and deletes it again, each key followed by its paint: reported per keystroke (target at 1,000
// characters: 16 ms).
#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/CanvasView/TextOverlayView.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace vantiro {

namespace {

QApplication& overlayBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_DrawEditor";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return *new QApplication(argc, argv);
}

std::string overlayBenchSource(std::int64_t length) {
    std::string text;
    std::int64_t word = 0;
    std::int64_t column = 0;
    while (static_cast<std::int64_t>(text.size()) < length) {
        const std::int64_t letters = 2 + (word * 7) % 8;
        for (std::int64_t i = 0; i < letters; ++i)
            text.push_back(static_cast<char>('a' + (word + i) % 26));
        column += letters + 1;
        text.push_back(column > 60 ? '\n' : ' ');
        if (column > 60)
            column = 0;
        ++word;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void BM_TextOverlayKeystrokeToPaint(benchmark::State& state) {
    overlayBenchApplication();
    auto store = std::make_shared<EditorStore>(*Scene::fromSnapshot(SceneSnapshot{}),
                                               FixedProviders::deterministic(), HistoryLimits::defaults());
    auto viewportState = std::make_shared<CanvasViewportState>(*Viewport::make(Point::zero(), 1));
    viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
    EditorCanvasCollaborators collaborators{
        store, viewportState, std::make_shared<EditorSession>(store, ToolID::text, false, false),
        std::make_shared<EditorCommandRegistry>(GridIntervalSource{}),
        std::make_shared<DrawingDefaultsStore>()};
    EditorCanvasView canvas(collaborators);
    canvas.resize(1280, 800);
    canvas.setBackingScaleOverride(2);
    auto& entry = dynamic_cast<CanvasTextEntry&>(*canvas.controller().textEditingRoute());
    if (!entry.press(*Point::make(40, 40), {}, 1)) {
        state.SkipWithError("the edit did not begin");
        return;
    }
    TextOverlayController& overlay = entry.overlay();
    overlay.replaceDisplayText({0, 0},
                               QString::fromStdString(overlayBenchSource(state.range(0))).toStdU16String());
    TextOverlayView* view = canvas.findChild<TextOverlayView*>();
    if (view == nullptr) {
        state.SkipWithError("no overlay view");
        return;
    }
    QImage target(canvas.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    // As a paint event would: the part of the overlay inside the canvas.
    const auto keystroke = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view, &press);
        const QRect visible = view->geometry().intersected(canvas.rect());
        view->render(&target, visible.topLeft(), QRegion(visible.translated(-view->pos())));
    };
    for (auto _ : state) {
        keystroke(Qt::Key_X, QStringLiteral("x"));
        keystroke(Qt::Key_Backspace, {});
    }
    state.counters["keystroke"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["characters"] = static_cast<double>(overlay.surface()->text.size());
    overlay.teardown();
}

} // namespace

BENCHMARK(BM_TextOverlayKeystrokeToPaint)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace vantiro
