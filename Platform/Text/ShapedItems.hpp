// The shaping step shared by shaped lines and the typesetter (Platform/Text only): a line of text is cut
// into items, each one face, one direction and one script, and every item is shaped with HarfBuzz.
// Characters the font lacks go to the first face of its cascade that has them. A long item is shaped a
// stretch at a time, cut where HarfBuzz says cutting changes nothing, so that shaping a line of millions
// of characters needs working memory for one stretch, not for the whole line.
#pragma once

#include "Platform/Text/Font.hpp"

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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

// An item before shaping.
struct TextItem {
    std::shared_ptr<const FontFace> face;
    double size = 0;
    std::size_t start = 0; // UTF-16 offset in the line
    std::size_t length = 0;
    bool rightToLeft = false;
    hb_script_t script = HB_SCRIPT_COMMON;
};

// The items of the line in drawing (left to right) order, into `items` (its contents replaced).
void itemsOf(std::u16string_view text, const Font& font, std::vector<TextItem>& items);

// Shapes one item of the line, handing its glyphs to `take` in drawing order a stretch at a time (the
// glyphs' x counted from the item's start); gives the item's advance.
double shapeItem(std::u16string_view text, const TextItem& item,
                 const std::function<void(std::span<const ShapedGlyph>)>& take);

// The items of the line in drawing (left to right) order.
std::vector<ShapedItem> shapeItems(std::u16string_view text, const Font& font);
// The same into the first items of a list given, reusing the items already there (and their glyph
// lists' room); gives how many. Items past that count are left over from earlier lines.
std::size_t shapeItemsInto(std::u16string_view text, const Font& font, std::vector<ShapedItem>& items);

} // namespace Text

} // namespace vantiro
