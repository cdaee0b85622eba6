// The document manager over a loader the test finishes by hand: a file's window comes first, its document
// takes no save until the drawing arrives, a window closed while loading lets go of its load, and failed
// loads take their windows away, are told one at a time and end the program only when no window is left.
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/DocumentManager/DocumentManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// Loads that wait until the test finishes them.
struct ManualLoader final : DocumentLoader {
    struct Pending {
        std::string path;
        DocumentDependencies dependencies;
        Finished finished;
        bool isLetGo = false;
    };
    struct Handle final : Load {
        Handle(ManualLoader& loader, int index) : loader(loader), index(index) {}
        ~Handle() override { loader.loads.at(index).isLetGo = true; }
        ManualLoader& loader;
        int index;
    };

    std::unique_ptr<Load> start(const std::string& path, const DocumentDependencies& dependencies,
                                Finished finished) override {
        const int index = static_cast<int>(loads.size());
        loads.emplace(index, Pending{path, dependencies, std::move(finished)});
        return std::make_unique<Handle>(*this, index);
    }

    // Reads the file as the application does and delivers the outcome.
    void finish(int index) {
        Pending& load = loads.at(index);
        load.finished(loadDocumentFile(load.path, load.dependencies));
    }

    std::map<int, Pending> loads;
};

struct Windows final : DocumentWindowFactory {
    struct Window final : DocumentWindow {
        Window(Windows& windows, OpenDocumentID id) : windows(windows), id(id) {}
        ~Window() override { windows.log.push_back("closed " + std::to_string(id.rawValue)); }
        void showTitle(const DocumentTitle& shown) override { title = shown; }
        void raise() override { windows.log.push_back("raised " + std::to_string(id.rawValue)); }
        Windows& windows;
        OpenDocumentID id;
        DocumentTitle title;
    };
    std::unique_ptr<DocumentWindow> makeWindow(OpenDocumentID id, VantiroDocument& document) override {
        log.push_back("window " + std::to_string(id.rawValue) + (document.isLoading() ? " loading" : ""));
        auto window = std::make_unique<Window>(*this, id);
        shown[id.rawValue] = window.get();
        return window;
    }
    std::vector<std::string> log;
    std::map<std::uint64_t, Window*> shown;
};

struct Prompts final : DocumentPrompts {
    std::vector<std::string> chooseFilesToOpen() override { return {}; }
    std::optional<std::string> chooseSaveDestination(const std::string&) override {
        asked.push_back("save as");
        return std::nullopt;
    }
    SaveChangesChoice askToSaveChanges(const std::string& name) override {
        asked.push_back("save changes " + name);
        return SaveChangesChoice::discard;
    }
    OverwriteChoice askToOverwrite(const std::string&, OverwriteReason) override {
        return OverwriteChoice::cancel;
    }
    void showProblem(const DocumentProblem& problem) override {
        shown.push_back(problem.detail);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // The alert's own event loop, in which other loads may land.
        if (whileShowing) {
            const std::function<void()> landing = std::move(whileShowing);
            whileShowing = nullptr;
            landing();
        }
        --depth;
    }
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    std::function<void()> whileShowing;
    int depth = 0;
    int maxDepth = 0;
};

struct Desk {
    Desk()
        : manager(
              windows, prompts, testDependencies, [this] { ++programEnds; }, &loader) {}
    ManualLoader loader;
    Windows windows;
    Prompts prompts;
    int programEnds = 0;
    DocumentManager manager;
};

} // namespace

TEST(DocumentManagerLoading, TheWindowComesFirstAndTheDrawingTakesNoSaveUntilItArrives) {
    ensureApplication();
    TemporaryFolder folder;
    const std::string path = folder.file("plan.excalidraw");
    writeFile(path, readFile(fixture("two-rectangles.excalidraw")));
    Desk desk;
    desk.manager.launch(std::vector<std::string>{path});
    ASSERT_EQ(desk.manager.documents().size(), 1u);
    const OpenDocumentID id = desk.manager.documents()[0];
    EXPECT_EQ(desk.windows.log, std::vector<std::string>{"window 1 loading"});
    EXPECT_EQ(desk.windows.shown.at(1)->title, (DocumentTitle{"plan.excalidraw", false}));
    VantiroDocument& document = *desk.manager.document(id);
    EXPECT_TRUE(document.isLoading());
    EXPECT_TRUE(document.snapshot().elements.empty());

    // Neither Save nor Save As writes the empty drawing over the file, nor asks anything.
    const std::string before = readFile(path);
    EXPECT_FALSE(desk.manager.save(id));
    EXPECT_FALSE(desk.manager.saveAs(id));
    EXPECT_FALSE(document.save(path).has_value()) << "the document itself refuses too";
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(desk.prompts.asked.empty());
    // Opening the file again raises the window that is reading it.
    EXPECT_EQ(desk.manager.open(path), id);
    EXPECT_EQ(desk.windows.log.back(), "raised 1");
    EXPECT_EQ(desk.loader.loads.size(), 1u);

    desk.loader.finish(0);
    EXPECT_FALSE(document.isLoading());
    EXPECT_EQ(document.snapshot().elements.size(), 2u);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.store()->historyState().undoCount, 0);
    EXPECT_EQ(desk.windows.shown.at(1)->title, (DocumentTitle{"plan.excalidraw", false}));
    // What arrived is what saving writes, as after a plain open.
    EXPECT_TRUE(desk.manager.save(id));
    const auto reopened = VantiroDocument::open(path, testDependencies());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE((*reopened)->snapshot() == document.snapshot());
    EXPECT_EQ(desk.programEnds, 0);
}

