/*
 * Reduces each change between two sources to a byte splice and keeps the splices on an undo and a
 * redo stack. A step is read with nextUndo or nextRedo, applied with reverted, and then moved
 * across by didUndo or didRedo. Steps on the redo stack are stored inverted, so the same reverted
 * call serves both directions.
 */
#include "DrawEditor/Text/TextSourceHistory.hpp"

#include <algorithm>

namespace vantiro {

namespace {
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}
} // namespace

TextSourceHistory::Splice TextSourceHistory::Splice::between(const std::string& before,
                                                             const std::string& after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Whole characters only, so the splice's offsets are character boundaries of both texts.
    while (prefix > 0 && prefix < before.size() && isContinuationByte(before[prefix]))
        --prefix;
    while (prefix > 0 && prefix < after.size() && isContinuationByte(after[prefix]))
        --prefix;
    // Bounding the suffix by what the prefix left keeps the two from overlapping: "aa" to "aaa"
    // gives prefix 2, suffix 0 and an "a" inserted at 2.
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && isContinuationByte(before[before.size() - suffix]))
        --suffix;
    return Splice{prefix, before.substr(prefix, before.size() - prefix - suffix),
                  after.substr(prefix, after.size() - prefix - suffix)};
}

std::string TextSourceHistory::Splice::reverted(const std::string& after) const {
    std::string before = after;
    before.replace(offset, inserted.size(), removed);
    return before;
}

void TextSourceHistory::record(const std::string& before, const std::string& after) {
    if (before == after)
        return;
    Splice splice = Splice::between(before, after);
    redo_.clear();
    const bool insertion = splice.removed.empty();
    // Typing "a" at 0 and then "b" at 1 becomes one step inserting "ab", since 0 + 1 equals the
    // new offset.
    if (joinable_ && insertion && !undo_.empty()) {
        Splice& last = undo_.back();
        if (last.removed.empty() && last.offset + last.inserted.size() == splice.offset) {
            last.inserted += splice.inserted;
            return;
        }
    }
    undo_.push_back(std::move(splice));
    joinable_ = insertion;
}

// Needs canUndo() to hold, as back() on an empty vector is undefined.
void TextSourceHistory::didUndo() {
    redo_.push_back(undo_.back().inverse());
    undo_.pop_back();
    joinable_ = false;
}

void TextSourceHistory::didRedo() {
    undo_.push_back(redo_.back().inverse());
    redo_.pop_back();
    joinable_ = false;
}

} // namespace vantiro
