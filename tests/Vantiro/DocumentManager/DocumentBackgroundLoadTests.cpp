// The application's loader: files read off the main thread, outcomes delivered on it, loads let go of
// cancelled and never delivered, and a loader that goes waiting for its loads.
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/DocumentManager/BackgroundDocumentLoader.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <optional>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// Returns false after 60 seconds instead of hanging, so callers must assert the result. The short
// sleep between turns leaves processor time to the worker threads.
bool processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace

TEST(DocumentBackgroundLoad, ReadsOffTheMainThreadAndDeliversTheSameSceneOnIt) {
    ensureApplication();
    Executor executor(2);
    // The executor and the held load are declared before the loader, so they are destroyed after
    // it, once its loads have ended.
    HeldDocumentLoad held;
    BackgroundDocumentLoader loader(executor, held.load());
    const DocumentDependencies dependencies = testDependencies();

    std::optional<DocumentLoader::Outcome> delivered;
    bool deliveredOnMainThread = false;
    // The handle has to be kept: letting go of it cancels the load, and the outcome would never be
    // delivered.
    const auto load =
        loader.start(fixture("far-left.excalidraw"), dependencies, [&](DocumentLoader::Outcome o) {
            deliveredOnMainThread = MainThread::isCurrent();
            delivered = std::move(o);
        });
    ASSERT_TRUE(processEventsUntil([&] { return held.started() == 1; }));
    // One more turn of the loop gives an outcome queued too early the chance to show itself before
    // the check that nothing arrived.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered.has_value()) << "nothing arrives while the read is held";
    EXPECT_EQ(loader.runningLoads(), 1u);

    held.release();
    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(deliveredOnMainThread);
    EXPECT_FALSE(held.ranOnMainThread());
    EXPECT_EQ(loader.runningLoads(), 0u);
    ASSERT_TRUE(delivered->has_value());
    const auto opened = VantiroDocument::open(fixture("far-left.excalidraw"), testDependencies());
    ASSERT_TRUE(opened.has_value());
    // The scene read in the background is compared with a plain open of the same file, so both
    // ways in must decode alike.
    EXPECT_TRUE((*delivered)->scene.snapshot() == (*opened)->snapshot());
    EXPECT_EQ((*delivered)->identity, FileIdentity::of(fixture("far-left.excalidraw")));
}

TEST(DocumentBackgroundLoad, AFailureArrivesAsTheSameErrorAsAPlainOpen) {
    ensureApplication();
    TemporaryFolder folder;
    writeFile(folder.file("array.excalidraw"), "[1]");
    Executor executor(2);
    BackgroundDocumentLoader loader(executor);
    // One file is read but refused by its structure, the other cannot be read at all, so errors
    // from both stages are compared.
    for (const std::string& path : {folder.file("array.excalidraw"), folder.file("missing.excalidraw")}) {
        SCOPED_TRACE(path);
        std::optional<DocumentLoader::Outcome> delivered;
        const auto load = loader.start(path, testDependencies(),
                                       [&](DocumentLoader::Outcome o) { delivered = std::move(o); });
        ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
        ASSERT_FALSE(delivered->has_value());
        const auto opened = VantiroDocument::open(path, testDependencies());
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(delivered->error(), opened.error());
    }
}

TEST(DocumentBackgroundLoad, ALoadLetGoOfIsCancelledAndNeverDelivered) {
    ensureApplication();
    Executor executor(2);
    HeldDocumentLoad held;
    BackgroundDocumentLoader loader(executor, held.load());
    bool delivered = false;
    auto load = loader.start(fixture("two-rectangles.excalidraw"), testDependencies(),
                             [&](DocumentLoader::Outcome) { delivered = true; });
    // Waits until the read has really begun; a load dropped while still queued would not test the
    // stopping of a running one.
    ASSERT_TRUE(processEventsUntil([&] { return held.started() == 1; }));
    load.reset();
    // The read stops without being released; its queue goes once it has.
    ASSERT_TRUE(processEventsUntil([&] { return loader.runningLoads() == 0; }));
    // Nothing calls release in this test, so cancellation is the only thing that can have ended
    // the held read.
    EXPECT_EQ(held.cancelled(), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(DocumentBackgroundLoad, ALoaderThatGoesCancelsItsLoadsAndWaitsForThem) {
    ensureApplication();
    Executor executor(2);
    HeldDocumentLoad held;
    bool delivered = false;
    // Declared outside the block so that the handle outlives the loader and the load is ended by
    // the loader's destructor, not by the handle.
    std::unique_ptr<DocumentLoader::Load> load;
    {
        BackgroundDocumentLoader loader(executor, held.load());
        load = loader.start(fixture("two-rectangles.excalidraw"), testDependencies(),
                            [&](DocumentLoader::Outcome) { delivered = true; });
        ASSERT_TRUE(processEventsUntil([&] { return held.started() == 1; }));
    }
    // Checked without turning the event loop after the block, so the count is already 1 only if
    // the destructor waited for the read to stop.
    EXPECT_EQ(held.cancelled(), 1) << "the load had ended before the loader was gone";
    // Letting go of a handle whose loader is gone must still work, and the turn of the loop after
    // it must find no outcome left to deliver.
    load.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}
