// Shared by the export flow's tests: the test program's application object, settings redirected to a
// folder of the program's own (never the user's), the rendering bundle of the source tree, small drawings
// loaded through the document codec, and a background queue that runs only when the test says so.
#pragma once

#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportSettings.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantiro::ExportAppTest {

// Once per program, before any test: the application object, the bundle, and QSettings writing under a
// temporary folder.
void prepareApplication();
// Runs the queued calls already posted to the main thread.
void deliverQueuedCalls();

// The settings folder QSettings has been pointed at.
std::filesystem::path settingsFolder();

// A rectangle "box" at (10, 20) 200 × 100, an ellipse "round" and a text "label"; with `deleted`, the
// rectangle is deleted.
SceneSnapshot smallDrawing(bool deleted = false);
// `count` rectangles laid out in rows.
SceneSnapshot rectangles(int count);

// The bytes `scenetool export` writes: prepare, the backend's job from the format's resolved defaults
// with the changes given, run. Empty when any step fails (reported as a test failure).
std::string commandLineExportBytes(const SceneSnapshot& snapshot, const ExportFormatRegistry& registry,
                                   const ExportFormatID& format, const ExportCommonOptions& options,
                                   const ExportSettingDraft& changes);

// Background work held until the test runs it, in order, on the test's thread.
struct HeldBackground {
    std::vector<std::function<void()>> pending;
    std::function<void(std::function<void()>)> start() {
        return [this](std::function<void()> work) { pending.push_back(std::move(work)); };
    }
    void runNext() {
        std::function<void()> work = std::move(pending.front());
        pending.erase(pending.begin());
        work();
    }
};

} // namespace vantiro::ExportAppTest
