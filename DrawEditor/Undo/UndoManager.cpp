/*
 * Keeps two stacks of action groups and forms each new group in openGroup_, whether the caller
 * opened it or run did. push picks the receiving stack from running_ and trims it to the limit.
 * Nested begin and end calls only change groupingLevel_, and undo and redo are refused until it is
 * back at 0.
 */
#include "DrawEditor/Undo/UndoManager.hpp"

#include <algorithm>
#include <utility>

namespace vantiro {

void UndoManager::setLevelsOfUndo(std::int64_t levels) {
    levelsOfUndo_ = std::max<std::int64_t>(levels, 0);
    trim(undoStack_);
    trim(redoStack_);
}

// The oldest groups sit at the front: with a limit of 3, a stack of 5 loses its first two.
void UndoManager::trim(std::deque<Group>& stack) const {
    if (levelsOfUndo_ == 0)
        return;
    while (static_cast<std::int64_t>(stack.size()) > levelsOfUndo_)
        stack.pop_front();
}

void UndoManager::beginUndoGrouping() {
    // While an undo or redo runs, openGroup_ already collects the opposite actions; replacing it
    // would lose them.
    if (groupingLevel_++ == 0 && !isRunning())
        openGroup_ = Group{};
}

bool UndoManager::endUndoGrouping() {
    if (groupingLevel_ == 0)
        return false;
    if (--groupingLevel_ > 0 || isRunning())
        return true;
    Group group = std::move(*openGroup_);
    openGroup_.reset();
    // An empty group leaves the redo stack alone; only a group with actions makes the undone steps
    // obsolete.
    if (!group.actions.empty()) {
        redoStack_.clear();
        push(std::move(group));
    }
    return true;
}

bool UndoManager::registerUndo(Target target, Handler handler) {
    if (openGroup_) {
        openGroup_->actions.push_back(Action{target, std::move(handler)});
        return true;
    }
    if (!groupsByEvent_)
        return false;
    beginUndoGrouping();
    openGroup_->actions.push_back(Action{target, std::move(handler)});
    endUndoGrouping();
    return true;
}

// With no group open, the name goes to the newest undo group, so a group can still be named after
// it closes.
void UndoManager::setActionName(std::string name) {
    if (openGroup_)
        openGroup_->name = std::move(name);
    else if (!undoStack_.empty() && !isRunning())
        undoStack_.back().name = std::move(name);
}

void UndoManager::push(Group group) {
    // Undoing fills the redo stack; both redoing and ordinary registration fill the undo stack.
    std::deque<Group>& stack = running_ == Running::undo ? redoStack_ : undoStack_;
    stack.push_back(std::move(group));
    trim(stack);
}

void UndoManager::removeActions(Group& group, Target target) {
    std::erase_if(group.actions, [target](const Action& action) { return action.target == target; });
}

void UndoManager::removeAllActions(Target target) {
    for (std::deque<Group>* stack : {&undoStack_, &redoStack_}) {
        for (Group& group : *stack)
            removeActions(group, target);
        std::erase_if(*stack, [](const Group& group) { return group.actions.empty(); });
    }
    // The open group stays even when emptied, because endUndoGrouping or run will still
    // dereference it.
    if (openGroup_)
        removeActions(*openGroup_, target);
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    if (openGroup_)
        openGroup_->actions.clear();
}

std::string UndoManager::undoActionName() const {
    return undoStack_.empty() ? std::string() : undoStack_.back().name;
}

std::string UndoManager::redoActionName() const {
    return redoStack_.empty() ? std::string() : redoStack_.back().name;
}

bool UndoManager::undo() {
    return canUndo() && run(Running::undo);
}

bool UndoManager::redo() {
    return canRedo() && run(Running::redo);
}

bool UndoManager::run(Running direction) {
    std::deque<Group>& source = direction == Running::undo ? undoStack_ : redoStack_;
    // Moved off the stack before any handler runs, so handlers can remove actions or register new
    // ones without disturbing the loop below.
    Group group = std::move(source.back());
    source.pop_back();
    running_ = direction;
    // What the handlers register forms the opposite group, named like the one being run unless they say.
    openGroup_ = Group{group.name, {}};
    for (auto action = group.actions.rbegin(); action != group.actions.rend(); ++action)
        action->handler();
    Group opposite = std::move(*openGroup_);
    openGroup_.reset();
    // Drops any level a handler left open, which would otherwise block later undo and redo.
    groupingLevel_ = 0;
    // Must come before running_ is reset, since push reads it to choose the stack.
    if (!opposite.actions.empty())
        push(std::move(opposite));
    running_ = Running::none;
    return true;
}

} // namespace vantiro
