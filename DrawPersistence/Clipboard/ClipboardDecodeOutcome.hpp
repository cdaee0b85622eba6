// What a clipboard decoder made of one representation: a fragment, a payload of its format that could not
// be used, or something that is not its format at all.
#pragma once

#include "DrawPersistence/Clipboard/ClipboardDecodeFailureReason.hpp"
#include "DrawPersistence/Clipboard/DecodedClipboardFragment.hpp"

#include <optional>

namespace vantiro {

class ClipboardDecodeOutcome {
public:
    // In this order.
    enum class Kind { decoded, recognizedInvalid, notRecognized };

    static ClipboardDecodeOutcome decoded(DecodedClipboardFragment fragment) {
        ClipboardDecodeOutcome outcome(Kind::decoded);
        outcome.fragment_.emplace(std::move(fragment));
        return outcome;
    }
    static ClipboardDecodeOutcome recognizedInvalid(ClipboardDecodeFailureReason reason) {
        ClipboardDecodeOutcome outcome(Kind::recognizedInvalid);
        outcome.reason_.emplace(reason);
        return outcome;
    }
    static ClipboardDecodeOutcome notRecognized() { return ClipboardDecodeOutcome(Kind::notRecognized); }

    Kind kind() const { return kind_; }
    // Null unless the case matches.
    const DecodedClipboardFragment* fragment() const { return fragment_ ? &*fragment_ : nullptr; }
    const ClipboardDecodeFailureReason* reason() const { return reason_ ? &*reason_ : nullptr; }
    // The fragment of a decoded outcome, moved out.
    DecodedClipboardFragment takeFragment() && { return std::move(*fragment_); }

    bool operator==(const ClipboardDecodeOutcome&) const = default;

private:
    explicit ClipboardDecodeOutcome(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::optional<DecodedClipboardFragment> fragment_;
    std::optional<ClipboardDecodeFailureReason> reason_;
};

} // namespace vantiro
