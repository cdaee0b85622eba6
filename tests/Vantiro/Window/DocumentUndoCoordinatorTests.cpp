/*
 * Checks when a DocumentUndoCoordinator ties an UndoManager to a document's store, by attaching
 * one coordinator four times: with no manager, with a first one, with the same one again and with
 * another after an edit.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/Window/DocumentUndoCoordinator.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace VantiroTest;

TEST(DocumentUndoCoordinator, AttachesOnceAndRefusesAStoreWithHistory) {
    ensureApplication();
    const auto document = VantiroDocument::makeNew(testDependencies());
    const EditorStoreNotifier notifier(document->store());
    const auto manager = std::make_shared<UndoManager>();
    DocumentUndoCoordinator coordinator;

    coordinator.attach(notifier, nullptr);
    EXPECT_FALSE(coordinator.isAttached());
    coordinator.attach(notifier, manager);
    ASSERT_TRUE(coordinator.isAttached());
    const std::shared_ptr<EditorUndoManagerAdapter> first = coordinator.adapter();
    coordinator.attach(notifier, manager);
    EXPECT_EQ(coordinator.adapter(), first);

    // This edit gives the store its history, which is what makes the next attachment refused; the
    // name comes from the store's change.
    addRectangle(*document->store());
    EXPECT_EQ(manager->undoActionName(), "Rectangle");

    // Another manager once the store has history: refused, and the first one no longer follows the store.
    const auto replacement = std::make_shared<UndoManager>();
    coordinator.attach(notifier, replacement);
    EXPECT_FALSE(coordinator.isAttached());
    // The refusal drops what the first manager held, so its "Rectangle" step is gone too.
    EXPECT_FALSE(manager->canUndo());
    EXPECT_FALSE(replacement->canUndo());
    addRectangle(*document->store());
    EXPECT_FALSE(replacement->canUndo());
    EXPECT_TRUE(document->isModified());
}
