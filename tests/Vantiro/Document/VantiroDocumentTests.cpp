/*
 * Takes documents through opening, editing, saving and reopening, mostly with real files in a
 * temporary folder. Bytes are decoded into a scene held by the document's store, edits go through
 * that store, and a save encodes the committed snapshot again, so tests compare encoded bytes to
 * tell whether two scenes are the same. The modified state is read after edits, saves and undos,
 * whose order decides the answer. The later tests hand work to the main thread from another one
 * and must turn the event loop themselves for it to run.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Undo/EditorUndoManagerAdapter.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "Vantiro/Document/DocumentSaveError.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Document/VantiroDocument.hpp"
#include "Vantiro/DocumentManager/DocumentManager.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// Encodes the committed scene as a save would, so the result can be compared byte for byte with a
// saved file.
std::string encodedScene(const VantiroDocument& document) {
    return VANTIRO_MUST(document.fileContents(document.snapshot()));
}

// r1 moved right by 500 as a running drag: begun and previewed, not released. The moved state.
ElementState dragFirstRectangle(EditorStore& store) {
    const ElementID r1 = *ElementID::fromRawValue("r1");
    EXPECT_TRUE(store.beginGesture(GestureID{1}, "Move", {GestureTarget::existing(r1)}).has_value());
    const std::size_t position = *store.committedPosition(r1);
    // The move starts from the committed element, not from a preview, so the state returned is the
    // final one and can be passed unchanged to commitGesture.
    const Element moved = VANTIRO_MUST(ElementEdits::translated(store.snapshot().elements[position],
                                                                *Vector::make(500, 0), store.providers()));
    const ElementState state{moved, static_cast<std::int64_t>(position)};
    EXPECT_TRUE(store.updateGesture(GestureID{1}, {state}).has_value());
    EXPECT_TRUE(store.gesturePreview().has_value());
    return state;
}

} // namespace

TEST(VantiroDocument, OpenFailuresShowTheirFixedDescriptions) {
    TemporaryFolder folder;
    writeFile(folder.file("empty.excalidraw"), "");
    writeFile(folder.file("array.excalidraw"), "[]");
    writeFile(folder.file("wrong-type.excalidraw"), R"({"type":"other","elements":[]})");
    // Sparse: the size is checked before a byte is read.
    writeFile(folder.file("huge.excalidraw"), "{}");
    // One byte past the limit is the smallest size that must be refused, so a check that is off by
    // one would let this file through to the codec.
    std::filesystem::resize_file(folder.file("huge.excalidraw"),
                                 ExcalidrawRestoreLimits::defaults().maximumDocumentBytes() + 1);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain blocking open would hang the test.
    ASSERT_EQ(mkfifo(folder.file("pipe.excalidraw").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder.excalidraw"));

    const std::string unreadable = "The document could not be read because it is empty or corrupt.";
    const std::string malformed = "The document could not be opened because it is not valid Excalidraw JSON.";
    const std::string unsupported = "The document could not be opened because its structure is unsupported.";
    const std::string tooLarge =
        "The document could not be opened because it exceeds a supported size limit.";
    struct Case {
        const char* label;
        const char* file;
        DocumentErrorCategory category;
        std::string description;
    };
    // An empty file can be read, so it fails as malformed in the codec; unreadable is kept for
    // paths that give no contents at all.
    const Case cases[] = {
        {"an empty file goes to the codec", "empty.excalidraw", DocumentErrorCategory::malformed, malformed},
        {"an array at the top", "array.excalidraw", DocumentErrorCategory::unsupportedStructure, unsupported},
        {"another type", "wrong-type.excalidraw", DocumentErrorCategory::unsupportedStructure, unsupported},
        {"over the byte limit", "huge.excalidraw", DocumentErrorCategory::limitExceeded, tooLarge},
        {"a FIFO is not waited on", "pipe.excalidraw", DocumentErrorCategory::unreadable, unreadable},
        {"a folder", "folder.excalidraw", DocumentErrorCategory::unreadable, unreadable},
        {"a missing file", "missing.excalidraw", DocumentErrorCategory::unreadable, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto opened = VantiroDocument::open(folder.file(c.file), testDependencies());
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().category, c.category);
        EXPECT_EQ(opened.error().errorDescription(), c.description);
        // The fixed description hides the cause from the user, so the cause must still travel with
        // the error.
        EXPECT_TRUE(opened.error().underlyingError.has_value());
    }

    // Absent contents differ from empty ones: they are unreadable rather than malformed, and there
    // is no underlying error to carry.
    const auto noContents = VantiroDocument::fromData(std::nullopt, testDependencies());
    ASSERT_FALSE(noContents.has_value());
    EXPECT_EQ(noContents.error(), (DocumentError{DocumentErrorCategory::unreadable, std::nullopt}));
    EXPECT_EQ(noContents.error().errorDescription(), unreadable);
}

TEST(VantiroDocument, DecodeErrorsMapToCategories) {
    struct Case {
        const char* label;
        ExcalidrawCodecError error;
        DocumentErrorCategory category;
    };
    const Case cases[] = {
        {"malformed", ExcalidrawCodecError::malformedJSON(JSONValueError::invalidData()),
         DocumentErrorCategory::malformed},
        {"element not an object", ExcalidrawCodecError::elementNotObject(3),
         DocumentErrorCategory::unsupportedStructure},
        {"files not an object", ExcalidrawCodecError::filesNotObject(),
         DocumentErrorCategory::unsupportedStructure},
        {"cancelled", ExcalidrawCodecError::cancelled(), DocumentErrorCategory::cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DocumentError error = DocumentError::decoding(c.error);
        EXPECT_EQ(error.category, c.category);
        ASSERT_TRUE(error.underlyingError.has_value());
        // std::get throws if the variant holds another kind of error, so this checks the kind as
        // well as the value.
        EXPECT_EQ(std::get<ExcalidrawCodecError>(*error.underlyingError), c.error);
    }
    EXPECT_EQ(DocumentError::description(DocumentErrorCategory::encodingFailed),
              "The document could not be saved.");
    EXPECT_EQ(DocumentError::description(DocumentErrorCategory::cancelled),
              "The document was not opened because the operation was cancelled.");
}

TEST(VantiroDocument, SavesWhatReloadsToTheSameScene) {
    ensureApplication();
    TemporaryFolder folder;
    const auto document = twoRectangles();
    EXPECT_TRUE(document->diagnostics().empty());
    EditorWindowObjects window(document->store());
    duplicateEverything(window);
    // Two rectangles duplicated make four elements. Without this check a duplication that did
    // nothing would leave the comparisons below passing on the unedited fixture.
    ASSERT_EQ(document->snapshot().elements.size(), 4u);

    ASSERT_TRUE(document->save(folder.file("saved.excalidraw")).has_value());
    const auto reopened = VantiroDocument::open(folder.file("saved.excalidraw"), testDependencies());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(encodedScene(**reopened), encodedScene(*document));
    // The encoding here is taken after the save, so it also shows that saving did not alter the
    // scene it wrote.
    EXPECT_EQ(readFile(folder.file("saved.excalidraw")), encodedScene(*document));
}

TEST(VantiroDocument, KnowsItsFileAndAnnouncesANewOne) {
    ensureApplication();
    TemporaryFolder folder;
    const std::string first = folder.file("first.excalidraw");
    writeFile(first, readFile(fixture("two-rectangles.excalidraw")));
    auto opened = VantiroDocument::open(first, testDependencies());
    ASSERT_TRUE(opened.has_value());
    VantiroDocument& document = **opened;
    int announcements = 0;
    QObject::connect(&document, &VantiroDocument::filePathChanged, [&] { ++announcements; });
    EXPECT_EQ(document.filePath(), first);

    // Saving to the path the document already has still writes, but the path is unchanged and so
    // nothing is announced; the save to the second path brings the count to 1.
    ASSERT_TRUE(document.save(first).has_value());
    EXPECT_EQ(announcements, 0) << "saved where it already was";
    const std::string second = folder.file("second.excalidraw");
    ASSERT_TRUE(document.save(second).has_value());
    EXPECT_EQ(document.filePath(), second);
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(VantiroDocument::makeNew(testDependencies())->filePath().has_value());
}

TEST(VantiroDocument, AFailedSaveLeavesTheOldFileWholeAndSaysWhy) {
    ensureApplication();
    TemporaryFolder folder;
    const std::string path = folder.file("drawing.excalidraw");
    const std::string old = readFile(fixture("two-rectangles.excalidraw"));
    writeFile(path, old);
    const auto document = twoRectangles();
    EditorWindowObjects window(document->store());
    duplicateEverything(window);

    // Under a file-size limit smaller than the document the write fails with EFBIG (the signal that would
    // end the process is ignored, as the program does).
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process, not just this document. It is therefore put back
    // right after the save, before the assertions on the result, which can leave the test early
    // and which read files of their own.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto saved = document->save(path);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(saved.has_value());
    // getIf gives null when the save failed for another reason, so the pointer is checked before
    // its fields are read.
    const FileWriteError* error = saved.error().getIf<FileWriteError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind, FileWriteError::Kind::writeFailed);
    EXPECT_EQ(error->systemError, EFBIG);
    // The old bytes must be intact, which rules out writing straight over the file: the failure
    // would then leave at most 64 bytes of the new scene there.
    EXPECT_EQ(readFile(path), old);
    EXPECT_TRUE(document->isModified());
    EXPECT_NE(document->filePath(), path) << "a failed save does not move the document to its path";
    // The one entry is the old drawing, so the failed save has also taken away any temporary it
    // made in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A program killed while saving leaves its temporary beside the document; the next open or save of that
// document takes it away, and leaves every other file.
TEST(VantiroDocument, OpeningOrSavingRemovesTheTemporariesAKilledSaveLeft) {
    ensureApplication();
    TemporaryFolder folder;
    const std::string path = folder.file("drawing.excalidraw");
    writeFile(path, readFile(fixture("two-rectangles.excalidraw")));
    const std::string leftover = folder.file(".drawing.excalidraw.00c0ffee00c0ffee.tmp");
    // Differs from the leftover above only in the document name inside it, so it shows that the
    // cleanup goes by that name and not by the ending alone.
    const std::string another = folder.file(".other.excalidraw.00c0ffee00c0ffee.tmp");
    writeFile(another, "another document's");

    writeFile(leftover, "half a save");
    const auto opened = VantiroDocument::open(path, testDependencies());
    ASSERT_TRUE(opened.has_value());
    EXPECT_FALSE(std::filesystem::exists(leftover));

    // Opening has already removed the first leftover, so it is made again to test the save on its
    // own.
    writeFile(leftover, "half a save");
    ASSERT_TRUE((*opened)->save(path).has_value());
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(readFile(another), "another document's");
    // The two entries are the drawing and the other document's temporary; the save has left none
    // of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(VantiroDocument, SavingDuringADragWritesTheSceneFromBeforeIt) {
    ensureApplication();
    TemporaryFolder folder;
    const auto document = twoRectangles();
    // Taken before the drag begins, to be compared with the file saved while it is running.
    const std::string before = encodedScene(*document);
    const ElementState moved = dragFirstRectangle(*document->store());

    ASSERT_TRUE(document->save(folder.file("mid-drag.excalidraw")).has_value());
    EXPECT_EQ(readFile(folder.file("mid-drag.excalidraw")), before);
    // A running preview is not a committed change, so it does not count as modified, although the
    // screen and the file differ at this moment.
    EXPECT_FALSE(document->isModified());

    // The release is one undoable change, which the next save holds.
    ASSERT_TRUE(document->store()->commitGesture(GestureID{1}, {moved}).has_value());
    EXPECT_TRUE(document->isModified());
    EXPECT_NE(encodedScene(*document), before);
}

TEST(VantiroDocument, ModifiedFollowsTheDurableRevisionEvenWithoutUndoAttached) {
    ensureApplication();
    TemporaryFolder folder;
    const auto document = twoRectangles();
    std::vector<bool> published;
    // Connected before the first edit so that no change of state is missed by the list checked at
    // the end.
    QObject::connect(document.get(), &VantiroDocument::modifiedChanged,
                     [&](bool modified) { published.push_back(modified); });
    EditorWindowObjects window(document->store());
    EXPECT_FALSE(document->isModified());

    duplicateEverything(window);
    EXPECT_TRUE(document->isModified());
    ASSERT_TRUE(document->save(folder.file("saved.excalidraw")).has_value());
    EXPECT_FALSE(document->isModified());

    // The history is not empty, so the window's undo attachment is refused: edits are still marked.
    const auto undoManager = std::make_shared<UndoManager>();
    const auto adapter = EditorUndoManagerAdapter::attach(window.session.storeNotifier(), undoManager);
    ASSERT_FALSE(adapter.has_value());
    EXPECT_EQ(adapter.error(), EditorUndoManagerAdapterError::nonemptyModelHistory);
    duplicateEverything(window);
    EXPECT_TRUE(document->isModified());

    // An undo changes the drawing from what was saved too.
    ASSERT_TRUE(document->save(folder.file("saved.excalidraw")).has_value());
    ASSERT_TRUE(document->store()->undo().has_value());
    EXPECT_TRUE(document->isModified());
    // One entry for each change of state: edit, save, edit, save, undo. A signal sent without a
    // change would add an entry and fail the comparison.
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false, true}));
}

// Steps: 'e' an edit, 'u' undo, 'r' redo, 's' save; after each, whether the document is modified.
TEST(VantiroDocument, ModifiedFollowsWhetherTheHistoryStandsAtTheSavedPoint) {
    ensureApplication();
    struct Case {
        std::string steps;
        std::string modified;
    };
    // Traced for "eesuurr": two edits give TT and the save F, two undos move away with TT, the
    // first redo is still one step short with T, and the second stands at the saved point again
    // with F. In "esueu" the last undo returns to the drawing as opened, which is not the one
    // saved, so it stays T.
    const std::vector<Case> cases{
        {"esur", "TFTF"},       // undo from the saved point, redo back to it
        {"eesuurr", "TTFTTTF"}, // two steps away and back
        {"eu", "TF"},           // undo back to the state as opened
        {"eesuu", "TTFTT"},     // undo past the saved point
        {"esuru", "TFTFT"},     // undo, redo, undo again
        {"esueu", "TFTTT"},     // an edit after undoing drops the way back to the saved point
        {"eesuer", "TTFTTT"},   // the same with redo asked for after the edit
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.steps);
        // A new folder and document for each case, so that no history or saved point is carried
        // from one to the next.
        TemporaryFolder folder;
        const auto document = twoRectangles();
        EditorStore& store = *document->store();
        std::string seen;
        for (const char step : testCase.steps) {
            switch (step) {
            case 'e':
                addRectangle(store);
                break;
            case 'u':
                ASSERT_TRUE(store.undo().has_value());
                break;
            case 'r':
                // After a new edit there is nothing to redo.
                (void)store.redo();
                break;
            case 's':
                ASSERT_TRUE(document->save(folder.file("saved.excalidraw")).has_value());
                break;
            }
            seen += document->isModified() ? 'T' : 'F';
        }
        EXPECT_EQ(seen, testCase.modified);
    }
}

TEST(VantiroDocument, StaysModifiedWhenTheLimitsDropTheWayBackToTheSavedPoint) {
    ensureApplication();
    const auto document = twoRectangles();
    EditorStore& store = *document->store();
    const std::int64_t limit = store.historyLimits().maxTransactions();
    // Runs limit + 1 times, one edit more than the history can hold, so the oldest edit can no
    // longer be undone.
    for (std::int64_t i = 0; i <= limit; ++i)
        addRectangle(store);
    ASSERT_EQ(store.historyState().undoCount, limit);
    while (store.historyState().undoCount > 0)
        ASSERT_TRUE(store.undo().has_value());
    // One edit of the way back is gone: the drawing is not the one opened.
    EXPECT_EQ(visibleElements(store).size(), 3u);
    EXPECT_TRUE(document->isModified());
}

TEST(VantiroDocument, ASaveStoppedByAnElementBeyondTheCoordinateRangeNamesIt) {
    ensureApplication();
    TemporaryFolder folder;
    const auto document = twoRectangles();
    EditorStore& store = *document->store();
    // Only a whole new scene can hold such an element: every edit keeps within the range.
    SceneSnapshot snapshot = store.snapshot();
    // A shift of 2,000,000 is twice the coordinate limit of 1,000,000, which puts the second
    // element out of range. It is set in a copy of the snapshot, so the store does not change
    // until replaceScene.
    snapshot.elements.set(1, VANTIRO_MUST(ElementEdits::translated(
                                 snapshot.elements[1], *Vector::make(2'000'000, 0), store.providers())));
    ASSERT_TRUE(store.replaceScene(VANTIRO_MUST(Scene::fromSnapshot(snapshot))).has_value());

    const std::string path = folder.file("far.excalidraw");
    const auto saved = document->save(path);
    ASSERT_FALSE(saved.has_value());
    // The save error carries which element stopped it, so the message can name "r2" rather than
    // only say that saving failed.
    const auto* outside = saved.error().getIf<ElementOutsideStorableRange>();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->id.rawValue(), "r2");
    EXPECT_FALSE(outside->isLinear);
    EXPECT_EQ(outsideStorableRangeDetail(*outside),
              "the element “r2” lies beyond the 1,000,000-unit coordinate limit of a document.");
    // The range is checked before anything appears at the path, so a refused save leaves no empty
    // or partial file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(VantiroDocument, LiveProvidersGiveUUIDsMillisecondsAndThirtyOneBitSeeds) {
    const ElementID id = DocumentDependencies::makeElementID();
    // A UUID in text form is 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(id.rawValue().size(), 36u);
    EXPECT_NE(DocumentDependencies::makeElementID(), id);
    const std::int64_t now = DocumentDependencies::currentTimeMilliseconds();
    // Guards the unit: the current time in seconds is about a thousand times smaller and would
    // fail here.
    EXPECT_GT(now, std::int64_t{1'700'000'000'000});
    for (int draw = 0; draw < 1000; ++draw) {
        const std::int64_t seed = DocumentDependencies::randomSeed();
        ASSERT_GE(seed, 0);
        // The bound is 2^31 - 1, the largest signed 32-bit value. The seeds are random, so many
        // draws are checked rather than one.
        ASSERT_LE(seed, 2'147'483'647);
    }
    EXPECT_EQ(DocumentDependencies::sceneSource(), "com.vantiro.mac");
}

TEST(VantiroDocument, MadeOnAnotherThreadItsStoreLivesOnTheMainThread) {
    ensureApplication();
    std::unique_ptr<VantiroDocument> made;
    std::atomic<bool> done = false;
    // The maker waits for the main thread to build the store, so the queue outlives the wait.
    const auto background = offMainThread();
    background([&] {
        made = VantiroDocument::makeNew(testDependencies());
        done = true;
    });
    // Blocking here without turning the loop would hang both threads: the maker waits for a body
    // that only this loop can run.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(made, nullptr);
    // A QObject belongs to the thread it is created on unless it is moved, so a document made
    // wholly on the background thread would fail this.
    EXPECT_EQ(made->thread(), QCoreApplication::instance()->thread());
    EditorWindowObjects window(made->store());
    EXPECT_FALSE(made->isModified());
    EXPECT_TRUE(made->snapshot().elements.empty());
}

namespace {

// Turns the event loop until `done` holds; the test's own time limit ends a hang.
template <class Done> void turnEventLoopUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MainThread, BodiesPostedFromAnotherThreadRunThereInOrderWithWhatTheyCarry) {
    ensureApplication();
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::vector<std::string> ran;
    std::vector<bool> onMainThread;
    std::atomic<bool> posted = false;
    const auto background = offMainThread();
    background([&] {
        for (int i = 0; i < 3; ++i) {
            // A body that owns what it carries: moved into the queued call, never copied.
            auto carried = std::make_unique<std::string>("result " + std::to_string(i));
            // The unique_ptr makes this closure move-only, so post has to accept a callable that
            // cannot be copied; a std::function parameter would not compile.
            MainThread::post([&, carried = std::move(carried)] {
                onMainThread.push_back(QThread::currentThread() == mainThread);
                ran.push_back(*carried);
            });
        }
        posted = true;
    });
    // Returning sooner would destroy locals that queued bodies still refer to, so the wait covers
    // both the posting and the last body.
    turnEventLoopUntil([&] { return posted && ran.size() == 3; });
    EXPECT_EQ(ran, (std::vector<std::string>{"result 0", "result 1", "result 2"}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true, true}));
}

TEST(MainThread, RunFromAnotherThreadWaitsAndReturnsWhatTheMainThreadMade) {
    ensureApplication();
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::unique_ptr<std::string> made;
    bool ranOnMainThread = false;
    int sideEffect = 0;
    std::atomic<bool> done = false;
    const auto background = offMainThread();
    background([&] {
        made = MainThread::run([&] {
            ranOnMainThread = QThread::currentThread() == mainThread;
            return std::make_unique<std::string>("made on the main thread");
        });
        // A body that returns nothing goes through run as well, and must be waited for in the same
        // way: sideEffect is a plain int that this thread reads straight afterwards.
        MainThread::run([&] { sideEffect = 7; });
        // What the main thread wrote is seen here once run returns.
        if (sideEffect == 7)
            *made += ", seen";
        done = true;
    });
    turnEventLoopUntil([&] { return done.load(); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, "made on the main thread, seen");
    EXPECT_TRUE(ranOnMainThread);
}

TEST(MainThread, PostedFromTheMainThreadRunsInALaterTurn) {
    ensureApplication();
    bool ran = false;
    MainThread::post([&] { ran = true; });
    // The loop has not turned since the post, so a true value here could only come from the body
    // running inside post itself.
    EXPECT_FALSE(ran);
    turnEventLoopUntil([&] { return ran; });
    EXPECT_TRUE(ran);
}

} // namespace
