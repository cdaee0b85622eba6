// Why a clipboard edit did not happen: its own refusals, and the errors of the transfer planner and the
// store, passed on unchanged. Every failure leaves the drawing, the selection and the tool as they were.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"
#include "Platform/ErrorUnion.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantiro {

enum class ClipboardEditErrorKind : std::uint8_t {
    emptySelection,
    activeGesture,
    indeterminatePlacement,
    invalidTranslation,
    textLayoutFailed,
    // Plain text longer than the clipboard's string limit, refused before it is normalised or laid out.
    textTooLarge,
    // Plain text that, even wrapped, would lie beyond the coordinates a document holds: it could not be
    // saved.
    textOutsideStorableRange,
};

struct ClipboardEditError : ErrorUnion<ClipboardEditErrorKind, SceneTransferError, PerformError> {
    using ErrorUnion::ErrorUnion;
};

// The clipboard operations that change the drawing; their titles are the undo names.
enum class ClipboardDurableOperation : std::uint8_t { cut, paste };

namespace ClipboardDurableOperations {
inline constexpr std::array<ClipboardDurableOperation, 2> allCases{ClipboardDurableOperation::cut,
                                                                   ClipboardDurableOperation::paste};
std::string_view rawValue(ClipboardDurableOperation operation);
// Exact: the titles "Cut" and "Paste" name no operation.
std::optional<ClipboardDurableOperation> fromRawValue(std::string_view rawValue);
std::string_view title(ClipboardDurableOperation operation);
} // namespace ClipboardDurableOperations

} // namespace vantiro
