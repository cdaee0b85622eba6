// The typing history of one text edit, kept on the session's own source rather than in the overlay's
// view: an undo after the session rewrote the text (tabs expanded, breaks normalised, a rejected change
// taken back) then restores a source the session produced itself, never a range of a display that is no
// longer there. Each step is the smallest splice between two sources; typing that continues where the last
// insertion ended joins that step.
#pragma once

#include "DrawRendering/Text/TextRange.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

class TextSourceHistory {
public:
    // Between two sources: at a UTF-8 offset, `removed` was replaced by `inserted`.
    struct Splice {
        std::size_t offset = 0;
        std::string removed;
        std::string inserted;

        static Splice between(const std::string& before, const std::string& after);
        // `after` (which holds `inserted` at the offset) taken back to `before`.
        std::string reverted(const std::string& after) const;
        Splice inverse() const { return Splice{offset, inserted, removed}; }

        bool operator==(const Splice&) const = default;
    };

    // The change from one source to the next as a new undo step (or part of the last one when it continues
    // the last insertion); the redo steps are dropped. Nothing for equal sources.
    void record(const std::string& before, const std::string& after);
    // Ends the current step: the next change starts a new one.
    void seal() { joinable_ = false; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The step an undo (redo) would take back (apply again), without taking it.
    const Splice* nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const Splice* nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    // After the caller applied the step: it moves to the other stack.
    void didUndo();
    void didRedo();

private:
    std::vector<Splice> undo_;
    std::vector<Splice> redo_;
    bool joinable_ = false;
};

} // namespace vantiro
