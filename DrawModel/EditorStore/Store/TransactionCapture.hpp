// Whether a labelled edit becomes an undo step. An edit applied without history (a document migration, a
// change the user must not undo into) empties both stacks, since their deltas no longer fit the scene.
#pragma once

#include <cstdint>

namespace vantiro {

enum class TransactionCapture : std::uint8_t {
    // An undo step that marks the document as changed.
    immediate,
    // Applied without history: the undo and redo stacks are emptied.
    never,
};

} // namespace vantiro
