// One inspector field's state: one value shared by everything the field writes (possibly a stand-in from
// the drawing defaults when the shared stored value is none of the field's choices), not applicable,
// unavailable (nothing selected is editable), or mixed.
#pragma once

#include <optional>
#include <variant>

namespace vantiro {

template <class Value> class StyleFieldState {
public:
    struct Uniform {
        Value value;
        // The stored value has no option; the value is the defaults' for display only.
        bool isFallback = false;
        bool operator==(const Uniform&) const = default;
    };
    struct NotApplicable {
        bool operator==(const NotApplicable&) const = default;
    };
    struct Unavailable {
        bool operator==(const Unavailable&) const = default;
    };
    struct Mixed {
        bool operator==(const Mixed&) const = default;
    };

    static StyleFieldState uniform(Value value, bool isFallback) {
        return StyleFieldState(Uniform{value, isFallback});
    }
    static StyleFieldState notApplicable() { return StyleFieldState(NotApplicable{}); }
    static StyleFieldState unavailable() { return StyleFieldState(Unavailable{}); }
    static StyleFieldState mixed() { return StyleFieldState(Mixed{}); }

    bool isUniform() const { return std::holds_alternative<Uniform>(state_); }
    bool isNotApplicable() const { return std::holds_alternative<NotApplicable>(state_); }
    bool isUnavailable() const { return std::holds_alternative<Unavailable>(state_); }
    bool isMixed() const { return std::holds_alternative<Mixed>(state_); }

    std::optional<Value> value() const {
        if (const Uniform* uniform = std::get_if<Uniform>(&state_))
            return uniform->value;
        return std::nullopt;
    }
    bool isFallback() const {
        const Uniform* uniform = std::get_if<Uniform>(&state_);
        return uniform != nullptr && uniform->isFallback;
    }
    bool isEditable() const { return isUniform() || isMixed(); }

    bool operator==(const StyleFieldState&) const = default;

private:
    explicit StyleFieldState(std::variant<Uniform, NotApplicable, Unavailable, Mixed> state)
        : state_(std::move(state)) {}

    std::variant<Uniform, NotApplicable, Unavailable, Mixed> state_;
};

} // namespace vantiro
