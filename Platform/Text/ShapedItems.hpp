// The shaping step shared by shaped lines and the typesetter (Platform/Text only): a line of text is cut
// into items, each one face, one direction and one script, and every item is shaped with HarfBuzz.
// Characters the font lacks go to the first face of its cascade that has them.
#pragma once

#include "Platform/Text/Font.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Text {

struct ShapedGlyph {
    std::uint32_t id = 0;
    std::uint32_t cluster = 0; // the UTF-16 offset in the line where the glyph's characters start
    double x = 0;              // from the item's start, offset included
    double y = 0;              // offset above the baseline
    double advance = 0;
};

struct ShapedItem {
    std::shared_ptr<const FontFace> face;
    double size = 0;
    std::size_t start = 0; // UTF-16 offset in the line
    std::size_t length = 0;
    bool rightToLeft = false;
    std::vector<ShapedGlyph> glyphs; // in drawing order
    double advance = 0;
};

// The items of the line in drawing (left to right) order.
std::vector<ShapedItem> shapeItems(std::u16string_view text, const Font& font);
// The same into the first items of a list given, reusing the items already there (and their glyph
// lists' room); gives how many. Items past that count are left over from earlier lines.
std::size_t shapeItemsInto(std::u16string_view text, const Font& font, std::vector<ShapedItem>& items);

} // namespace Text

} // namespace vantiro
