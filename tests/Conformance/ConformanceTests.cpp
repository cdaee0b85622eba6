// Long seeded random runs over scenes, checked after every step. The ordinary test run covers a short,
// fixed list of seeds; run-long sets VANTIRO_CONFORMANCE_MINUTES (and VANTIRO_CONFORMANCE_FIRST_SEED) to
// keep drawing seeds for a given time. A failing seed is shrunk and printed as a reproducer that can be
// pasted into the regression tests.
#include "ConformanceRandom.hpp"
#include "ConformanceRun.hpp"
#include "SceneGenerator.hpp"
#include "SceneRun.hpp"
#include "StoreRun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace vantiro {

namespace Conformance {
namespace {

struct Budget {
    std::uint64_t firstSeed = 1;
    std::uint64_t seedCount = 0;
    double minutes = 0;
};

Budget budget(std::uint64_t defaultSeeds) {
    Budget result;
    result.seedCount = defaultSeeds;
    if (const char* first = std::getenv("VANTIRO_CONFORMANCE_FIRST_SEED"))
        result.firstSeed = std::strtoull(first, nullptr, 10);
    if (const char* count = std::getenv("VANTIRO_CONFORMANCE_SEEDS"))
        result.seedCount = std::strtoull(count, nullptr, 10);
    if (const char* minutes = std::getenv("VANTIRO_CONFORMANCE_MINUTES"))
        result.minutes = std::strtod(minutes, nullptr);
    return result;
}

struct Sizes {
    std::size_t elements;
    std::size_t links;
    std::size_t steps;
};

// Runs seeds from the budget; each failure is shrunk and reported. With a time budget, seeds are drawn
// until the time is up and the number of clean steps is printed.
void runSeeds(const char* suite, const ProgramRunner& run, const std::vector<StepKind>& kinds, Sizes sizes,
              std::uint64_t defaultSeeds) {
    const Budget plan = budget(defaultSeeds);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t seeds = 0;
    std::uint64_t cleanSteps = 0;
    std::uint64_t failures = 0;
    std::map<std::string, std::size_t> tallies;
    for (std::uint64_t seed = plan.firstSeed;; ++seed) {
        if (plan.minutes > 0) {
            const std::chrono::duration<double, std::ratio<60>> elapsed =
                std::chrono::steady_clock::now() - start;
            if (elapsed.count() >= plan.minutes)
                break;
        } else if (seed >= plan.firstSeed + plan.seedCount) {
            break;
        }
        ++seeds;
        Program program = randomProgram(seed, sizes.elements, sizes.links, sizes.steps, kinds);
        // A few seeds draw a scene of a few thousand elements, with fewer steps.
        if (seed % 100 == 17) {
            Random large(seed ^ 0xB16B16ull);
            const std::size_t count = 2000 + large.index(1000);
            while (program.elements.size() < count)
                program.elements.push_back(large.fork());
            for (std::size_t k = 0; k < count / 8; ++k)
                program.links.push_back(large.fork());
            program.steps.resize(std::min<std::size_t>(program.steps.size(), 10));
        }
        const RunOutcome outcome = run(program);
        cleanSteps += outcome.cleanSteps;
        for (const auto& [what, count] : outcome.tallies)
            tallies[what] += count;
        if (!outcome.failure)
            continue;
        ++failures;
        const Program small = shrink(program, *outcome.failure, run, 600);
        const RunOutcome again = run(small);
        const Failure& failure = again.failure ? *again.failure : *outcome.failure;
        ADD_FAILURE() << suite << " seed " << seed << ": "
                      << report(again.failure ? small : program, failure);
        if (failures >= 5)
            break;
    }
    if (std::getenv("VANTIRO_CONFORMANCE_TALLIES") != nullptr)
        for (const auto& [what, count] : tallies)
            std::cout << "  " << what << ": " << count << "\n";
    std::cout << suite << ": " << seeds << " seeds, " << cleanSteps << " steps run clean, " << failures
              << " failing seed(s)\n";
}

TEST(SceneConformance, RandomRunsKeepEveryInvariant) {
    runSeeds("scene", runOnScene, sceneStepKinds(), Sizes{14, 14, 60}, 100);
}

TEST(StoreConformance, RandomRunsKeepEveryInvariant) {
    runSeeds("store", runOnStore, storeStepKinds(), Sizes{14, 14, 60}, 100);
}

} // namespace
} // namespace Conformance

} // namespace vantiro
