// Why reading or writing an open JSON value failed. A depth failure carries the limit that was exceeded,
// never the depth that was found.
#pragma once

namespace vantiro {

struct JSONValueError {
    enum class Kind {
        nestingLimitExceeded, // a value lies deeper than the limit in `maximumDepth`
        invalidData,          // not JSON, or the reader or writer failed for any other reason
        nonFiniteNumber,      // a number whose value is not a finite double
    };

    static JSONValueError nestingLimitExceeded(int maximumDepth) {
        return {Kind::nestingLimitExceeded, maximumDepth};
    }
    static JSONValueError invalidData() { return {Kind::invalidData, 0}; }
    static JSONValueError nonFiniteNumber() { return {Kind::nonFiniteNumber, 0}; }

    Kind kind;
    int maximumDepth; // only meaningful for nestingLimitExceeded

    bool operator==(const JSONValueError& other) const {
        return kind == other.kind &&
               (kind != Kind::nestingLimitExceeded || maximumDepth == other.maximumDepth);
    }
};

} // namespace vantiro
