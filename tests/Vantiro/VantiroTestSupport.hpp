// What the application tests share: the one QApplication of the test program (offscreen), temporary
// folders, the settings folder moved into one, a document over the two-rectangle fixture with repeatable
// providers, and an editor window's objects (session, viewport, defaults, export entry) with the command
// context over them.
#pragma once

#include "DrawEditor/Commands/EditorCommandContext.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "Vantiro/Document/DocumentFileLoad.hpp"
#include "Vantiro/Document/VantiroDocument.hpp"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantiro {

namespace VantiroTest {

// Created on first use, kept for the whole program.
void ensureApplication();

// A fresh folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The user's settings folder moved into a temporary one for the object's life, so that no test reads or
// writes the user's real settings.
class SettingsFolder {
public:
    SettingsFolder();
    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    const TemporaryFolder& folder() const { return folder_; }
    // Every file under the folder, relative to it.
    std::vector<std::string> files() const;

private:
    TemporaryFolder folder_;
};

std::string fixture(const std::string& name);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Runs work off the main thread, in order, on a fresh serial queue of the test program's executor.
std::function<void(std::function<void()>)> offMainThread();

// Counting identifiers, a fixed clock and seeds, the live codec.
DocumentDependencies testDependencies();
// The two-rectangle fixture ("r1", "r2").
std::unique_ptr<VantiroDocument> twoRectangles();

// One window's editor objects over a store.
struct EditorWindowObjects {
    explicit EditorWindowObjects(std::shared_ptr<EditorStore> store, bool gridSnapping = true);

    EditorCommandContext context();

    std::shared_ptr<EditorStore> store;
    EditorSession session;
    CanvasViewportState viewportState;
    DrawingDefaultsStore defaults;
    UnavailableCanvasExportActions exportActions;
};

// One undoable change named "Rectangle": a 10 by 10 rectangle inserted on top.
void addRectangle(EditorStore& store);
// One undoable change named "Duplicate": everything selected and duplicated.
void duplicateEverything(EditorWindowObjects& window);
// The store's elements that are not deleted, in order.
std::vector<Element> visibleElements(const EditorStore& store);

// A document load that a test holds up: each load waits, on whatever thread it runs, until the test
// releases the loads or the load is cancelled (then it ends `cancelled`), and then reads the file as the
// application does. Must outlive every load it made.
class HeldDocumentLoad {
public:
    HeldDocumentLoad() = default;
    HeldDocumentLoad(const HeldDocumentLoad&) = delete;
    HeldDocumentLoad& operator=(const HeldDocumentLoad&) = delete;

    DocumentFileLoad load();
    void release();

    int started() const { return started_.load(); }
    int cancelled() const { return cancelled_.load(); }
    // Whether a load ran on the thread that made the application.
    bool ranOnMainThread() const { return ranOnMainThread_.load(); }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::atomic<int> started_{0};
    std::atomic<int> cancelled_{0};
    std::atomic<bool> ranOnMainThread_{false};
};

} // namespace VantiroTest

} // namespace vantiro
