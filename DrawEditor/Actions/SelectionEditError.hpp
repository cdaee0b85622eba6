// Why a selection edit did not happen: its own refusals (a planned source moved, a nudge offset that cannot
// be formed) and the errors of the planners and the store it calls, passed on unchanged.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "DrawModel/Element/Copy/ElementCopyError.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>
#include <optional>

namespace vantiro {

struct SelectionEditErrorKind {
    enum class Case : std::uint8_t { staleTarget, invalidTranslation };

    Case kind = Case::staleTarget;
    // The source that is no longer at its recorded position; staleTarget only.
    std::optional<ElementID> element;

    static SelectionEditErrorKind staleTarget(ElementID id) { return {Case::staleTarget, std::move(id)}; }
    static SelectionEditErrorKind invalidTranslation() { return {Case::invalidTranslation, std::nullopt}; }

    bool operator==(const SelectionEditErrorKind&) const = default;
};

struct SelectionEditError : ErrorUnion<SelectionEditErrorKind, PerformError, SceneTransferError,
                                       FractionalIndexError, ElementCopyError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
