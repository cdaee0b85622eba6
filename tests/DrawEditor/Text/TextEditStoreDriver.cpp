/*
 * Turns one finish intent into at most one store transaction. The intent's variant is visited and
 * the branch chosen by type at compile time. Where a label and its container both change, the two
 * steps share one transaction body, container first. The store's result, error or not, goes back
 * to the caller.
 */
#include "tests/DrawEditor/Text/TextEditStoreDriver.hpp"

#include "Platform/Expected.hpp"

#include <type_traits>

namespace vantiro {

namespace EditorTest {

std::expected<std::optional<HistoryTransactionID>, PerformError>
carryOut(EditorStore& store, const TextEditFinishIntent& intent) {
    using Intent = TextEditFinishIntent;
    return std::visit(
        [&](const auto& value) -> std::expected<std::optional<HistoryTransactionID>, PerformError> {
            using Case = std::decay_t<decltype(value)>;
            // The bodies below capture the intent by reference, so they count on perform running
            // them before it returns.
            const auto perform = [&](const char* label, const EditorStore::TransactionBody& body) {
                return store.perform(label, TransactionCapture::immediate, body);
            };
            if constexpr (std::is_same_v<Case, Intent::NoOperation>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Case, Intent::Insert>) {
                return perform("Create Text", [&](SceneTransaction& t) { return t.insert(value.text); });
            } else if constexpr (std::is_same_v<Case, Intent::Replace>) {
                return perform("Edit Text", [&](SceneTransaction& t) { return t.replace(value.text); });
            } else if constexpr (std::is_same_v<Case, Intent::Tombstone>) {
                return perform("Edit Text", [&](SceneTransaction& t) { return t.deleteElement(value.id); });
            } else if constexpr (std::is_same_v<Case, Intent::InsertLabel>) {
                // The position is looked up before the transaction: a container at 3 puts its
                // label at 4, directly above it. This counts on replace keeping the container's
                // place. If no position is found, insert gets none.
                const std::optional<std::size_t> at = store.committedPosition(value.container.id());
                return perform("Create Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    VANTIRO_TRY(t.replace(value.container));
                    return t.insert(value.label,
                                    at ? std::optional<std::int64_t>(static_cast<std::int64_t>(*at) + 1)
                                       : std::nullopt);
                });
            } else if constexpr (std::is_same_v<Case, Intent::ReplaceLabel>) {
                return perform("Edit Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    // The container is present only when it has to change with the label.
                    if (value.container)
                        VANTIRO_TRY(t.replace(*value.container));
                    return t.replace(value.label);
                });
            } else {
                // This last branch handles RemoveLabel. A new kind of intent would land here too
                // and compile only if it had both container and labelID.
                return perform("Edit Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    VANTIRO_TRY(t.replace(value.container));
                    return t.deleteElement(value.labelID);
                });
            }
        },
        intent.value());
}

} // namespace EditorTest

} // namespace vantiro
