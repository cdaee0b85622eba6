// The gesture session's path to the store: begin, update, commit and cancel of one live gesture.
// EditorStoreGestureSink forwards each to the window's EditorStore; tests put a recording or refusing sink
// in its place.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureID.hpp"
#include "DrawModel/EditorStore/Gestures/GestureOperationError.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// Carries the four steps of one live gesture to a store through an abstract interface, so the
// calling code does not depend on how they are carried out. The same GestureID accompanies each
// step: begin hands over the label and targets, update sends states while the gesture runs, and
// commit or cancel ends it. Failures come back in the returned value as a GestureOperationError,
// so callers have to check each result.
class GestureLifecycleSink {
public:
    virtual ~GestureLifecycleSink() = default;

    virtual std::expected<void, GestureOperationError> begin(GestureID id, const std::string& label,
                                                             const std::vector<GestureTarget>& targets) = 0;
    virtual std::expected<void, GestureOperationError> update(GestureID id,
                                                              std::vector<ElementState> states) = 0;
    // The recorded transaction, or nothing when the gesture changed nothing.
    virtual std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
    commit(GestureID id, std::vector<ElementState> states) = 0;
    virtual std::expected<void, GestureOperationError> cancel(GestureID id) = 0;
};

// Keeps no gesture state and adds no checks of its own: each call goes straight to the store,
// whose answer decides the result.
class EditorStoreGestureSink final : public GestureLifecycleSink {
public:
    // The pointer must not be null, because store() and the gesture calls dereference it without a
    // check.
    explicit EditorStoreGestureSink(std::shared_ptr<EditorStore> store) : store_(std::move(store)) {}

    EditorStore& store() const { return *store_; }

    std::expected<void, GestureOperationError> begin(GestureID id, const std::string& label,
                                                     const std::vector<GestureTarget>& targets) override {
        // The error is converted to GestureOperationError here, and whatever a success carries is
        // dropped, since the interface reports only that the gesture began.
        if (auto begun = store_->beginGesture(id, label, targets); !begun)
            return std::unexpected(GestureOperationError(begun.error()));
        return {};
    }
    std::expected<void, GestureOperationError> update(GestureID id,
                                                      std::vector<ElementState> states) override {
        return store_->updateGesture(id, std::move(states));
    }
    std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
    commit(GestureID id, std::vector<ElementState> states) override {
        return store_->commitGesture(id, std::move(states));
    }
    std::expected<void, GestureOperationError> cancel(GestureID id) override {
        return store_->cancelGesture(id);
    }

private:
    std::shared_ptr<EditorStore> store_;
};

} // namespace vantiro
