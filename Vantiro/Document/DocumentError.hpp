// Why a document could not be opened or saved, in one of six categories, each with the fixed sentence the
// application shows for it. The cause (the codec's or the file reader's error) is kept beside it for
// logs and tests; it never reaches the sentence, but a file the system could not read gives its reason
// for the detail shown under it.
#pragma once

#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantiro {

enum class DocumentErrorCategory : std::uint8_t {
    unreadable,
    malformed,
    unsupportedStructure,
    limitExceeded,
    encodingFailed,
    cancelled,
};

struct DocumentError {
    using Cause = std::variant<ExcalidrawCodecError, DocumentFileError>;

    DocumentErrorCategory category = DocumentErrorCategory::unreadable;
    std::optional<Cause> underlyingError;

    // The category of a failed decode, with the codec's error as the cause.
    static DocumentError decoding(const ExcalidrawCodecError& error);
    // A failed encode: encodingFailed, with the codec's error as the cause.
    static DocumentError encoding(const ExcalidrawCodecError& error);
    // A file that could not be read whole: too large is limitExceeded, everything else unreadable.
    static DocumentError reading(const DocumentFileError& error);

    std::string_view errorDescription() const { return description(category); }
    // The system's reason when the file itself could not be read ("Permission denied"); empty otherwise.
    std::string failureReason() const;
    static std::string_view description(DocumentErrorCategory category);

    bool operator==(const DocumentError&) const = default;
};

} // namespace vantiro
