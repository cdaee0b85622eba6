/*
 * Builds one-line descriptions of codec results, putting the codec's case names first and adding
 * details as name=value pairs. Errors and diagnostics share the same location format. Keys and
 * identifiers taken from a document pass through the escaping here before they join the text.
 */
#include "tools/scenetool/SceneToolText.hpp"

#include "DrawPersistence/Codec/CodecCaseNames.hpp"

#include <array>

namespace vantiro {

namespace SceneToolText {

namespace {

// Indexed by the numeric value of JSONValueError::Kind, so the names must keep the order of that
// enum, and a new kind needs an entry here.
constexpr std::array<const char*, 3> jsonErrorNames{"nestingLimitExceeded", "invalidData", "nonFiniteNumber"};

// Control characters escaped as JSON writes them, so that no text from a document can move the terminal's
// cursor or start a line of its own.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and count
        // as below 0x20. As unsigned it is 195 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4U];
            out += hex[byte & 0xFU];
        } else {
            out += c;
        }
    }
    return out;
}

std::string quoted(const std::string& text) {
    return "\"" + escaped(text) + "\"";
}

} // namespace

std::string location(const DocumentLocation& location) {
    std::string out = "[";
    for (const DocumentLocation::Component& component : location.components()) {
        // The opening bracket makes the size 1, and each component adds at least one character, so
        // a larger size means a separator is due.
        if (out.size() > 1)
            out += ", ";
        // A component is either a field or an index, and isField decides which of the two values
        // may be dereferenced.
        out +=
            component.isField() ? quoted(*component.fieldKey()) : std::to_string(*component.indexPosition());
    }
    return out + "]";
}

std::string diagnostic(const DocumentDiagnostic& diagnostic) {
    std::string out =
        std::string(CodecCaseNames::name(diagnostic.code)) + " at " + location(diagnostic.location);
    if (diagnostic.details) {
        // The identifiers are escaped but not quoted, so a diagnostic ends like "id=a assigned=b".
        // The second part appears only if an identifier was assigned.
        out += " id=" + escaped(diagnostic.details->id().rawValue());
        if (diagnostic.details->assigned())
            out += " assigned=" + escaped(diagnostic.details->assigned()->rawValue());
    }
    return out;
}

// Each detail is added only if the error carries it, in a fixed order: the exceeded limit, the
// JSON error, the byte offset, the index, the location. An error with nothing but an index of 2
// ends in " index=2".
std::string error(const ExcalidrawCodecError& error) {
    std::string out(CodecCaseNames::name(error.kind()));
    if (const auto& violation = error.violation()) {
        out += " " + std::string(CodecCaseNames::name(violation->kind)) +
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
    if (const auto offset = error.byteOffset())
        out += " byteOffset=" + std::to_string(*offset);
    if (const auto index = error.index())
        out += " index=" + std::to_string(*index);
    if (const auto& at = error.location())
        out += " at " + location(*at);
    return out;
}

} // namespace SceneToolText

} // namespace vantiro
