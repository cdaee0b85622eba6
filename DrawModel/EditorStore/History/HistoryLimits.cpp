/*
 * Builds the pair of undo limits and stops the program with a message on stderr when either one is
 * below 1.
 */
#include "DrawModel/EditorStore/History/HistoryLimits.hpp"

#include <cstdio>
#include <cstdlib>

namespace vantiro {

HistoryLimits::HistoryLimits(std::int64_t maxTransactions, std::int64_t maxAffectedElements)
    : maxTransactions_(maxTransactions), maxAffectedElements_(maxAffectedElements) {
    if (maxTransactions < 1 || maxAffectedElements < 1) {
        std::fputs("HistoryLimits: both limits must be at least 1\n", stderr);
        std::abort();
    }
}

} // namespace vantiro
