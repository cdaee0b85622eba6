// What the store tells its observers after an operation: the committed scene moved, the gesture preview
// moved, the document gained an unsaved undoable change, the history changed, or the history was emptied.
// Each operation delivers its events as one ordered list once its state is final.
#pragma once

#include "DrawModel/EditorStore/Store/HistoryChange.hpp"
#include "DrawModel/EditorStore/Store/StoreRevision.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vantiro {

enum class EditorStoreEventKind : std::uint8_t {
    committedSceneChanged,
    gesturePreviewChanged,
    durableDocumentChanged,
    historyChanged,
    historyReset,
};

struct EditorStoreEvent {
    struct CommittedSceneChanged {
        StoreRevision revision;
        bool operator==(const CommittedSceneChanged&) const = default;
    };
    struct GesturePreviewChanged {
        StoreRevision revision;
        bool operator==(const GesturePreviewChanged&) const = default;
    };
    // The label is the undo name of the edit, undo or redo that reached the committed scene.
    struct DurableDocumentChanged {
        StoreRevision revision;
        std::string label;
        bool operator==(const DurableDocumentChanged&) const = default;
    };
    struct HistoryChanged {
        HistoryChange change;
        bool operator==(const HistoryChanged&) const = default;
    };
    struct HistoryReset {
        bool operator==(const HistoryReset&) const = default;
    };

    // In the order of EditorStoreEventKind.
    using Case = std::variant<CommittedSceneChanged, GesturePreviewChanged, DurableDocumentChanged,
                              HistoryChanged, HistoryReset>;

    static EditorStoreEvent committedSceneChanged(StoreRevision revision) {
        return {CommittedSceneChanged{revision}};
    }
    static EditorStoreEvent gesturePreviewChanged(StoreRevision revision) {
        return {GesturePreviewChanged{revision}};
    }
    static EditorStoreEvent durableDocumentChanged(StoreRevision revision, std::string label) {
        return {DurableDocumentChanged{revision, std::move(label)}};
    }
    static EditorStoreEvent historyChanged(HistoryChange change) {
        return {HistoryChanged{std::move(change)}};
    }
    static EditorStoreEvent historyReset() { return {HistoryReset{}}; }

    EditorStoreEventKind kind() const { return static_cast<EditorStoreEventKind>(value.index()); }

    Case value;

    bool operator==(const EditorStoreEvent&) const = default;
};

} // namespace vantiro
