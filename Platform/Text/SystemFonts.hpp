// The faces the system offers through fontconfig: a face by family name, the interface face, and the
// fallback faces for characters a face lacks. Each system face is loaded once per process and shared;
// every function may be called from any thread.
#pragma once

#include "Platform/Text/FontFace.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Text {

namespace SystemFonts {

enum class GenericFamily { sansSerif, monospace };

// The face the system gives for a family or PostScript name, falling back to its face for the generic
// family when it has none of that name. Nothing only when the system has no usable font at all.
std::shared_ptr<const FontFace> named(std::string_view name, GenericFamily generic);

// The face of the desktop's user interface text.
std::shared_ptr<const FontFace> interfaceFace();

// The faces the system falls back on for characters missing from text set in `face`, best first, each
// adding characters the ones before it lack; `face` itself is not among them.
std::vector<std::shared_ptr<const FontFace>> defaultCascade(const FontFace& face);

} // namespace SystemFonts

} // namespace Text

} // namespace vantiro
