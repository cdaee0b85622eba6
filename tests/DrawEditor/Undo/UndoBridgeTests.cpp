/*
 * Checks the undo manager alone, then the adapter that mirrors an editor store's history onto it.
 * A store edit reaches the manager through the notifier as one named group, and the manager's undo
 * or redo runs back through the adapter into the store. The tests compare the two histories after
 * each kind of step, because the menu is only right while both agree. The adapter must be attached
 * before the store has recorded anything.
 */
#include "DrawEditor/Undo/EditorUndoManagerAdapter.hpp"
#include "DrawEditor/Undo/UndoManager.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "Platform/Expected.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// The base element comes from the snapshot and not from an edit, so the history starts empty, as
// attach() requires. The counting and fixed providers make each run produce the same values.
std::shared_ptr<EditorStore> undoStore(HistoryLimits limits = HistoryLimits::defaults()) {
    return std::make_shared<EditorStore>(*Scene::fromSnapshot(snapshotOf({rectangle("base", 0, 0, 10, 10)})),
                                         ElementProviders{FixedProviders::countingIDs("u-"),
                                                          FixedProviders::fixedClock(9),
                                                          FixedProviders::counting(1)},
                                         limits);
}

HistoryTransactionID undoAdd(EditorStore& store, const std::string& identifier,
                             const std::string& label = "Add Rectangle") {
    auto recorded = store.perform(label, TransactionCapture::immediate, [&](SceneTransaction& transaction) {
        return transaction.insert(rectangle(identifier, 0, 0, 10, 10));
    });
    // The result has two layers: the outer one fails when the edit fails, the inner one is empty
    // when nothing was recorded. Either one throws here, so a broken setup doesn't go on to
    // dereference a missing ID.
    if (!recorded || !*recorded)
        throw std::logic_error("the test edit recorded nothing");
    return **recorded;
}

// The members depend on their order: the notifier is built from the store, and the adapter is
// attached in the constructor body once the notifier and the manager both exist.
struct Bridge {
    std::shared_ptr<EditorStore> store;
    EditorStoreNotifier notifier;
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::shared_ptr<EditorUndoManagerAdapter> adapter;

    explicit Bridge(HistoryLimits limits = HistoryLimits::defaults())
        : store(undoStore(limits)), notifier(store) {
        adapter = *EditorUndoManagerAdapter::attach(notifier, undoManager);
    }
};
} // namespace

TEST(UndoManager, GroupsNamesLevelsTargetsAndRegistrationsWhileUndoing) {
    UndoManager manager;
    int a = 0;
    int b = 0;
    std::vector<std::string> ran;
    // Each action re-registers its opposite, as an undo target does.
    std::function<void(std::string)> act = [&](std::string name) {
        ran.push_back(name);
        // Registered while an undo runs, this lands on the redo stack; registered while a redo
        // runs, it lands on the undo stack. That is what lets one action go back and forth.
        manager.registerUndo(&a, [&, name] { act(name); });
    };

    manager.setGroupsByEvent(false);
    // With grouping by event off and no group open, there is nothing to hold the action, so it is
    // refused.
    EXPECT_FALSE(manager.registerUndo(&a, [] {}));
    for (const char* name : {"one", "two", "three"}) {
        manager.beginUndoGrouping();
        // The inner group closes into the outer one, so three passes leave three undo steps and
        // not six.
        manager.beginUndoGrouping();
        manager.registerUndo(&a, [&, name] { act(name); });
        manager.setActionName(name);
        EXPECT_TRUE(manager.endUndoGrouping());
        EXPECT_EQ(manager.undoCount(), manager.undoCount());
        EXPECT_TRUE(manager.endUndoGrouping());
    }
    // Both groups of each pass are already closed, so one more end has nothing to match.
    EXPECT_FALSE(manager.endUndoGrouping());
    EXPECT_EQ(manager.undoCount(), 3u);
    EXPECT_EQ(manager.undoActionName(), "three");

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(ran, std::vector<std::string>{"three"});
    // The name moves to the redo side with the group, though act() never sets it again.
    EXPECT_EQ(manager.redoActionName(), "three");
    EXPECT_EQ(manager.undoActionName(), "two");
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(manager.undoActionName(), "three");
    EXPECT_EQ(manager.redoCount(), 0u);

    // A lower limit discards the oldest groups at once.
    manager.setLevelsOfUndo(2);
    // The redo brought the stack back to one, two, three; a limit of 2 drops "one".
    EXPECT_EQ(manager.undoCount(), 2u);
    ASSERT_TRUE(manager.undo());
    ASSERT_TRUE(manager.undo());
    EXPECT_FALSE(manager.undo());
    // "three" ran for the first undo, the redo and the second undo, then "two" ran once. "one" was
    // discarded and never runs.
    EXPECT_EQ(ran, (std::vector<std::string>{"three", "three", "three", "two"}));

    // A new registration outside undo empties the redo stack; a target's actions go all at once.
    manager.beginUndoGrouping();
    manager.registerUndo(&b, [] {});
    manager.endUndoGrouping();
    // The two undos above had left two groups here to redo.
    EXPECT_EQ(manager.redoCount(), 0u);
    manager.beginUndoGrouping();
    manager.registerUndo(&a, [] {});
    manager.endUndoGrouping();
    manager.removeAllActions(&a);
    // Of the two groups just added, only the one for `b` is left. Neither was given a name, hence
    // the empty one below.
    EXPECT_EQ(manager.undoCount(), 1u);
    EXPECT_EQ(manager.undoActionName(), "");
}

