// The outcome of running one program: the first step whose checks failed, with the check and what it
// saw, and how far the run got. Step 0 is the starting scene; step k is the k-th step of the program.
#pragma once

#include "ConformanceProgram.hpp"
#include "SceneChecks.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vantiro {

namespace Conformance {

struct Failure {
    // 0 for the starting scene, k for the program's k-th step (counting from 1).
    std::size_t step = 0;
    std::string stepName;
    Violation violation;
};

struct RunOutcome {
    std::optional<Failure> failure;
    // Steps that ran with every check passing.
    std::size_t cleanSteps = 0;
    // How often each kind of step ended each way ("paste: recorded", "undo: refused"), to show what a run
    // exercised.
    std::map<std::string, std::size_t> tallies;
};

using ProgramRunner = std::function<RunOutcome(const Program&)>;

// One readable paragraph: the failing step and check, then the program that reproduces it.
std::string report(const Program& program, const Failure& failure);

// A smaller program that still fails with the same check, found by dropping chunks of steps, links and
// elements while the run keeps failing that way, and then single ones from the end. At most `budget`
// runs are spent.
Program shrink(const Program& failing, const Failure& failure, const ProgramRunner& run, std::size_t budget);

} // namespace Conformance

} // namespace vantiro
