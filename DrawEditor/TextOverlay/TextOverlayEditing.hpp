// What the in-place text editor's keys do to its text and selection, decided without widgets: where each
// caret move lands, what a deletion takes, the word a double press selects and the range an input method
// replaces. Offsets are display UTF-16 offsets on character (grapheme cluster) boundaries; the moves by
// line read the layout's shaped lines through TextOverlayCaretGeometry.
#pragma once

#include "DrawEditor/TextOverlay/TextOverlayAdapter.hpp"

#include <cstdint>

namespace vantiro {

enum class TextOverlayCaretMove : std::uint8_t {
    nextCharacter,
    previousCharacter,
    nextWord,
    previousWord,
    lineStart,
    lineEnd,
    documentStart,
    documentEnd,
    lineAbove,
    lineBelow,
};

// Whether a move takes the anchor along (a plain arrow key) or leaves it where it is (with shift).
enum class TextOverlaySelectionChange : std::uint8_t { move, extend };

enum class TextOverlayDeletion : std::uint8_t { previousCharacter, nextCharacter, previousWord, nextWord };

// Whether replaced text is typed or an input method's marked text (a composition still open).
enum class TextOverlayReplacement : std::uint8_t { typed, marked };

namespace TextOverlayEditing {

bool isVertical(TextOverlayCaretMove move);

// The selection after the move. Horizontal moves without extending collapse a selection to its end in
// the move's direction; a vertical move keeps to the x given, in the layout's geometry.
TextOverlaySelection moved(const TextOverlaySurface& surface, TextOverlayCaretMove move,
                           TextOverlaySelectionChange change, double verticalX);

// What a deletion removes: the selection when there is one, else the character or word before or after
// the caret (empty at the text's start or end).
TextRange deletionRange(const TextOverlaySurface& surface, TextOverlayDeletion deletion);

// The word a double press at the offset selects, with the spaces before it.
TextOverlaySelection wordAt(const std::u16string& text, std::int64_t offset);

// The range an input method's text replaces: the marked text while there is one, else the selection or,
// when the input method names one, the stretch relative to the caret, clamped into the text.
TextRange inputMethodRange(const TextOverlaySurface& surface, std::int64_t replacementStart,
                           std::int64_t replacementLength);

} // namespace TextOverlayEditing

} // namespace vantiro
