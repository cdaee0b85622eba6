#include "Platform/Text/TextBoundaries.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace vantiro {

namespace Text {
namespace {

enum class BreakKind { character, line, word };

// ICU break iterators are not thread-safe, and making one from the rules costs far more than copying a
// ready one; each call copies a prototype made once.
std::unique_ptr<icu::BreakIterator> breakIterator(BreakKind kind, std::u16string_view text) {
    struct Prototypes {
        std::mutex lock;
        std::unique_ptr<icu::BreakIterator> character;
        std::unique_ptr<icu::BreakIterator> line;
        std::unique_ptr<icu::BreakIterator> word;
    };
    static Prototypes* const prototypes = [] {
        auto* made = new Prototypes;
        UErrorCode status = U_ZERO_ERROR;
        made->character.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        status = U_ZERO_ERROR;
        made->line.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        status = U_ZERO_ERROR;
        made->word.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return made;
    }();
    std::unique_ptr<icu::BreakIterator> iterator;
    {
        const std::lock_guard guard(prototypes->lock);
        const auto& prototype = kind == BreakKind::character ? prototypes->character
                                : kind == BreakKind::line    ? prototypes->line
                                                             : prototypes->word;
        if (prototype)
            iterator.reset(prototype->clone());
    }
    if (iterator) {
        UErrorCode status = U_ZERO_ERROR;
        UText* utext = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        iterator->setText(utext, status);
        utext_close(utext); // the iterator keeps its own shallow copy of the UText
        if (U_FAILURE(status))
            iterator.reset();
    }
    return iterator;
}

// Below U+0300 nothing joins characters into one cluster but CR LF: no combining marks, joiners,
// extenders or Hangul. Such text needs no rules to find its boundaries.
bool joinsOnlyCrLf(std::u16string_view text) {
    return std::ranges::all_of(text, [](char16_t unit) { return unit < 0x0300; });
}

bool insideCrLf(std::u16string_view text, std::size_t offset) {
    return offset > 0 && offset < text.size() && text[offset - 1] == u'\r' && text[offset] == u'\n';
}

} // namespace

std::size_t characterStartAtOrBefore(std::u16string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    if (offset == 0)
        return 0;
    if (joinsOnlyCrLf(text))
        return insideCrLf(text, offset) ? offset - 1 : offset;
    auto iterator = breakIterator(BreakKind::character, text);
    if (!iterator)
        return offset;
    const auto position = static_cast<int32_t>(offset);
    if (iterator->isBoundary(position))
        return offset;
    // ICU takes an offset inside a surrogate pair back to the pair's start before it looks for the boundary
    // before it, which would skip the character before the pair: ask for the last one before the next unit.
    const int32_t start = iterator->preceding(position + 1);
    return start == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(start);
}

std::size_t characterEndAtOrAfter(std::u16string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    if (offset == 0)
        return 0;
    if (joinsOnlyCrLf(text))
        return insideCrLf(text, offset) ? offset + 1 : offset;
    auto iterator = breakIterator(BreakKind::character, text);
    if (!iterator)
        return offset;
    const auto position = static_cast<int32_t>(offset);
    if (iterator->isBoundary(position))
        return offset;
    const int32_t end = iterator->following(position);
    return end == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(end);
}

void characterBoundaries(std::u16string_view text, std::vector<std::size_t>& boundaries) {
    boundaries.clear();
    // At most one boundary per unit, and the end.
    boundaries.reserve(text.size() + 1);
    boundaries.push_back(0);
    if (joinsOnlyCrLf(text)) {
        for (std::size_t i = 1; i < text.size(); ++i)
            if (!insideCrLf(text, i))
                boundaries.push_back(i);
        if (!text.empty())
            boundaries.push_back(text.size());
        return;
    }
    auto iterator = breakIterator(BreakKind::character, text);
    if (!iterator) {
        // Without ICU's rules, at least keep surrogate pairs whole.
        for (std::size_t i = 1; i < text.size(); ++i)
            if (!(U16_IS_LEAD(text[i - 1]) && U16_IS_TRAIL(text[i])))
                boundaries.push_back(i);
    } else {
        for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next())
            if (next > 0 && static_cast<std::size_t>(next) < text.size())
                boundaries.push_back(static_cast<std::size_t>(next));
    }
    if (!text.empty())
        boundaries.push_back(text.size());
}

