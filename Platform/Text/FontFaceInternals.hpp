// What the text layer itself reads of a face: the HarfBuzz font that shapes it and measures its glyphs
// (unhinted, in font units), and the Cairo face that draws it. Only Platform/Text includes this header.
#pragma once

#include "Platform/Text/FontFace.hpp"

#include <cairo.h>
#include <hb.h>

#include <array>
#include <bitset>
#include <memory>
#include <mutex>
#include <vector>

namespace vantiro {

namespace Text {

// Glyph extents by glyph id, in pages of 256 glyphs made on first use; any thread may ask.
class GlyphExtentsCache {
public:
    // The cache held for one line's glyphs at a time.
    class Held {
    public:
        explicit Held(GlyphExtentsCache& cache) : cache_(cache), guard_(cache.lock_) {}
        // The glyph's extents in font units; false for a glyph HarfBuzz gives none for.
        bool get(hb_font_t* shaper, hb_codepoint_t glyph, hb_glyph_extents_t& into);

    private:
        GlyphExtentsCache& cache_;
        std::lock_guard<std::mutex> guard_;
    };

private:
    struct Entry {
        hb_glyph_extents_t extents{};
        bool known = false;
        bool present = false;
    };
    using Page = std::array<Entry, 256>;

    std::mutex lock_;
    std::vector<std::unique_ptr<Page>> pages_;
};

struct FontFace::Internals {
    std::filesystem::path path;
    int faceIndex = 0;
    std::string postScriptName;
    std::string familyName;
    double unitsPerEm = 0;
    double ascent = 0;  // font units
    double descent = 0; // font units, positive below the baseline
    double leading = 0; // font units
    // Immutable once made, so HarfBuzz lets any number of threads shape with it at once. Its scale is
    // the em in font units: positions and extents come back unscaled.
    hb_font_t* shaper = nullptr;
    // Which of the first 256 characters the face maps, read once when it loads: nearly every character
    // asked about is one of them.
    std::bitset<256> latinGlyphs;
    // Glyph extents as HarfBuzz gives them, kept per glyph once asked for: layout measures the ink of
    // every glyph it places, and the same few glyphs come back line after line.
    mutable GlyphExtentsCache extents;
    // Made on first draw. Cairo owns a FreeType face of its own for it and locks that face itself, so
    // no FreeType face is ever shared between threads.
    mutable std::once_flag drawingFaceOnce;
    mutable cairo_font_face_t* drawingFace = nullptr;

    // The Cairo face for drawing, or nothing when the file can no longer be opened.
    cairo_font_face_t* cairoFace() const;
};

} // namespace Text

} // namespace vantiro
