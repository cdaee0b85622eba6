// Finds where a paragraph's lines end when it is wrapped to a width. The text is shaped once when the
// typesetter is made; each suggestion then only adds up advances, so wrapping costs one shaping per
// paragraph, not one per candidate break.
#pragma once

#include "Platform/Text/Font.hpp"
#include "Platform/Text/TextBoundaries.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace vantiro {

namespace Text {

class Typesetter {
public:
    Typesetter(std::u16string text, const Font& font);

    // How many UTF-16 units from `start` make the next line at `width`: up to the last break between
    // words whose text, without its trailing white space, fits (or up to a hard break); when no such
    // break fits, up to the last character boundary that fits, and always at least one character.
    // 0 only when `start` is at or past the end.
    std::size_t suggestLineBreak(std::size_t start, double width) const;

    const std::u16string& text() const { return text_; }

private:
    double widthOf(std::size_t start, std::size_t end) const;

    std::u16string text_;
    std::vector<double> offsets_; // offsets_[i]: the advance of units [0, i)
    std::vector<LineBreakOpportunity> breaks_;
    std::vector<std::size_t> characters_;
};

} // namespace Text

} // namespace vantiro
