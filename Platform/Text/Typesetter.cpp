/*
 * Shapes a paragraph once, turns its glyph advances into running sums per UTF-16 unit, and
 * measures any stretch of a line by subtracting two sums. The constructor fills the sums, break
 * places and character boundaries, which all index the stored text and are only read afterwards.
 */
#include "Platform/Text/Typesetter.hpp"

#include "Platform/Text/ShapedItems.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace Text {

Typesetter::Typesetter(std::u16string text, const Font& font) : text_(std::move(text)) {
    std::vector<double> clusterAdvance(text_.size() + 1, 0.0);
    // A glyph's whole advance counts at its cluster's unit: a two-unit ligature 10 wide gives
    // offsets 0, 10, 10. Summing by cluster makes the order of the glyphs irrelevant.
    for (const ShapedItem& item : shapeItems(text_, font))
        for (const ShapedGlyph& glyph : item.glyphs)
            clusterAdvance[std::min<std::size_t>(glyph.cluster, text_.size())] += glyph.advance;
    offsets_.assign(text_.size() + 1, 0.0);
    for (std::size_t i = 0; i < text_.size(); ++i)
        offsets_[i + 1] = offsets_[i] + clusterAdvance[i];
    breaks_ = lineBreakOpportunities(text_);
    characters_ = characterBoundaries(text_);
}

double Typesetter::widthOf(std::size_t start, std::size_t end) const {
    const std::size_t visibleEnd =
        start + lengthWithoutTrailingWhiteSpace(std::u16string_view(text_).substr(start, end - start));
    return offsets_[visibleEnd] - offsets_[start];
}

std::size_t Typesetter::suggestLineBreak(std::size_t start, double width) const {
    if (start >= text_.size())
        return 0;
    // Sums of the same advances in another order may differ in the last bits.
    const double limit = width + 1e-9 * std::max(1.0, std::fabs(width));
    auto fits = [&](std::size_t end) { return widthOf(start, end) <= limit; };

    std::size_t end = start;
    for (auto candidate = std::ranges::upper_bound(breaks_, start, {}, &LineBreakOpportunity::offset);
         candidate != breaks_.end() && fits(candidate->offset); ++candidate) {
        end = candidate->offset;
        if (candidate->mandatory)
            break;
    }
    if (end > start)
        return end - start;

    // With units 5, 6 and 7 wide, no inner break and width 12, this returns 2, as 11 fits and 18
    // does not. The first character is taken unmeasured, so a caller's loop always advances.
    auto character = std::ranges::upper_bound(characters_, start);
    if (character == characters_.end())
        return text_.size() - start;
    end = *character;
    for (++character; character != characters_.end() && fits(*character); ++character)
        end = *character;
    return end - start;
}

} // namespace Text

} // namespace vantiro
