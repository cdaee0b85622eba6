// Hands out the ids of the document's definitions (hatch pattern tiles, label clips and knockout masks)
// and keeps them in the order they were first asked for. Equal pattern keys and equal clip frames share
// one definition; every mask is new. One counter numbers all three kinds: "d1", "d2", ...
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vantiro {

struct SVGPatternKey {
    RenderFillPattern pattern = RenderFillPattern::solid();
    double lineWidth = 0;
    RenderColor color;

    bool operator==(const SVGPatternKey&) const = default;
};

} // namespace vantiro

// A negative zero hashes as zero, as it compares equal.
template <> struct std::hash<vantiro::SVGPatternKey> {
    std::size_t operator()(const vantiro::SVGPatternKey& key) const {
        std::size_t seed = std::hash<vantiro::RenderFillPattern>{}(key.pattern);
        vantiro::GeometryHash::combineNumber(seed, key.lineWidth);
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::RenderColor>{}(key.color));
        return seed;
    }
};

namespace vantiro {

class SVGDefinitionTable {
public:
    struct Pattern {
        std::string id;
        SVGPatternKey key;
        bool operator==(const Pattern&) const = default;
    };
    struct Clip {
        std::string id;
        Rect frame;
        bool operator==(const Clip&) const = default;
    };
    struct Mask {
        std::string id;
        Rect region;
        std::vector<GeometryPath> subtracting;
        bool operator==(const Mask&) const = default;
    };
    using Definition = std::variant<Pattern, Clip, Mask>;

    const std::vector<Definition>& ordered() const { return ordered_; }

    std::string patternID(const SVGPatternKey& key);
    std::string clipID(const Rect& frame);
    std::string addMask(Rect region, std::vector<GeometryPath> subtracting);

private:
    std::string nextID();

    std::vector<Definition> ordered_;
    std::unordered_map<SVGPatternKey, std::string> patternIDs_;
    std::unordered_map<Rect, std::string> clipIDs_;
    std::int64_t counter_ = 0;
};

} // namespace vantiro
