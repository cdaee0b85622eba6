// What the editor session needs to know of a running in-place text edit: which element it edits (the
// element as it was when the edit began). The text editing session derives from it; the editor session
// only holds the running one and answers its element's identifier.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

namespace vantiro {

class TextEditingSessionBase {
public:
    virtual ~TextEditingSessionBase() = default;

    virtual ElementID editedElementID() const = 0;
};

} // namespace vantiro
