// What the parse of a document learns on the way about the things the limit scans check, so that the
// scans need not walk the whole tree again: the longest string or key, how many arrays and objects the
// tree holds, and the "points" and "pressures" entry counts of every element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantiro {

// One entry of "elements" as the count scan sees it: non-objects count nothing; a "points" or "pressures"
// value that is not an array counts 0.
struct ElementEntryCounts {
    bool isObject = false;
    std::int64_t points = 0;
    std::int64_t pressures = 0;

    bool operator==(const ElementEntryCounts&) const = default;
};

struct DocumentTreeFacts {
    // True when the facts describe the tree exactly: no object repeated a key (the tree keeps only the
    // last one) and the keys of the root and of the element objects are plain ASCII, matched by bytes.
    bool exact = false;
    // UTF-8 bytes of the longest string value or key.
    std::size_t longestString = 0;
    // Arrays and objects in the whole tree.
    std::size_t containers = 0;
    // The root's "elements" entries, or nothing when the root has no "elements" array.
    std::optional<std::vector<ElementEntryCounts>> elements;
};

} // namespace vantiro
