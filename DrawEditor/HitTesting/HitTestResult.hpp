// What a scene hit test finds under a view point: handle candidates in the order they should win, then
// element bodies from the top of the z-order down, each element once; and the counters of the work done.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vantiro {

// A handle of some kind, or the body of an element.
class HitPart {
public:
    static HitPart handle(SelectionHandleKind kind) { return HitPart(kind); }
    static HitPart body() { return HitPart(std::nullopt); }

    // The handle's kind; none for a body.
    std::optional<SelectionHandleKind> handleKind() const { return handle_; }
    bool isBody() const { return !handle_; }

    bool operator==(const HitPart&) const = default;

private:
    explicit HitPart(std::optional<SelectionHandleKind> handle) : handle_(handle) {}
    std::optional<SelectionHandleKind> handle_;
};

struct HitCandidate {
    // Always an element target for a body.
    SelectionHandleTarget target;
    HitPart part;

    bool operator==(const HitCandidate&) const = default;
};

struct HitTestStatistics {
    // Every element of the snapshot, deleted ones included.
    std::int64_t elementsConsidered = 0;
    // Deleted, locked and unsupported elements.
    std::int64_t policySkips = 0;
    std::int64_t broadPhaseRejects = 0;
    std::int64_t preciseTests = 0;
    // Body candidates only.
    std::int64_t hits = 0;

    bool operator==(const HitTestStatistics&) const = default;
};

struct HitTestResult {
    std::vector<HitCandidate> candidates;
    HitTestStatistics statistics;

    bool operator==(const HitTestResult&) const = default;
};

} // namespace vantiro
