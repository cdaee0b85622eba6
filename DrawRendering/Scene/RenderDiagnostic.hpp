// Where a render builder had to substitute a value. A diagnostic never stops an element from rendering;
// it is recorded on the rendered element in the order it arose.
#pragma once

namespace vantiro {

enum class RenderDiagnostic {
    strokeColorFallback,         // unparseable stroke colour: the fallback stroke colour
    backgroundColorFallback,     // unparseable background: treated as transparent
    strokeStyleFallback,         // unknown stroke style: solid
    fillStyleFallback,           // unknown fill style on a visible background: solid
    roundnessFallback,           // unknown roundness type: sharp corners, straight lines
    arrowheadFallback,           // unknown arrowhead kind: an open arrow
    textFontFallback,            // unknown family, missing bundled file or a cascade fallback
    textLayoutFailed,            // layout failed; the text primitive is still present
    freeDrawOutlineFallback,     // no freehand outline: the ink drawn as plain polylines
    freeDrawVariabilityFallback, // unknown freehand variability
};

} // namespace vantiro
