// Why a selection edit did not happen: its own refusals (a planned source moved, a nudge offset that cannot
// be formed) and the errors of the planners and the store it calls, passed on unchanged.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStoreOperationErrors.hpp"
#include "DrawModel/Element/Copy/ElementCopyError.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferError.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace vantiro {

struct SelectionEditError {
    enum class Kind : std::uint8_t { staleTarget, invalidTranslation };

    Kind kind = Kind::staleTarget;
    // The source that is no longer at its recorded position; staleTarget only.
    std::optional<ElementID> element;

    static SelectionEditError staleTarget(ElementID id) { return {Kind::staleTarget, std::move(id)}; }
    static SelectionEditError invalidTranslation() { return {Kind::invalidTranslation, std::nullopt}; }

    bool operator==(const SelectionEditError&) const = default;
};

struct SelectionEditFailure {
    using Case = std::variant<SelectionEditError, PerformError, SceneTransferError, FractionalIndexError,
                              ElementCopyError>;

    SelectionEditFailure(SelectionEditError error) : value(std::move(error)) {}
    SelectionEditFailure(PerformError error) : value(std::move(error)) {}
    SelectionEditFailure(SceneTransferError error) : value(std::move(error)) {}
    SelectionEditFailure(FractionalIndexError error) : value(std::move(error)) {}
    SelectionEditFailure(ElementCopyError error) : value(std::move(error)) {}

    Case value;

    bool operator==(const SelectionEditFailure&) const = default;
};

} // namespace vantiro
