// Carries a finished text edit's intent out as one named store transaction, as the text overlay will:
// "Create Text", "Edit Text", "Create Label" or "Edit Label", a new label right above its container.
#pragma once

#include "DrawEditor/Text/TextEditFinishIntent.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <expected>
#include <optional>

namespace vantiro {

namespace EditorTest {

// Nothing for noOperation; otherwise the store's answer.
std::expected<std::optional<HistoryTransactionID>, PerformError> carryOut(EditorStore& store,
                                                                          const TextEditFinishIntent& intent);

} // namespace EditorTest

} // namespace vantiro
