// Where text may be divided, in UTF-16 code units: the boundaries between user-perceived characters
// (extended grapheme clusters), the places a line may break, and which characters are white space.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Text {

// The offset itself when it is 0, the length or a character boundary, otherwise the start of the
// character that contains it. Offsets past the end come back as the length.
std::size_t characterStartAtOrBefore(std::u16string_view text, std::size_t offset);
// The same, moving to the end of the containing character instead.
std::size_t characterEndAtOrAfter(std::u16string_view text, std::size_t offset);

// Every character boundary in order, 0 and the length included.
std::vector<std::size_t> characterBoundaries(std::u16string_view text);
// The same into a list given (its contents replaced), for callers that keep one between texts.
void characterBoundaries(std::u16string_view text, std::vector<std::size_t>& into);

// The character boundaries of a text found one after the other, for callers that walk a long text once and
// need not hold all of them: following(offset) is the first boundary after the offset (the length past the
// last), as in the list characterBoundaries gives.
class CharacterBoundaryWalk {
public:
    explicit CharacterBoundaryWalk(std::u16string_view text);
    CharacterBoundaryWalk(const CharacterBoundaryWalk&) = delete;
    CharacterBoundaryWalk& operator=(const CharacterBoundaryWalk&) = delete;
    ~CharacterBoundaryWalk();

    std::size_t following(std::size_t offset);

private:
    struct Rules;
    std::u16string_view text_;
    std::unique_ptr<Rules> rules_; // none for text in which only CR LF joins
};

struct LineBreakOpportunity {
    std::size_t offset = 0; // the line may end before this unit
    bool mandatory = false; // a line separator or another hard break precedes it
};

// Every place after the start where a line may end, in order; the last is the length.
std::vector<LineBreakOpportunity> lineBreakOpportunities(std::u16string_view text);

// Moving by words, as the Unicode word rules divide text (dictionary words in scripts written without
// spaces); spaces and punctuation between words are passed over. The end of the first word that ends after
// the offset (the length when none does), and the start of the last word that starts before it (0 when
// none does).
std::size_t nextWordEnd(std::u16string_view text, std::size_t offset);
std::size_t previousWordStart(std::u16string_view text, std::size_t offset);

// The Unicode White_Space property.
bool isWhiteSpace(char32_t character);

// The length of the text without the white space at its end.
std::size_t lengthWithoutTrailingWhiteSpace(std::u16string_view text);

} // namespace Text

} // namespace vantiro
