// xorshift64 from a fixed seed: the same generated document on every machine and in every run.
#pragma once

#include <cstdint>

namespace vantiro::SyntheticDocument {

class FixedDraws {
public:
    explicit FixedDraws(std::uint64_t seed) : state_(seed) {}

    std::uint64_t operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    std::uint64_t state_;
};

} // namespace vantiro::SyntheticDocument
