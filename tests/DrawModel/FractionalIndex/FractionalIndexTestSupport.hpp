// Readable failure messages for order-key results and errors in the model tests.
#pragma once

#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"

#include <gtest/gtest.h>

#include <expected>
#include <ostream>
#include <type_traits>
#include <variant>

namespace vantiro {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the error type.
inline void PrintTo(const FractionalIndexError& error, std::ostream* out) {
    std::visit(
        [out](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            // The payloads have different fields, so the choice is made at compile time and only
            // the matching branch is instantiated. The last branch takes whatever remains and
            // needs a count field.
            if constexpr (std::is_same_v<Payload, FractionalIndexError::InvalidOrderKey>)
                *out << "invalidOrderKey(\"" << payload.key << "\")";
            else if constexpr (std::is_same_v<Payload, FractionalIndexError::InvalidBoundOrder>)
                *out << "invalidBoundOrder(\"" << payload.lower << "\", \"" << payload.upper << "\")";
            else
                *out << "invalidCount(" << payload.count << ")";
        },
        error.value);
}

// Found through the error type, whose namespace is associated with the expected that holds it.
template <typename T> void PrintTo(const std::expected<T, FractionalIndexError>& result, std::ostream* out) {
    if (!result) {
        PrintTo(result.error(), out);
        return;
    }
    // A void result has no value to print, so dereferencing it for output would not compile. Other
    // values go back through GoogleTest's own printer.
    if constexpr (std::is_void_v<T>)
        *out << "success";
    else
        *out << ::testing::PrintToString(*result);
}

} // namespace vantiro
