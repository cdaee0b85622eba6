// One step of a live opacity drag as the inspector's slider reports it: the knob moved to a whole-percent
// value, the knob or track was pressed, released, or the drag must be abandoned.
#pragma once

#include "DrawModel/Element/Records/Opacity.hpp"

#include <optional>
#include <variant>

namespace vantiro {

class StyleOpacityPhase {
public:
    struct Update {
        Opacity value;
        bool operator==(const Update&) const = default;
    };
    struct Begin {
        bool operator==(const Begin&) const = default;
    };
    struct Commit {
        bool operator==(const Commit&) const = default;
    };
    struct Cancel {
        bool operator==(const Cancel&) const = default;
    };

    static StyleOpacityPhase update(Opacity value) { return {Update{value}}; }
    static StyleOpacityPhase begin() { return {Begin{}}; }
    static StyleOpacityPhase commit() { return {Commit{}}; }
    static StyleOpacityPhase cancel() { return {Cancel{}}; }

    const std::variant<Update, Begin, Commit, Cancel>& value() const { return value_; }
    template <class Case> bool is() const { return std::holds_alternative<Case>(value_); }

    bool operator==(const StyleOpacityPhase&) const = default;

    StyleOpacityPhase(std::variant<Update, Begin, Commit, Cancel> value) : value_(value) {}

private:
    std::variant<Update, Begin, Commit, Cancel> value_;
};

} // namespace vantiro
