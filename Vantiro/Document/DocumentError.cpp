/*
 * Sorts the errors of the codec and the file reader into the categories shown to the user, keeping
 * the original error as the cause. The same codec error is sorted differently by direction:
 * decoding looks at its kind, encoding does not. The sentence depends on the category alone, and
 * the separate failure reason comes from the cause when that is a file error.
 */
#include "Vantiro/Document/DocumentError.hpp"

namespace vantiro {

DocumentError DocumentError::decoding(const ExcalidrawCodecError& error) {
    using Kind = ExcalidrawCodecError::Kind;
    DocumentErrorCategory category = DocumentErrorCategory::unsupportedStructure;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind; until it is listed, it keeps the category set above.
    switch (error.kind()) {
    case Kind::malformedJSON:
        category = DocumentErrorCategory::malformed;
        break;
    case Kind::restoreLimitExceeded:
    case Kind::outputLimitExceeded:
        category = DocumentErrorCategory::limitExceeded;
        break;
    case Kind::cancelled:
        category = DocumentErrorCategory::cancelled;
        break;
    case Kind::elementNotObject:
    case Kind::elementInvariantViolation:
    case Kind::unsupportedElementKind:
    case Kind::integerNotExactlyRepresentable:
    case Kind::invalidGridSize:
    case Kind::invalidOutputJSON:
    case Kind::rootNotObject:
    case Kind::invalidType:
    case Kind::elementsNotArray:
    case Kind::filesNotObject:
        category = DocumentErrorCategory::unsupportedStructure;
        break;
    }
    return {category, Cause(error)};
}

DocumentError DocumentError::encoding(const ExcalidrawCodecError& error) {
    // The kind stays readable only in the cause. An outputLimitExceeded is limitExceeded when
    // decoding but encodingFailed here, because the limitExceeded sentence speaks of opening a
    // document.
    return {DocumentErrorCategory::encodingFailed, Cause(error)};
}

DocumentError DocumentError::reading(const DocumentFileError& error) {
    // A file too large for the reader thus shows the same sentence as one that exceeds the codec's
    // restore limits.
    const DocumentErrorCategory category = error.kind == DocumentFileError::Kind::tooLarge
                                               ? DocumentErrorCategory::limitExceeded
                                               : DocumentErrorCategory::unreadable;
    return {category, Cause(error)};
}

std::string DocumentError::failureReason() const {
    if (underlyingError)
        if (const auto* file = std::get_if<DocumentFileError>(&*underlyingError))
            return file->reason();
    return {};
}

std::string_view DocumentError::description(DocumentErrorCategory category) {
    switch (category) {
    case DocumentErrorCategory::unreadable:
        return "The document could not be read because it is empty or corrupt.";
    case DocumentErrorCategory::malformed:
        return "The document could not be opened because it is not valid Excalidraw JSON.";
    case DocumentErrorCategory::unsupportedStructure:
        return "The document could not be opened because its structure is unsupported.";
    case DocumentErrorCategory::limitExceeded:
        return "The document could not be opened because it exceeds a supported size limit.";
    case DocumentErrorCategory::encodingFailed:
        return "The document could not be saved.";
    case DocumentErrorCategory::cancelled:
        return "The document was not opened because the operation was cancelled.";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "The document could not be saved.";
}

} // namespace vantiro
