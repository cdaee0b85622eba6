// A colour as style editing handles it: an opaque 8-bit RGB colour or transparent, with the strict text
// form stored in documents and in the drawing defaults ("transparent" or "#" and six lower-case hex
// digits) and the lenient form a user types into the colour picker's hex field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

class StyleColor {
public:
    static constexpr StyleColor rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return StyleColor(false, red, green, blue);
    }
    static constexpr StyleColor transparent() { return StyleColor(true, 0, 0, 0); }

    // Exactly "transparent", or "#" and six hex digits of either case; anything else is none.
    static std::optional<StyleColor> fromStoredString(std::string_view stored);
    // The same strict reading, as the persisted drawing defaults read their colours.
    static std::optional<StyleColor> stored(std::string_view text) { return fromStoredString(text); }
    // Typed text: trimmed and case-folded, "transparent", or six or three hex digits with or without one
    // leading "#" (three digits doubled: "fa0" is "ffaa00").
    static std::optional<StyleColor> fromUserInput(std::string_view input);

    bool isTransparent() const { return transparent_; }
    std::uint8_t red() const { return red_; }
    std::uint8_t green() const { return green_; }
    std::uint8_t blue() const { return blue_; }

    // "transparent", or "#rrggbb" in lower case: the text written into element styles.
    std::string hexString() const;
    // "#rrggbb" for an rgb colour; none for transparent.
    std::optional<std::string> rgbHexString() const;

    // Both transparent, or both rgb with equal components.
    friend constexpr bool operator==(const StyleColor& a, const StyleColor& b) {
        if (a.transparent_ || b.transparent_)
            return a.transparent_ == b.transparent_;
        return a.red_ == b.red_ && a.green_ == b.green_ && a.blue_ == b.blue_;
    }

private:
    constexpr StyleColor(bool transparent, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : transparent_(transparent), red_(red), green_(green), blue_(blue) {}

    bool transparent_;
    std::uint8_t red_;
    std::uint8_t green_;
    std::uint8_t blue_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::StyleColor> {
    std::size_t operator()(const vantiro::StyleColor& color) const {
        if (color.isTransparent())
            return 0x1000000;
        return (std::size_t{color.red()} << 16) | (std::size_t{color.green()} << 8) | color.blue();
    }
};
