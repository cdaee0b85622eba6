// Hands the export engine what it needs to embed a bundled font in an SVG file: the font file's bytes, its
// licence text and its provenance, looked up by the PostScript name a text run names. Loaded assets are
// cached under the catalog's lock, failures included.
#pragma once

#include "DrawRendering/Fonts/BundledTextFontDescriptors.hpp"
#include "DrawRendering/Fonts/TextFontResourceLoading.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantiro {

struct TextFontLicenseRecord {
    std::string name; // the licence file name
    std::string text; // its UTF-8 content
};

struct TextFontAsset {
    BundledTextFontDescriptor descriptor;
    std::shared_ptr<const std::vector<std::byte>> data; // the font file; shared by every copy
    std::string mediaType;                              // always "font/ttf"
    TextFontLicenseRecord license;
    std::string provenance;
};

class TextFontAssetCatalog {
public:
    explicit TextFontAssetCatalog(std::shared_ptr<const TextFontResourceLoading> resources);

    // The process's catalog over the rendering resource bundle, made on first use.
    static const std::shared_ptr<const TextFontAssetCatalog>& shared();

    // The asset of the bundled face with this PostScript name; absent for any other name and when the
    // font file or its licence is missing, unreadable or empty.
    std::optional<TextFontAsset> asset(std::string_view postScriptName) const;

private:
    std::optional<TextFontAsset> load(const BundledTextFontDescriptor& descriptor) const;

    std::shared_ptr<const TextFontResourceLoading> resources_;
    mutable std::mutex lock_;
    mutable std::unordered_map<std::string, std::optional<TextFontAsset>> assets_;
};

} // namespace vantiro
