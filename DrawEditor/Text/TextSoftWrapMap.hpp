// A stored text whose lines were wrapped by another layout: its display text is the typed text with line
// breaks put in where white space was, or between two characters of a word, and white space dropped where
// a line ends. Such a text is still edited from its typed text, so that it keeps reflowing; the map
// carries the editor's offsets between the stored lines the view shows and the typed text.
#pragma once

#include "DrawRendering/Text/TextEditMap.hpp"

#include <optional>
#include <string>

namespace vantiro {

namespace TextSoftWrapMap {

// The map from the typed text (the source) to the display text, with every break the display adds marked
// materialized; none when the two differ by anything else (a character changed, added or removed, an
// authored break missing, or a break that leaves an empty line, which no wrap does).
std::optional<TextEditMap> between(const std::string& source, const std::string& display);

} // namespace TextSoftWrapMap

} // namespace vantiro
