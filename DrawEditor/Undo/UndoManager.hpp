// The window's undo manager, which the Edit menu's Undo and Redo items and their titles are bound to. It
// holds labelled groups of undo actions, each action a handler with the target it belongs to: undoing a
// group runs its handlers newest first, and whatever they register meanwhile forms one group on the redo
// stack (while redoing, on the undo stack). A registration outside undo and redo empties the redo stack.
// A level limit discards the oldest groups beyond it, also when it is lowered. Headless and main-thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

class UndoManager {
public:
    // What actions belong to: an object that can take all of its actions back at once.
    using Target = const void*;
    using Handler = std::function<void()>;

    // 0 levels: no limit.
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool groupsByEvent) { groupsByEvent_ = groupsByEvent; }
    std::int64_t levelsOfUndo() const { return levelsOfUndo_; }
    // A smaller limit at once discards the oldest groups of both stacks beyond it; negative counts as 0.
    void setLevelsOfUndo(std::int64_t levels);

    // Groups nest; the outermost end closes the group, which is kept only when it holds an action.
    void beginUndoGrouping();
    // False, changing nothing, without an open group.
    bool endUndoGrouping();
    int groupingLevel() const { return groupingLevel_; }

    // Into the open group; with no group open, a group of its own when grouping by event and refused
    // (false) otherwise.
    bool registerUndo(Target target, Handler handler);
    // Names the open group, or the group an undo or redo is forming.
    void setActionName(std::string name);

    // Every action of the target leaves both stacks and the group being formed; groups left empty go.
    void removeAllActions(Target target);
    void removeAllActions();

    bool canUndo() const { return !undoStack_.empty() && groupingLevel_ == 0 && !isRunning(); }
    bool canRedo() const { return !redoStack_.empty() && groupingLevel_ == 0 && !isRunning(); }
    // The newest group's name; empty when there is none.
    std::string undoActionName() const;
    std::string redoActionName() const;
    std::size_t undoCount() const { return undoStack_.size(); }
    std::size_t redoCount() const { return redoStack_.size(); }
    bool isUndoing() const { return running_ == Running::undo; }
    bool isRedoing() const { return running_ == Running::redo; }

    // Runs the newest group; false when there is none, a group is open or an undo or redo is running.
    bool undo();
    bool redo();

private:
    struct Action {
        Target target;
        Handler handler;
    };
    struct Group {
        std::string name;
        std::vector<Action> actions;
    };
    enum class Running : std::uint8_t { none, undo, redo };

    bool isRunning() const { return running_ != Running::none; }
    bool run(Running direction);
    // Onto the stack the current activity fills, trimmed to the limit.
    void push(Group group);
    void trim(std::deque<Group>& stack) const;
    static void removeActions(Group& group, Target target);

    bool groupsByEvent_ = true;
    std::int64_t levelsOfUndo_ = 0;
    int groupingLevel_ = 0;
    std::optional<Group> openGroup_;
    Running running_ = Running::none;
    // Oldest first.
    std::deque<Group> undoStack_;
    std::deque<Group> redoStack_;
};

} // namespace vantiro
