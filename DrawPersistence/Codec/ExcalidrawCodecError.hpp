// Why the codec could not read or write a document or clipboard payload. Repairs are never errors; these
// are structural breaks, broken limits, values that cannot be stored faithfully, and cancellation. Each
// case carries identifiers, counts and locations only.
#pragma once

#include "DrawModel/JSON/JSONValueError.hpp"
#include "DrawPersistence/Codec/DocumentLocation.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimitViolation.hpp"

#include <cstddef>
#include <optional>

namespace vantiro {

class ExcalidrawCodecError {
public:
    // In this order.
    enum class Kind {
        // The bytes are not JSON or hold a non-finite number (payload: the JSON error).
        malformedJSON,
        // A restore limit was exceeded (payload: the violation).
        restoreLimitExceeded,
        // An entry of "elements" is not an object (payload: its position).
        elementNotObject,
        // The model refused an element assembled on read, or a stroke cannot be written (payload: the
        // element's position).
        elementInvariantViolation,
        // Reserved: an element of unknown type is kept whole instead (payload: a position).
        unsupportedElementKind,
        // An integer field has no exact double-precision value (payload: its location).
        integerNotExactlyRepresentable,
        // A negative grid size on write (payload: its location).
        invalidGridSize,
        // The JSON writer refused the output tree (payload: the JSON error).
        invalidOutputJSON,
        cancelled,
        rootNotObject,
        invalidType,
        elementsNotArray,
        filesNotObject,
        // On write, the document would break one of the reader's default limits, so that it could not be
        // opened again; nothing is written (payload: the violation, as the reader would report it).
        outputLimitExceeded,
    };

    static ExcalidrawCodecError malformedJSON(JSONValueError error) {
        ExcalidrawCodecError made(Kind::malformedJSON);
        made.jsonError_ = error;
        return made;
    }
    // Text that is not UTF-8 (a byte, or an escaped lone surrogate) at `byteOffset`, inside the string or
    // key at `location` when the text could be followed that far.
    static ExcalidrawCodecError malformedText(std::size_t byteOffset,
                                              std::optional<DocumentLocation> location) {
        ExcalidrawCodecError made(Kind::malformedJSON);
        made.jsonError_ = JSONValueError::invalidData();
        made.byteOffset_ = byteOffset;
        made.location_ = std::move(location);
        return made;
    }
    static ExcalidrawCodecError restoreLimitExceeded(ExcalidrawRestoreLimitViolation violation) {
        ExcalidrawCodecError made(Kind::restoreLimitExceeded);
        made.violation_ = std::move(violation);
        return made;
    }
    static ExcalidrawCodecError outputLimitExceeded(ExcalidrawRestoreLimitViolation violation) {
        ExcalidrawCodecError made(Kind::outputLimitExceeded);
        made.violation_ = std::move(violation);
        return made;
    }
    static ExcalidrawCodecError elementNotObject(std::size_t index) {
        return withIndex(Kind::elementNotObject, index);
    }
    static ExcalidrawCodecError elementInvariantViolation(std::size_t index) {
        return withIndex(Kind::elementInvariantViolation, index);
    }
    static ExcalidrawCodecError unsupportedElementKind(std::size_t index) {
        return withIndex(Kind::unsupportedElementKind, index);
    }
    static ExcalidrawCodecError integerNotExactlyRepresentable(DocumentLocation location) {
        return withLocation(Kind::integerNotExactlyRepresentable, std::move(location));
    }
    static ExcalidrawCodecError invalidGridSize(DocumentLocation location) {
        return withLocation(Kind::invalidGridSize, std::move(location));
    }
    static ExcalidrawCodecError invalidOutputJSON(JSONValueError error) {
        ExcalidrawCodecError made(Kind::invalidOutputJSON);
        made.jsonError_ = error;
        return made;
    }
    static ExcalidrawCodecError cancelled() { return ExcalidrawCodecError(Kind::cancelled); }
    static ExcalidrawCodecError rootNotObject() { return ExcalidrawCodecError(Kind::rootNotObject); }
    static ExcalidrawCodecError invalidType() { return ExcalidrawCodecError(Kind::invalidType); }
    static ExcalidrawCodecError elementsNotArray() { return ExcalidrawCodecError(Kind::elementsNotArray); }
    static ExcalidrawCodecError filesNotObject() { return ExcalidrawCodecError(Kind::filesNotObject); }

    Kind kind() const { return kind_; }
    // The payload of the case; nothing for a case that carries another kind of payload or none.
    const std::optional<JSONValueError>& jsonError() const { return jsonError_; }
    const std::optional<ExcalidrawRestoreLimitViolation>& violation() const { return violation_; }
    std::optional<std::size_t> index() const { return index_; }
    const std::optional<DocumentLocation>& location() const { return location_; }
    // Where in the bytes a malformed text breaks its encoding, when that is why it is malformed.
    std::optional<std::size_t> byteOffset() const { return byteOffset_; }

    bool operator==(const ExcalidrawCodecError&) const = default;

private:
    explicit ExcalidrawCodecError(Kind kind) : kind_(kind) {}
    static ExcalidrawCodecError withIndex(Kind kind, std::size_t index) {
        ExcalidrawCodecError made(kind);
        made.index_ = index;
        return made;
    }
    static ExcalidrawCodecError withLocation(Kind kind, DocumentLocation location) {
        ExcalidrawCodecError made(kind);
        made.location_ = std::move(location);
        return made;
    }

    Kind kind_;
    std::optional<JSONValueError> jsonError_;
    std::optional<ExcalidrawRestoreLimitViolation> violation_;
    std::optional<std::size_t> index_;
    std::optional<DocumentLocation> location_;
    std::optional<std::size_t> byteOffset_;
};

} // namespace vantiro
