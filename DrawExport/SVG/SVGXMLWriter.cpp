/*
 * Builds XML text by appending to one output string. Every start tag goes through writeStartTag,
 * which indents by the number of open elements and escapes the attribute values. open pushes a
 * name that the matching close pops, so calls must nest as the elements do. Escaping copies
 * unchanged runs whole and adds to replacedCharacterCount for each replacement, a total that
 * covers the whole life of the writer. The number and colour formats are static and touch none of
 * this state.
 */
#include "DrawExport/SVG/SVGXMLWriter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantiro {

namespace {

// The UTF-8 bytes of U+FFFD.
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The escape of an ASCII character in a context, or an empty view when it is written as itself.
std::string_view asciiEscape(char c, SVGEscapeContext context) {
    // The style sheet is itself XML content, so &, < and > are escaped as XML there too, while
    // quotes, backslashes and line breaks take CSS escapes. The blank ending a CSS hex escape
    // belongs to it: without it, a quote followed by "a" would read as the single escape \22a. In
    // attributes, tabs and line breaks become character references because an XML parser turns
    // literal ones into blanks.
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return context == SVGEscapeContext::attribute     ? "&quot;"
               : context == SVGEscapeContext::styleString ? "\\22 "
                                                          : "";
    case '\'':
        return context == SVGEscapeContext::attribute ? "&apos;" : "";
    case '\\':
        return context == SVGEscapeContext::styleString ? "\\\\" : "";
    case '\t':
        return context == SVGEscapeContext::attribute     ? "&#9;"
               : context == SVGEscapeContext::styleString ? "\\9 "
                                                          : "";
    case '\n':
        return context == SVGEscapeContext::attribute     ? "&#10;"
               : context == SVGEscapeContext::styleString ? "\\a "
                                                          : "";
    case '\r':
        return context == SVGEscapeContext::attribute     ? "&#13;"
               : context == SVGEscapeContext::styleString ? "\\d "
                                                          : "";
    default:
        return "";
    }
}

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence starting at `i`, or, as a negative number, the length of
// the maximal ill-formed prefix that one replacement character stands for.
int sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // The lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range is narrowed for some leads: 0xE0 and 0xF0 would otherwise admit
        // overlong forms, and 0xF4 code points above U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A continuation byte with no lead, or a byte that can start no sequence, is replaced
        // alone.
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        // Only the bytes accepted so far are given up, so the offending byte is read afresh. E2 82
        // 41 gives -2: one replacement character, then a plain "A". The end of the text counts as
        // a failed byte.
        if (i + k >= text.size() || !isContinuation(byte(i + k), k == 1 ? low : 0x80, k == 1 ? high : 0xBF))
            return -k;
    }
    return length;
}

} // namespace

void SVGXMLWriter::appendEscaped(std::string& out, std::string_view text, SVGEscapeContext context) {
    // Start of the run not yet copied. Each replacement or escape first flushes the run before it
    // and then moves this past the bytes it stands for, otherwise they would appear twice or be
    // lost.
    std::size_t plainFrom = 0;
    const auto flush = [&](std::size_t upTo) { out.append(text.data() + plainFrom, upTo - plainFrom); };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const int length = sequenceLength(text, i);
            // U+FFFE and U+FFFF are well-formed UTF-8 that XML does not allow.
            const bool forbidden = length == 3 && c == 0xEF &&
                                   static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                                   static_cast<unsigned char>(text[i + 2]) >= 0xBE;
            if (length > 0 && !forbidden) {
                i += static_cast<std::size_t>(length);
                continue;
            }
            flush(i);
            out += replacementCharacter;
            ++replacedCharacterCount;
            // A forbidden but well-formed character skips its three bytes, an ill-formed prefix
            // its negated length. Either way the index moves on by at least one.
            i += static_cast<std::size_t>(length > 0 ? length : -length);
            plainFrom = i;
            continue;
        }
        if (c >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != '\\') {
            ++i;
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            flush(i);
            out += replacementCharacter;
            ++replacedCharacterCount;
            plainFrom = ++i;
            continue;
        }
        const std::string_view escaped = asciiEscape(static_cast<char>(c), context);
        // An empty escape leaves the character in the pending run, as with an apostrophe in
        // element content.
        if (!escaped.empty()) {
            flush(i);
            out += escaped;
            plainFrom = i + 1;
        }
        ++i;
    }
    flush(text.size());
}

std::string SVGXMLWriter::escape(std::string_view text, SVGEscapeContext context) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, context);
    return out;
}

void SVGXMLWriter::appendAttributes(const Attributes& attributes) {
    for (const Attribute& attribute : attributes) {
        output += ' ';
        output += attribute.name;
        output += "=\"";
        appendEscaped(output, attribute.value, SVGEscapeContext::attribute);
        output += '"';
    }
}

