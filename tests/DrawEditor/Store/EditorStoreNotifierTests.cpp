#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Store/EditorStoreNotifier.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
std::string heardAs(const std::string& who, const EditorStoreEvent& event) {
    return who + " " + std::to_string(static_cast<int>(event.kind()));
}

void addRectangle(EditorStore& store, const std::string& raw) {
    ASSERT_TRUE(
        store.perform("Add Rectangle", TransactionCapture::immediate, [&](SceneTransaction& transaction) {
            return transaction.insert(rectangle(raw, 0, 0, 10, 10));
        }));
}
} // namespace

// Every listener hears each event of the store synchronously, in the store's order, one event to all
// listeners before the next, at the place the notifier registered among the store's own observers.
TEST(EditorStoreNotifier, ResendsEachEventInTheStoreOrderToEveryListener) {
    const std::shared_ptr<EditorStore> store = storeOf({rectangle("a", 0, 0, 10, 10)});
    std::vector<std::string> heard;
    store->addObserver([&](const EditorStoreEvent& event) { heard.push_back(heardAs("before", event)); });
    const EditorSession session(store, ToolID::select, false, true);
    const EditorStoreNotifier& notifier = session.storeNotifier();
    ASSERT_EQ(notifier.store(), store);
    store->addObserver([&](const EditorStoreEvent& event) { heard.push_back(heardAs("after", event)); });
    for (const char* who : {"one", "two"})
        QObject::connect(
            &notifier, &EditorStoreNotifier::storeEvent,
            [&heard, who](const EditorStoreEvent& event) { heard.push_back(heardAs(who, event)); });

    std::vector<EditorStoreEvent> events;
    const EditorStoreObserverID recorder =
        store->addObserver([&](const EditorStoreEvent& event) { events.push_back(event); });
    addRectangle(*store, "b");
    ASSERT_TRUE(store->beginGesture(GestureID{1}, "Move", {GestureTarget::existing(id("a"))}));
    ASSERT_TRUE(store->updateGesture(GestureID{1}, {{rectangle("a", 5, 0, 10, 10), 0}}));
    ASSERT_TRUE(store->cancelGesture(GestureID{1}));
    store->removeObserver(recorder);
    ASSERT_GE(events.size(), 4u);

    std::vector<std::string> expected;
    for (const EditorStoreEvent& event : events)
        for (const char* who : {"before", "one", "two", "after"})
            expected.push_back(heardAs(who, event));
    EXPECT_EQ(heard, expected);
}

// A listener may destroy the notifier while a delivery of several events runs: the rest of that delivery
// and every later change reach nobody.
TEST(EditorStoreNotifier, MayBeDestroyedByItsOwnListener) {
    const std::shared_ptr<EditorStore> store = storeOf({rectangle("a", 0, 0, 10, 10)});
    auto notifier = std::make_unique<EditorStoreNotifier>(store);
    int heard = 0;
    QObject::connect(notifier.get(), &EditorStoreNotifier::storeEvent, [&](const EditorStoreEvent&) {
        ++heard;
        notifier.reset();
    });
    addRectangle(*store, "b");
    addRectangle(*store, "c");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(notifier, nullptr);
}
