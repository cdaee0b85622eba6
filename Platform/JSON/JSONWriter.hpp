// The JSON text writer: values go in one call at a time, in document order, and come out as compact or
// pretty-printed UTF-8. Numbers are written in their shortest form that reads back as the same double,
// integral values without a fraction. The writer never reorders members; callers that want sorted keys
// hand them over sorted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantiro {

namespace JSON {

enum class Layout {
    compact, // no whitespace at all
    pretty,  // one element or member per line, two spaces of indentation per level
};

class Writer {
public:
    explicit Writer(Layout layout, std::size_t reserve = 0);

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();
    // The next value is this member's. False, writing nothing, when the key is not well-formed UTF-8.
    bool key(std::string_view key);
    // False, writing nothing, when the text is not well-formed UTF-8.
    bool string(std::string_view text);
    // False, writing nothing, for infinities and NaN, which JSON cannot spell.
    bool number(double value);
    void boolean(bool value);
    void null();

    // The text written so far; the writer is empty afterwards.
    std::string take();

    // Goes on from text written elsewhere: what follows lies inside containers open `depth` levels deep,
    // the innermost holding entries already when `hasEntries`, and comes out exactly as the rest of that
    // text would have from one writer. A text can so be written in pieces, on several threads, and joined.
    void continueInside(std::size_t depth, bool hasEntries);

private:
    void beginValue();
    void openContainer(char bracket);
    void closeContainer(char bracket);
    void newline(std::size_t level);
    bool quoted(std::string_view text);

    Layout layout_;
    std::string out_;
    std::size_t depth_ = 0;
    bool first_ = true;     // no element written yet in the innermost open container
    bool afterKey_ = false; // a key was written and its value comes next
};

} // namespace JSON

} // namespace vantiro
