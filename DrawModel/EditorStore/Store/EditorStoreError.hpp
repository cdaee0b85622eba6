// Why the store itself refused an edit: a label it cannot record, or a counter that would pass its largest
// value. Refused before anything changes.
#pragma once

#include <cstdint>

namespace vantiro {

enum class EditorStoreError : std::uint8_t {
    emptyLabel,
    transactionIDOverflow,
    revisionOverflow,
};

} // namespace vantiro