TEST(DocumentManagerLoading, ClosingALoadingWindowLetsGoOfItsLoadWithoutAQuestion) {
    ensureApplication();
    Desk desk;
    const std::vector<std::string> files{fixture("two-rectangles.excalidraw"),
                                         fixture("far-left.excalidraw")};
    desk.manager.launch(files);
    ASSERT_EQ(desk.manager.documents().size(), 2u);
    const OpenDocumentID first = desk.manager.documents()[0];
    const OpenDocumentID second = desk.manager.documents()[1];

    EXPECT_TRUE(desk.manager.close(first));
    EXPECT_TRUE(desk.loader.loads.at(0).isLetGo);
    EXPECT_FALSE(desk.loader.loads.at(1).isLetGo);
    EXPECT_EQ(desk.programEnds, 0) << "the other file is still on its way";
    // The button's road too; and quitting while loading asks nothing.
    EXPECT_TRUE(desk.manager.closePrepared(second));
    EXPECT_TRUE(desk.loader.loads.at(1).isLetGo);
    EXPECT_TRUE(desk.prompts.asked.empty());
    EXPECT_EQ(desk.programEnds, 1);
    EXPECT_TRUE(desk.manager.documents().empty());
}

TEST(DocumentManagerLoading, FailedLoadsAreToldOneAtATimeAndTheLastEndsTheProgram) {
    ensureApplication();
    TemporaryFolder folder;
    writeFile(folder.file("array.excalidraw"), "[1]");
    writeFile(folder.file("empty.excalidraw"), "");
    Desk desk;
    const std::vector<std::string> files{folder.file("array.excalidraw"), folder.file("empty.excalidraw"),
                                         fixture("two-rectangles.excalidraw")};
    desk.manager.launch(files);
    ASSERT_EQ(desk.manager.documents().size(), 3u);

    // The first failure's alert is up when the second load fails: that one waits for it.
    desk.prompts.whileShowing = [&] {
        desk.loader.finish(1);
        EXPECT_EQ(desk.prompts.shown.size(), 1u);
    };
    desk.loader.finish(0);
    EXPECT_EQ(desk.prompts.shown, (std::vector<std::string>{"array.excalidraw", "empty.excalidraw"}));
    EXPECT_EQ(desk.prompts.maxDepth, 1);
    EXPECT_EQ(desk.manager.documents().size(), 1u) << "both failed windows went";
    EXPECT_EQ(desk.programEnds, 0);

    // A file that opens keeps the program; closing its window then ends it as ever.
    desk.loader.finish(2);
    const OpenDocumentID opened = desk.manager.documents()[0];
    EXPECT_EQ(desk.manager.document(opened)->snapshot().elements.size(), 2u);
    EXPECT_TRUE(desk.manager.close(opened));
    EXPECT_EQ(desk.programEnds, 1);

    // Every file of a launch failing: the program ends once, after the last alert.
    Desk alone;
    const std::vector<std::string> bad{folder.file("array.excalidraw"), folder.file("empty.excalidraw")};
    alone.manager.launch(bad);
    alone.loader.finish(1);
    EXPECT_EQ(alone.programEnds, 0);
    alone.prompts.whileShowing = [&] { EXPECT_EQ(alone.programEnds, 0) << "not under the alert"; };
    alone.loader.finish(0);
    EXPECT_TRUE(alone.manager.documents().empty());
    EXPECT_EQ(alone.programEnds, 1);
    EXPECT_EQ(alone.windows.log,
              (std::vector<std::string>{"window 1 loading", "window 2 loading", "closed 2", "closed 1"}));
}
