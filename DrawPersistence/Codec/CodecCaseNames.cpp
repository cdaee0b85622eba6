/*
 * Turns enum values into their spelling by using the value as an index into a constant table. This
 * works only while each table lists its names in the order of its enum and the enum counts up from
 * 0 without gaps. The returned views point at string literals, so they stay valid for the whole
 * run.
 */
#include "DrawPersistence/Codec/CodecCaseNames.hpp"

#include <array>
#include <cstddef>

namespace vantiro {

namespace CodecCaseNames {

namespace {

// Insert a new kind's name at the same position as in the enum; a name in the wrong place still
// compiles and mislabels its neighbours.
constexpr std::array<std::string_view, 14> errorNames{"malformedJSON",
                                                      "restoreLimitExceeded",
                                                      "elementNotObject",
                                                      "elementInvariantViolation",
                                                      "unsupportedElementKind",
                                                      "integerNotExactlyRepresentable",
                                                      "invalidGridSize",
                                                      "invalidOutputJSON",
                                                      "cancelled",
                                                      "rootNotObject",
                                                      "invalidType",
                                                      "elementsNotArray",
                                                      "filesNotObject",
                                                      "outputLimitExceeded"};
// Ties the table's length to the last kind: 14 names require outputLimitExceeded to be 13. It
// catches a missing name but not two swapped ones. A kind added after the last one must replace it
// here.
static_assert(errorNames.size() ==
              static_cast<std::size_t>(ExcalidrawCodecError::Kind::outputLimitExceeded) + 1);

constexpr std::array<std::string_view, 10> limitNames{
    "documentBytes", "nestingDepth",        "stringBytes",    "elementCount",        "pointsPerElement",
    "totalPoints",   "pressuresPerElement", "totalPressures", "coordinateMagnitude", "linearExtent"};
static_assert(limitNames.size() == static_cast<std::size_t>(ExcalidrawRestoreLimitKind::linearExtent) + 1);

constexpr std::array<std::string_view, 6> codeNames{
    "missingFieldDefaulted", "invalidFieldRepaired",         "unsafeGeometryRepaired",
    "generatedElementID",    "duplicateElementIDReassigned", "fractionalIndexRepaired"};
// fractionalIndexRepaired is the sixth code, value 5, so six names are needed.
static_assert(codeNames.size() ==
              static_cast<std::size_t>(DocumentDiagnosticCode::fractionalIndexRepaired) + 1);

} // namespace

// The index is not checked, so `kind` must be a declared enumerator; the same holds for the other
// two overloads.
std::string_view name(ExcalidrawCodecError::Kind kind) {
    return errorNames[static_cast<std::size_t>(kind)];
}

std::string_view name(ExcalidrawRestoreLimitKind kind) {
    return limitNames[static_cast<std::size_t>(kind)];
}

std::string_view name(DocumentDiagnosticCode code) {
    return codeNames[static_cast<std::size_t>(code)];
}

} // namespace CodecCaseNames

} // namespace vantiro
