// A value before and after one change: the document settings of a scene delta, or one entry of the
// document's files object (each side absent when there is no entry).
#pragma once

#include <utility>

namespace vantiro {

template <class Value> struct ValueChange {
    Value before;
    Value after;

    ValueChange inverted() const { return ValueChange{after, before}; }

    bool operator==(const ValueChange&) const = default;
};

} // namespace vantiro
