/*
 * Draws random bytes from the kernel and shapes them into words, 31-bit integers and UUID text.
 * Everything that draws goes through fill, which either fills the whole buffer or aborts the
 * process, so callers have no error to handle. The two functions ending in Of only convert, which
 * lets SecureRandomBlock share them.
 */
#include "Platform/Random/SecureRandom.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantiro {

namespace SecureRandom {
namespace {

// A short read counts as failure, so true means the whole span was filled.
bool fillFromDevice(std::span<std::byte> bytes) {
    std::FILE* device = std::fopen("/dev/urandom", "rb");
    if (device == nullptr)
        return false;
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), device);
    std::fclose(device);
    return read == bytes.size();
}

} // namespace

void fill(std::span<std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The call may deliver fewer bytes than asked for; the loop then requests only the rest.
        const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Only a kernel without getrandom gets here; the device gives the same source.
        if (fillFromDevice(bytes.subspan(done)))
            return;
        // Without any source of randomness identities could repeat; stopping is the only safe answer.
        std::abort();
    }
}

std::uint64_t word() {
    std::array<std::byte, 8> bytes;
    fill(bytes);
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::int64_t uniform31() {
    return uniform31Of(word());
}

std::string uuidText() {
    std::array<std::byte, 16> bytes;
    fill(bytes);
    return uuidTextOf(bytes);
}

std::int64_t uniform31Of(std::uint64_t word) {
    // The product stays below 2^95, so its high half stays below 2^31: a word of 2^63 gives 2^30,
    // and the largest word gives 2^31 - 1.
    const unsigned __int128 product = static_cast<unsigned __int128>(word) * (1U << 31);
    return static_cast<std::int64_t>(product >> 64);
}

std::string uuidTextOf(std::array<std::byte, 16> bytes) {
    // Only the upper four bits change here: 0xAB becomes 0x4B. In byte 8 the upper two bits
    // change, so 0xFF becomes 0xBF.
    bytes[6] = (bytes[6] & std::byte{0x0F}) | std::byte{0x40}; // version 4
    bytes[8] = (bytes[8] & std::byte{0x3F}) | std::byte{0x80}; // RFC 4122 variant
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        const auto value = std::to_integer<unsigned>(bytes[i]);
        text.push_back(hex[value >> 4]);
        text.push_back(hex[value & 0xF]);
    }
    return text;
}

} // namespace SecureRandom

} // namespace vantiro
