#include "Platform/Text/ShapedLine.hpp"

#include "Platform/Text/FontFaceInternals.hpp"
#include "Platform/Text/ShapedItems.hpp"

#include <algorithm>

namespace vantiro {

namespace Text {
namespace {

// The glyph's ink about its origin, y upward; nothing for a glyph without ink.
std::optional<InkExtent> glyphInk(const FontFace& face, GlyphExtentsCache::Held& extentsCache,
                                  std::uint32_t glyph, double scale) {
    hb_glyph_extents_t extents{};
    if (!extentsCache.get(face.internals().shaper, glyph, extents))
        return std::nullopt;
    if (extents.width == 0 || extents.height == 0)
        return std::nullopt;
    const double left = extents.x_bearing * scale;
    const double right = (extents.x_bearing + extents.width) * scale;
    const double top = extents.y_bearing * scale;
    const double bottom = (extents.y_bearing + extents.height) * scale;
    return InkExtent{std::min(left, right), std::max(left, right), std::max(top, bottom),
                     std::min(top, bottom)};
}

} // namespace

ShapedLine ShapedLine::shape(std::u16string_view text, const Font& font) {
    ShapedLine line;
    line.size_ = font.size();
    line.metrics_ = font.metrics();
    // The items are shaped into a list kept per thread, whose glyph lists keep their room from line to
    // line: the glyphs are copied into the line anyway.
    thread_local std::vector<ShapedItem> shaped;
    const std::size_t count = shapeItemsInto(text, font, shaped);
    const std::span<ShapedItem> items(shaped.data(), count);
    if (!items.empty())
        line.metrics_ = FontMetrics{};
    line.runs_.reserve(items.size());
    line.drawnRuns_.reserve(items.size());
    std::size_t glyphCount = 0;
    for (const ShapedItem& item : items)
        glyphCount += item.glyphs.size();
    line.glyphs_.reserve(glyphCount);
    double pen = 0;
    for (ShapedItem& item : items) {
        const FontFace& face = *item.face;
        line.metrics_.ascent = std::max(line.metrics_.ascent, face.ascentPerEm() * item.size);
        line.metrics_.descent = std::max(line.metrics_.descent, face.descentPerEm() * item.size);
        line.metrics_.leading = std::max(line.metrics_.leading, face.leadingPerEm() * item.size);
        line.runs_.push_back(ShapedRun{item.face, item.start, item.length, item.glyphs.size(), item.advance,
                                       item.rightToLeft});
        line.drawnRuns_.push_back(DrawnRun{line.glyphs_.size(), item.glyphs.size()});
        const double scale = item.size / face.internals().unitsPerEm;
        GlyphExtentsCache::Held extentsCache(face.internals().extents);
        for (const ShapedGlyph& glyph : item.glyphs) {
            const double x = pen + glyph.x;
            line.glyphs_.push_back(PlacedGlyph{glyph.id, x, glyph.y});
            if (std::optional<InkExtent> ink = glyphInk(face, extentsCache, glyph.id, scale)) {
                const InkExtent placed{ink->minX + x, ink->maxX + x, ink->maxY + glyph.y,
                                       ink->minY + glyph.y};
                if (!line.ink_)
                    line.ink_ = placed;
                else
                    line.ink_ = InkExtent{
                        std::min(line.ink_->minX, placed.minX), std::max(line.ink_->maxX, placed.maxX),
                        std::max(line.ink_->maxY, placed.maxY), std::min(line.ink_->minY, placed.minY)};
            }
        }
        pen += item.advance;
    }
    // The kept items hold no face past the line.
    for (ShapedItem& item : items)
        item.face.reset();
    line.advanceWidth_ = pen;
    return line;
}

void ShapedLine::draw(cairo_t* context, double x, double y) const {
    if (glyphs_.empty())
        return;
    cairo_save(context);
    // Layout measures unhinted outlines; drawing must not move glyphs to the pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        cairo_font_face_t* face = runs_[r].face->internals().cairoFace();
        if (face == nullptr)
            continue;
        cairo_set_font_face(context, face);
        cairo_set_font_size(context, size_);
        glyphs.clear();
        for (std::size_t g = 0; g < drawnRuns_[r].glyphCount; ++g) {
            const PlacedGlyph& glyph = glyphs_[drawnRuns_[r].firstGlyph + g];
            glyphs.push_back(cairo_glyph_t{glyph.id, x + glyph.x, y - glyph.y});
        }
        cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_restore(context);
}

} // namespace Text

} // namespace vantiro
