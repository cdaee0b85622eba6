#include "Platform/Concurrency/Executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vantiro {

namespace {

// How many tasks of one round run at the same time at most, and on which threads.
class Concurrency {
public:
    void enter() {
        const std::lock_guard guard(mutex_);
        threads_.insert(std::this_thread::get_id());
        ++arrived_;
        most_ = std::max(most_, ++inside_);
    }
    void leave() {
        const std::lock_guard guard(mutex_);
        --inside_;
    }
    // Holds the task until `count` tasks have entered, or until long enough has passed that they never
    // will: tasks held here are inside together.
    void meet(int count) {
        std::unique_lock lock(mutex_);
        met_.notify_all();
        met_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
    }
    int most() const { return most_; }
    const std::set<std::thread::id>& threads() const { return threads_; }

private:
    std::mutex mutex_;
    std::condition_variable met_;
    int inside_ = 0;
    int arrived_ = 0;
    int most_ = 0;
    std::set<std::thread::id> threads_;
};

} // namespace

TEST(Executor, RunsEveryIndexOnceOnAsManyThreadsAsTheWidthAllows) {
    struct Case {
        const char* label;
        int budget;
        int width;
        int threads;
    };
    const Case cases[] = {
        {"a budget of one runs on the caller", 1, 0, 1}, {"the whole budget", 4, 0, 4},
        {"a width below the budget", 4, 2, 2},           {"a width above the budget", 3, 8, 3},
        {"a width of one runs on the caller", 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Executor executor(c.budget);
        EXPECT_EQ(executor.threadBudget(), c.budget);
        EXPECT_EQ(Executor::threadsFor(&executor, c.width), c.threads);
        // Many rounds of many sizes: every index once, never more threads than allowed.
        for (std::size_t round = 0; round < 100; ++round) {
            const std::size_t count = round % 37;
            std::vector<std::atomic<int>> runs(count);
            Concurrency seen;
            executor.run(
                count,
                [&](std::size_t index) {
                    seen.enter();
                    ++runs[index];
                    seen.leave();
                },
                c.width);
            for (std::size_t index = 0; index < count; ++index)
                ASSERT_EQ(runs[index].load(), 1) << "round " << round << ", index " << index;
            ASSERT_LE(static_cast<int>(seen.threads().size()), c.threads) << "round " << round;
            if (c.threads == 1 && count > 0) {
                ASSERT_EQ(*seen.threads().begin(), std::this_thread::get_id());
            }
        }
        // As many tasks as allowed threads, each waiting for the others: the round spreads that wide.
        Concurrency together;
        executor.run(
            static_cast<std::size_t>(c.threads),
            [&](std::size_t) {
                together.enter();
                together.meet(c.threads);
                together.leave();
            },
            c.width);
        EXPECT_EQ(together.most(), c.threads);
    }
}

TEST(Executor, RunsARoundStartedFromInsideATaskOnThatTasksThread) {
    Executor outer(3);
    Executor other(2);
    std::atomic<int> innerRuns{0};
    std::atomic<int> elsewhere{0};
    std::atomic<int> backOnOuter{0};
    outer.run(6, [&](std::size_t) {
        const std::thread::id thread = std::this_thread::get_id();
        EXPECT_TRUE(outer.isRunningTaskOnThisThread());
        outer.run(5, [&](std::size_t) {
            ++innerRuns;
            if (std::this_thread::get_id() != thread)
                ++elsewhere;
        });
        // Through another executor and back: the outer round still holds its executor.
        other.run(2, [&](std::size_t) {
            const std::thread::id otherThread = std::this_thread::get_id();
            outer.run(3, [&](std::size_t) {
                if (std::this_thread::get_id() == otherThread)
                    ++backOnOuter;
            });
        });
    });
    EXPECT_FALSE(outer.isRunningTaskOnThisThread());
    EXPECT_EQ(innerRuns.load(), 30);
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_EQ(backOnOuter.load(), 6 * 2 * 3);
}

TEST(Executor, RethrowsAFailingTasksExceptionOnceAfterTheRoundAndStaysUsable) {
    struct Case {
        const char* label;
        int budget; // 0: no executor, the tasks run one after the other on the caller
    };
    const Case cases[] = {{"no executor", 0}, {"a budget of one", 1}, {"four threads", 4}};
    constexpr std::size_t count = 400;
    constexpr std::size_t failing = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<Executor> executor;
        if (c.budget > 0)
            executor.emplace(c.budget);
        Executor* const used = executor ? &*executor : nullptr;
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> inside{0};
        std::atomic<int> insideAtReturn{-1};
        int caught = 0;
        try {
            Executor::run(used, count, [&](std::size_t index) {
                ++inside;
                ++runs[index];
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --inside;
                if (index == failing)
                    throw std::runtime_error("task failed");
            });
        } catch (const std::runtime_error& error) {
            insideAtReturn = inside.load();
            ++caught;
            EXPECT_STREQ(error.what(), "task failed");
        }
        EXPECT_EQ(caught, 1);
        // No task still runs when the exception arrives; none ran twice, and the rest were skipped.
        EXPECT_EQ(insideAtReturn.load(), 0);
        std::size_t ran = 0;
        for (std::size_t index = 0; index < count; ++index) {
            ASSERT_LE(runs[index].load(), 1) << index;
            ran += static_cast<std::size_t>(runs[index].load());
        }
        EXPECT_EQ(runs[failing].load(), 1);
        EXPECT_LT(ran, count);
        if (c.budget <= 1) {
            EXPECT_EQ(ran, failing + 1);
        }

        std::vector<std::atomic<int>> again(count);
        Executor::run(used, count, [&](std::size_t index) { ++again[index]; });
        for (std::size_t index = 0; index < count; ++index)
            ASSERT_EQ(again[index].load(), 1) << index;
    }
}

