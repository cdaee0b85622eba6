/*
 * Builds text payloads and compares them. The factory tests the two sizes and passes everything on
 * to the private constructor, while equality compares the two strings by canonical equivalence and
 * the other fields with their own operators.
 */
#include "DrawModel/Element/Payloads/TextElement.hpp"

#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

std::optional<TextElement> TextElement::make(std::string text, std::string originalText, Scalar fontSize,
                                             OpenInteger fontFamily, TextAlign textAlign,
                                             VerticalAlign verticalAlign, Scalar lineHeight,
                                             std::optional<ElementID> containerID, Scalar baseline,
                                             bool autoResize, JSONObject extraProperties) {
    // -0 is not above 0 either.
    if (!(0.0 < fontSize.value()))
        return std::nullopt;
    // The negated comparison turns away 0, negative values and NaN alike, since 0.0 < x is false
    // for each; 1.25 passes.
    if (!(0.0 < lineHeight.value()))
        return std::nullopt;
    return TextElement(std::move(text), std::move(originalText), fontSize, std::move(fontFamily),
                       std::move(textAlign), std::move(verticalAlign), lineHeight, std::move(containerID),
                       baseline, autoResize, std::move(extraProperties));
}

// Checks nothing itself, so code inside the class must test fontSize and lineHeight before calling
// it.
TextElement::TextElement(std::string text, std::string originalText, Scalar fontSize, OpenInteger fontFamily,
                         TextAlign textAlign, VerticalAlign verticalAlign, Scalar lineHeight,
                         std::optional<ElementID> containerID, Scalar baseline, bool autoResize,
                         JSONObject extraProperties)
    : text_(std::move(text)), originalText_(std::move(originalText)), fontSize_(fontSize),
      fontFamily_(std::move(fontFamily)), textAlign_(std::move(textAlign)),
      verticalAlign_(std::move(verticalAlign)), lineHeight_(lineHeight), containerID_(std::move(containerID)),
      baseline_(baseline), autoResize_(autoResize), extraProperties_(std::move(extraProperties)) {}

// A precomposed é and an e followed by a combining acute accent compare equal here, so
// std::hash<TextElement> has to give such texts the same hash.
bool operator==(const TextElement& a, const TextElement& b) {
    // A defaulted operator would compare these strings byte by byte, which is why the fields are
    // listed by hand; a new field must be added here too.
    return Unicode::canonicallyEqual(a.text_, b.text_) &&
           Unicode::canonicallyEqual(a.originalText_, b.originalText_) && a.fontSize_ == b.fontSize_ &&
           a.fontFamily_ == b.fontFamily_ && a.textAlign_ == b.textAlign_ &&
           a.verticalAlign_ == b.verticalAlign_ && a.lineHeight_ == b.lineHeight_ &&
           a.containerID_ == b.containerID_ && a.baseline_ == b.baseline_ && a.autoResize_ == b.autoResize_ &&
           a.extraProperties_ == b.extraProperties_;
}

} // namespace vantiro