struct CharacterBoundaryWalk::Rules {
    std::unique_ptr<icu::BreakIterator> iterator; // none without ICU's rules
};

CharacterBoundaryWalk::CharacterBoundaryWalk(std::u16string_view text) : text_(text) {
    if (!joinsOnlyCrLf(text))
        rules_ = std::make_unique<Rules>(Rules{breakIterator(BreakKind::character, text)});
}

CharacterBoundaryWalk::~CharacterBoundaryWalk() = default;

std::size_t CharacterBoundaryWalk::following(std::size_t offset) {
    if (offset >= text_.size())
        return text_.size();
    if (!rules_) {
        std::size_t next = offset + 1;
        while (insideCrLf(text_, next))
            ++next;
        return std::min(next, text_.size());
    }
    if (!rules_->iterator) {
        std::size_t next = offset + 1;
        while (next < text_.size() && U16_IS_LEAD(text_[next - 1]) && U16_IS_TRAIL(text_[next]))
            ++next;
        return next;
    }
    const int32_t next = rules_->iterator->following(static_cast<int32_t>(offset));
    if (next == icu::BreakIterator::DONE || static_cast<std::size_t>(next) >= text_.size())
        return text_.size();
    return static_cast<std::size_t>(next);
}

std::vector<std::size_t> characterBoundaries(std::u16string_view text) {
    std::vector<std::size_t> boundaries;
    characterBoundaries(text, boundaries);
    return boundaries;
}

std::vector<LineBreakOpportunity> lineBreakOpportunities(std::u16string_view text) {
    std::vector<LineBreakOpportunity> opportunities;
    auto iterator = breakIterator(BreakKind::line, text);
    if (iterator) {
        for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next()) {
            if (next <= 0 || static_cast<std::size_t>(next) > text.size())
                continue;
            const int32_t status = iterator->getRuleStatus();
            opportunities.push_back(LineBreakOpportunity{
                static_cast<std::size_t>(next), status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT});
        }
    }
    if (!text.empty() && (opportunities.empty() || opportunities.back().offset != text.size()))
        opportunities.push_back(LineBreakOpportunity{text.size(), false});
    return opportunities;
}

namespace {

// Whether the segment that ends at the iterator's current boundary is a word rather than spaces or
// punctuation.
bool endsWord(const icu::BreakIterator& iterator) {
    return iterator.getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
}

} // namespace

std::size_t nextWordEnd(std::u16string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    auto iterator = breakIterator(BreakKind::word, text);
    if (!iterator)
        return text.size();
    for (int32_t next = iterator->following(static_cast<int32_t>(offset)); next != icu::BreakIterator::DONE;
         next = iterator->next())
        if (endsWord(*iterator))
            return static_cast<std::size_t>(next);
    return text.size();
}

std::size_t previousWordStart(std::u16string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    auto iterator = breakIterator(BreakKind::word, text);
    if (!iterator)
        return 0;
    for (int32_t start = iterator->preceding(static_cast<int32_t>(offset));
         start != icu::BreakIterator::DONE;) {
        iterator->following(start);
        if (endsWord(*iterator))
            return static_cast<std::size_t>(start);
        start = iterator->preceding(start);
    }
    return 0;
}

bool isWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character)) != 0;
}

std::size_t lengthWithoutTrailingWhiteSpace(std::u16string_view text) {
    std::size_t end = text.size();
    // Every White_Space character lies in the basic plane, so one unit is one character here.
    while (end > 0 && !U16_IS_SURROGATE(text[end - 1]) && isWhiteSpace(text[end - 1]))
        --end;
    return end;
}

} // namespace Text

} // namespace vantiro
