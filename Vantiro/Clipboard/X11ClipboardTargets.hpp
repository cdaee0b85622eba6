// The types another program offers on an X11 selection, asked over a display connection of our own, so
// that only the asking thread waits, and no longer than it allows: an owner that has stopped answering
// (a stopped process, a hung program) cannot hold the windows up.
#pragma once

#include <atomic>
#include <chrono>
#include <expected>
#include <string>
#include <vector>

namespace vantiro {

enum class X11ClipboardTargetsError {
    displayUnavailable,
    ownerDidNotAnswer,
    cancelled,
};

namespace X11ClipboardTargets {

// The atom names of the owner's TARGETS answer, in its order; empty when nobody owns the selection or the
// owner refuses. `selection` is the selection's atom name ("CLIPBOARD", "PRIMARY"). Blocks the caller for
// at most `bound` (and stops soon after `cancelled` is set): never call it on the main thread.
std::expected<std::vector<std::string>, X11ClipboardTargetsError>
read(const std::string& selection, std::chrono::milliseconds bound, const std::atomic<bool>& cancelled);

} // namespace X11ClipboardTargets

} // namespace vantiro
