#include "ConformanceRun.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace vantiro {

namespace Conformance {

namespace {

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::setw(16) << std::setfill('0') << value << "ull";
    return text.str();
}

// Drops chunks of one list of the program, largest chunks first, keeping every drop after which the run
// still fails with the same check. Returns whether anything was dropped.
template <class T>
bool dropChunks(Program& program, std::vector<T> Program::*list, const std::string& check,
                const ProgramRunner& run, std::size_t& budget) {
    bool dropped = false;
    std::size_t chunk = std::max<std::size_t>(1, (program.*list).size() / 2);
    while (chunk >= 1 && budget > 0) {
        bool progress = false;
        for (std::size_t start = 0; start < (program.*list).size() && budget > 0;) {
            Program candidate = program;
            auto& items = candidate.*list;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(start),
                        items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), start + chunk)));
            --budget;
            const RunOutcome outcome = run(candidate);
            if (outcome.failure && outcome.failure->violation.check == check) {
                program = std::move(candidate);
                progress = dropped = true;
            } else {
                start += chunk;
            }
        }
        if (!progress)
            chunk /= 2;
    }
    return dropped;
}

// Tries dropping each single item of one list, from the last to the first, keeping every drop after which
// the run still fails with the same check. Dropping a late item leaves everything before it as it was
// (steps draw against the state they meet, elements take their identifiers from their places), so going
// backwards loses no drop that a forward pass would have spoilt for the items after it.
template <class T>
bool dropSingles(Program& program, std::vector<T> Program::*list, const std::string& check,
                 const ProgramRunner& run, std::size_t& budget) {
    bool dropped = false;
    for (std::size_t k = (program.*list).size(); k > 0 && budget > 0; --k) {
        Program candidate = program;
        auto& items = candidate.*list;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(k - 1));
        --budget;
        const RunOutcome outcome = run(candidate);
        if (outcome.failure && outcome.failure->violation.check == check) {
            program = std::move(candidate);
            dropped = true;
        }
    }
    return dropped;
}

} // namespace

std::string describe(const Program& program) {
    std::ostringstream text;
    text << "Program{\n    .documentSeed = " << hex(program.documentSeed) << ",\n    .elements = {";
    for (std::size_t k = 0; k < program.elements.size(); ++k)
        text << (k ? ", " : "") << hex(program.elements[k]);
    text << "},\n    .links = {";
    for (std::size_t k = 0; k < program.links.size(); ++k)
        text << (k ? ", " : "") << hex(program.links[k]);
    text << "},\n    .steps = {\n";
    for (const Step& step : program.steps)
        text << "        {StepKind::" << name(step.kind) << ", " << hex(step.seed) << "},\n";
    text << "    },\n}";
    return text.str();
}

std::string report(const Program& program, const Failure& failure) {
    std::ostringstream text;
    text << "check \"" << failure.violation.check << "\" failed at step " << failure.step << " ("
         << failure.stepName << "): " << failure.violation.detail << "\nreproducer:\n"
         << describe(program) << "\n";
    return text.str();
}

Program shrink(const Program& failing, const Failure& failure, const ProgramRunner& run, std::size_t budget) {
    Program program = failing;
    const std::string& check = failure.violation.check;
    // Nothing after the failing step matters.
    if (failure.step < program.steps.size()) {
        Program cut = program;
        cut.steps.resize(failure.step);
        const RunOutcome outcome = run(cut);
        if (outcome.failure && outcome.failure->violation.check == check)
            program = std::move(cut);
    }
    bool progress = true;
    while (progress && budget > 0) {
        progress = false;
        progress |= dropChunks(program, &Program::steps, check, run, budget);
        progress |= dropChunks(program, &Program::links, check, run, budget);
        progress |= dropChunks(program, &Program::elements, check, run, budget);
    }
    // Then single steps, links and elements from the end, until none more can go.
    progress = true;
    while (progress && budget > 0) {
        progress = false;
        progress |= dropSingles(program, &Program::steps, check, run, budget);
        progress |= dropSingles(program, &Program::links, check, run, budget);
        progress |= dropSingles(program, &Program::elements, check, run, budget);
    }
    if (budget > 0 && program.documentSeed != 0) {
        Program plain = program;
        plain.documentSeed = 0;
        const RunOutcome outcome = run(plain);
        if (outcome.failure && outcome.failure->violation.check == check)
            program = std::move(plain);
    }
    return program;
}

} // namespace Conformance

} // namespace vantiro
