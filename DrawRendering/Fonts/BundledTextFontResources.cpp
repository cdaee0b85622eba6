/*
 * Turns font and licence names into paths of existing files in one Fonts folder fixed at
 * construction; each lookup goes back to the disk.
 */
#include "DrawRendering/Fonts/BundledTextFontResources.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <string>

namespace vantiro {
BundledTextFontResources::BundledTextFontResources()
    : BundledTextFontResources(RenderingResourceBundle::location()) {}

BundledTextFontResources::BundledTextFontResources(std::filesystem::path bundle)
    : fonts_(std::move(bundle) / "Fonts") {}

std::optional<std::filesystem::path> BundledTextFontResources::fontURL(std::string_view name) const {
    // The extension is added before the check, so an empty name looks for ".ttf" instead of being
    // refused as empty.
    return RenderingResourceBundle::fileIn(fonts_, std::string(name) + ".ttf");
}

std::optional<std::filesystem::path> BundledTextFontResources::licenseURL(std::string_view name) const {
    return RenderingResourceBundle::fileIn(fonts_, name);
}

} // namespace vantiro
