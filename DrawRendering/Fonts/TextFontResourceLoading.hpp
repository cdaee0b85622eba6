// Where the font catalogs find font files and licence texts. The program reads them from the rendering
// resource bundle; tests supply their own folders or none.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantiro {

class TextFontResourceLoading {
public:
    virtual ~TextFontResourceLoading() = default;
    // The font file named `name` with the extension "ttf"; absent when there is none.
    virtual std::optional<std::filesystem::path> fontURL(std::string_view name) const = 0;
    // The licence text named exactly `name`; absent when there is none.
    virtual std::optional<std::filesystem::path> licenseURL(std::string_view name) const = 0;
};

} // namespace vantiro
