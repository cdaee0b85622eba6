/*
 * Turns a line of text into flat glyph lists in drawing order, with metrics, width and ink bounds,
 * and paints them with Cairo. `shape` takes the text item by item and moves a pen along by their
 * advances, so stored x positions count from the line's start. `runs_` and `drawnRuns_` grow
 * together, and `draw` reads both by one index to find a run's face and glyph range. Vertical
 * offsets are kept apart, only for glyphs that have one.
 */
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
    // HarfBuzz adds the height to the top bearing, so it is usually negative: bearing 700, height
    // -710 and scale 0.01 give a top of 7 and a bottom of -0.1. The min and max below order the
    // edges for either sign.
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
    thread_local std::vector<TextItem> items;
    itemsOf(text, font, items);
    // The font's own metrics stand only for a line without items; otherwise ascent, descent and
    // leading are the largest among the faces used, so a tall fallback face makes the line taller.
    if (!items.empty())
        line.metrics_ = FontMetrics{};
    line.runs_.reserve(items.size());
    line.drawnRuns_.reserve(items.size());
    // About a glyph a unit; a line that needs more grows its lists as it goes.
    line.glyphIDs_.reserve(text.size());
    line.glyphXs_.reserve(text.size());
    double pen = 0;
    for (const TextItem& item : items) {
        const FontFace& face = *item.face;
        line.metrics_.ascent = std::max(line.metrics_.ascent, face.ascentPerEm() * item.size);
        line.metrics_.descent = std::max(line.metrics_.descent, face.descentPerEm() * item.size);
        line.metrics_.leading = std::max(line.metrics_.leading, face.leadingPerEm() * item.size);
        const std::size_t firstGlyph = line.glyphIDs_.size();
        const double scale = item.size / face.internals().unitsPerEm;
        // Locks the face's cache until this item is done. It must be released before the next
        // turn, since two items may share a face and one thread cannot lock the mutex twice.
        GlyphExtentsCache::Held extentsCache(face.internals().extents);
        const double advance = shapeItem(text, item, [&](std::span<const ShapedGlyph> glyphs) {
            for (const ShapedGlyph& glyph : glyphs) {
                const double x = pen + glyph.x;
                // The index is read before the glyph is appended, so it is the glyph's own, and
                // the list comes out in ascending order, which `draw` relies on.
                if (glyph.y != 0)
                    line.raisedGlyphs_.push_back(RaisedGlyph{line.glyphIDs_.size(), glyph.y});
                line.glyphIDs_.push_back(glyph.id);
                line.glyphXs_.push_back(x);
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
        });
        const std::size_t glyphCount = line.glyphIDs_.size() - firstGlyph;
        line.runs_.push_back(
            ShapedRun{item.face, item.start, item.length, glyphCount, advance, item.rightToLeft});
        line.drawnRuns_.push_back(DrawnRun{firstGlyph, glyphCount});
        pen += advance;
    }
    // The kept items hold no face past the line.
    for (TextItem& item : items)
        item.face.reset();
    line.advanceWidth_ = pen;
    return line;
}

void ShapedLine::draw(cairo_t* context, double x, double y) const {
    if (glyphIDs_.empty())
        return;
    cairo_save(context);
    // Layout measures unhinted outlines; drawing must not move glyphs to the pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> glyphs;
    auto raised = raisedGlyphs_.begin();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t first = drawnRuns_[r].firstGlyph;
        const std::size_t last = first + drawnRuns_[r].glyphCount;
        // Passes over raised glyphs left behind by a run skipped for want of a face: if glyphs 0
        // to 4 were skipped and glyph 3 is raised, the next run starts at 5 and would otherwise
        // stay stuck on 3.
        while (raised != raisedGlyphs_.end() && raised->index < first)
            ++raised;
        cairo_font_face_t* face = runs_[r].face->internals().cairoFace();
        if (face == nullptr)
            continue;
        cairo_set_font_face(context, face);
        cairo_set_font_size(context, size_);
        glyphs.clear();
        for (std::size_t g = first; g < last; ++g) {
            double above = 0;
            if (raised != raisedGlyphs_.end() && raised->index == g)
                above = (raised++)->y;
            // Cairo's y grows downward by default, so an offset above the baseline is subtracted.
            glyphs.push_back(cairo_glyph_t{glyphIDs_[g], x + glyphXs_[g], y - above});
        }
        cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_restore(context);
}

} // namespace Text

} // namespace vantiro
