// Lays text out: normalises the stored text, splits it into display lines (wrapping them to a width when
// asked), shapes each line, places the lines by line height and alignment, measures them and their ink,
// and builds the map back to the stored text. Used for every text element the renderer draws, and by
// the editor while text is typed and when a text box fits itself to its text. Keeps no state between
// calls and may run on any thread; only its font catalog is shared, and that guards itself.
#pragma once

#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <memory>

namespace vantiro {

class TextLayoutEngine {
public:
    explicit TextLayoutEngine(std::shared_ptr<const TextFontCatalog> catalog);

    const std::shared_ptr<const TextFontCatalog>& catalog() const { return catalog_; }

    // Never fails: a request that cannot be laid out gives a layout whose status says why.
    TextLayout layout(const TextLayoutRequest& request) const;
    // The same, moving the request into the layout instead of copying it.
    TextLayout layout(TextLayoutRequest&& request) const;

private:
    std::shared_ptr<const TextFontCatalog> catalog_;
};

} // namespace vantiro
