// The JSON text reader: standard JSON only (no comments, no trailing commas), UTF-8 checked, streamed as
// events into a handler so that callers build their own values straight from the text, without an
// intermediate document tree. Nesting is limited while reading, so deep input cannot exhaust the stack.
#pragma once

#include "Platform/JSON/JSONLimits.hpp"

#include <cstddef>
#include <expected>
#include <functional>
#include <span>
#include <string_view>

namespace vantiro {

namespace JSON {

// Receives the values of one JSON text in document order. Strings and keys arrive whole and unescaped;
// every number arrives as a double (integers beyond 64 bits too), which may be infinite when a literal
// overflows. A handler returns false to stop the read, keeping its own reason.
class ReadHandler {
public:
    virtual ~ReadHandler() = default;
    virtual bool beginArray() = 0;
    virtual bool endArray(std::size_t count) = 0;
    virtual bool beginObject() = 0;
    virtual bool endObject(std::size_t count) = 0;
    virtual bool key(std::string_view key) = 0;
    virtual bool string(std::string_view text) = 0;
    virtual bool number(double value) = 0;
    virtual bool boolean(bool value) = 0;
    virtual bool null() = 0;
};

struct ReadOptions {
    // The deepest value accepted: the top value is at depth 1, each array element and member value is
    // one deeper than its container, and scalars count (5 in [[5]] is at depth 3).
    std::size_t maximumDepth = 64;
    // Set: the text is read a piece at a time, and after each piece this hears how many bytes from the
    // start the reader will never look at again, so that a caller that owns a large text can give those
    // pages back while the rest is read. The events and the outcome are those of reading it whole.
    std::function<void(std::size_t)> passed;
    // The text is one value nested this deep inside a larger text (an entry of a document's array read on
    // its own): depths, the limit and the reader's own ceiling are counted from the larger text's top.
    // Kept below maximumDepth and nestingCeiling.
    std::size_t enclosingDepth = 0;
};

enum class ReadError {
    invalid,          // not one well-formed JSON text in UTF-8 (syntax, encoding, empty input, extra data),
                      // or arrays and objects nested deeper than nestingCeiling
    tooDeep,          // a value lies deeper than ReadOptions::maximumDepth
    stoppedByHandler, // the handler returned false
};

std::expected<void, ReadError> read(std::string_view text, const ReadOptions& options, ReadHandler& handler);

// Reads the text that the pieces make one after the other, as `read` would read them joined (`passed` is
// not heard).
std::expected<void, ReadError> readPieces(std::span<const std::string_view> pieces,
                                          const ReadOptions& options, ReadHandler& handler);

} // namespace JSON

} // namespace vantiro
