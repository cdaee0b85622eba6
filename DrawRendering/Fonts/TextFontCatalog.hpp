// Turns a text element's font family number and size into the platform font that lays it out: the
// bundled face for the family (for family 2, Helvetica, the bundled Liberation Sans, which has its widths),
// and a fallback face of the family's category when the family is unknown or its file cannot be loaded.
// Loaded bundled faces are cached under the catalog's lock, failures included, so layouts on the main thread
// and in export tasks share them.
#pragma once

#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawRendering/Fonts/TextFontResolution.hpp"
#include "DrawRendering/Fonts/TextFontResourceLoading.hpp"
#include "Platform/Text/FontFace.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vantiro {

class TextFontCatalog {
public:
    explicit TextFontCatalog(std::shared_ptr<const TextFontResourceLoading> resources);

    // The process's catalog over the rendering resource bundle, made on first use.
    static const std::shared_ptr<const TextFontCatalog>& shared();

    // The same family and size always resolve alike (faces load once, failures included), so each
    // answer is worked out once and kept: text layout asks again for every label.
    TextFontResolution resolve(OpenInteger familyID, double pointSize) const;

    // The face in a bundled font file, loaded once; absent when the file is missing or unusable, which
    // is remembered too.
    std::shared_ptr<const Text::FontFace> fontDescriptor(const std::string& fileName) const;

    // The face that stands in for a category: for sans the system's interface face, else its Helvetica;
    // for monospaced its Menlo; the bundled Liberation Sans when the system offers no font at all.
    std::shared_ptr<const Text::FontFace> fallbackFace(TextFontCategory category) const;

private:
    struct ResolutionKey {
        std::int64_t familyID = 0;
        double pointSize = 0;
        bool operator==(const ResolutionKey&) const = default;
    };
    struct ResolutionKeyHash {
        std::size_t operator()(const ResolutionKey& key) const;
    };

    TextFontResolution resolveUncached(OpenInteger familyID, double size) const;

    std::shared_ptr<const TextFontResourceLoading> resources_;
    mutable std::mutex lock_;
    mutable std::unordered_map<std::string, std::shared_ptr<const Text::FontFace>> descriptors_;
    // Guarded by its own lock: working a resolution out takes `lock_` for the bundled faces.
    mutable std::mutex resolutionsLock_;
    mutable std::unordered_map<ResolutionKey, TextFontResolution, ResolutionKeyHash> resolutions_;
};

} // namespace vantiro
