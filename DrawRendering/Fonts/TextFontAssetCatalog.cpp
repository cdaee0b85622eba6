/*
 * Builds complete font assets for embedding and keeps them by PostScript name. A request is first
 * matched to a bundled descriptor, then to the cache, and only then are the font and licence files
 * read. An asset is all or nothing: a font without a usable licence text is reported as absent.
 */
#include "DrawRendering/Fonts/TextFontAssetCatalog.hpp"

#include "DrawRendering/Fonts/BundledTextFontResources.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vantiro {
namespace {

std::optional<std::vector<std::byte>> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    std::vector<std::byte> data(bytes.size());
    std::transform(bytes.begin(), bytes.end(), data.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return data;
}

} // namespace

TextFontAssetCatalog::TextFontAssetCatalog(std::shared_ptr<const TextFontResourceLoading> resources)
    : resources_(std::move(resources)) {}

const std::shared_ptr<const TextFontAssetCatalog>& TextFontAssetCatalog::shared() {
    static const std::shared_ptr<const TextFontAssetCatalog> catalog =
        std::make_shared<const TextFontAssetCatalog>(std::make_shared<const BundledTextFontResources>());
    return catalog;
}

std::optional<TextFontAsset> TextFontAssetCatalog::asset(std::string_view postScriptName) const {
    const std::optional<BundledTextFontDescriptor> descriptor =
        BundledTextFontDescriptors::descriptorNamed(postScriptName);
    // Unknown names leave before the lock and the cache, so arbitrary requests cannot make the
    // cache grow.
    if (!descriptor)
        return std::nullopt;
    // Held through the file reads as well, so two threads asking for one face load it once; the
    // second waits and finds the entry.
    const std::lock_guard guard(lock_);
    if (auto cached = assets_.find(descriptor->postScriptName); cached != assets_.end())
        return cached->second;
    std::optional<TextFontAsset> loaded = load(*descriptor);
    // An empty result is stored too, so a file that appears later is not noticed by this catalog.
    assets_.emplace(descriptor->postScriptName, loaded);
    return loaded;
}

std::optional<TextFontAsset> TextFontAssetCatalog::load(const BundledTextFontDescriptor& descriptor) const {
    const std::optional<std::filesystem::path> fontURL = resources_->fontURL(descriptor.fileName);
    if (!fontURL)
        return std::nullopt;
    std::optional<std::vector<std::byte>> data = readFile(*fontURL);
    if (!data || data->empty())
        return std::nullopt;
    const std::optional<std::filesystem::path> licenseURL =
        resources_->licenseURL(descriptor.licenseRecordName);
    if (!licenseURL)
        return std::nullopt;
    const std::optional<std::vector<std::byte>> license = readFile(*licenseURL);
    if (!license || license->empty())
        return std::nullopt;
    std::string text(license->size(), '\0');
    std::transform(license->begin(), license->end(), text.begin(),
                   [](std::byte b) { return static_cast<char>(b); });
    // The licence record promises UTF-8 text, so bytes in another encoding make the whole asset
    // absent.
    if (!Unicode::isValidUtf8(text))
        return std::nullopt;
    // The font bytes move into shared storage, so the copies handed out by the cache do not
    // duplicate the file.
    return TextFontAsset{descriptor, std::make_shared<const std::vector<std::byte>>(std::move(*data)),
                         "font/ttf", TextFontLicenseRecord{descriptor.licenseRecordName, std::move(text)},
                         descriptor.provenance()};
}

} // namespace vantiro
