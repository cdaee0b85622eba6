#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawModel/Values/LiveProviders.hpp"

#include "tests/Common/TogetherOnThreads.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantiro {

namespace {

struct Draws {
    std::vector<std::string> ids;
    std::vector<std::int64_t> times;
    std::vector<std::int64_t> randoms;
    bool operator==(const Draws&) const = default;
};

// The draws of making two elements: an identifier, a seed, a nonce and the time each.
Draws makeTwo(const ElementProviders& providers) {
    Draws draws;
    for (int i = 0; i < 2; ++i) {
        draws.ids.push_back(providers.ids.makeID().rawValue());
        draws.randoms.push_back(providers.random.nextInt());
        draws.randoms.push_back(providers.random.nextInt());
        draws.times.push_back(providers.clock.now());
    }
    return draws;
}

TEST(FixedProviders, RepeatTheSameDraws) {
    const Draws first = makeTwo(FixedProviders::deterministic());
    EXPECT_EQ(first, makeTwo(FixedProviders::deterministic()));
    EXPECT_EQ(first.ids, (std::vector<std::string>{"id-1", "id-2"}));
    EXPECT_EQ(first.randoms, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(first.times, (std::vector<std::int64_t>{1'700'000'000'000, 1'700'000'000'000}));

    const RandomProvider cycle = FixedProviders::sequence({7, 9});
    const RandomProvider copy = cycle; // copies share the position
    EXPECT_EQ(cycle.nextInt(), 7);
    EXPECT_EQ(copy.nextInt(), 9);
    EXPECT_EQ(cycle.nextInt(), 7);
    EXPECT_EQ(FixedProviders::sequence({}).nextInt(), 0);
    EXPECT_EQ(FixedProviders::countingIDs("shape-").makeID().rawValue(), "shape-1");
}

TEST(LiveProviders, GiveUuidsMillisecondsAndValuesInRange) {
    const ElementProviders live = LiveProviders::all();
    // Enough draws to run through several blocks of the random source.
    std::set<std::string> ids;
    for (int i = 0; i < 600; ++i) {
        const std::string id = live.ids.makeID().rawValue();
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id[14], '4');
        EXPECT_EQ(id.find_first_of("abcdef"), std::string::npos); // upper-case hex
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 600u);

    const auto wallClock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t before = wallClock();
    const std::int64_t now = live.clock.now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, wallClock() + 1);

    std::set<std::int64_t> values;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t value = live.random.nextInt();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 2147483647);
        values.insert(value);
    }
    // Two equal values among 2000 draws of 31 bits happen about once in a thousand runs; more would mean
    // bytes handed out twice.
    EXPECT_GE(values.size(), 1998u);
}

// Copies share one buffer of random bytes, and threads drawing from it never receive the same bytes.
TEST(LiveProviders, CopiesDrawnFromSeveralThreadsGiveDistinctIdentifiers) {
    const ElementIDProvider ids = LiveProviders::ids();
    std::vector<std::vector<std::string>> drawn(4);
    TestThreads::runTogether(static_cast<int>(drawn.size()), [&](std::size_t index) {
        const ElementIDProvider copy = ids;
        for (int i = 0; i < 500; ++i)
            drawn[index].push_back(copy.makeID().rawValue());
    });
    std::set<std::string> all;
    for (const std::vector<std::string>& mine : drawn)
        all.insert(mine.begin(), mine.end());
    EXPECT_EQ(all.size(), 2000u);
}

} // namespace

} // namespace vantiro
