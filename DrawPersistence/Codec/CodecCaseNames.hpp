// The names of the codec's error kinds, limit kinds and diagnostic codes as they are spelled in code, for
// developer tools and test messages ("restoreLimitExceeded", "stringBytes", "fractionalIndexRepaired").
#pragma once

#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimitViolation.hpp"

#include <string_view>

namespace vantiro {

namespace CodecCaseNames {

std::string_view name(ExcalidrawCodecError::Kind kind);
std::string_view name(ExcalidrawRestoreLimitKind kind);
std::string_view name(DocumentDiagnosticCode code);

} // namespace CodecCaseNames

} // namespace vantiro
