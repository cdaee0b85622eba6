// What a later launch of the program hands the one already running: the files it was given, as canonical
// paths (none for a plain launch). Our own framing, read from a socket other processes can write to, so
// it is bounded and checked before anything acts on it: a 4-byte length of the rest, the word "VLM1", a
// 4-byte count of paths, and each path as a 4-byte length and its bytes (numbers little-endian). A path
// is absolute, holds no NUL byte and is at most 4096 bytes; a message holds at most 1024 paths and 1 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

enum class LaunchMessageError : std::uint8_t {
    // Fewer bytes than the framing announces.
    truncated,
    // More than the message's byte limit announced, or more paths than its path limit.
    tooLarge,
    // Not our word, bytes after the last path, or a length that does not add up.
    malformed,
    // A path that is empty, relative, too long or holds a NUL byte.
    invalidPath,
};

namespace LaunchMessage {

inline constexpr std::size_t lengthBytes = 4;
inline constexpr std::size_t maximumBytes = std::size_t{1} << 20;
inline constexpr std::size_t maximumPaths = 1024;
inline constexpr std::size_t maximumPathBytes = 4096;

// The whole message, length first; tooLarge or invalidPath when the paths cannot be sent.
std::expected<std::string, LaunchMessageError> encode(std::span<const std::string> paths);
// The length of the whole message from its first four bytes; tooLarge past the limit, so that a reader
// can refuse before it has read the rest.
std::expected<std::size_t, LaunchMessageError> messageLength(std::string_view firstBytes);
// The paths of one whole message, and nothing after it.
std::expected<std::vector<std::string>, LaunchMessageError> decode(std::string_view message);

} // namespace LaunchMessage

} // namespace vantiro
