// How finishing an in-place text edit came out: the intent reached the store (or there was nothing to
// store), the edit was abandoned without a store change, the edit failed and stays open on screen, or no
// edit was live.
#pragma once

#include "DrawEditor/Text/TextEditFailure.hpp"
#include "DrawEditor/Text/TextEditFinishIntent.hpp"

#include <variant>

namespace vantiro {

class TextEditFinishOutcome {
public:
    struct Applied {
        TextEditFinishIntent intent;
        bool operator==(const Applied&) const = default;
    };
    struct Cancelled {
        TextEditFailure failure;
        bool operator==(const Cancelled&) const = default;
    };
    struct Retained {
        TextEditFailure failure;
        bool operator==(const Retained&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    using Value = std::variant<Applied, Cancelled, Retained, Idle>;

    static TextEditFinishOutcome applied(TextEditFinishIntent intent) { return {Applied{std::move(intent)}}; }
    static TextEditFinishOutcome cancelled(TextEditFailure failure) { return {Cancelled{failure}}; }
    static TextEditFinishOutcome retained(TextEditFailure failure) { return {Retained{failure}}; }
    static TextEditFinishOutcome idle() { return {Idle{}}; }

    const Value& value() const { return value_; }
    // False only for a retained edit: the event that asked for the finish must not go on.
    bool endsEditing() const { return !std::holds_alternative<Retained>(value_); }
    const Applied* appliedCase() const { return std::get_if<Applied>(&value_); }
    const Retained* retainedCase() const { return std::get_if<Retained>(&value_); }
    const Cancelled* cancelledCase() const { return std::get_if<Cancelled>(&value_); }
    bool isIdle() const { return std::holds_alternative<Idle>(value_); }

    bool operator==(const TextEditFinishOutcome&) const = default;

private:
    TextEditFinishOutcome(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace vantiro
