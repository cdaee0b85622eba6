/*
 * Runs a document manager against windows and prompts that live in memory, while the drawings it
 * opens and saves are real files on disk. A test builds a Desk, sets the answers its prompts will
 * give, calls the manager and then compares what was recorded. Windows and prompts write to one
 * shared log, so the order of a question, a raise and a close can be checked as well as their
 * number. Answers must be in place before the call that needs them, because the prompts reply at
 * once from the Desk's fields.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/DocumentManager/DocumentManager.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// What the windows and prompts were asked, in order, and the answers the test prepared.
struct Desk {
    // The manager owns these windows through the pointer the factory returns, and the Desk only
    // watches them. "closed N" is written by the destructor, so it marks the moment a window is
    // really gone and not a request to close it.
    struct Window final : DocumentWindow {
        Window(Desk& desk, OpenDocumentID id) : desk(desk), id(id) {}
        ~Window() override { desk.log.push_back("closed " + std::to_string(id.rawValue)); }
        void showTitle(const DocumentTitle& shown) override { title = shown; }
        void raise() override { desk.log.push_back("raised " + std::to_string(id.rawValue)); }
        // One flag answers for all windows of the Desk and is read at the time of the call, so a
        // test can refuse one attempt and allow the next.
        bool prepareForClose() override { return desk.windowsMayClose; }

        Desk& desk;
        OpenDocumentID id;
        DocumentTitle title;
    };

    struct Factory final : DocumentWindowFactory {
        explicit Factory(Desk& desk) : desk(desk) {}
        std::unique_ptr<DocumentWindow> makeWindow(OpenDocumentID id, VantiroDocument&) override {
            auto window = std::make_unique<Window>(desk, id);
            // The entry stays in the map after its window is destroyed, so titleOf may be asked
            // only about a document that is still open.
            desk.windows[id.rawValue] = window.get();
            desk.log.push_back("window " + std::to_string(id.rawValue));
            return window;
        }
        Desk& desk;
    };

    struct Prompts final : DocumentPrompts {
        explicit Prompts(Desk& desk) : desk(desk) {}
        std::vector<std::string> chooseFilesToOpen() override { return desk.filesToOpen; }
        // Without a destination the answer is empty, which the manager has to treat as a cancelled
        // dialog. The suggested name goes into the log either way, so a test can tell a cancelled
        // question from one never asked.
        std::optional<std::string> chooseSaveDestination(const std::string& suggested) override {
            desk.log.push_back("save as " + suggested);
            return desk.destination;
        }
        SaveChangesChoice askToSaveChanges(const std::string& name) override {
            desk.log.push_back("ask " + name);
            // Each question uses up one prepared answer. Taking the front of an empty deque is
            // undefined, so a test must queue an answer for each question it expects, and an empty
            // queue means that no question may come.
            const SaveChangesChoice choice = desk.choices.front();
            desk.choices.pop_front();
            return choice;
        }
        OverwriteChoice askToOverwrite(const std::string& name, OverwriteReason reason) override {
            desk.log.push_back((reason == OverwriteReason::changedOnDisk ? "changed " : "read-only ") + name);
            return desk.overwrite;
        }
        // Problems are kept apart from the log, so a test that compares the whole log has to check
        // this list separately.
        void showProblem(const DocumentProblem& problem) override { desk.problems.push_back(problem); }
        Desk& desk;
    };

    Desk() : manager(factory, prompts, testDependencies, [this] { ++programEnds; }) {}

    DocumentTitle titleOf(OpenDocumentID id) { return windows.at(id.rawValue)->title; }
    // Adds one element through the document's store, as the counts show: a file with two
    // rectangles has three after an edit and a save.
    void edit(OpenDocumentID id) { addRectangle(*manager.document(id)->store()); }

    std::vector<std::string> log;
    std::vector<DocumentProblem> problems;
    std::map<std::uint64_t, Window*> windows;
    std::vector<std::string> filesToOpen;
    std::optional<std::string> destination;
    std::deque<SaveChangesChoice> choices;
    // Cancel is the default, so a question that a test did not expect makes the save fail instead
    // of quietly going through.
    OverwriteChoice overwrite = OverwriteChoice::cancel;
    bool windowsMayClose = true;
    int programEnds = 0;
    Factory factory{*this};
    Prompts prompts{*this};
    // Declared last because it is built from the factory and the prompts and must be destroyed
    // before them. Windows still open at the end of a test go with it, and their destructors write
    // to the log, which is therefore declared earlier.
    DocumentManager manager;
};

} // namespace

TEST(DocumentManager, LaunchWithoutFilesMakesOneUntitledWindow) {
    ensureApplication();
    Desk desk;
    desk.manager.launch({});
    ASSERT_EQ(desk.manager.documents().size(), 1u);
    const OpenDocumentID untitled = desk.manager.documents()[0];
    EXPECT_EQ(desk.titleOf(untitled), (DocumentTitle{"Untitled", false}));
    // Qt replaces the [*] in a window title with the modified mark, or with nothing, so the
    // placeholder belongs in the text even while the document is unmodified.
    EXPECT_EQ(desk.titleOf(untitled).windowTitle(), "Untitled[*] — Vantiro");
    EXPECT_EQ(desk.manager.active(), untitled);
    EXPECT_EQ(desk.titleOf(desk.manager.newDocument()).name, "Untitled 2");
}

TEST(DocumentManager, FilesGivenAtLaunchOpenInTheirOwnWindowsOnly) {
    ensureApplication();
    TemporaryFolder folder;
    writeFile(folder.file("copy.excalidraw"), readFile(fixture("two-rectangles.excalidraw")));
    Desk desk;
    // The copy has the same bytes under another path and gets its own window, so content does not
    // decide what counts as the same file. The third path reaches the first file by way of "..",
    // so it raises window 1 instead of opening a third.
    const std::vector<std::string> files{fixture("two-rectangles.excalidraw"), folder.file("copy.excalidraw"),
                                         fixture("../fixtures/two-rectangles.excalidraw")};
    desk.manager.launch(files);
    ASSERT_EQ(desk.manager.documents().size(), 2u);
    EXPECT_EQ(desk.log, (std::vector<std::string>{"window 1", "window 2", "raised 1"}));
    EXPECT_EQ(desk.titleOf(desk.manager.documents()[0]), (DocumentTitle{"two-rectangles.excalidraw", false}));
    EXPECT_EQ(desk.manager.document(desk.manager.documents()[1])->snapshot().elements.size(), 2u);
    EXPECT_EQ(desk.programEnds, 0);

    // Open from the dialog: an open file raises its window, a new one gets its own.
    desk.filesToOpen = {folder.file("copy.excalidraw")};
    desk.manager.openWithDialog();
    EXPECT_EQ(desk.log.back(), "raised 2");
    desk.manager.newDocument();
    EXPECT_EQ(desk.manager.documents().size(), 3u);
}

TEST(DocumentManager, ALaunchWhoseFilesAllFailShowsWhyAndEnds) {
    ensureApplication();
    TemporaryFolder folder;
    // This is valid JSON, but an array where a drawing needs an object, so the message speaks of
    // structure and not of a corrupt file.
    writeFile(folder.file("array.excalidraw"), "[1]");
    Desk desk;
    const std::vector<std::string> files{folder.file("array.excalidraw")};
    desk.manager.launch(files);
    EXPECT_TRUE(desk.manager.documents().empty());
    ASSERT_EQ(desk.problems.size(), 1u);
    EXPECT_EQ(desk.problems[0],
              (DocumentProblem{"The document could not be opened because its structure is unsupported.",
                               "array.excalidraw"}));
    // With no window left after the failure the launch itself ends the program. It does not fall
    // back to the untitled window that a launch without files makes.
    EXPECT_EQ(desk.programEnds, 1);
}

// What cannot be read as a file keeps the one sentence for an unreadable document, and the detail says
// which file and why, as the system put it.
TEST(DocumentManager, AFileThatCannotBeReadSaysWhyUnderTheSentence) {
    ensureApplication();
    TemporaryFolder folder;
    // Opening a pipe that has no writer normally blocks, so a manager that simply opened and read
    // it would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(folder.file("pipe.excalidraw").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder.excalidraw"));
    // The two links point at each other, so resolving either one never reaches a file and the
    // system gives up with its own error.
    std::filesystem::create_symlink(folder.file("loop-b.excalidraw"), folder.file("loop-a.excalidraw"));
    std::filesystem::create_symlink(folder.file("loop-a.excalidraw"), folder.file("loop-b.excalidraw"));
    writeFile(folder.file("locked.excalidraw"), readFile(fixture("two-rectangles.excalidraw")));
    ASSERT_EQ(::chmod(folder.file("locked.excalidraw").c_str(), 0), 0);

    const std::string unreadable = "The document could not be read because it is empty or corrupt.";
    struct Case {
        std::string path;
        std::string detail;
    };
    // Each detail is the last part of the path, a colon and the reason, so "/dev/zero" is reported
    // as "zero". That device never comes to an end, so it has to be refused for its kind and not
    // read until the data stops.
    std::vector<Case> cases = {
        {folder.file("missing.excalidraw"), "missing.excalidraw: No such file or directory"},
        {folder.file("folder.excalidraw"), "folder.excalidraw: Is a directory"},
        {folder.file("pipe.excalidraw"), "pipe.excalidraw: Not a regular file"},
        {folder.file("loop-a.excalidraw"), "loop-a.excalidraw: Too many levels of symbolic links"},
        {"/dev/zero", "zero: Not a regular file"},
        // Reading a process's own memory at address 0 fails in the read itself.
        {"/proc/self/mem", "mem: Input/output error"},
    };
    // The superuser reads a file of mode 000 all the same.
    if (::geteuid() != 0)
        cases.push_back({folder.file("locked.excalidraw"), "locked.excalidraw: Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new Desk for each case starts with an empty problem list, which lets the check below
        // demand exactly one.
        Desk desk;
        EXPECT_FALSE(desk.manager.open(c.path).has_value());
        ASSERT_EQ(desk.problems.size(), 1u);
        EXPECT_EQ(desk.problems[0], (DocumentProblem{unreadable, c.detail}));
    }
}

TEST(DocumentManager, EditsMarkTheTitleAndSaveClearsIt) {
    ensureApplication();
    TemporaryFolder folder;
    writeFile(folder.file("drawing.excalidraw"), readFile(fixture("two-rectangles.excalidraw")));
    Desk desk;
    const OpenDocumentID id = *desk.manager.open(folder.file("drawing.excalidraw"));
    desk.edit(id);
    EXPECT_EQ(desk.titleOf(id), (DocumentTitle{"drawing.excalidraw", true}));
    ASSERT_TRUE(desk.manager.save(id));
    EXPECT_EQ(desk.titleOf(id), (DocumentTitle{"drawing.excalidraw", false}));
    // Reads the file back through a separate document, so the count of three (two from the
    // fixture, one from the edit) proves what is on disk and not just what the manager holds.
    const auto reopened = VantiroDocument::open(folder.file("drawing.excalidraw"), testDependencies());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ((*reopened)->snapshot().elements.size(), 3u);
}

TEST(DocumentManager, ClosingAModifiedWindowAsksAndCancelKeepsItOpen) {
    ensureApplication();
    TemporaryFolder folder;
    Desk desk;
    const OpenDocumentID first = desk.manager.newDocument();
    const OpenDocumentID second = desk.manager.newDocument();
    desk.edit(first);

    // The edit on the first window survives each failed close, so the same question comes back
    // three times and takes one new answer each time.
    desk.choices = {SaveChangesChoice::cancel};
    EXPECT_FALSE(desk.manager.close(first));
    EXPECT_EQ(desk.manager.documents().size(), 2u);

    // Save on an untitled document asks where; cancelling that keeps the window too.
    desk.choices = {SaveChangesChoice::save};
    // No destination is set yet, so the save dialog counts as cancelled. The failed save must stop
    // the close, or the edit would be lost.
    EXPECT_FALSE(desk.manager.close(first));
    EXPECT_EQ(desk.log.back(), "save as Untitled");

    desk.choices = {SaveChangesChoice::save};
    desk.destination = folder.file("kept.excalidraw");
    EXPECT_TRUE(desk.manager.close(first));
    EXPECT_TRUE(std::filesystem::exists(folder.file("kept.excalidraw")));
    EXPECT_EQ(desk.manager.active(), second);

    // An unmodified window closes without a question; the last one ends the program.
    const std::size_t asked = desk.log.size();
    EXPECT_TRUE(desk.manager.close(second));
    // The single new entry is the "closed 2" checked next. A question would have added an entry of
    // its own.
    EXPECT_EQ(desk.log.size(), asked + 1);
    EXPECT_EQ(desk.log.back(), "closed 2");
    EXPECT_EQ(desk.programEnds, 1);
}

TEST(DocumentManager, QuitStopsAtTheFirstWindowThatStaysOpen) {
    ensureApplication();
    Desk desk;
    const OpenDocumentID first = desk.manager.newDocument();
    const OpenDocumentID second = desk.manager.newDocument();
    const OpenDocumentID third = desk.manager.newDocument();
    desk.edit(second);

    desk.choices = {SaveChangesChoice::cancel};
    // Windows close in the order they were opened: the first is unmodified and goes, the second
    // asks and is kept, and the third is never reached. Windows closed before the stop do not come
    // back.
    EXPECT_FALSE(desk.manager.quit());
    EXPECT_EQ(desk.manager.documents(), (std::vector<OpenDocumentID>{second, third}));
    EXPECT_EQ(desk.programEnds, 0);

    desk.windowsMayClose = false;
    // The earlier cancel has been used up and no choice is queued, so quit has to stop at the
    // window's refusal before it reaches the question about unsaved changes.
    EXPECT_FALSE(desk.manager.quit());
    desk.windowsMayClose = true;

    // One answer is enough for two windows, because only the second was edited.
    desk.choices = {SaveChangesChoice::discard};
    EXPECT_TRUE(desk.manager.quit());
    EXPECT_TRUE(desk.manager.documents().empty());
    EXPECT_EQ(desk.programEnds, 1);
    (void)first;
}

TEST(DocumentManager, AWindowThatPreparedItsOwnCloseIsNotAskedAgain) {
    ensureApplication();
    Desk desk;
    const OpenDocumentID first = desk.manager.newDocument();
    const OpenDocumentID second = desk.manager.newDocument();
    // The flag stays false to the end of the test, so a closePrepared that consulted the window
    // again would fail on the first document.
    desk.windowsMayClose = false;
    EXPECT_FALSE(desk.manager.close(first)) << "the menu's Close asks the window first";
    EXPECT_TRUE(desk.manager.closePrepared(first)) << "the close button's road has asked already";
    desk.edit(second);
    desk.choices = {SaveChangesChoice::cancel};
    EXPECT_FALSE(desk.manager.closePrepared(second)) << "unsaved changes are still asked about";
    EXPECT_EQ(desk.manager.documents(), std::vector<OpenDocumentID>{second});
}

TEST(DocumentManager, SaveAsGivesTheDocumentItsNewFile) {
    ensureApplication();
    TemporaryFolder folder;
    Desk desk;
    const OpenDocumentID id = desk.manager.newDocument();
    int announcements = 0;
    // Connected after the document was made, so the count below covers the first save alone.
    QObject::connect(&desk.manager, &DocumentManager::documentsChanged, [&] { ++announcements; });
    desk.destination = folder.file("plan.excalidraw");
    ASSERT_TRUE(desk.manager.save(id)) << "a first save asks where";
    // The document keeps the resolved path, so the expected one is resolved too. The raw path
    // would differ if the temporary folder lay behind a symbolic link.
    EXPECT_EQ(desk.manager.document(id)->filePath(), std::filesystem::weakly_canonical(*desk.destination));
    EXPECT_EQ(desk.manager.path(id), desk.manager.document(id)->filePath());
    EXPECT_EQ(desk.titleOf(id), (DocumentTitle{"plan.excalidraw", false}));
    EXPECT_EQ(announcements, 1);

    // Save goes to the document's own file without asking; opening it again raises this window.
    desk.destination = folder.file("elsewhere.excalidraw");
    desk.edit(id);
    // The prepared destination is a trap: if this save asked where to go, it would create
    // elsewhere.excalidraw and the next check would fail.
    ASSERT_TRUE(desk.manager.save(id));
    EXPECT_FALSE(std::filesystem::exists(folder.file("elsewhere.excalidraw")));
    EXPECT_EQ(desk.manager.open(folder.file("plan.excalidraw")), id);
}

TEST(DocumentManager, SaveAsRefusesAFileOpenInAnotherWindowAndFailedSavesSayWhy) {
    ensureApplication();
    TemporaryFolder folder;
    writeFile(folder.file("open.excalidraw"), readFile(fixture("two-rectangles.excalidraw")));
    Desk desk;
    desk.manager.open(folder.file("open.excalidraw"));
    const OpenDocumentID untitled = desk.manager.newDocument();
    desk.destination = folder.file("open.excalidraw");
    // Two windows on one file would overwrite each other's work, so the save is refused with a
    // problem even though the dialog gave a destination.
    EXPECT_FALSE(desk.manager.saveAs(untitled));
    ASSERT_EQ(desk.problems.size(), 1u);
    EXPECT_EQ(desk.problems[0].message, "The document could not be saved.");

    desk.destination = folder.file("missing-folder/drawing.excalidraw");
    EXPECT_FALSE(desk.manager.saveAs(untitled));
    ASSERT_EQ(desk.problems.size(), 2u);
    EXPECT_EQ(desk.problems[1], (DocumentProblem{"The document could not be saved.",
                                                 "drawing.excalidraw: No such file or directory"}));
    // A failed save must leave the document as it was, without a path and under its old name.
    // Otherwise a later plain Save would go to a file that was never written.
    EXPECT_FALSE(desk.manager.path(untitled).has_value());
    EXPECT_EQ(desk.titleOf(untitled).name, "Untitled");
}

TEST(DocumentManager, SavingOverAFileChangedElsewhereOrReadOnlyAsksFirst) {
    ensureApplication();
    // One row is a change made behind the manager's back, the answer to the overwrite question and
    // the expected result. An empty "asked" means that no question may appear.
    struct Case {
        const char* label;
        // Done to the file after it was opened and edited.
        std::function<void(const std::string&)> outside;
        OverwriteChoice answer;
        std::string asked;
        bool saved;
    };
    // The added newline changes the bytes and the length but not the drawing, so the change is
    // noticed from the file itself and not from its elements.
    const std::string theirs = readFile(fixture("two-rectangles.excalidraw")) + "\n";
    const auto replaced = [&](const std::string& path) {
        // As other editors save: a new file renamed over the old one.
        writeFile(path + ".new", theirs);
        std::filesystem::rename(path + ".new", path);
    };
    // Writes into the existing file, unlike the rename above that puts a new file under the old
    // name. Both must count as changed elsewhere.
    const auto rewritten = [&](const std::string& path) { writeFile(path, theirs); };
    const auto readOnly = [](const std::string& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    };
    const std::vector<Case> cases{
        {"replaced, cancelled", replaced, OverwriteChoice::cancel, "changed plan.excalidraw", false},
        {"replaced, overwritten", replaced, OverwriteChoice::overwrite, "changed plan.excalidraw", true},
        {"rewritten in place, cancelled", rewritten, OverwriteChoice::cancel, "changed plan.excalidraw",
         false},
        {"read-only, cancelled", readOnly, OverwriteChoice::cancel, "read-only plan.excalidraw", false},
        {"read-only, overwritten", readOnly, OverwriteChoice::overwrite, "read-only plan.excalidraw", true},
        {"untouched", [](const std::string&) {}, OverwriteChoice::cancel, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TemporaryFolder folder;
        const std::string path = folder.file("plan.excalidraw");
        writeFile(path, readFile(fixture("two-rectangles.excalidraw")));
        Desk desk;
        const std::optional<OpenDocumentID> id = desk.manager.open(path);
        ASSERT_TRUE(id.has_value());
        desk.edit(*id);
        c.outside(path);
        // Read after the outside change, so a cancelled save is compared with what the other
        // program left and not with what was opened.
        const std::string before = readFile(path);
        desk.overwrite = c.answer;
        // Drops the "window 1" entry from opening, so that the log holds only what the save asks.
        desk.log.clear();

        EXPECT_EQ(desk.manager.save(*id), c.saved);
        const std::vector<std::string> asked =
            c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked};
        EXPECT_EQ(desk.log, asked);
        // The file changes exactly when the save went through, and the document stays modified
        // exactly when it did not. A cancelled question is no problem to show, so the problem list
        // stays empty in both cases.
        EXPECT_EQ(readFile(path) == before, !c.saved);
        EXPECT_EQ(desk.manager.document(*id)->isModified(), !c.saved);
        EXPECT_TRUE(desk.problems.empty());
        if (c.saved) {
            // What the save wrote is the file's new identity: the next save asks nothing.
            desk.edit(*id);
            desk.log.clear();
            // A file that was read-only may still be so after the save and would rightly raise the
            // question again. Giving back the owner's write permission leaves a changed identity
            // as the only thing that could make the next save ask.
            std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            EXPECT_TRUE(desk.manager.save(*id));
            EXPECT_TRUE(desk.log.empty());
        }
    }
}
