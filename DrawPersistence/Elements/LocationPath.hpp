// The location of the object a reader is in, kept as a chain of stack frames while the readers descend:
// it becomes a DocumentLocation only when a repair is reported, so reading a well-formed element builds
// no location at all. A path refers to its parent, which must outlive it.
#pragma once

#include "DrawPersistence/Codec/DocumentLocation.hpp"

#include <cstddef>
#include <string_view>

namespace vantiro {

class LocationPath {
public:
    // The top-level object.
    LocationPath() = default;

    LocationPath field(std::string_view key) const { return LocationPath(this, key, 0, false); }
    LocationPath index(std::size_t position) const { return LocationPath(this, {}, position, true); }

    DocumentLocation materialized() const;

private:
    // The steps from the top down to this one (the readers descend only a few levels).
    void appendTo(DocumentLocation& location) const;

    LocationPath(const LocationPath* parent, std::string_view key, std::size_t position, bool isIndex)
        : parent_(parent), key_(key), position_(position), isIndex_(isIndex) {}

    const LocationPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t position_ = 0;
    bool isIndex_ = false;
};

} // namespace vantiro
