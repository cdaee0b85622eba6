/*
 * Spells out a chain of parent-linked steps as a DocumentLocation, one recursive call per level:
 * the root adds nothing, and a parent appends before its child.
 */
#include "DrawPersistence/Elements/LocationPath.hpp"

namespace vantiro {

void LocationPath::appendTo(DocumentLocation& location) const {
    if (parent_ == nullptr)
        return;
    parent_->appendTo(location);
    if (isIndex_)
        location.appendIndex(position_);
    else
        location.appendField(key_);
}

DocumentLocation LocationPath::materialized() const {
    DocumentLocation location;
    appendTo(location);
    return location;
}

} // namespace vantiro
