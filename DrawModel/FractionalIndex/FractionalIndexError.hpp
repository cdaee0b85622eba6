// Why an order key could not be validated or generated. Each case carries the offending key, integer part
// or head character, the two bounds, or the count asked for, so callers can tell which input was at fault.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vantiro {

struct FractionalIndexError {
    struct InvalidOrderKey {
        std::string key;
        bool operator==(const InvalidOrderKey&) const = default;
    };
    struct InvalidBoundOrder {
        std::string lower;
        std::string upper;
        bool operator==(const InvalidBoundOrder&) const = default;
    };
    struct InvalidCount {
        int count;
        bool operator==(const InvalidCount&) const = default;
    };
    using Case = std::variant<InvalidOrderKey, InvalidBoundOrder, InvalidCount>;

    Case value;

    static FractionalIndexError invalidOrderKey(std::string key) { return {InvalidOrderKey{std::move(key)}}; }
    static FractionalIndexError invalidBoundOrder(std::string lower, std::string upper) {
        return {InvalidBoundOrder{std::move(lower), std::move(upper)}};
    }
    static FractionalIndexError invalidCount(int count) { return {InvalidCount{count}}; }

    // Same case and equal payloads.
    bool operator==(const FractionalIndexError&) const = default;
};

} // namespace vantiro
