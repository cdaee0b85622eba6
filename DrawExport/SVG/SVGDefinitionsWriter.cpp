/*
 * Builds the pieces of an SVG that other elements refer to or are made of: path data, font-face
 * rules, and the defs section with its pattern tiles, clips and masks. writeDefinitions takes the
 * definitions in the order they were first asked for and passes patterns and masks to their own
 * writers, which build on pathData and rectAttributes. A number that can't be written travels up
 * as an SVGExportError. By then the target writer may hold an open, half-written element, so a
 * caller must drop its output on failure.
 */
#include "DrawExport/SVG/SVGWriter.hpp"

#include "Platform/Expected.hpp"

#include <cmath>
#include <numbers>

namespace vantiro {

namespace {

using Failure = std::unexpected<SVGExportError>;

// appendNumber reports failure as a plain bool; this turns it into the error the callers return.
Failure svgSerializationFailed() {
    return std::unexpected(SVGExportError::serializationFailed);
}

// Each number gets a space in front, so the result can follow a command letter directly: a Q with
// two points becomes "Q x y x y". On false, out keeps what was appended so far, and pathData then
// gives up the whole string.
bool appendPoints(std::string& out, std::initializer_list<Point> points) {
    for (const Point& point : points) {
        out += ' ';
        if (!SVGXMLWriter::appendNumber(out, point.x.value()))
            return false;
        out += ' ';
        if (!SVGXMLWriter::appendNumber(out, point.y.value()))
            return false;
    }
    return true;
}

// Standard base64 with padding and no line breaks.
std::string svgBase64(const std::vector<std::byte>& data) {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three bytes, four characters each: 4 bytes give (4 + 2) / 3 * 4
    // = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    const auto at = [&data](std::size_t k) { return static_cast<unsigned>(data[k]); };
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned triple = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += alphabet[triple >> 18 & 63];
        out += alphabet[triple >> 12 & 63];
        out += alphabet[triple >> 6 & 63];
        out += alphabet[triple & 63];
    }
    // One or two bytes can remain. They are shifted to the top of the triple, with zeros below,
    // and '=' fills the places that hold no data. A single byte 0xFF gives 0xFF0000, so the
    // indices are 63 and 48 and the text is "/w==".
    if (const std::size_t rest = data.size() - i; rest > 0) {
        const unsigned triple = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += alphabet[triple >> 18 & 63];
        out += alphabet[triple >> 12 & 63];
        out += rest == 2 ? alphabet[triple >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Spacing and angle of a pattern; 0 and 0 for solid.
std::pair<double, double> svgPatternSpacingAndAngle(const RenderFillPattern& pattern) {
    // The line patterns share one branch because each has spacing and angleRadians. A new pattern
    // kind without these two fields would not compile here until it gets a branch of its own.
    return pattern.visit([](const auto& lines) -> std::pair<double, double> {
        using Lines = std::decay_t<decltype(lines)>;
        if constexpr (std::is_same_v<Lines, RenderFillPattern::Solid>)
            return {0, 0};
        else
            return {lines.spacing, lines.angleRadians};
    });
}

} // namespace

// Has three outcomes: the path text, an empty optional when no command produced output, and an
// error when a number can't be written. Callers test the optional and leave the element out, so no
// path with an empty d is written.
std::expected<std::optional<std::string>, SVGExportError> SVGWriter::pathData(const GeometryPath& path) {
    std::string data;
    // SVG path data must begin with a move. Lines, curves and closes that come before the first
    // Move are therefore dropped instead of making the whole path invalid.
    bool hasCurrentPoint = false;
    const auto segment = [&data](char letter) {
        if (!data.empty())
            data += ' ';
        data += letter;
    };
    for (const PathCommand& command : path.commands) {
        bool written = true;
        command.visit([&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                segment('M');
                written = appendPoints(data, {step.point});
                hasCurrentPoint = true;
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                if (hasCurrentPoint) {
                    segment('L');
                    written = appendPoints(data, {step.point});
                }
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                if (hasCurrentPoint) {
                    segment('Q');
                    written = appendPoints(data, {step.control, step.end});
                }
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                if (hasCurrentPoint) {
                    segment('C');
                    written = appendPoints(data, {step.control1, step.control2, step.end});
                }
            } else if (hasCurrentPoint) {
                // The current point stays set after a close: in SVG it returns to the start of the
                // subpath, so a Line after Z is still valid without a new Move.
                segment('Z');
            }
        });
        // The visitor can't return from pathData itself, so it leaves its result in written and
        // the loop stops here.
        if (!written)
            return svgSerializationFailed();
    }
    if (data.empty())
        return std::optional<std::string>();
    return std::optional<std::string>(std::move(data));
}

// The alias and media type sit inside quoted CSS strings, hence the styleString context. The alias
// has to be the one fontFamilyList puts first in font-family, or the text won't pick up the
// embedded font. The escaper is passed in so that its count of replaced characters reaches the
// caller.
std::string SVGWriter::fontFaceRule(const TextFontAsset& asset, SVGXMLWriter& escaper) {
    std::string rule = "@font-face { font-family: \"";
    escaper.appendEscaped(rule, asset.descriptor.exportFamilyAlias, SVGEscapeContext::styleString);
    rule += "\"; font-style: normal; font-weight: normal; src: url(\"data:";
    escaper.appendEscaped(rule, asset.mediaType, SVGEscapeContext::styleString);
    rule += ";base64,";
    if (asset.data)
        escaper.appendEscaped(rule, svgBase64(*asset.data), SVGEscapeContext::styleString);
    rule += "\") format(\"truetype\"); }";
    return rule;
}

// Returns no value, rather than an empty string, when there are no fonts; writeDefinitions takes
// that as the sign to leave out the style element. Rules are separated by line breaks, with none
// after the last.
std::optional<std::string> SVGWriter::fontFaceRules(const std::vector<TextFontAsset>& assets,
                                                    SVGXMLWriter& escaper) {
    if (assets.empty())
        return std::nullopt;
    std::string rules;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        if (i > 0)
            rules += '\n';
        rules += fontFaceRule(assets[i], escaper);
    }
    return rules;
}

// VANTIRO_TRY leaves the function at the first number that fails, so a caller gets all four
// attributes or none. Masks insert this list after their own attributes; the other users append
// theirs to it.
std::expected<SVGXMLWriter::Attributes, SVGExportError> SVGWriter::rectAttributes(const Rect& rect) {
    return SVGXMLWriter::Attributes{{"x", VANTIRO_TRY(SVGXMLWriter::number(rect.minX().value()))},
                                    {"y", VANTIRO_TRY(SVGXMLWriter::number(rect.minY().value()))},
                                    {"width", VANTIRO_TRY(SVGXMLWriter::number(rect.width().value()))},
                                    {"height", VANTIRO_TRY(SVGXMLWriter::number(rect.height().value()))}};
}

SVGWriter::Result SVGWriter::writeDefinitions(const std::vector<SVGDefinitionTable::Definition>& definitions,
                                              const std::vector<TextFontAsset>& fonts, SVGXMLWriter& into) {
    // The style text has to exist before it is known whether a defs element is needed, so a
    // separate writer escapes it. Its output is not used; only its count of replaced characters is
    // added to the target below, without which the final report would miss them.
    SVGXMLWriter scratch(0);
    const std::optional<std::string> styleSheet = fontFaceRules(fonts, scratch);
    // Returning before open keeps an empty defs element out of the document.
    if (definitions.empty() && !styleSheet)
        return {};
    into.open("defs", {});
    if (styleSheet) {
        into.element("style", {{"type", "text/css"}}, *styleSheet);
        into.replacedCharacterCount += scratch.replacedCharacterCount;
    }
    for (const SVGDefinitionTable::Definition& definition : definitions) {
        if (const auto* pattern = std::get_if<SVGDefinitionTable::Pattern>(&definition)) {
            VANTIRO_TRY(writePattern(pattern->id, pattern->key, into));
        } else if (const auto* clip = std::get_if<SVGDefinitionTable::Clip>(&definition)) {
            into.open("clipPath", {{"id", clip->id}, {"clipPathUnits", "userSpaceOnUse"}});
            into.empty("rect", VANTIRO_TRY(rectAttributes(clip->frame)));
            into.close();
        } else if (const auto* mask = std::get_if<SVGDefinitionTable::Mask>(&definition)) {
            VANTIRO_TRY(writeMask(mask->id, mask->region, mask->subtracting, into));
        }
    }
    into.close();
    return {};
}

// Draws one full wave across the tile: down at the left edge, up in the middle, down at the right
// edge, with y growing downwards. Both ends have the same y, so the wave joins up with the next
// tile. With spacing 8, amplitude 2 and centerY 4 the points are (0, 6), (4, 2) and (8, 6).
std::expected<std::string, SVGExportError>
SVGWriter::zigzagPathData(double centerY, const RenderFillPattern::Zigzag& pattern) {
    const double s = pattern.spacing, h = s / 2, a = pattern.amplitude;
    std::string data = "M ";
    const double numbers[] = {0, centerY + a, h, centerY - a, s, centerY + a};
    for (int i = 0; i < 6; ++i) {
        // The array holds x and y in turn, so indices 2 and 4 start a new point and get the line
        // command; the odd ones are the y of the point just begun.
        if (i == 2 || i == 4)
            data += " L ";
        else if (i > 0)
            data += ' ';
        if (!SVGXMLWriter::appendNumber(data, numbers[i]))
            return svgSerializationFailed();
    }
    return data;
}

// The tile is a square with the spacing as its side, drawn unrotated; patternTransform turns the
// whole grid. fillAttributes handles solid fills before it asks for a pattern id, so the keys it
// registers are line patterns.
SVGWriter::Result SVGWriter::writePattern(const std::string& id, const SVGPatternKey& key,
                                          SVGXMLWriter& into) {
    const auto [s, angle] = svgPatternSpacingAndAngle(key.pattern);
    // The pattern stores radians while rotate() takes degrees: pi / 4 becomes 45.
    const double degrees = angle * 180 / std::numbers::pi;
    if (!std::isfinite(s) || !std::isfinite(degrees))
        return svgSerializationFailed();
    const std::string side = VANTIRO_TRY(SVGXMLWriter::number(s));
    into.open("pattern",
              {{"id", id},
               {"patternUnits", "userSpaceOnUse"},
               {"width", side},
               {"height", side},
               {"patternTransform", "rotate(" + VANTIRO_TRY(SVGXMLWriter::number(degrees)) + ")"}});
    const std::string color = SVGXMLWriter::hexColor(key.color);
    const std::string opacity = VANTIRO_TRY(SVGXMLWriter::number(key.color.alpha));
    const std::string width = VANTIRO_TRY(SVGXMLWriter::number(key.lineWidth));
    const auto line = [&](std::string d) {
        into.empty("path", {{"d", std::move(d)},
                            {"fill", "none"},
                            {"stroke", color},
                            {"stroke-opacity", opacity},
                            {"stroke-width", width},
                            {"stroke-linecap", "butt"},
                            {"stroke-linejoin", "round"}});
    };
    const auto straight = [](double x0, double y0, double x1,
                             double y1) -> std::expected<std::string, SVGExportError> {
        const double numbers[] = {x0, y0};
        const double end[] = {x1, y1};
        return "M " + VANTIRO_TRY(SVGXMLWriter::numberList(numbers)) + " L " +
               VANTIRO_TRY(SVGXMLWriter::numberList(end));
    };
    // The bitmap renderer draws its hatch lines at whole multiples of the spacing across the rotated axes,
    // so the tile's lines lie on its edges: each edge carries one half of a line's width, the neighbouring
    // tile the other half.
    const Result lines = key.pattern.visit([&](const auto& pattern) -> Result {
        using Lines = std::decay_t<decltype(pattern)>;
        // With spacing 8 and line width 2, this tile shows the strips from y = 0 to 1 and from 7
        // to 8. The tile below continues the second strip, which makes a full line of width 2.
        if constexpr (std::is_same_v<Lines, RenderFillPattern::Hachure>) {
            for (const double y : {0.0, s})
                line(VANTIRO_TRY(straight(0, y, s, y)));
        } else if constexpr (std::is_same_v<Lines, RenderFillPattern::CrossHatch>) {
            for (const double y : {0.0, s})
                line(VANTIRO_TRY(straight(0, y, s, y)));
            for (const double x : {0.0, s})
                line(VANTIRO_TRY(straight(x, 0, x, s)));
        } else if constexpr (std::is_same_v<Lines, RenderFillPattern::Zigzag>) {
            // The bitmap renderer starts each zigzag where its line enters the filled region, so no tile
            // can follow its phase; the tile keeps its own.
            const double h = s / 2;
            // The outer two waves belong to the tiles above and below. With spacing 8 and
            // amplitude 5 the centres are -4, 4 and 12: the middle wave runs from -1 to 9 and is
            // cut at the tile's edges, while the others reach back in to y = 1 and y = 7 and
            // supply the missing tips.
            for (const double centerY : {h - s, h, h + s})
                line(VANTIRO_TRY(zigzagPathData(centerY, pattern)));
        }
        return {};
    });
    // A failure inside the visitor only leaves the visitor, so it has to be passed on here.
    if (!lines)
        return lines;
    into.close();
    return {};
}

// A mask shows what lies under white and hides what lies under black. The white rectangle keeps
// the whole region visible, and the black paths then cut their shapes out of it, so the rectangle
// must come first.
SVGWriter::Result SVGWriter::writeMask(const std::string& id, const Rect& region,
                                       const std::vector<GeometryPath>& subtracting, SVGXMLWriter& into) {
    SVGXMLWriter::Attributes attributes{{"id", id}, {"maskUnits", "userSpaceOnUse"}};
    // The box serves twice, as the mask's region and as the white rectangle. It is copied into the
    // mask's attributes before the fill is added, so that the fill goes to the rectangle alone.
    SVGXMLWriter::Attributes box = VANTIRO_TRY(rectAttributes(region));
    attributes.insert(attributes.end(), box.begin(), box.end());
    into.open("mask", attributes);
    box.push_back({"fill", "#ffffff"});
    into.empty("rect", box);
    for (const GeometryPath& path : subtracting) {
        std::optional<std::string> data = VANTIRO_TRY(pathData(path));
        if (data)
            into.empty("path", {{"d", std::move(*data)}, {"fill", "#000000"}, {"stroke", "none"}});
    }
    into.close();
    return {};
}

} // namespace vantiro
