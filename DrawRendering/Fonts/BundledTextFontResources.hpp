// The font files and licence texts of the rendering resource bundle's Fonts folder.
#pragma once

#include "DrawRendering/Fonts/TextFontResourceLoading.hpp"

namespace vantiro {

class BundledTextFontResources : public TextFontResourceLoading {
public:
    // Over the process's rendering resource bundle.
    BundledTextFontResources();
    // Over the Fonts folder of the given bundle folder.
    explicit BundledTextFontResources(std::filesystem::path bundle);

    std::optional<std::filesystem::path> fontURL(std::string_view name) const override;
    std::optional<std::filesystem::path> licenseURL(std::string_view name) const override;

private:
    std::filesystem::path fonts_;
};

} // namespace vantiro
