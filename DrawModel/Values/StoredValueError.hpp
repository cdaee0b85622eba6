// Why a stored JSON value could not be read as one of the model's wrapper values.
#pragma once

#include <string_view>

namespace vantiro {

enum class StoredValueError {
    typeMismatch,      // the JSON value is of another kind (not a string, not a number)
    emptyElementID,    // an element identifier stored as the empty string
    integerOutOfRange, // a number that is not a whole number within the signed 64-bit range
};

// The fixed message of a corrupted identifier, for the reader's diagnostics.
inline constexpr std::string_view emptyElementIDMessage = "Element IDs must not be empty.";

} // namespace vantiro
