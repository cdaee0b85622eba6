// What the text layer itself reads of a face: the HarfBuzz font that shapes it and measures its glyphs
// (unhinted, in font units), and the Cairo face that draws it. Only Platform/Text includes this header.
#pragma once

#include "Platform/Text/FontFace.hpp"

#include <cairo.h>
#include <hb.h>

#include <mutex>

namespace vantiro {

namespace Text {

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
    // Made on first draw. Cairo owns a FreeType face of its own for it and locks that face itself, so
    // no FreeType face is ever shared between threads.
    mutable std::once_flag drawingFaceOnce;
    mutable cairo_font_face_t* drawingFace = nullptr;

    // The Cairo face for drawing, or nothing when the file can no longer be opened.
    cairo_font_face_t* cairoFace() const;
};

} // namespace Text

} // namespace vantiro
