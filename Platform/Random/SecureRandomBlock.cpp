/*
 * Serves small requests from a buffered block of random bytes and refills it from SecureRandom
 * when it runs out. The mutex covers the block and its count of unused bytes together, so two
 * threads cannot be given the same bytes.
 */
#include "Platform/Random/SecureRandomBlock.hpp"

#include "Platform/Random/SecureRandom.hpp"

#include <algorithm>
#include <cstring>

namespace vantiro {

SecureRandomBlock::~SecureRandomBlock() {
    std::fill(block_.begin(), block_.end(), std::byte{0});
}

void SecureRandomBlock::fill(std::span<std::byte> bytes) {
    // A request as large as the block bypasses it.
    if (bytes.size() >= blockSize) {
        // No lock is needed, as the block is not touched.
        SecureRandom::fill(bytes);
        return;
    }
    const std::lock_guard lock(mutex_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (remaining_ == 0) {
            SecureRandom::fill(block_);
            remaining_ = blockSize;
        }
        const std::size_t count = std::min(remaining_, bytes.size() - done);
        // Unused bytes lie at the end. With 10 left, a request for 16 takes 10 from offset 4086,
        // refills, then takes 6 from offset 0 and leaves 4090.
        std::byte* const taken = block_.data() + (blockSize - remaining_);
        std::memcpy(bytes.data() + done, taken, count);
        std::memset(taken, 0, count);
        remaining_ -= count;
        done += count;
    }
}

std::uint64_t SecureRandomBlock::word() {
    std::array<std::byte, 8> bytes;
    fill(bytes);
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::int64_t SecureRandomBlock::uniform31() {
    return SecureRandom::uniform31Of(word());
}

std::string SecureRandomBlock::uuidText() {
    std::array<std::byte, 16> bytes;
    fill(bytes);
    return SecureRandom::uuidTextOf(bytes);
}

} // namespace vantiro
