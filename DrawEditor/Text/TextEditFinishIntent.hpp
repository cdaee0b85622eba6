// What a finished text edit asks of the store: insert, replace or tombstone a text, insert, replace or
// remove a label with its container, or nothing. A plain value; carrying it out is the overlay's store
// transaction.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <variant>

namespace vantiro {

class TextEditFinishIntent {
public:
    struct Insert {
        Element text;
        bool operator==(const Insert&) const = default;
    };
    struct Replace {
        Element text;
        bool operator==(const Replace&) const = default;
    };
    // The emptied text is to be marked deleted.
    struct Tombstone {
        ElementID id;
        bool operator==(const Tombstone&) const = default;
    };
    // The container lists the label and is grown when the label needed more room.
    struct InsertLabel {
        Element label;
        Element container;
        bool operator==(const InsertLabel&) const = default;
    };
    // The container only when it had to grow.
    struct ReplaceLabel {
        Element label;
        std::optional<Element> container;
        bool operator==(const ReplaceLabel&) const = default;
    };
    // The container without its entry for the label.
    struct RemoveLabel {
        ElementID labelID;
        Element container;
        bool operator==(const RemoveLabel&) const = default;
    };
    struct NoOperation {
        bool operator==(const NoOperation&) const = default;
    };
    using Value =
        std::variant<Insert, Replace, Tombstone, InsertLabel, ReplaceLabel, RemoveLabel, NoOperation>;

    TextEditFinishIntent(Value value) : value_(std::move(value)) {}
    static TextEditFinishIntent noOperation() { return TextEditFinishIntent(NoOperation{}); }

    const Value& value() const { return value_; }
    bool isNoOperation() const { return std::holds_alternative<NoOperation>(value_); }

    bool operator==(const TextEditFinishIntent&) const = default;

private:
    Value value_;
};

} // namespace vantiro
