// Notices a text layout carries about substitutions it made; the layout is still usable.
#pragma once

namespace vantiro {

enum class TextLayoutDiagnostic {
    unknownFontFamily,          // neither a bundled family nor 2
    missingBundledFontResource, // a bundled family whose font file cannot be loaded
    fontCascadeFallbackUsed,    // some run was drawn in a fallback face
    unknownHorizontalAlignment,
    unknownVerticalAlignment,
};

} // namespace vantiro
