// The payload of a text element: free text, or the label of a shape or arrow when it names a container.
// Font size and line height (a multiple of the font size) are positive; the rest is carried as stored.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <optional>
#include <string>

namespace vantiro {

class TextElement {
public:
    // Refuses a font size or line height that is not above 0; an empty text is fine.
    static std::optional<TextElement> make(std::string text, std::string originalText, Scalar fontSize,
                                           OpenInteger fontFamily, TextAlign textAlign,
                                           VerticalAlign verticalAlign, Scalar lineHeight,
                                           std::optional<ElementID> containerID, Scalar baseline,
                                           bool autoResize, JSONObject extraProperties);

    const std::string& text() const { return text_; }
    const std::string& originalText() const { return originalText_; }
    Scalar fontSize() const { return fontSize_; }
    const OpenInteger& fontFamily() const { return fontFamily_; }
    const TextAlign& textAlign() const { return textAlign_; }
    const VerticalAlign& verticalAlign() const { return verticalAlign_; }
    Scalar lineHeight() const { return lineHeight_; }
    const std::optional<ElementID>& containerID() const { return containerID_; }
    Scalar baseline() const { return baseline_; }
    bool autoResize() const { return autoResize_; }
    const JSONObject& extraProperties() const { return extraProperties_; }

    friend bool operator==(const TextElement& a, const TextElement& b);

private:
    TextElement(std::string text, std::string originalText, Scalar fontSize, OpenInteger fontFamily,
                TextAlign textAlign, VerticalAlign verticalAlign, Scalar lineHeight,
                std::optional<ElementID> containerID, Scalar baseline, bool autoResize,
                JSONObject extraProperties);

    std::string text_;
    std::string originalText_;
    Scalar fontSize_;
    OpenInteger fontFamily_;
    TextAlign textAlign_;
    VerticalAlign verticalAlign_;
    Scalar lineHeight_;
    std::optional<ElementID> containerID_;
    Scalar baseline_;
    bool autoResize_;
    JSONObject extraProperties_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextElement> {
    std::size_t operator()(const vantiro::TextElement& text) const {
        return vantiro::detail::ModelHash::of(text.text(), text.originalText(), text.fontSize(),
                                              text.fontFamily(), text.textAlign(), text.verticalAlign(),
                                              text.lineHeight(), text.containerID(), text.baseline(),
                                              text.autoResize(), text.extraProperties());
    }
};
