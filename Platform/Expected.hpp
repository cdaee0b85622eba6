// Failure propagation shared by every module: an operation that can fail returns std::expected.
// VANTIRO_TRY unwraps a value (or nothing, for std::expected<void, E>) or returns the error from the
// enclosing function. VANTIRO_MUST unwraps a result (an expected or an optional) that cannot fail by
// construction; if it does fail after all, the program stops with the expression and its location
// instead of reading an empty result.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <optional>
#include <utility>

namespace vantiro::detail {

template <class T, class E> T takeExpectedValue(std::expected<T, E>& result) {
    return std::move(*result);
}
template <class E> void takeExpectedValue(std::expected<void, E>&) {}
template <class T> T takeExpectedValue(std::optional<T>& result) {
    return std::move(*result);
}

[[noreturn]] inline void stopOnImpossibleFailure(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s failed where it cannot\n", file, line, expression);
    std::abort();
}

} // namespace vantiro::detail

#define VANTIRO_TRY(expr)                                                                                    \
    ({                                                                                                       \
        auto vantiro_try_result = (expr);                                                                    \
        if (!vantiro_try_result)                                                                             \
            return std::unexpected(std::move(vantiro_try_result).error());                                   \
        ::vantiro::detail::takeExpectedValue(vantiro_try_result);                                            \
    })

#define VANTIRO_MUST(expr)                                                                                   \
    ({                                                                                                       \
        auto vantiro_must_result = (expr);                                                                   \
        if (!vantiro_must_result)                                                                            \
            ::vantiro::detail::stopOnImpossibleFailure(#expr, __FILE__, __LINE__);                           \
        ::vantiro::detail::takeExpectedValue(vantiro_must_result);                                           \
    })
