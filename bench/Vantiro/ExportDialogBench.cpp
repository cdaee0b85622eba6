// The real export dialog over synthetic drawings (offscreen): from the export command until the dialog's
// status line shows the size (the dialog and its file browser built, the drawing prepared on the
// application's executor, the result applied), and one keystroke in the padding field (the accessory and
// the dialog brought up to date), which must cost the same at 1,000 and 10,000 elements.
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Concurrency/SerialQueue.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Vantiro/Export/ExportAccessoryView.hpp"
#include "Vantiro/Export/ExportController.hpp"
#include "Vantiro/Export/ExportSavePanel.hpp"
#include "Vantiro/Export/ExportSavePanelPresenter.hpp"
#include "bench/Vantiro/VantiroBenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantiro;

namespace {

const Log::ScopedSink dialogBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

// One document window's export flow with the application's dialog, over an inert preferences store that
// starts on PNG at a scale small enough for any drawing to show a size.
struct DialogWindow {
    explicit DialogWindow(int count)
        : drawing(VantiroBench::drawing(count)),
          preferences(ExportPreferencesBackend::inert(), VantiroBench::registry()),
          presenter(
              [this] {
                  auto made = std::make_shared<ExportSavePanel>();
                  panel = made;
                  return made;
              },
              makeExportAccessoryView) {
        ExportPreferences start = ExportPreferences::defaults(VantiroBench::registry());
        start.lastFormat = PNGExportBackend::formatID();
        start.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
            ExportSettingValue::number(0.25);
        preferences.update(start);
        window.resize(900, 700);
        window.show();
        controller = std::make_unique<ExportController>(
            ExportContentSource{[this] { return drawing; }, {}, {}}, preferences, VantiroBench::registry(),
            presenter, ExportRuntime::live(&VantiroBench::executor()), ExportMessages{},
            SerialQueue::poster(VantiroBench::executor().serialQueue()));
        controller->setWindow(&window);
    }
    ~DialogWindow() {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The export command until the size shows.
    bool open() {
        controller->presentExport();
        const std::shared_ptr<ExportSavePanel> shown = panel.lock();
        if (!shown)
            return false;
        const QLabel* status = shown->dialog()->findChild<QLabel*>("export.status");
        while (!status->text().contains(" px ")) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (controller->state() != ExportController::State::choosingDestination)
                return false;
        }
        return true;
    }
    void close() {
        if (const std::shared_ptr<ExportSavePanel> shown = panel.lock())
            shown->dialog()->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SceneSnapshot drawing;
    QWidget window;
    SharedExportPreferencesStore preferences;
    std::weak_ptr<ExportSavePanel> panel;
    ExportSavePanelPresenter presenter;
    std::unique_ptr<ExportController> controller;
};

void BM_DialogOpensToSizeLine(benchmark::State& state) {
    VantiroBench::application();
    DialogWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!window.open()) {
            state.SkipWithError("the dialog did not show a size");
            break;
        }
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DialogOpensToSizeLine)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DialogPaddingKeystroke(benchmark::State& state) {
    VantiroBench::application();
    DialogWindow window(static_cast<int>(state.range(0)));
    if (!window.open()) {
        state.SkipWithError("the dialog did not show a size");
        return;
    }
    QLineEdit* padding = window.panel.lock()->dialog()->findChild<QLineEdit*>("export.padding");
    padding->setCursorPosition(padding->text().size());
    // Backspace and "6" in turn: "16" → "1" → "16".
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
    std::size_t keystroke = 0;
    for (auto _ : state)
        QCoreApplication::sendEvent(padding, ++keystroke % 2 ? &backspace : &six);
    if (!window.panel.lock()->saveButton()->isEnabled())
        state.SkipWithError("the sheet is not ready");
    window.close();
}
BENCHMARK(BM_DialogPaddingKeystroke)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
