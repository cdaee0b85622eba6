/*
 * Parses stored colour text and maps stroke style, fill style, stroke width and roundness to
 * values that can be drawn. Colour text is lower-cased, split into hexadecimal digits and scaled
 * to components from 0 to 1; the three named colour functions differ only in the fallback they
 * hand to the shared parser. Input that can't be used yields a substitute with usedFallback set,
 * while an absent roundness or an invisible fill is a normal answer and leaves the flag false.
 */
#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vantiro {

namespace RenderStyleResolver {
namespace {

// The value of a hexadecimal digit, plain or full-width, or -1.
int hexDigitValue(char32_t character) {
    if (character >= U'0' && character <= U'9')
        return static_cast<int>(character - U'0');
    if (character >= U'a' && character <= U'f')
        return static_cast<int>(character - U'a') + 10;
    if (character >= U'A' && character <= U'F')
        return static_cast<int>(character - U'A') + 10;
    if (character >= 0xFF10 && character <= 0xFF19)
        return static_cast<int>(character - 0xFF10);
    if (character >= 0xFF41 && character <= 0xFF46)
        return static_cast<int>(character - 0xFF41) + 10;
    if (character >= 0xFF21 && character <= 0xFF26)
        return static_cast<int>(character - 0xFF21) + 10;
    return -1;
}

// Up to nine digits: one more than any accepted form, so that a longer string is refused early.
struct HexDigits {
    std::array<int, 9> values{};
    std::size_t count = 0;

