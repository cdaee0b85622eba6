// What a caller asks of text layout: the stored text, its font family, size and line height, its
// alignments, and how to lay it out: inside a stored frame, at its own size, or wrapped to a width.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/ValueHash.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <string>
#include <variant>

namespace vantiro {

// `storedFrame`: inside the request's frame, unwrapped, honouring the stored baseline. `intrinsic`:
// unwrapped, the frame derived from the text. `constrained`: wrapped to `width`, as tall as the text.
class TextLayoutMode {
public:
    struct StoredFrame {
        bool operator==(const StoredFrame&) const = default;
    };
    struct Intrinsic {
        bool operator==(const Intrinsic&) const = default;
    };
    struct Constrained {
        double width = 0;
        bool operator==(const Constrained&) const = default;
    };

    static TextLayoutMode storedFrame() { return TextLayoutMode(StoredFrame{}); }
    static TextLayoutMode intrinsic() { return TextLayoutMode(Intrinsic{}); }
    static TextLayoutMode constrained(double width) { return TextLayoutMode(Constrained{width}); }

    const std::variant<StoredFrame, Intrinsic, Constrained>& value() const { return value_; }
    bool isStoredFrame() const { return std::holds_alternative<StoredFrame>(value_); }
    // The wrapping width, for `constrained` only.
    const Constrained* constrainedMode() const { return std::get_if<Constrained>(&value_); }

    bool operator==(const TextLayoutMode&) const = default;

private:
    explicit TextLayoutMode(std::variant<StoredFrame, Intrinsic, Constrained> value) : value_(value) {}

    std::variant<StoredFrame, Intrinsic, Constrained> value_;
};

struct TextLayoutRequest {
    TextLayoutMode mode = TextLayoutMode::intrinsic();
    std::string source; // exactly as stored: breaks and tabs not yet normalised
    Rect frame;
    OpenInteger fontFamily;
    double fontSize = 0;
    double lineHeight = 0;     // a multiple of the font size
    double storedBaseline = 0; // top of the frame to the last baseline; `storedFrame` only
    TextAlign horizontalAlignment = TextAlign::Kind::left;
    VerticalAlign verticalAlignment = VerticalAlign::Kind::top;

    static TextLayoutRequest storedFrame(std::string source, Rect frame, OpenInteger fontFamily,
                                         double fontSize, double lineHeight, double storedBaseline,
                                         TextAlign horizontalAlignment, VerticalAlign verticalAlignment);
    // The frame is the zero rectangle.
    static TextLayoutRequest intrinsic(std::string source, OpenInteger fontFamily, double fontSize,
                                       double lineHeight, TextAlign horizontalAlignment,
                                       VerticalAlign verticalAlignment);
    // The width goes into the mode unchanged; the frame is max(width, 0) wide (a NaN width counts as 0)
    // and 0 high at the origin, or the zero rectangle when the width is infinite.
    static TextLayoutRequest constrained(double width, std::string source, OpenInteger fontFamily,
                                         double fontSize, double lineHeight, TextAlign horizontalAlignment,
                                         VerticalAlign verticalAlignment);

    bool operator==(const TextLayoutRequest&) const = default;
};

enum class ResolvedTextAlignment { left, center, right };
enum class ResolvedVerticalAlignment { top, middle, bottom };

// A stored alignment resolves to the case of the same name, any other text to left or top.
ResolvedTextAlignment resolvedAlignment(const TextAlign& alignment);
ResolvedVerticalAlignment resolvedAlignment(const VerticalAlign& alignment);

// The point of the text box, as fractions of its size, that stays put when the editor resizes the box to
// its text: x 0, 0.5, 1 for left, center, right; y 0, 0.5, 1 for top, middle, bottom; 0 for other text.
struct TextAutosizeAnchor {
    double x = 0;
    double y = 0;

    static TextAutosizeAnchor from(const TextAlign& horizontal, const VerticalAlign& vertical);

    bool operator==(const TextAutosizeAnchor&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextLayoutMode> {
    std::size_t operator()(const vantiro::TextLayoutMode& mode) const {
        std::size_t seed = mode.value().index();
        if (const auto* constrained = mode.constrainedMode())
            vantiro::ValueHash::combine(seed, vantiro::ValueHash::ofNumber(constrained->width));
        return seed;
    }
};

template <> struct std::hash<vantiro::TextLayoutRequest> {
    std::size_t operator()(const vantiro::TextLayoutRequest& request) const {
        using vantiro::ValueHash::combine;
        using vantiro::ValueHash::ofNumber;
        std::size_t seed = std::hash<vantiro::TextLayoutMode>{}(request.mode);
        combine(seed, std::hash<std::string>{}(request.source));
        combine(seed, std::hash<vantiro::Rect>{}(request.frame));
        combine(seed, std::hash<vantiro::OpenInteger>{}(request.fontFamily));
        combine(seed, ofNumber(request.fontSize));
        combine(seed, ofNumber(request.lineHeight));
        combine(seed, ofNumber(request.storedBaseline));
        combine(seed, std::hash<vantiro::TextAlign>{}(request.horizontalAlignment));
        combine(seed, std::hash<vantiro::VerticalAlign>{}(request.verticalAlignment));
        return seed;
    }
};

template <> struct std::hash<vantiro::TextAutosizeAnchor> {
    std::size_t operator()(const vantiro::TextAutosizeAnchor& anchor) const {
        std::size_t seed = vantiro::ValueHash::ofNumber(anchor.x);
        vantiro::ValueHash::combine(seed, vantiro::ValueHash::ofNumber(anchor.y));
        return seed;
    }
};
