// Random numbers for identities and element seeds, drawn from the operating system's cryptographic
// source (getrandom(2), with /dev/urandom as the fallback on kernels without it). Nothing is kept between
// calls, so every function is safe to call from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantiro {

namespace SecureRandom {

// Fills the buffer with random bytes.
void fill(std::span<std::byte> bytes);

// A uniformly distributed 64-bit word.
std::uint64_t word();

// A uniformly distributed integer from 0 to 2^31 - 1 inclusive: the top 31 bits of a random word (the
// high half of its 128-bit product with 2^31), so there is no modulo bias.
std::int64_t uniform31();

// A fresh random RFC 4122 version 4 UUID in its canonical 36-character text form, upper-case hex digits
// in groups of 8-4-4-4-12 separated by hyphens.
std::string uuidText();

// The two forms above made from bytes already drawn, for a caller that reads the source in blocks.
std::int64_t uniform31Of(std::uint64_t word);
std::string uuidTextOf(std::array<std::byte, 16> bytes);

} // namespace SecureRandom

} // namespace vantiro
