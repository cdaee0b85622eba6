// How scenetool prints what the codec reports: locations as JSON paths, diagnostics by code, errors by
// case with their counts and locations.
#pragma once

#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"

#include <string>

namespace vantiro {

namespace SceneToolText {
// ["elements", 3, "points"]
std::string location(const DocumentLocation& location);
// "missingFieldDefaulted at ["type"]", with the identifiers of the details after it.
std::string diagnostic(const DocumentDiagnostic& diagnostic);
// "restoreLimitExceeded documentBytes maximum=67108864 observed=67108865", "elementNotObject index=2", ...
std::string error(const ExcalidrawCodecError& error);
} // namespace SceneToolText

} // namespace vantiro
