// How a path's interior is painted: the paint, a pattern (solid, or hatch, cross-hatch and zigzag lines
// at a spacing and angle) and the width of the pattern's lines, which a solid fill carries too.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "DrawGeometry/PathFillRule.hpp"
#include "DrawRendering/Scene/RenderPaint.hpp"

#include <cstddef>
#include <functional>
#include <utility>
#include <variant>

namespace vantiro {

// Which points of a self-overlapping path are inside; the geometry's own rule.
using FillRule = PathFillRule;

// Holds exactly one pattern with only the numbers that pattern needs. There is no default
// constructor, so a pattern must always be chosen. Numbers are stored as given; a spacing of 0 is
// accepted here and yields no lines in hatchLines.
class RenderFillPattern {
public:
    struct Solid {
        bool operator==(const Solid&) const = default;
    };
    struct Hachure {
        double spacing = 0;
        double angleRadians = 0;
        bool operator==(const Hachure&) const = default;
    };
    struct CrossHatch {
        double spacing = 0;
        double angleRadians = 0;
        bool operator==(const CrossHatch&) const = default;
    };
    struct Zigzag {
        double spacing = 0;
        double angleRadians = 0;
        double amplitude = 0; // the lateral swing
        bool operator==(const Zigzag&) const = default;
    };
    // In declaration order: solid, hachure, crossHatch, zigzag.
    using Variant = std::variant<Solid, Hachure, CrossHatch, Zigzag>;

    // These constructors are deliberately left implicit in effect: the factories below return a
    // bare alternative and rely on the conversion.
    RenderFillPattern(Solid pattern) : value_(pattern) {}
    RenderFillPattern(Hachure pattern) : value_(pattern) {}
    RenderFillPattern(CrossHatch pattern) : value_(pattern) {}
    RenderFillPattern(Zigzag pattern) : value_(pattern) {}

    static RenderFillPattern solid() { return Solid{}; }
    static RenderFillPattern hachure(double spacing, double angleRadians) {
        return Hachure{spacing, angleRadians};
    }
    static RenderFillPattern crossHatch(double spacing, double angleRadians) {
        return CrossHatch{spacing, angleRadians};
    }
    static RenderFillPattern zigzag(double spacing, double angleRadians, double amplitude) {
        return Zigzag{spacing, angleRadians, amplitude};
    }

    bool isSolid() const { return std::holds_alternative<Solid>(value_); }
    const Variant& variant() const { return value_; }
    // The visitor must accept all four alternatives and return the same type for each, as
    // std::visit requires; decltype(auto) passes a returned reference through as a reference.
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }

    // Compares the alternative first, then its numbers, so a hachure and a cross-hatch with equal
    // spacing and angle differ. A NaN in any number makes a pattern unequal even to itself.
    bool operator==(const RenderFillPattern&) const = default;

private:
    Variant value_;
};

// The pattern has no default, so a fill cannot be made without naming one.
struct RenderFill {
    RenderPaint paint;
    RenderFillPattern pattern;
    double patternLineWidth = 0;

    bool operator==(const RenderFill&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderFillPattern> {
    std::size_t operator()(const vantiro::RenderFillPattern& pattern) const {
        // Seeding with the alternative's index separates kinds that carry the same numbers: a
        // hachure starts from 1, a cross-hatch from 2. Reordering the variant changes these
        // hashes.
        std::size_t seed = pattern.variant().index();
        pattern.visit([&seed](const auto& lines) {
            using Lines = std::decay_t<decltype(lines)>;
            // Solid has no spacing or angle, so this branch must be discarded at compile time for
            // the generic lambda to compile; a solid pattern's hash is just its index, 0.
            if constexpr (!std::is_same_v<Lines, vantiro::RenderFillPattern::Solid>) {
                vantiro::GeometryHash::combineNumber(seed, lines.spacing);
                vantiro::GeometryHash::combineNumber(seed, lines.angleRadians);
            }
            if constexpr (std::is_same_v<Lines, vantiro::RenderFillPattern::Zigzag>)
                vantiro::GeometryHash::combineNumber(seed, lines.amplitude);
        });
        return seed;
    }
};

template <> struct std::hash<vantiro::RenderFill> {
    std::size_t operator()(const vantiro::RenderFill& fill) const {
        std::size_t seed = std::hash<vantiro::RenderPaint>{}(fill.paint);
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::RenderFillPattern>{}(fill.pattern));
        // The width is mixed in for solid fills too, matching equality, which also tells two solid
        // fills of different widths apart.
        vantiro::GeometryHash::combineNumber(seed, fill.patternLineWidth);
        return seed;
    }
};
