/*
 * Maps the two durable clipboard operations to and from their raw values, and to their titles,
 * through tables indexed by the enumerator's number, so the tables, the enum and allCases must
 * keep one order.
 */
#include "DrawEditor/Clipboard/ClipboardEditError.hpp"

#include <cstddef>

namespace vantiro {

namespace ClipboardDurableOperations {

namespace {
constexpr std::array<std::string_view, 2> durableRawValues{"cut", "paste"};
constexpr std::array<std::string_view, 2> durableTitles{"Cut", "Paste"};
} // namespace

std::string_view rawValue(ClipboardDurableOperation operation) {
    return durableRawValues[static_cast<std::size_t>(operation)];
}

// Case-sensitive linear search; an empty or unknown string gives none.
std::optional<ClipboardDurableOperation> fromRawValue(std::string_view rawValue) {
    for (std::size_t i = 0; i < durableRawValues.size(); ++i)
        if (durableRawValues[i] == rawValue)
            return allCases[i];
    return std::nullopt;
}

std::string_view title(ClipboardDurableOperation operation) {
    return durableTitles[static_cast<std::size_t>(operation)];
}

} // namespace ClipboardDurableOperations

} // namespace vantiro