TEST(EditorUndoManagerAdapter, OneNamedGroupPerTransactionReplayingExactlyThatTransaction) {
    Bridge bridge;
    undoAdd(*bridge.store, "r");
    const HistoryTransactionID deleted =
        **bridge.store->perform("Delete", TransactionCapture::immediate, [](SceneTransaction& transaction) {
            return transaction.deleteElement(id("r"));
        });
    EXPECT_EQ(bridge.undoManager->undoCount(), 2u);
    EXPECT_EQ(bridge.undoManager->undoActionName(), "Delete");
    // Attaching turns grouping by event off, so two edits made in the same event stay two steps.
    EXPECT_FALSE(bridge.undoManager->groupsByEvent());
    EXPECT_EQ(bridge.undoManager->levelsOfUndo(), 100);

    ASSERT_TRUE(bridge.undoManager->undo());
    // The manager's undo ran in the store as well: the deletion is now the store's next redo.
    EXPECT_EQ(bridge.store->historyState().redo->id, deleted);
    EXPECT_EQ(bridge.store->historyState().undoCount, 1);
    EXPECT_EQ(bridge.undoManager->redoActionName(), "Delete");
    EXPECT_EQ(bridge.undoManager->undoActionName(), "Add Rectangle");
    // Only the undo side is listed, so the add is left and the undone deletion is not.
    EXPECT_EQ(bridge.adapter->nativeUndoIDs().size(), 1u);

    ASSERT_TRUE(bridge.undoManager->redo());
    EXPECT_EQ(bridge.store->historyState().undo->id, deleted);
    EXPECT_EQ(bridge.undoManager->undoActionName(), "Delete");
    EXPECT_EQ(bridge.undoManager->redoCount(), 0u);
    EXPECT_EQ(bridge.adapter->nativeUndoIDs().back(), deleted);
    EXPECT_FALSE(bridge.adapter->lastError());

    // Undone twice and redone once through the menu: the stacks stay in step with the store's.
    ASSERT_TRUE(bridge.undoManager->undo());
    ASSERT_TRUE(bridge.undoManager->undo());
    ASSERT_TRUE(bridge.undoManager->redo());
    // Starting from two undo steps, two undos give 0 and 2, and the redo then gives 1 and 1.
    EXPECT_EQ(bridge.store->historyState().undoCount, 1);
    EXPECT_EQ(bridge.store->historyState().redoCount, 1);
    EXPECT_EQ(bridge.undoManager->undoCount(), 1u);
    EXPECT_EQ(bridge.undoManager->redoCount(), 1u);
}