TEST(Executor, RunsRoundsFromSeveralThreadsOneAfterTheOther) {
    Executor executor(4);
    constexpr int callers = 3;
    constexpr std::size_t rounds = 60;
    constexpr std::size_t count = 50;
    // Per caller: its tasks now running, and whether any ran beside another caller's.
    std::vector<std::atomic<int>> running(callers);
    std::atomic<int> overlaps{0};
    std::vector<std::vector<std::atomic<int>>> runs(callers);
    for (auto& perCaller : runs)
        perCaller = std::vector<std::atomic<int>>(rounds * count);
    // The callers are the threads of a second executor, each held until all have started so that no
    // thread of it runs two callers one after the other.
    Executor callerThreads(callers);
    std::latch started(callers);
    callerThreads.run(callers, [&](std::size_t callerIndex) {
        const int caller = static_cast<int>(callerIndex);
        started.arrive_and_wait();
        for (std::size_t round = 0; round < rounds; ++round)
            executor.run(count, [&](std::size_t index) {
                ++running[caller];
                for (int otherCaller = 0; otherCaller < callers; ++otherCaller)
                    if (otherCaller != caller && running[otherCaller].load() != 0)
                        ++overlaps;
                ++runs[caller][round * count + index];
                --running[caller];
            });
    });
    EXPECT_EQ(overlaps.load(), 0);
    for (int caller = 0; caller < callers; ++caller)
        for (std::size_t index = 0; index < rounds * count; ++index)
            ASSERT_EQ(runs[caller][index].load(), 1) << caller << " " << index;
}

TEST(SerialQueue, RunsTasksInOrderOffTheCallerAndFinishesQueuedOnesWhenItGoes) {
    Executor executor(1);
    std::vector<int> order;
    std::set<std::thread::id> threads;
    {
        std::shared_ptr<SerialQueue> queue = executor.serialQueue();
        // The first task holds the queue until every other task is posted.
        std::latch posted(1);
        queue->post([&] {
            posted.wait();
            order.push_back(0);
            threads.insert(std::this_thread::get_id());
        });
        const auto post = SerialQueue::poster(queue);
        for (int task = 1; task < 20; ++task)
            post([&, task] {
                order.push_back(task);
                threads.insert(std::this_thread::get_id());
            });
        posted.count_down();
    }
    ASSERT_EQ(order.size(), 20u);
    for (int task = 0; task < 20; ++task)
        EXPECT_EQ(order[static_cast<std::size_t>(task)], task);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

} // namespace vantiro
