// The line-oriented XML builder under the SVG writer: two blanks of indentation per level, attributes in
// the order given, one line feed after every line, and escaping by context (element content, attribute
// values, strings of the style sheet). Text that is not valid UTF-8, and characters XML 1.0 does not
// allow, are written as U+FFFD and counted, never passed through. Also the number and colour formats of
// the document.
#pragma once

#include "DrawExport/SVG/SVGExportContracts.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

enum class SVGEscapeContext { text, attribute, styleString };

class SVGXMLWriter {
public:
    struct Attribute {
        std::string name;  // written as it is
        std::string value; // unescaped
        bool operator==(const Attribute&) const = default;
    };
    using Attributes = std::vector<Attribute>;

    explicit SVGXMLWriter(int baseIndent = 0) : baseIndent(baseIndent) {}

    int baseIndent = 0;
    std::string output;
    std::vector<std::string> openElements; // innermost last
    std::int64_t replacedCharacterCount = 0;

    void open(std::string_view name, const Attributes& attributes);
    // Does nothing when no element is open.
    void close();
    void empty(std::string_view name, const Attributes& attributes);
    // The text is written as it is: the caller has escaped it.
    void element(std::string_view name, const Attributes& attributes, std::string_view text);
    // The blanks that start a line written now.
    std::string indentation() const;

    std::string attributeText(const Attributes& attributes);
    std::string escape(std::string_view text, SVGEscapeContext context);
    void appendEscaped(std::string& out, std::string_view text, SVGEscapeContext context);

    // "0.0" for either zero; otherwise the shortest text that reads back as the same double, plain from
    // 0.0001 up to below 1e16 ("16.0", "0.5"), else with an exponent ("1e-05", "1.5e-07", "1e+20").
    // serializationFailed for a value that is not finite.
    static std::expected<std::string, SVGExportError> number(double value);
    static std::expected<std::string, SVGExportError> numberList(std::span<const double> values);
    // False, with `out` partly written, for a value that is not finite.
    static bool appendNumber(std::string& out, double value);

    // A channel in [0, 1] as two lower-case hex digits, c × 255 rounded half away from zero.
    static std::string hexByte(double channel);
    // "#rrggbb"; the alpha goes into an opacity attribute.
    static std::string hexColor(const RenderColor& color);

private:
    void writeStartTag(std::string_view name, const Attributes& attributes);
    void appendAttributes(const Attributes& attributes);
    void appendIndentation(std::size_t levels);
};

} // namespace vantiro
