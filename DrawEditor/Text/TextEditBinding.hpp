// What an in-place text edit works on: a text or label not yet in the store (a draft the canvas made) or
// one of the committed scene, and, for a label, its container as it was when the edit began.
#pragma once

#include "DrawModel/Element/Element.hpp"

#include <cstdint>
#include <optional>

namespace vantiro {

enum class TextEditTargetKind : std::uint8_t { newDraft, existing };

class TextEditBinding {
public:
    static TextEditBinding bound(Element container) { return TextEditBinding(std::move(container)); }
    static TextEditBinding standalone() { return TextEditBinding(std::nullopt); }

    // The label's container; none for a standalone text.
    const std::optional<Element>& container() const { return container_; }
    bool isBound() const { return container_.has_value(); }

    bool operator==(const TextEditBinding&) const = default;

private:
    explicit TextEditBinding(std::optional<Element> container) : container_(std::move(container)) {}

    std::optional<Element> container_;
};

} // namespace vantiro
