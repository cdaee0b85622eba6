// Why a save failed: the scene could not be encoded (DocumentError, encodingFailed;
// ElementOutsideStorableRange when that is because one element lies beyond the coordinates a document holds),
// or the file could not be written (the atomic writer's error, with the system's reason). Either way the old
// file is whole.
#pragma once

#include "DrawModel/Values/ElementID.hpp"
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "Platform/ErrorUnion.hpp"
#include "Vantiro/Document/DocumentError.hpp"

namespace vantiro {

struct ElementOutsideStorableRange {
    ElementID id;
    // A line, arrow or triangle, whose points also keep to the extent of a line.
    bool isLinear = false;

    bool operator==(const ElementOutsideStorableRange&) const = default;
};

struct DocumentSaveError : ErrorUnion<DocumentError, ElementOutsideStorableRange, FileWriteError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
