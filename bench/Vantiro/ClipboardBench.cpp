// Copy and paste of 10,000 elements (the quarters document: rectangles, texts, arrows and ink strokes, all
// selected) between two windows over the application's clipboard, offscreen. Each step on its own:
// - copy: the selection captured and encoded as clipboard JSON; the write of both representations;
// - paste: the read (types, bytes, fingerprint; the window fingerprints on its queue); the import (decode and
//   fresh identities) and the planning (placement, fresh identities, copies and order keys), the parts
//   that run on the window's serial queue; the insert as one "Paste" step planned at once, as the paste
//   did before it planned ahead, and the landing of a paste planned ahead (target: under 8 ms, a 120 Hz
//   frame);
// and the two sides whole, through the controller (target: the paste under 200 ms). The whole paste runs
// with the import and the planning on a serial queue of the executor while the main thread keeps turning
// its event loop: `importGapMs` is the longest the main thread went without a turn meanwhile, `applyMs`
// the turn in which the result landed (target: 8 ms), `wholeMs` from the call to the landing.
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Vantiro/Clipboard/CanvasClipboardController.hpp"
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <QApplication>
#include <QElapsedTimer>

#include "bench/Vantiro/VantiroBenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace vantiro {

namespace {

using ClipboardImportOutcome = std::expected<ClipboardImportResult, ClipboardImportError>;

const Log::ScopedSink clipboardBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

constexpr int clipboardElementCount = 10'000;

ElementProviders clipboardProviders() {
    return ElementProviders{FixedProviders::countingIDs("pasted-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// One window's editor objects and its clipboard controller over the application's clipboard.
struct ClipboardBenchWindow {
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    CanvasViewportState viewportState{Viewport::initial()};
    DrawingDefaultsStore defaults;
    GeneralCanvasPasteboard pasteboard;
    CanvasClipboardController controller;
    std::optional<ClipboardOutcomeCategory> lastOutcome;
    bool finished = false;

    explicit ClipboardBenchWindow(const SceneSnapshot& drawing)
        : store(std::make_shared<EditorStore>(*Scene::fromSnapshot(drawing), clipboardProviders(),
                                              HistoryLimits::defaults())),
          session(store, ToolID::select, false, false),
          pasteboard(SerialQueue::poster(VantiroBench::executor().serialQueue())),
          controller(editing(), pasteboard, ExcalidrawRestoreLimits::defaults(), clipboardProviders(),
                     SerialQueue::poster(VantiroBench::executor().serialQueue())) {
        viewportState.updateMetrics(*CanvasMetrics::make(*Rect::make(0, 0, 1280, 800), 1.0));
        controller.setPlayErrorSound([] {});
        controller.setOnPasteFinished([this](std::optional<ClipboardOutcomeCategory> outcome) {
            lastOutcome = outcome;
            finished = true;
        });
    }

    ClipboardEditingActions editing() {
        return ClipboardEditingActions(session, *store, viewportState, defaults);
    }
};

struct ClipboardBenchPair {
    ClipboardBenchWindow from{VantiroBench::drawing(clipboardElementCount)};
    ClipboardBenchWindow to{Scene(DocumentSettings::defaults()).snapshot()};

    ClipboardBenchPair() {
        VantiroBench::application();
        from.session.selectAll();
    }
};

ClipboardBenchPair& clipboardPair() {
    VantiroBench::application();
    static ClipboardBenchPair pair;
    return pair;
}

std::string encodedSelection(ClipboardBenchWindow& window) {
    const std::optional<ClipboardSelectionCapture> capture = window.editing().captureSelection();
    if (!capture)
        return {};
    const auto fragment = SceneTransferFragment::make(capture->elements, capture->files);
    if (!fragment)
        return {};
    return ExcalidrawClipboardCodec(window.controller.limits()).encode(*fragment).value_or(std::string());
}

std::vector<ClipboardRepresentation> representationsOf(const std::string& bytes) {
    return {{std::string(ClipboardRepresentation::sceneFragmentIdentifier), bytes},
            {std::string(ClipboardRepresentation::plainTextIdentifier), bytes}};
}

void BM_CopyEncode(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodedSelection(pair.from).size();
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes == 0)
        state.SkipWithError("the selection did not encode");
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_CopyClipboardWrite(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    const std::vector<ClipboardRepresentation> representations =
        representationsOf(encodedSelection(pair.from));
    for (auto _ : state)
        if (!pair.from.pasteboard.write(representations))
            state.SkipWithError("the write was refused");
}

void BM_CopyWhole(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    for (auto _ : state)
        pair.from.controller.copy();
}

void BM_PasteRead(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    pair.from.controller.copy();
    for (auto _ : state) {
        auto request = pair.to.controller.makePasteRequest();
        if (!request) {
            state.SkipWithError("no paste request");
            break;
        }
        benchmark::DoNotOptimize(request);
    }
}

void BM_PasteImport(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    pair.from.controller.copy();
    const auto request = pair.to.controller.makePasteRequest();
    if (!request) {
        state.SkipWithError("no paste request");
        return;
    }
    for (auto _ : state) {
        auto imported =
            pair.to.controller.registry().importContents(request->representations, clipboardProviders());
        if (!imported || imported->asFragment() == nullptr) {
            state.SkipWithError("the import failed");
            break;
        }
        benchmark::DoNotOptimize(imported);
    }
}

// The pair's copy as the window's queue imports it: the request and the fragment, kept alive by its outcome.
// None when the copy cannot be pasted or imported.
struct ImportedCopy {
    CanvasClipboardController::PasteRequest request;
    std::shared_ptr<const SceneTransferFragment> fragment;
};

std::optional<ImportedCopy> importedCopy(ClipboardBenchPair& pair) {
    pair.from.controller.copy();
    auto request = pair.to.controller.makePasteRequest();
    if (!request)
        return std::nullopt;
    auto imported = std::make_shared<ClipboardImportOutcome>(
        pair.to.controller.registry().importContents(request->representations, clipboardProviders()));
    if (!*imported || (*imported)->asFragment() == nullptr)
        return std::nullopt;
    return ImportedCopy{std::move(*request), std::shared_ptr<const SceneTransferFragment>(
                                                 imported, &(*imported)->asFragment()->decoded.fragment)};
}

void BM_PasteInsert(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    const std::optional<ImportedCopy> copied = importedCopy(pair);
    if (!copied) {
        state.SkipWithError("the import failed");
        return;
    }
    ClipboardEditingActions editing = pair.to.editing();
    for (auto _ : state) {
        const auto landed = editing.pasteElements(*copied->fragment, copied->request.context.visibleCenter);
        state.PauseTiming();
        if (!landed || !*landed || !pair.to.store->undo()) {
            state.SkipWithError("the paste did not land");
            break;
        }
        state.ResumeTiming();
    }
}

// What the window's queue does after the import: the placement and the plan against the committed scene.
void BM_PastePlan(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    const std::optional<ImportedCopy> copied = importedCopy(pair);
    if (!copied) {
        state.SkipWithError("the import failed");
        return;
    }
    const PasteTarget target = pair.to.editing().pasteTarget();
    for (auto _ : state) {
        PreparedPaste prepared = ClipboardEditingActions::preparePaste(
            copied->fragment, copied->request.context.visibleCenter, target);
        if (!prepared.plan) {
            state.SkipWithError("the plan failed");
            break;
        }
        benchmark::DoNotOptimize(prepared);
    }
}

// The main thread's part of a paste planned ahead: the check that the plan applies, the "Paste" step and
// the selection.
void BM_PasteLand(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    const std::optional<ImportedCopy> copied = importedCopy(pair);
    if (!copied) {
        state.SkipWithError("the import failed");
        return;
    }
    ClipboardEditingActions editing = pair.to.editing();
    for (auto _ : state) {
        state.PauseTiming();
        PreparedPaste prepared = ClipboardEditingActions::preparePaste(
            copied->fragment, copied->request.context.visibleCenter, editing.pasteTarget());
        state.ResumeTiming();
        const auto landed = editing.landPaste(std::move(prepared));
        state.PauseTiming();
        if (!landed || !*landed || !pair.to.store->undo()) {
            state.SkipWithError("the paste did not land");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["targetMs"] = 8;
}

// The whole paste through the controller, the main thread turning its event loop until it has landed.
void BM_PasteWhole(benchmark::State& state) {
    ClipboardBenchPair& pair = clipboardPair();
    pair.from.controller.copy();
    double longestImportGap = 0, longestApply = 0, call = 0, background = 0, whole = 0;
    for (auto _ : state) {
        pair.to.finished = false;
        QElapsedTimer turn;
        QElapsedTimer paste;
        turn.start();
        paste.start();
        pair.to.controller.paste();
        call += static_cast<double>(turn.nsecsElapsed()) / 1e6;
        turn.restart();
        double importGap = 0;
        while (!pair.to.finished) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const double gap = static_cast<double>(turn.nsecsElapsed()) / 1e6;
            turn.restart();
            // The turn in which the result landed is the insert's, not the import's.
            if (pair.to.finished)
                longestApply = std::max(longestApply, gap);
            else
                importGap = std::max(importGap, gap);
            background += pair.to.finished ? 0 : gap;
        }
        longestImportGap = std::max(longestImportGap, importGap);
        whole += static_cast<double>(paste.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (pair.to.lastOutcome || !pair.to.store->undo()) {
            state.SkipWithError("the paste did not land");
            break;
        }
        state.ResumeTiming();
    }
    const auto pastes = static_cast<double>(state.iterations());
    // The main thread inside paste(): the read without the fingerprint, which the queue computes.
    state.counters["pasteCallMs"] = call / pastes;
    // From paste() returning until the result's turn: the fingerprint and the import on the queue.
    state.counters["queueMs"] = background / pastes;
    state.counters["importGapMs"] = longestImportGap;
    state.counters["applyMs"] = longestApply;
    state.counters["applyTargetMs"] = 8;
    state.counters["wholeMs"] = whole / pastes;
    state.counters["wholeTargetMs"] = 200;
}

} // namespace

BENCHMARK(BM_CopyEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyClipboardWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteImport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PastePlan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteLand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace vantiro
