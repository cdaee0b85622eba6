/*
 * Both directions of one framing. The leading length counts its own four bytes as well as the
 * body, so encode builds the body first and puts the length in front at the end. decode gets the
 * length through messageLength, then takes numbers and paths off the front of a shrinking view,
 * comparing each size with what is left before using it.
 */
#include "Vantiro/App/LaunchMessage.hpp"

namespace vantiro::LaunchMessage {

namespace {

constexpr std::string_view word = "VLM1";

// Writes the low 32 bits, lowest byte first: 300 becomes 2c 01 00 00.
void appendNumber(std::string& into, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        into.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The caller makes sure that four bytes are there. Without the cast to unsigned char, a byte from
// 0x80 up could be sign-extended over the higher bits.
std::uint32_t readNumber(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(index)]);
    return value;
}

bool isValidPath(std::string_view path) {
    return !path.empty() && path.size() <= maximumPathBytes && path.front() == '/' &&
           path.find('\0') == std::string_view::npos;
}

// Takes the next four-byte number off the front.
std::expected<std::size_t, LaunchMessageError> takeNumber(std::string_view& rest) {
    // On failure the view is left as it was.
    if (rest.size() < lengthBytes)
        return std::unexpected(LaunchMessageError::malformed);
    const std::size_t value = readNumber(rest);
    rest.remove_prefix(lengthBytes);
    return value;
}

} // namespace

std::expected<std::string, LaunchMessageError> encode(std::span<const std::string> paths) {
    if (paths.size() > maximumPaths)
        return std::unexpected(LaunchMessageError::tooLarge);
    std::string body(word);
    appendNumber(body, paths.size());
    for (const std::string& path : paths) {
        if (!isValidPath(path))
            return std::unexpected(LaunchMessageError::invalidPath);
        appendNumber(body, path.size());
        body += path;
    }
    // The limits on count and path size are not enough by themselves: 1024 paths of 4096 bytes
    // would come to 4 MiB.
    if (lengthBytes + body.size() > maximumBytes)
        return std::unexpected(LaunchMessageError::tooLarge);
    std::string message;
    appendNumber(message, lengthBytes + body.size());
    return message + body;
}

// Looks at the first four bytes and ignores the rest. `truncated` means that a reader should wait
// for more; the other errors are final.
std::expected<std::size_t, LaunchMessageError> messageLength(std::string_view firstBytes) {
    if (firstBytes.size() < lengthBytes)
        return std::unexpected(LaunchMessageError::truncated);
    const std::size_t length = readNumber(firstBytes);
    if (length > maximumBytes)
        return std::unexpected(LaunchMessageError::tooLarge);
    // The shortest message is 12 bytes: the length, the word and a count of zero.
    if (length < lengthBytes + word.size() + lengthBytes)
        return std::unexpected(LaunchMessageError::malformed);
    return length;
}

std::expected<std::vector<std::string>, LaunchMessageError> decode(std::string_view message) {
    const std::expected<std::size_t, LaunchMessageError> length = messageLength(message);
    if (!length)
        return std::unexpected(length.error());
    if (message.size() < *length)
        return std::unexpected(LaunchMessageError::truncated);
    if (message.size() > *length)
        return std::unexpected(LaunchMessageError::malformed);
    std::string_view rest = message.substr(lengthBytes);
    if (!rest.starts_with(word))
        return std::unexpected(LaunchMessageError::malformed);
    rest.remove_prefix(word.size());
    const std::expected<std::size_t, LaunchMessageError> count = takeNumber(rest);
    if (!count)
        return std::unexpected(count.error());
    if (*count > maximumPaths)
        return std::unexpected(LaunchMessageError::tooLarge);
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < *count; ++index) {
        const std::expected<std::size_t, LaunchMessageError> size = takeNumber(rest);
        if (!size)
            return std::unexpected(size.error());
        // Checked first because substr would quietly shorten the path to what is left.
        if (*size > rest.size())
            return std::unexpected(LaunchMessageError::malformed);
        const std::string_view path = rest.substr(0, *size);
        if (!isValidPath(path))
            return std::unexpected(LaunchMessageError::invalidPath);
        paths.emplace_back(path);
        rest.remove_prefix(*size);
    }
    // The announced length was right, but the counted paths do not fill it.
    if (!rest.empty())
        return std::unexpected(LaunchMessageError::malformed);
    return paths;
}

} // namespace vantiro::LaunchMessage
