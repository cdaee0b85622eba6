#include "DrawRendering/Fonts/BundledTextFontResources.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <string>
#include <system_error>

namespace vantiro {
namespace {

// A plain name of a file in the folder: a name with a separator or a parent step would reach elsewhere.
std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    std::filesystem::path path = folder / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

} // namespace

BundledTextFontResources::BundledTextFontResources()
    : BundledTextFontResources(RenderingResourceBundle::location()) {}

BundledTextFontResources::BundledTextFontResources(std::filesystem::path bundle)
    : fonts_(std::move(bundle) / "Fonts") {}

std::optional<std::filesystem::path> BundledTextFontResources::fontURL(std::string_view name) const {
    return fileIn(fonts_, std::string(name) + ".ttf");
}

std::optional<std::filesystem::path> BundledTextFontResources::licenseURL(std::string_view name) const {
    return fileIn(fonts_, name);
}

} // namespace vantiro