std::string SVGXMLWriter::attributeText(const Attributes& attributes) {
    // appendAttributes writes only to output, so the document is set aside and put back
    // afterwards. The text returned begins with a blank unless there are no attributes.
    std::string saved = std::move(output);
    output.clear();
    appendAttributes(attributes);
    std::string text = std::move(output);
    output = std::move(saved);
    return text;
}

void SVGXMLWriter::appendIndentation(std::size_t levels) {
    // A negative base indent counts as zero; cast to an unsigned size directly, it would ask for
    // an enormous string.
    output.append(2 * (static_cast<std::size_t>(std::max(baseIndent, 0)) + levels), ' ');
}

std::string SVGXMLWriter::indentation() const {
    return std::string(2 * (static_cast<std::size_t>(std::max(baseIndent, 0)) + openElements.size()), ' ');
}

// Leaves the tag without its closing bracket, so that each caller can end it as open, empty or
// complete.
void SVGXMLWriter::writeStartTag(std::string_view name, const Attributes& attributes) {
    appendIndentation(openElements.size());
    output += '<';
    output += name;
    appendAttributes(attributes);
}

void SVGXMLWriter::open(std::string_view name, const Attributes& attributes) {
    writeStartTag(name, attributes);
    output += ">\n";
    // Pushed after the tag is written, and popped in close before the end tag is, so both tags
    // stand at the same indentation.
    openElements.emplace_back(name);
}

void SVGXMLWriter::close() {
    if (openElements.empty())
        return;
    const std::string name = std::move(openElements.back());
    openElements.pop_back();
    appendIndentation(openElements.size());
    output += "</";
    output += name;
    output += ">\n";
}

void SVGXMLWriter::empty(std::string_view name, const Attributes& attributes) {
    writeStartTag(name, attributes);
    output += "/>\n";
}

void SVGXMLWriter::element(std::string_view name, const Attributes& attributes, std::string_view text) {
    writeStartTag(name, attributes);
    output += '>';
    output += text;
    output += "</";
    output += name;
    output += ">\n";
}

bool SVGXMLWriter::appendNumber(std::string& out, double value) {
    if (!std::isfinite(value))
        return false;
    // Negative zero compares equal too, and so loses its sign.
    if (value == 0) {
        out += "0.0";
        return true;
    }
    char buffer[40];
    // Without a precision, to_chars gives the shortest digits that read back as the same double.
    // At most 17 digits with sign, point and exponent take 24 characters, well within the buffer.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no leading plus, so only a plus is skipped.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    if (exponent < -4 || exponent >= 16) {
        out += scientific;
        return true;
    }
    const bool negative = value < 0;
    char digits[24];
    std::size_t count = 0;
    // Collects the significant digits without sign or point: 1.2345e+03 gives 12345 with exponent
    // 3.
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits[count++] = scientific[i];
    if (negative)
        out += '-';
    if (exponent < 0) {
        // For 0.05 the exponent is -2 and the digits are "5": one zero is padded in after the
        // point, giving "0.05".
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, count);
        return true;
    }
    // Number of digits before the point. 1234.5 has four, so "12345" splits into "1234.5"; 1200
    // has only the digits "12", which are padded to "1200.0".
    const auto whole = static_cast<std::size_t>(exponent + 1);
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
        out += ".0";
    } else {
        out.append(digits, whole);
        out += '.';
        out.append(digits + whole, count - whole);
    }
    return true;
}

std::expected<std::string, SVGExportError> SVGXMLWriter::number(double value) {
    std::string text;
    if (!appendNumber(text, value))
        return std::unexpected(SVGExportError::serializationFailed);
    return text;
}

// The first value that is not finite discards the whole list. An empty span gives an empty string.
std::expected<std::string, SVGExportError> SVGXMLWriter::numberList(std::span<const double> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ' ';
        if (!appendNumber(text, values[i]))
            return std::unexpected(SVGExportError::serializationFailed);
    }
    return text;
}

std::string SVGXMLWriter::hexByte(double channel) {
    constexpr char digits[] = "0123456789abcdef";
    // Channels outside 0 to 1 are clamped to the nearest end. 0.5 gives 127.5, rounded to 128 and
    // written as "80".
    const double rounded = std::clamp(std::round(channel * 255), 0.0, 255.0);
    const int value = static_cast<int>(rounded);
    return {digits[value >> 4], digits[value & 15]};
}

std::string SVGXMLWriter::hexColor(const RenderColor& color) {
    std::string text = "#";
    text += hexByte(color.red);
    text += hexByte(color.green);
    text += hexByte(color.blue);
    return text;
}

} // namespace vantiro
