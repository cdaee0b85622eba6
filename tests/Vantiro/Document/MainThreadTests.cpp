/*
 * Checks how work reaches the main thread: post queues a body and returns, while run blocks the
 * calling thread until the body's result is back. The test body itself holds the main thread, so
 * nothing queued can run until it turns the event loop. Results land in locals captured by
 * reference, which is why the tests wait for a flag or a count before they read them or return.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/Document/MainThread.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// Turns the event loop until `done` holds; the test's own time limit ends a hang.
template <class Done> void turnUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MainThread, BodiesPostedFromAnotherThreadRunThereInOrderWithWhatTheyCarry) {
    ensureApplication();
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::vector<std::string> ran;
    std::vector<bool> onMainThread;
    // Atomic because two threads touch it; the two vectors need no lock, as only bodies on the
    // main thread write them and only this thread reads them.
    std::atomic<bool> posted = false;
    const auto background = offMainThread();
    background([&] {
        for (int i = 0; i < 3; ++i) {
            // A body that owns what it carries: moved into the queued call, never copied.
            auto carried = std::make_unique<std::string>("result " + std::to_string(i));
            MainThread::post([&, carried = std::move(carried)] {
                onMainThread.push_back(QThread::currentThread() == mainThread);
                ran.push_back(*carried);
            });
        }
        posted = true;
    });
    // Both halves matter: posted says the background body is done with these locals, and the count
    // says the last queued body has run.
    turnUntil([&] { return posted && ran.size() == 3; });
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
        MainThread::run([&] { sideEffect = 7; });
        // What the main thread wrote is seen here once run returns.
        if (sideEffect == 7)
            *made += ", seen";
        // Set last, so that once the main thread sees it, the background thread's writes to made
        // are finished and visible.
        done = true;
    });
    turnUntil([&] { return done.load(); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, "made on the main thread, seen");
    EXPECT_TRUE(ranOnMainThread);
}

TEST(MainThread, PostedFromTheMainThreadRunsInALaterTurn) {
    ensureApplication();
    bool ran = false;
    MainThread::post([&] { ran = true; });
    // Even when called on the main thread, post must not run the body inline; it has to wait for
    // the loop below.
    EXPECT_FALSE(ran);
    turnUntil([&] { return ran; });
    EXPECT_TRUE(ran);
}

} // namespace