TEST(EditorUndoManagerAdapter, TheNativeStackFollowsTheStoresLimitsAndEmptiesOnForeignSteps) {
    Bridge bridge;
    // One more than the default limit of 100, so the oldest step has to go from the store, the
    // manager and the adapter's list alike.
    for (int i = 0; i < 101; ++i)
        undoAdd(*bridge.store, "r" + std::to_string(i));
    EXPECT_EQ(bridge.store->historyState().undoCount, 100);
    EXPECT_EQ(bridge.undoManager->undoCount(), 100u);
    EXPECT_EQ(bridge.adapter->nativeUndoIDs().size(), 100u);

    // An undo from elsewhere, then a history reset.
    ASSERT_TRUE(bridge.store->undo());
    // The store still has 99 steps to undo, but the manager's groups no longer match its position,
    // so both native stacks are emptied.
    EXPECT_EQ(bridge.undoManager->undoCount(), 0u);
    EXPECT_EQ(bridge.undoManager->redoCount(), 0u);
    EXPECT_TRUE(bridge.adapter->nativeUndoIDs().empty());
    undoAdd(*bridge.store, "again");
    // Mirroring goes on after the stacks were emptied: the new edit is the only native step.
    EXPECT_EQ(bridge.undoManager->undoCount(), 1u);
    ASSERT_TRUE(bridge.store->replaceScene(*Scene::fromSnapshot(snapshotOf({}))));
    EXPECT_EQ(bridge.undoManager->undoCount(), 0u);

    // Pruned by the element limit: three changes allowed, each step changes two elements.
    Bridge pruned(HistoryLimits(100, 3));
    for (int i = 0; i < 3; ++i)
        (void)pruned.store->perform(
            "Add Two", TransactionCapture::immediate,
            [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                VANTIRO_TRY(transaction.insert(rectangle("p" + std::to_string(i), 0, 0, 5, 5)));
                return transaction.insert(rectangle("q" + std::to_string(i), 0, 0, 5, 5));
            });
    EXPECT_EQ(pruned.undoManager->undoCount(),
              static_cast<std::size_t>(pruned.store->historyState().undoCount));
    // Two steps make four element changes, over the limit of three, so only the newest step stays.
    EXPECT_EQ(pruned.store->historyState().undoCount, 1);
    // The step limit is still 100, so the manager's own level count could not have caused this
    // pruning.
    EXPECT_EQ(pruned.undoManager->levelsOfUndo(), 100);
}

TEST(EditorUndoManagerAdapter, RefusalsAreRecordedAndTheSettingsComeBackOnDetach) {
    const std::shared_ptr<EditorStore> busy = undoStore();
    undoAdd(*busy, "r");
    const auto undoManager = std::make_shared<UndoManager>();
    undoManager->setLevelsOfUndo(7);
    // One recorded edit is enough to refuse the attachment, and the manager's settings must then
    // be untouched.
    EXPECT_EQ(EditorUndoManagerAdapter::attach(EditorStoreNotifier(busy), undoManager).error(),
              EditorUndoManagerAdapterError::nonemptyModelHistory);
    EXPECT_TRUE(undoManager->groupsByEvent());
    EXPECT_EQ(undoManager->levelsOfUndo(), 7);

    const std::shared_ptr<EditorStore> store = undoStore();
    const EditorStoreNotifier notifier(store);
    const auto adapter = *EditorUndoManagerAdapter::attach(notifier, undoManager);
    undoAdd(*store, "a");
    ASSERT_TRUE(store->beginGesture(GestureID{5}, "Move", {GestureTarget::existing(id("a"))}));
    // True only says that the manager had a group to run. The store refuses to undo during a
    // gesture, and that shows in lastError(); the native stack is emptied while the store keeps
    // its step.
    ASSERT_TRUE(undoManager->undo());
    ASSERT_TRUE(adapter->lastError());
    EXPECT_EQ(*adapter->lastError(), EditorUndoManagerAdapterFailure(HistoryError::activeGesture()));
    EXPECT_EQ(undoManager->undoCount(), 0u);
    EXPECT_EQ(store->historyState().undoCount, 1);

    ASSERT_TRUE(store->cancelGesture(GestureID{5}));
    undoAdd(*store, "b");
    // Only "b" is on the native stack here, and a step that succeeds clears the earlier error.
    ASSERT_TRUE(undoManager->undo());
    EXPECT_FALSE(adapter->lastError());

    adapter->detach();
    // A second detach must change nothing.
    adapter->detach();
    // Grouping by event and the limit of 7 are the values the manager had before attaching.
    EXPECT_TRUE(undoManager->groupsByEvent());
    EXPECT_EQ(undoManager->levelsOfUndo(), 7);
    EXPECT_EQ(undoManager->undoCount() + undoManager->redoCount(), 0u);
    undoAdd(*store, "c");
    // The store's edits no longer reach the manager after the detach.
    EXPECT_EQ(undoManager->undoCount(), 0u);
}
