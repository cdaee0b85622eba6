/*
 * Builds each provider around a closure; the counting ones keep their position in a shared atomic,
 * so copies advance together while a new factory call starts afresh.
 */
#include "DrawModel/Values/FixedProviders.hpp"

#include "Platform/Expected.hpp"

#include <atomic>
#include <memory>
#include <utility>

namespace vantiro {

namespace FixedProviders {

ElementIDProvider countingIDs(std::string prefix) {
    auto next = std::make_shared<std::atomic<std::uint64_t>>(1);
    return ElementIDProvider([next, prefix = std::move(prefix)] {
        // fetch_add returns the value before the increment, so the first number is 1. The digits
        // keep the text non-empty even without a prefix.
        return VANTIRO_MUST(ElementID::fromRawValue(prefix + std::to_string(next->fetch_add(1))));
    });
}

ClockProvider fixedClock(std::int64_t milliseconds) {
    return ClockProvider([milliseconds] { return milliseconds; });
}

RandomProvider sequence(std::vector<std::int64_t> values) {
    auto position = std::make_shared<std::atomic<std::size_t>>(0);
    auto shared = std::make_shared<const std::vector<std::int64_t>>(std::move(values));
    return RandomProvider([position, shared]() -> std::int64_t {
        // Also keeps the modulo below from dividing by zero.
        if (shared->empty())
            return 0;
        // With three values, the fourth call sees position 3, and 3 % 3 is 0, the first value
        // again.
        return (*shared)[position->fetch_add(1) % shared->size()];
    });
}

RandomProvider counting(std::int64_t first) {
    auto next = std::make_shared<std::atomic<std::int64_t>>(first);
    return RandomProvider([next] { return next->fetch_add(1); });
}

ElementProviders deterministic() {
    return ElementProviders{countingIDs("id-"), fixedClock(1'700'000'000'000), counting(1)};
}

} // namespace FixedProviders

} // namespace vantiro
