/*
 * Reads and writes colours as text. Both readers share one strict parser: fromUserInput trims,
 * folds and expands what was typed into the stored form, then hands it to fromStoredString, which
 * checks the digits. The writers produce lower-case text, and what hexString returns is read back
 * by fromStoredString as an equal colour.
 */
#include "DrawEditor/Defaults/StyleColor.hpp"

#include <array>

namespace vantiro {

namespace {
std::optional<std::uint8_t> styleHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}
} // namespace

std::optional<StyleColor> StyleColor::fromStoredString(std::string_view stored) {
    if (stored == "transparent")
        return transparent();
    // The length is settled first, so the indexes below, at most 6, stay inside the text.
    if (stored.size() != 7 || stored.front() != '#')
        return std::nullopt;
    std::array<std::uint8_t, 3> components{};
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::optional<std::uint8_t> high = styleHexDigit(stored[1 + 2 * i]);
        const std::optional<std::uint8_t> low = styleHexDigit(stored[2 + 2 * i]);
        if (!high || !low)
            return std::nullopt;
        // High digit first: "1e" gives 1 * 16 + 14 = 30.
        components[i] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return rgb(components[0], components[1], components[2]);
}

std::optional<StyleColor> StyleColor::fromUserInput(std::string_view input) {
    constexpr std::string_view whitespace = " \t\n\r\f\v";
    const std::size_t first = input.find_first_not_of(whitespace);
    if (first == std::string_view::npos)
        return std::nullopt;
    // A non-blank character was found above, so the backward search finds one too: " FA0 " has
    // first 1 and last 3, a length of 3.
    std::string text(input.substr(first, input.find_last_not_of(whitespace) - first + 1));
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (text == "transparent")
        return transparent();
    std::string_view digits = text;
    // Only one "#" is dropped; in "##ab" the second counts towards the length here and is refused
    // as a digit by fromStoredString.
    if (digits.starts_with('#'))
        digits.remove_prefix(1);
    std::string expanded = "#";
    if (digits.size() == 3) {
        for (const char c : digits)
            expanded.append(2, c);
    } else if (digits.size() == 6) {
        expanded.append(digits);
    } else {
        return std::nullopt;
    }
    return fromStoredString(expanded);
}

std::string StyleColor::hexString() const {
    return rgbHexString().value_or("transparent");
}

std::optional<std::string> StyleColor::rgbHexString() const {
    if (transparent_)
        return std::nullopt;
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t component : {red_, green_, blue_}) {
        text.push_back(digits[component >> 4]);
        text.push_back(digits[component & 0xF]);
    }
    return text;
}

} // namespace vantiro
