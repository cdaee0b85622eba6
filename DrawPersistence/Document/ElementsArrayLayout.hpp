// Where a document's "elements" entries lie in its text, found by a quick pass that follows strings,
// escapes and nesting but checks nothing else, so that the entries can be parsed apart from each other.
// Only the plain shape is recognised: a root object whose keys carry no escapes, one "elements" key whose
// value is an array of objects. Anything else gives nothing, and the document is read whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantiro {

class Executor;

struct ElementsArrayLayout {
    // Bytes [begin, end) of one entry: its opening brace to its closing one.
    struct Entry {
        std::size_t begin = 0;
        std::size_t end = 0;

        bool operator==(const Entry&) const = default;
    };

    std::size_t open = 0;  // the array's opening bracket
    std::size_t close = 0; // its closing bracket
    std::vector<Entry> entries;

    bool operator==(const ElementsArrayLayout&) const = default;

    // The layout when the text has the plain shape; a malformed text may still give one, which the
    // parses of its pieces then refuse. Given an executor, a long array is scanned in stretches side by
    // side on at most `width` of its threads, with the same outcome.
    static std::optional<ElementsArrayLayout> find(std::string_view text, Executor* executor = nullptr,
                                                   int width = 0);
};

} // namespace vantiro
