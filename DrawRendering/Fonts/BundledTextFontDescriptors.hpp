// The eight font families the program carries in its resource bundle: the family number that text
// elements store, the file in the bundle's Fonts folder, the face that file holds, the fallback
// category, the licence file, and the family name under which an SVG export embeds the font.
#pragma once

#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/ValueHash.hpp"
#include "DrawRendering/Fonts/TextFontCategory.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct BundledTextFontDescriptor {
    OpenInteger familyID;
    std::string fileName; // in the Fonts folder, without the extension "ttf"
    std::string postScriptName;
    std::string familyName;
    TextFontCategory category = TextFontCategory::sans;
    std::string licenseRecordName; // file name of the licence text in the Fonts folder
    std::string sourcePath;        // the family's folder name in the font table's original source
    std::string exportFamilyAlias; // begins with "Vantiro"
    std::string origin;            // where the shipped file was taken from, and in which form

    // "<family name> (<PostScript name>) <origin>."
    std::string provenance() const;

    bool operator==(const BundledTextFontDescriptor&) const = default;
};

namespace BundledTextFontDescriptors {
// The eight descriptors in family-number order.
std::span<const BundledTextFontDescriptor> all();
std::optional<BundledTextFontDescriptor> descriptor(OpenInteger familyID);
// Looked up by PostScript name only; file names are not keys.
std::optional<BundledTextFontDescriptor> descriptorNamed(std::string_view postScriptName);
} // namespace BundledTextFontDescriptors

} // namespace vantiro

template <> struct std::hash<vantiro::BundledTextFontDescriptor> {
    std::size_t operator()(const vantiro::BundledTextFontDescriptor& font) const {
        std::size_t seed = std::hash<vantiro::OpenInteger>{}(font.familyID);
        for (const std::string* text :
             {&font.fileName, &font.postScriptName, &font.familyName, &font.licenseRecordName,
              &font.sourcePath, &font.exportFamilyAlias, &font.origin})
            vantiro::ValueHash::combine(seed, std::hash<std::string>{}(*text));
        vantiro::ValueHash::combine(seed, static_cast<std::size_t>(font.category));
        return seed;
    }
};
