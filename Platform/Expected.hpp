// Failure propagation shared by every module: an operation that can fail returns std::expected, and
// VANTIRO_TRY unwraps a value or returns its error from the enclosing function.
#pragma once

#include <expected>
#include <utility>

#define VANTIRO_TRY(expr)                                                                                    \
    ({                                                                                                       \
        auto vantiro_try_result = (expr);                                                                    \
        if (!vantiro_try_result)                                                                             \
            return std::unexpected(vantiro_try_result.error());                                              \
        std::move(*vantiro_try_result);                                                                      \
    })
