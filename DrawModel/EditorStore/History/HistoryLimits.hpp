// How much undo a document keeps: at most so many transactions, and at most so many element changes summed
// over the kept deltas. The newest transaction is always kept, however large.
#pragma once

#include <cstdint>

namespace vantiro {

class HistoryLimits {
public:
    // Both limits must be at least 1; a smaller value is a programming error and stops the program.
    HistoryLimits(std::int64_t maxTransactions, std::int64_t maxAffectedElements);

    // 100 transactions and 10,000 affected elements: what every document's store is built with.
    static HistoryLimits defaults() { return HistoryLimits(100, 10'000); }

    std::int64_t maxTransactions() const { return maxTransactions_; }
    std::int64_t maxAffectedElements() const { return maxAffectedElements_; }

    bool operator==(const HistoryLimits&) const = default;

private:
    std::int64_t maxTransactions_;
    std::int64_t maxAffectedElements_;
};

} // namespace vantiro
