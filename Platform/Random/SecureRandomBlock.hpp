// The operating system's cryptographic source (see SecureRandom) read a block at a time: a caller that
// draws thousands of numbers in a row, as a load that stamps every element without an order key does,
// makes one system call per block instead of one per number. Each instance holds its own block; bytes
// are handed out once and wiped as they go. Safe to share between threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

namespace vantiro {

class SecureRandomBlock {
public:
    SecureRandomBlock() = default;
    SecureRandomBlock(const SecureRandomBlock&) = delete;
    SecureRandomBlock& operator=(const SecureRandomBlock&) = delete;
    ~SecureRandomBlock();

    // The same values as the SecureRandom functions of the same names.
    void fill(std::span<std::byte> bytes);
    std::uint64_t word();
    std::int64_t uniform31();
    std::string uuidText();

    static constexpr std::size_t blockSize = 4096;

private:
    std::mutex mutex_;
    std::array<std::byte, blockSize> block_{};
    // Bytes at the end of the block not handed out yet.
    std::size_t remaining_ = 0;
};

} // namespace vantiro
