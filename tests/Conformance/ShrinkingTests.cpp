// The shrinker against runs whose failures are known exactly: it must come down to the steps, links and
// elements the failure needs, single ones included, and never trade the failure for another check.
#include "ConformanceRun.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantiro {

namespace Conformance {
namespace {

bool hasStep(const Program& program, std::uint64_t seed) {
    return std::ranges::any_of(program.steps, [&](const Step& step) { return step.seed == seed; });
}

bool has(const std::vector<std::uint64_t>& list, std::uint64_t seed) {
    return std::ranges::find(list, seed) != list.end();
}

// Each planted failure has the same step name and message, so the check's name is the main thing
// that tells one failure from another in the cases below.
RunOutcome failing(const char* check, std::size_t step) {
    RunOutcome outcome;
    outcome.failure = Failure{step, "step", Violation{check, "planted"}};
    return outcome;
}

// Seeds come from separate ranges: steps 1000 to 1059, elements 2000 to 2013, links 3000 to 3009.
// One number therefore names one entry of one list, and a case can say exactly which entries must
// survive.
Program sample() {
    Program program;
    program.documentSeed = 99;
    for (std::uint64_t k = 0; k < 60; ++k)
        program.steps.push_back(Step{StepKind::translate, 1000 + k});
    for (std::uint64_t k = 0; k < 14; ++k)
        program.elements.push_back(2000 + k);
    for (std::uint64_t k = 0; k < 10; ++k)
        program.links.push_back(3000 + k);
    return program;
}

// Every runner here decides from the program's contents alone, so the smallest failing program is
// known beforehand and can be compared exactly.
TEST(Shrinking, ComesDownToWhatTheFailureNeeds) {
    struct Case {
        const char* name;
        ProgramRunner run;
        std::vector<std::uint64_t> steps;
        std::vector<std::uint64_t> elements;
        std::vector<std::uint64_t> links;
        // Any elements will do, as long as there are this many.
        std::size_t anyElements = 0;
    };
    const std::vector<Case> cases{
        {"two single steps and one element out of sixty steps and fourteen elements",
         [](const Program& p) {
             return hasStep(p, 1010) && hasStep(p, 1050) && has(p.elements, 2005) ? failing("planted", 1)
                                                                                  : RunOutcome{};
         },
         {1010, 1050},
         {2005},
         {},
         0},
        {"the last step and the last link alone",
         [](const Program& p) {
             // Seeds 1059 and 3009 are the last entries of their lists, so the shrinker must be
             // able to drop everything in front of them and keep the tail.
             return hasStep(p, 1059) && has(p.links, 3009) ? failing("planted", 1) : RunOutcome{};
         },
         {1059},
         {},
         {3009},
         0},
        {"three elements, whichever they are",
         [](const Program& p) { return p.elements.size() >= 3 ? failing("planted", 0) : RunOutcome{}; },
         {},
         {},
         {},
         3},
        {"a drop that fails another check is no reproduction",
         [](const Program& p) {
             // With 1020 kept and 1030 dropped the run still fails, but on "another". A shrinker
             // that took any failure as a reproduction would end at 1020 alone.
             if (hasStep(p, 1020))
                 return hasStep(p, 1030) ? failing("planted", 1) : failing("another", 1);
             return RunOutcome{};
         },
         {1020, 1030},
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Program program = sample();
        const RunOutcome outcome = c.run(program);
        ASSERT_TRUE(outcome.failure.has_value());
        const Program small = shrink(program, *outcome.failure, c.run, 600);
        std::vector<std::uint64_t> steps;
        for (const Step& step : small.steps)
            steps.push_back(step.seed);
        // The vectors are compared in order, so the kept steps must also stay in their original
        // sequence.
        EXPECT_EQ(steps, c.steps);
        if (c.anyElements > 0)
            EXPECT_EQ(small.elements.size(), c.anyElements);
        else
            EXPECT_EQ(small.elements, c.elements);
        EXPECT_EQ(small.links, c.links);
        // The shrunk program is run afresh: it must still fail, and on the planted check.
        const RunOutcome again = c.run(small);
        ASSERT_TRUE(again.failure.has_value());
        EXPECT_EQ(again.failure->violation.check, "planted");
    }
}

} // namespace
} // namespace Conformance

} // namespace vantiro
