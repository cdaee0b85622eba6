// What a canvas answers when its window deactivates or is about to close, and the contracts by which it
// settles what is running: every running pointer interaction is cancelled (all of them, even after a
// refusal), the pan is reset, and before a close the live text edit is finished. The application decides
// from the answer whether the window may close and logs a refusal.
//
// The canvas holds the interactions; here they are seen through narrow records so that the contracts stand
// (and are tested) on their own.
#pragma once

#include <functional>
#include <span>

namespace vantiro {

class EditorCanvasView;

// What kept the canvas from settling.
enum class EditorCanvasLifecycleFailure { continuousInteraction, textDerivation, textTransaction };

class EditorCanvasDeactivationOutcome {
public:
    enum class Kind { blocked, idle, cancelled };

    static EditorCanvasDeactivationOutcome blocked(EditorCanvasLifecycleFailure failure) {
        return EditorCanvasDeactivationOutcome(Kind::blocked, failure);
    }
    static EditorCanvasDeactivationOutcome idle() { return EditorCanvasDeactivationOutcome(Kind::idle, {}); }
    static EditorCanvasDeactivationOutcome cancelled() {
        return EditorCanvasDeactivationOutcome(Kind::cancelled, {});
    }

    Kind kind() const { return kind_; }
    // Meaningful only for blocked.
    EditorCanvasLifecycleFailure failure() const { return failure_; }

    friend bool operator==(const EditorCanvasDeactivationOutcome& a,
                           const EditorCanvasDeactivationOutcome& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::blocked || a.failure_ == b.failure_);
    }

private:
    EditorCanvasDeactivationOutcome(Kind kind, EditorCanvasLifecycleFailure failure)
        : kind_(kind), failure_(failure) {}

    Kind kind_;
    EditorCanvasLifecycleFailure failure_;
};

class EditorCanvasClosePreparation {
public:
    enum class Kind { blocked, ready, readyAfterDurableTextEdit };

    static EditorCanvasClosePreparation blocked(EditorCanvasLifecycleFailure failure) {
        return EditorCanvasClosePreparation(Kind::blocked, failure);
    }
    // Settling made no document change.
    static EditorCanvasClosePreparation ready() { return EditorCanvasClosePreparation(Kind::ready, {}); }
    // Settling applied the live text edit to the document.
    static EditorCanvasClosePreparation readyAfterDurableTextEdit() {
        return EditorCanvasClosePreparation(Kind::readyAfterDurableTextEdit, {});
    }

    Kind kind() const { return kind_; }
    EditorCanvasLifecycleFailure failure() const { return failure_; }
    bool isBlocked() const { return kind_ == Kind::blocked; }

    friend bool operator==(const EditorCanvasClosePreparation& a, const EditorCanvasClosePreparation& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::blocked || a.failure_ == b.failure_);
    }

private:
    EditorCanvasClosePreparation(Kind kind, EditorCanvasLifecycleFailure failure)
        : kind_(kind), failure_(failure) {}

    Kind kind_;
    EditorCanvasLifecycleFailure failure_;
};

// Told by the canvas's host wrapper when a canvas is created for a window and when it is about to go; the
// observer tears a detached canvas down.
class EditorCanvasLifecycleObserver {
public:
    virtual ~EditorCanvasLifecycleObserver() = default;

    virtual void canvasDidAttach(EditorCanvasView& canvas) = 0;
    virtual void canvasWillDetach(EditorCanvasView& canvas) = 0;
};

namespace EditorCanvasLifecycle {

// One running pointer interaction as the contracts see it: the drawing gesture, the selection gesture or
// the freehand stroke.
struct CancellableInteraction {
    std::function<bool()> isRunning;
    // False when the store refused to cancel.
    std::function<bool()> cancel;
};

// How finishing the live text edit for a window close came out.
enum class TextEditSettlement {
    // No edit, or it was cancelled, or applied without a change.
    unchanged,
    // Applied as an insertion, replacement or removal of a text or label.
    durableChange,
    // Kept open: its store transaction failed.
    retainedAfterTransactionFailure,
    // Kept open for any other failure.
    retainedAfterDerivationFailure,
};

// Notes what is running (the interactions and a pan drag), cancels every interaction even after a
// refusal, then resets the pan. Blocked on any refusal; cancelled when something ran; else idle.
EditorCanvasDeactivationOutcome deactivate(std::span<const CancellableInteraction> interactions,
                                           bool isPanning, const std::function<void()>& resetNavigation);

// Deactivates; a blocked deactivation blocks the close before the text edit is touched. Otherwise the text
// edit is finished and its settlement decides; a retained edit gets the keyboard back (refocus) and blocks.
EditorCanvasClosePreparation prepareForClose(EditorCanvasDeactivationOutcome deactivation,
                                             const std::function<TextEditSettlement()>& finishTextEdit,
                                             const std::function<void()>& refocusTextEdit);

} // namespace EditorCanvasLifecycle

} // namespace vantiro
