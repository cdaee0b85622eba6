/*
 * Resolves caret moves, deletions and input method replacements into UTF-16 offsets, reading the
 * surface and never changing it. A caret move goes through moved, which asks target for the
 * landing offset and then places the anchor; the other functions answer with a range or selection
 * directly. Finding character, word and line boundaries is left to TextOverlayCaretGeometry, so
 * the code here mainly decides which boundary to ask for and from where.
 */
#include "DrawEditor/TextOverlay/TextOverlayEditing.hpp"

#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"

#include <algorithm>
#include <cstdlib>

namespace vantiro::TextOverlayEditing {

namespace Caret = TextOverlayCaretGeometry;

bool isVertical(TextOverlayCaretMove move) {
    return move == TextOverlayCaretMove::lineAbove || move == TextOverlayCaretMove::lineBelow;
}

namespace {

std::int64_t target(const TextOverlaySurface& surface, TextOverlayCaretMove move, double verticalX) {
    const std::u16string& text = surface.text;
    const TextLayout& layout = surface.layout;
    const TextOverlaySelection& selection = surface.selection;
    const std::int64_t caret = selection.caret;
    switch (move) {
    case TextOverlayCaretMove::nextCharacter:
        return selection.isEmpty() ? Caret::nextCharacter(text, caret) : selection.range().upperBound();
    case TextOverlayCaretMove::previousCharacter:
        return selection.isEmpty() ? Caret::previousCharacter(text, caret) : selection.range().location;
    case TextOverlayCaretMove::nextWord:
        return Caret::nextWord(text, caret);
    case TextOverlayCaretMove::previousWord:
        return Caret::previousWord(text, caret);
    case TextOverlayCaretMove::lineStart:
        return Caret::lineStart(layout, caret);
    case TextOverlayCaretMove::lineEnd:
        return Caret::lineEnd(layout, caret);
    case TextOverlayCaretMove::documentStart:
        return 0;
    case TextOverlayCaretMove::documentEnd:
        return static_cast<std::int64_t>(text.size());
    case TextOverlayCaretMove::lineAbove:
        // The two line moves are the only ones that read verticalX; the others ignore it.
        return Caret::lineAbove(layout, caret, verticalX);
    case TextOverlayCaretMove::lineBelow:
        return Caret::lineBelow(layout, caret, verticalX);
    }
    // Reached only by a value outside the enumerators, for which the caret stays put.
    return caret;
}

} // namespace

TextOverlaySelection moved(const TextOverlaySurface& surface, TextOverlayCaretMove move,
                           TextOverlaySelectionChange change, double verticalX) {
    const std::int64_t offset = target(surface, move, verticalX);
    // Extending from anchor 2 to offset 7 gives {2, 7}; a plain move gives {7, 7}, an empty
    // selection at the new caret.
    return {change == TextOverlaySelectionChange::extend ? surface.selection.anchor : offset, offset};
}

TextRange deletionRange(const TextOverlaySurface& surface, TextOverlayDeletion deletion) {
    const TextOverlaySelection& selection = surface.selection;
    if (!selection.isEmpty())
        return selection.range();
    const std::u16string& text = surface.text;
    const std::int64_t caret = selection.caret;
    // Starting at the caret makes the result an empty range unless a case below moves this end.
    std::int64_t other = caret;
    switch (deletion) {
    case TextOverlayDeletion::previousCharacter:
        other = Caret::previousCharacter(text, caret);
        break;
    case TextOverlayDeletion::nextCharacter:
        other = Caret::nextCharacter(text, caret);
        break;
    case TextOverlayDeletion::previousWord:
        other = Caret::previousWord(text, caret);
        break;
    case TextOverlayDeletion::nextWord:
        other = Caret::nextWord(text, caret);
        break;
    }
    // The other end may lie on either side of the caret. With the caret at 5, a boundary at 3
    // gives {3, 2} and one at 7 gives {5, 2}.
    return {std::min(other, caret), std::abs(other - caret)};
}

// The start is searched back from the end just found, not from the offset, and the caret is left
// at the end.
TextOverlaySelection wordAt(const std::u16string& text, std::int64_t offset) {
    const std::int64_t end = Caret::nextWord(text, offset);
    return {Caret::previousWord(text, end), end};
}

TextRange inputMethodRange(const TextOverlaySurface& surface, std::int64_t replacementStart,
                           std::int64_t replacementLength) {
    if (surface.markedRange)
        return *surface.markedRange;
    // Zero for both counts as no stretch named, so the selection is replaced.
    if (replacementStart == 0 && replacementLength == 0)
        return surface.selection.range();
    const auto length = static_cast<std::int64_t>(surface.text.size());
    // The start is clamped first because the length limit depends on it. In a text of 10 with the
    // caret at 9, a start of 0 and a length of 5 give {9, 1}.
    const std::int64_t start =
        std::clamp<std::int64_t>(surface.selection.caret + replacementStart, 0, length);
    return {start, std::min<std::int64_t>(replacementLength, length - start)};
}

} // namespace vantiro::TextOverlayEditing
