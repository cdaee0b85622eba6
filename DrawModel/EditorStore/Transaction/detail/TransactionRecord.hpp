// What a transaction records at the first touch of each element, file entry and of the settings: the
// committed states that its commit turns into the delta. Private to SceneTransaction.
#pragma once

#include "DrawModel/EditorStore/Transaction/detail/TransactionDraftMap.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantiro::detail {

// The committed state of a touched element with its position; absent for an element the transaction
// created.
struct TransactionDraft {
    std::optional<ElementState> before;
    bool operator==(const TransactionDraft&) const = default;
};

// The committed value under a written file key; absent when there was none.
struct TransactionFileDraft {
    std::optional<JSONValue> before;
    bool operator==(const TransactionFileDraft&) const = default;
};

struct TransactionRecord {
    TransactionDraftMap<TransactionDraft> drafts;
    // The drafts in the order they were recorded; the map's entries never move.
    std::vector<std::pair<const ElementID, TransactionDraft>*> draftOrder;
    std::unordered_map<std::string, TransactionFileDraft> fileDrafts;
    std::optional<DocumentSettings> settingsBefore;
    // Elements that no operation named but whose key the scene's repair changed; they reach the delta
    // but, having no draft, take no part in the repair passes.
    std::unordered_set<ElementID> rekeyed;
};

} // namespace vantiro::detail
