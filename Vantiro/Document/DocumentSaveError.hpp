// Why a save failed: the scene could not be encoded (DocumentError, encodingFailed), or the file could not
// be written (the atomic writer's error, with the system's reason). Either way the old file is whole.
#pragma once

#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "Platform/ErrorUnion.hpp"
#include "Vantiro/Document/DocumentError.hpp"

namespace vantiro {

struct DocumentSaveError : ErrorUnion<DocumentError, FileWriteError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
