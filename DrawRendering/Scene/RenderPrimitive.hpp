// The drawable pieces of a render element, in the element's local coordinates: a path to fill and
// stroke, laid-out text, or the box of an element the program cannot draw. An element draws its
// primitives in order, later over earlier.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"
#include "DrawRendering/Scene/RenderStroke.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vantiro {

// How a path takes part in pointer queries and selection outlines.
struct RenderPathInteraction {
    // With a visible fill and no visible stroke, a point just outside the fill but within the hit
    // tolerance of the path still hits (freehand outlines, filled polygons without a stroke).
    bool hitsBoundaryWithinTolerance = false;
    // The path belongs to the element's selection outline.
    bool isSelectionTraced = false;

    static constexpr RenderPathInteraction traced() { return {false, true}; }
    static constexpr RenderPathInteraction tracedAndBoundaryHit() { return {true, true}; }
    static constexpr RenderPathInteraction untraced() { return {false, false}; }

    bool operator==(const RenderPathInteraction&) const = default;
};

// The fill is drawn before the stroke.
struct RenderPathPrimitive {
    GeometryPath path;
    std::optional<RenderStroke> stroke; // absent: not stroked
    std::optional<RenderFill> fill;     // absent: not filled
    FillRule fillRule = FillRule::nonZero;
    RenderPathInteraction interaction;

    bool operator==(const RenderPathPrimitive&) const = default;
};

// Text laid out in the element's box. The layout is immutable and shared, so copies of a render element
// (the cache's, the export's) do not copy its lines; equality compares the layouts' contents.
struct RenderTextPrimitive {
    std::shared_ptr<const TextLayout> layout; // never null in a built primitive
    Rect frame;                               // the element's box, origin (0, 0)
    RenderColor color;                        // the text colour, opacity not applied
    double opacity = 1;                       // the element's opacity / 100, applied to the glyphs

    friend bool operator==(const RenderTextPrimitive& a, const RenderTextPrimitive& b) {
        const bool sameLayout =
            a.layout == b.layout || (a.layout != nullptr && b.layout != nullptr && *a.layout == *b.layout);
        return sameLayout && a.frame == b.frame && a.color == b.color && a.opacity == b.opacity;
    }
};

// The outlined box of an element the program cannot draw, with its type written inside.
struct RenderPlaceholderPrimitive {
    Rect frame;
    std::string label;
    RenderStroke outline;

    bool operator==(const RenderPlaceholderPrimitive&) const = default;
};

class RenderPrimitive {
public:
    using Variant = std::variant<RenderPathPrimitive, RenderTextPrimitive, RenderPlaceholderPrimitive>;

    RenderPrimitive(RenderPathPrimitive primitive) : value_(std::move(primitive)) {}
    RenderPrimitive(RenderTextPrimitive primitive) : value_(std::move(primitive)) {}
    RenderPrimitive(RenderPlaceholderPrimitive primitive) : value_(std::move(primitive)) {}

    const RenderPathPrimitive* asPath() const { return std::get_if<RenderPathPrimitive>(&value_); }
    const RenderTextPrimitive* asText() const { return std::get_if<RenderTextPrimitive>(&value_); }
    const RenderPlaceholderPrimitive* asPlaceholder() const {
        return std::get_if<RenderPlaceholderPrimitive>(&value_);
    }
    const Variant& variant() const { return value_; }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }

    bool operator==(const RenderPrimitive&) const = default;

private:
    Variant value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderPathInteraction> {
    std::size_t operator()(const vantiro::RenderPathInteraction& interaction) const {
        return (interaction.hitsBoundaryWithinTolerance ? 1u : 0u) |
               (interaction.isSelectionTraced ? 2u : 0u);
    }
};

template <> struct std::hash<vantiro::RenderPathPrimitive> {
    std::size_t operator()(const vantiro::RenderPathPrimitive& primitive) const;
};

template <> struct std::hash<vantiro::RenderTextPrimitive> {
    std::size_t operator()(const vantiro::RenderTextPrimitive& primitive) const;
};

template <> struct std::hash<vantiro::RenderPlaceholderPrimitive> {
    std::size_t operator()(const vantiro::RenderPlaceholderPrimitive& primitive) const;
};

template <> struct std::hash<vantiro::RenderPrimitive> {
    std::size_t operator()(const vantiro::RenderPrimitive& primitive) const;
};
