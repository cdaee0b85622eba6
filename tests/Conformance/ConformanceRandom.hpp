// The random source of the conformance runs: a small, fully specified generator (SplitMix64), so that a
// seed printed by one machine replays the same scene and the same steps on any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantiro {

namespace Conformance {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound); 0 when the bound is 0.
    std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : next() % bound; }
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    // True in `numerator` out of `denominator` draws.
    bool chance(std::uint64_t numerator, std::uint64_t denominator) { return below(denominator) < numerator; }
    std::size_t index(std::size_t count) { return static_cast<std::size_t>(below(count)); }

    // Coordinates that stay readable in a reproducer: whole numbers, halves, and now and then a fraction
    // with many digits.
    double coordinate(double magnitude) {
        const double whole = static_cast<double>(
            between(static_cast<std::int64_t>(-magnitude), static_cast<std::int64_t>(magnitude)));
        switch (below(4)) {
        case 0:
            return whole + 0.5;
        case 1:
            return whole + static_cast<double>(below(1000000)) / 1000000.0;
        default:
            return whole;
        }
    }
    double positive(double magnitude) {
        const double value = coordinate(magnitude);
        return value < 0 ? -value : value;
    }

    template <class T> const T& pick(const std::vector<T>& values) { return values[index(values.size())]; }

    // A seed for a sub-generator; derived so that neighbouring draws give unrelated streams.
    std::uint64_t fork() { return next() ^ 0xD1B54A32D192ED03ull; }

private:
    std::uint64_t state_;
};

} // namespace Conformance

} // namespace vantiro
