// Why a clipboard payload in a known format could not be used. Carries at most the kind of limit that was
// broken, never a location, an index or any of the payload's text.
#pragma once

#include "DrawPersistence/Codec/ExcalidrawRestoreLimitViolation.hpp"

#include <optional>

namespace vantiro {

class ClipboardDecodeFailureReason {
public:
    // In this order.
    enum class Kind {
        restoreLimitExceeded,
        malformedJSON,
        invalidStructure,
        duplicateSourceIdentity,
        deletedMember,
        emptyFragment,
        unrepresentableElement,
    };

    static ClipboardDecodeFailureReason restoreLimitExceeded(ExcalidrawRestoreLimitKind limit) {
        return ClipboardDecodeFailureReason(Kind::restoreLimitExceeded, limit);
    }
    static ClipboardDecodeFailureReason malformedJSON() {
        return ClipboardDecodeFailureReason(Kind::malformedJSON);
    }
    static ClipboardDecodeFailureReason invalidStructure() {
        return ClipboardDecodeFailureReason(Kind::invalidStructure);
    }
    static ClipboardDecodeFailureReason duplicateSourceIdentity() {
        return ClipboardDecodeFailureReason(Kind::duplicateSourceIdentity);
    }
    static ClipboardDecodeFailureReason deletedMember() {
        return ClipboardDecodeFailureReason(Kind::deletedMember);
    }
    static ClipboardDecodeFailureReason emptyFragment() {
        return ClipboardDecodeFailureReason(Kind::emptyFragment);
    }
    static ClipboardDecodeFailureReason unrepresentableElement() {
        return ClipboardDecodeFailureReason(Kind::unrepresentableElement);
    }

    Kind kind() const { return kind_; }
    // The broken limit of restoreLimitExceeded; nothing for the other cases.
    std::optional<ExcalidrawRestoreLimitKind> limit() const { return limit_; }

    bool operator==(const ClipboardDecodeFailureReason&) const = default;

private:
    explicit ClipboardDecodeFailureReason(Kind kind,
                                          std::optional<ExcalidrawRestoreLimitKind> limit = std::nullopt)
        : kind_(kind), limit_(limit) {}

    Kind kind_;
    std::optional<ExcalidrawRestoreLimitKind> limit_;
};

} // namespace vantiro
