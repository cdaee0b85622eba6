// What a text layout uses of its font: the face actually used for a family number at a size, its metrics,
// the fallback faces tried for characters it lacks, and notices about substitutions. Copies share one
// platform font through a FontFaceBox.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawRendering/Fonts/TextFontCategory.hpp"
#include "DrawRendering/Fonts/TextLayoutDiagnostic.hpp"
#include "Platform/Text/Font.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantiro {

// The platform font, with its cascade applied, shared by every copy of a resolution.
struct FontFaceBox {
    Text::Font font;
};

struct TextFontResolution {
    OpenInteger familyID; // as asked for
    std::string postScriptName;
    TextFontCategory category = TextFontCategory::sans;
    double pointSize = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    std::vector<std::string> cascadePostScriptNames;
    std::vector<TextLayoutDiagnostic> diagnostics;
    std::shared_ptr<const FontFaceBox> font;

    // Every field but the platform font.
    bool operator==(const TextFontResolution& other) const {
        return familyID == other.familyID && postScriptName == other.postScriptName &&
               category == other.category && pointSize == other.pointSize && ascent == other.ascent &&
               descent == other.descent && leading == other.leading &&
               cascadePostScriptNames == other.cascadePostScriptNames && diagnostics == other.diagnostics;
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextFontResolution> {
    std::size_t operator()(const vantiro::TextFontResolution& font) const {
        std::size_t seed = std::hash<vantiro::OpenInteger>{}(font.familyID);
        vantiro::GeometryHash::combine(seed, std::hash<std::string>{}(font.postScriptName));
        vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(font.category));
        vantiro::GeometryHash::combine(seed, vantiro::GeometryHash::ofNumber(font.pointSize));
        for (const std::string& name : font.cascadePostScriptNames)
            vantiro::GeometryHash::combine(seed, std::hash<std::string>{}(name));
        for (vantiro::TextLayoutDiagnostic diagnostic : font.diagnostics)
            vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(diagnostic));
        return seed;
    }
};
