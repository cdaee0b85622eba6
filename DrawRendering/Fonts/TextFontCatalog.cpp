#include "DrawRendering/Fonts/TextFontCatalog.hpp"

#include "DrawRendering/Fonts/BundledTextFontDescriptors.hpp"
#include "DrawRendering/Fonts/BundledTextFontResources.hpp"
#include "Platform/Text/SystemFonts.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantiro {
namespace {

constexpr double defaultPointSize = 20;
constexpr std::int64_t helveticaFamily = 2;
// Family 2 is Helvetica. Liberation Sans has Helvetica's advance widths, so texts keep the widths their files
// store; the system's own match for "Helvetica" is whatever fontconfig falls back to (DejaVu Sans on Debian,
// about an eighth wider). The same bundled face stands in when the system offers no font at all.
constexpr std::string_view helveticaMetricFile = "LiberationSans-Regular";
// How many family and size resolutions the catalog keeps.
constexpr std::size_t resolutionsKept = 512;

} // namespace

TextFontCatalog::TextFontCatalog(std::shared_ptr<const TextFontResourceLoading> resources)
    : resources_(std::move(resources)) {}

const std::shared_ptr<const TextFontCatalog>& TextFontCatalog::shared() {
    static const std::shared_ptr<const TextFontCatalog> catalog =
        std::make_shared<const TextFontCatalog>(std::make_shared<const BundledTextFontResources>());
    return catalog;
}

std::shared_ptr<const Text::FontFace> TextFontCatalog::fontDescriptor(const std::string& fileName) const {
    // Held across the lookup, the load and the store: two threads asking for one file load it once.
    const std::lock_guard guard(lock_);
    if (auto cached = descriptors_.find(fileName); cached != descriptors_.end())
        return cached->second;
    std::shared_ptr<const Text::FontFace> face;
    if (std::optional<std::filesystem::path> url = resources_->fontURL(fileName))
        face = Text::FontFace::fromFile(*url);
    descriptors_.emplace(fileName, face);
    return face;
}

std::shared_ptr<const Text::FontFace> TextFontCatalog::fallbackFace(TextFontCategory category) const {
    using Text::SystemFonts::GenericFamily;
    std::shared_ptr<const Text::FontFace> face;
    if (category == TextFontCategory::monospaced)
        face = Text::SystemFonts::named("Menlo-Regular", GenericFamily::monospace);
    else if (!(face = Text::SystemFonts::interfaceFace()))
        face = Text::SystemFonts::named("Helvetica", GenericFamily::sansSerif);
    if (!face)
        face = fontDescriptor(std::string(helveticaMetricFile));
    if (!face) {
        std::fprintf(stderr, "no usable font: the system offers none and the bundled fonts cannot be read\n");
        std::abort();
    }
    return face;
}

std::size_t TextFontCatalog::ResolutionKeyHash::operator()(const ResolutionKey& key) const {
    std::size_t seed = std::hash<std::int64_t>{}(key.familyID);
    GeometryHash::combine(seed, GeometryHash::ofNumber(key.pointSize));
    return seed;
}

TextFontResolution TextFontCatalog::resolve(OpenInteger familyID, double pointSize) const {
    const double size = std::isfinite(pointSize) && pointSize > 0 ? pointSize : defaultPointSize;
    const ResolutionKey key{familyID.rawValue, size};
    {
        const std::lock_guard guard(resolutionsLock_);
        if (auto cached = resolutions_.find(key); cached != resolutions_.end())
            return cached->second;
    }
    TextFontResolution resolution = resolveUncached(familyID, size);
    const std::lock_guard guard(resolutionsLock_);
    // Sizes are free numbers: the kept answers are dropped now and then rather than growing forever.
    if (resolutions_.size() >= resolutionsKept)
        resolutions_.clear();
    resolutions_.emplace(key, resolution);
    return resolution;
}

TextFontResolution TextFontCatalog::resolveUncached(OpenInteger familyID, double size) const {
    const std::optional<BundledTextFontDescriptor> row = BundledTextFontDescriptors::descriptor(familyID);
    const TextFontCategory category = row ? row->category : TextFontCategory::sans;

    std::vector<TextLayoutDiagnostic> diagnostics;
    std::shared_ptr<const Text::FontFace> primary;
    if (row || familyID.rawValue == helveticaFamily) {
        primary = fontDescriptor(row ? row->fileName : std::string(helveticaMetricFile));
        if (!primary)
            diagnostics.push_back(TextLayoutDiagnostic::missingBundledFontResource);
    } else {
        diagnostics.push_back(TextLayoutDiagnostic::unknownFontFamily);
    }
    std::shared_ptr<const Text::FontFace> fallback = fallbackFace(category);
    if (!primary)
        primary = fallback;

    std::vector<std::shared_ptr<const Text::FontFace>> cascade{fallback};
    for (std::shared_ptr<const Text::FontFace>& face : Text::SystemFonts::defaultCascade(*primary))
        cascade.push_back(std::move(face));

    TextFontResolution resolution;
    resolution.familyID = familyID;
    resolution.postScriptName = primary->postScriptName();
    resolution.category = category;
    resolution.pointSize = size;
    for (const auto& face : cascade)
        resolution.cascadePostScriptNames.push_back(face->postScriptName());
    resolution.diagnostics = std::move(diagnostics);
    auto box =
        std::make_shared<const FontFaceBox>(FontFaceBox{Text::Font(primary, size, std::move(cascade))});
    const Text::FontMetrics metrics = box->font.metrics();
    resolution.ascent = metrics.ascent;
    resolution.descent = metrics.descent;
    resolution.leading = metrics.leading;
    resolution.font = std::move(box);
    return resolution;
}

} // namespace vantiro
