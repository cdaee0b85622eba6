// Why a paste imported nothing: a representation in a decoder's format could not be used (naming the
// representation's type and the reason), or nothing usable was offered.
#pragma once

#include "DrawPersistence/Clipboard/ClipboardDecodeFailureReason.hpp"

#include <optional>
#include <string>

namespace vantiro {

class ClipboardImportError {
public:
    // In this order.
    enum class Kind { recognizedPayloadInvalid, noSupportedRepresentation };

    static ClipboardImportError recognizedPayloadInvalid(std::string identifier,
                                                         ClipboardDecodeFailureReason reason) {
        return ClipboardImportError(Kind::recognizedPayloadInvalid, std::move(identifier), reason);
    }
    static ClipboardImportError noSupportedRepresentation() {
        return ClipboardImportError(Kind::noSupportedRepresentation, {}, std::nullopt);
    }

    Kind kind() const { return kind_; }
    // The representation's type identifier; empty for noSupportedRepresentation.
    const std::string& identifier() const { return identifier_; }
    const std::optional<ClipboardDecodeFailureReason>& reason() const { return reason_; }

    bool operator==(const ClipboardImportError&) const = default;

private:
    ClipboardImportError(Kind kind, std::string identifier,
                         std::optional<ClipboardDecodeFailureReason> reason)
        : kind_(kind), identifier_(std::move(identifier)), reason_(reason) {}

    Kind kind_;
    std::string identifier_;
    std::optional<ClipboardDecodeFailureReason> reason_;
};

} // namespace vantiro
