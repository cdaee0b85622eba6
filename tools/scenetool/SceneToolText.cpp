#include "tools/scenetool/SceneToolText.hpp"

#include <array>

namespace SceneToolText {

namespace {

constexpr std::array<const char*, 6> codeNames{"missingFieldDefaulted",        "invalidFieldRepaired",
                                               "unsafeGeometryRepaired",       "generatedElementID",
                                               "duplicateElementIDReassigned", "fractionalIndexRepaired"};
constexpr std::array<const char*, 13> errorNames{"malformedJSON",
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
                                                 "filesNotObject"};
constexpr std::array<const char*, 8> limitNames{"documentBytes",       "nestingDepth",     "stringBytes",
                                                "elementCount",        "pointsPerElement", "totalPoints",
                                                "pressuresPerElement", "totalPressures"};
constexpr std::array<const char*, 3> jsonErrorNames{"nestingLimitExceeded", "invalidData", "nonFiniteNumber"};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string location(const DocumentLocation& location) {
    std::string out = "[";
    for (const DocumentLocation::Component& component : location.components()) {
        if (out.size() > 1)
            out += ", ";
        out +=
            component.isField() ? quoted(*component.fieldKey()) : std::to_string(*component.indexPosition());
    }
    return out + "]";
}

std::string diagnostic(const DocumentDiagnostic& diagnostic) {
    std::string out = std::string(codeNames[static_cast<std::size_t>(diagnostic.code)]) + " at " +
                      location(diagnostic.location);
    if (diagnostic.details) {
        out += " id=" + diagnostic.details->id().rawValue();
        if (diagnostic.details->assigned())
            out += " assigned=" + diagnostic.details->assigned()->rawValue();
    }
    return out;
}

std::string error(const ExcalidrawCodecError& error) {
    std::string out = errorNames[static_cast<std::size_t>(error.kind())];
    if (const auto& violation = error.violation()) {
        out += std::string(" ") + limitNames[static_cast<std::size_t>(violation->kind)] +
               " maximum=" + std::to_string(violation->maximum) +
               " observed=" + std::to_string(violation->observed);
        if (violation->location)
            out += " at " + location(*violation->location);
    }
    if (const auto& json = error.jsonError()) {
        out += std::string(" ") + jsonErrorNames[static_cast<std::size_t>(json->kind)];
        if (json->kind == JSONValueError::Kind::nestingLimitExceeded)
            out += " maximumDepth=" + std::to_string(json->maximumDepth);
    }
    if (const auto index = error.index())
        out += " index=" + std::to_string(*index);
    if (const auto& at = error.location())
        out += " at " + location(*at);
    return out;
}

} // namespace SceneToolText