    // Refuses the -1 that hexDigitValue gives for a non-digit, and a tenth digit. Nine digits are
    // still stored, and colorFromDigits then rejects that count.
    bool append(int value) {
        if (value < 0 || count == values.size())
            return false;
        values[count++] = value;
        return true;
    }
};

// The digits after a leading "#" of lower-cased text, each a whole user-perceived character. In ASCII
// text every byte is a character of its own except CR LF, and neither of those is a digit.
std::optional<HexDigits> hexDigitsAfterHash(const std::string& lowered) {
    if (lowered.empty() || lowered.front() != '#')
        return std::nullopt;
    HexDigits digits;
    // ASCII text skips the UTF-16 conversion and the search for character boundaries. A lone "#"
    // passes with no digits and is refused later by its count.
    if (Unicode::isAscii(lowered)) {
        for (std::size_t i = 1; i < lowered.size(); ++i)
            if (!digits.append(hexDigitValue(static_cast<unsigned char>(lowered[i]))))
                return std::nullopt;
        return digits;
    }
    const std::u16string units = Unicode::toUtf16(lowered);
    // Boundaries are offsets in UTF-16 units, with the end of the text as the last one. For "#"
    // and three full-width digits they are 0, 1, 2, 3, 4, so the loop below checks the three
    // characters starting at 1, 2 and 3.
    const std::vector<std::size_t> boundaries = Text::characterBoundaries(units);
    // The "#" must be a character on its own, not the base of a combining sequence.
    if (boundaries.size() < 2 || boundaries[1] != 1)
        return std::nullopt;
    for (std::size_t i = 1; i + 1 < boundaries.size(); ++i) {
        // Every accepted digit is one unit in UTF-16; a longer character holds more than one scalar or
        // lies outside the digits.
        if (boundaries[i + 1] - boundaries[i] != 1 || !digits.append(hexDigitValue(units[boundaries[i]])))
            return std::nullopt;
    }
    return digits;
}

std::optional<RenderColor> colorFromDigits(const HexDigits& digits) {
    const auto& d = digits.values;
    switch (digits.count) {
    case 3:
    case 4: {
        // A single digit stands for itself doubled, and multiplying by 17 does that: 8 becomes
        // 136, which is 88 in hexadecimal, and f becomes 255, so full intensity is exactly 1.
        const double alpha = digits.count == 4 ? d[3] * 17 / 255.0 : 1.0;
        return RenderColor::make(d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, alpha);
    }
    case 6:
    case 8: {
        // Two digits form one byte: "1e" is 1 * 16 + 14 = 30, giving 30 / 255.
        const double alpha = digits.count == 8 ? (d[6] * 16 + d[7]) / 255.0 : 1.0;
        return RenderColor::make((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0,
                                 (d[4] * 16 + d[5]) / 255.0, alpha);
    }
    default:
        return std::nullopt;
    }
}

RenderStyleResolution<RenderColor> parsedOr(const ColorString& from, RenderColor fallback) {
    if (const std::optional<RenderColor> parsed = color(from.rawValue))
        return {*parsed, false};
    return {fallback, true};
}

// max(value, floor), where a NaN value also gives the floor.
double atLeast(double value, double floor) {
    // NaN needs its own test because value < floor is false for it, which would let it through.
    return std::isnan(value) || value < floor ? floor : value;
}

} // namespace

std::optional<RenderColor> color(std::string_view from) {
    const std::string lowered = Unicode::lowercased(from);
    if (lowered == "transparent")
        return RenderColor::clear();
    const std::optional<HexDigits> digits = hexDigitsAfterHash(lowered);
    if (!digits)
        return std::nullopt;
    return colorFromDigits(*digits);
}

RenderStyleResolution<RenderColor> strokeColor(const ColorString& from) {
    return parsedOr(from, fallbackStrokeColor);
}

// Both "transparent" and unreadable text give clear here; only usedFallback tells them apart.
RenderStyleResolution<RenderColor> backgroundColor(const ColorString& from) {
    return parsedOr(from, RenderColor::clear());
}

RenderStyleResolution<RenderColor> canvasColor(const ColorString& from) {
    return parsedOr(from, fallbackCanvasColor);
}

// The gap grows with the width: width 2 gives dashes [8, 10] and dots [1.5, 8]. Round caps add
// half the width at each end of a dot, so the visible space between dots stays 6 at any width.
RenderStyleResolution<RenderDashResolution> dashPattern(const StrokeStyle& style, double strokeWidth) {
    switch (style.kind()) {
    case StrokeStyle::Kind::solid:
        return {{std::nullopt, StrokeCap::butt}, false};
    case StrokeStyle::Kind::dashed:
        return {{DashPattern{{8, 8 + strokeWidth}}, StrokeCap::butt}, false};
    case StrokeStyle::Kind::dotted:
        return {{DashPattern{{1.5, 6 + strokeWidth}}, StrokeCap::round}, false};
    case StrokeStyle::Kind::other:
        break;
    }
    return {{std::nullopt, StrokeCap::butt}, true};
}

RenderStyleResolution<std::optional<RenderFillPattern>> fillPattern(const FillStyle& style, bool isVisible,
                                                                    double strokeWidth) {
    if (!isVisible)
        return {std::nullopt, false};
    // Width 2 gives spacing 8; width 0.1 would give 0.4 and is raised to 1, so the lines never
    // crowd closer than one unit.
    const double spacing = atLeast(4 * strokeWidth, 1);
    switch (style.kind()) {
    case FillStyle::Kind::hachure:
        return {RenderFillPattern::hachure(spacing, hatchAngleRadians), false};
    case FillStyle::Kind::crossHatch:
        return {RenderFillPattern::crossHatch(spacing, hatchAngleRadians), false};
    case FillStyle::Kind::solid:
        return {RenderFillPattern::solid(), false};
    case FillStyle::Kind::zigzag:
        return {RenderFillPattern::zigzag(spacing, hatchAngleRadians, spacing * 0.5), false};
    case FillStyle::Kind::other:
        break;
    }
    return {RenderFillPattern::solid(), true};
}

// Width 4 gives 2, while width 0.5 would give 0.25 and is raised to 0.5. NaN also gives 0.5.
double patternLineWidth(double strokeWidth) {
    return atLeast(strokeWidth * 0.5, 0.5);
}

RenderStyleResolution<double> cornerRadius(const std::optional<ElementRoundness>& roundness, double size) {
    if (!roundness)
        return {0, false};
    const double proportional = 0.25 * size;
    switch (roundness->type.rawValue) {
    case 1:
    case 2:
        return {proportional, false};
    case 3:
        // A size of 200 without a stored value gives min(32, 50) = 32; a size of 80 gives min(32,
        // 20) = 20, so small shapes round in proportion.
        return {
            std::min(roundness->value ? roundness->value->value() : defaultFixedCornerRadius, proportional),
            false};
    default:
        return {0, true};
    }
}

// Accepts the same types as cornerRadius, so a type reported as a fallback there is reported here
// too.
RenderStyleResolution<bool> isRounded(const std::optional<ElementRoundness>& roundness) {
    if (!roundness)
        return {false, false};
    const std::int64_t type = roundness->type.rawValue;
    if (type >= 1 && type <= 3)
        return {true, false};
    return {false, true};
}

} // namespace RenderStyleResolver

} // namespace vantiro
