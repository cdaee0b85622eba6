// The error of an operation that fails with its own error or passes on the errors of what it calls,
// unchanged. It converts implicitly from each alternative (and from a smaller union whose alternatives it
// holds), so that VANTIRO_TRY moves a callee's error into the caller's union without a hand-written step.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantiro {

template <class... Errors> class ErrorUnion;

namespace detail {

template <class Case, class Union> struct AbsorbsEveryAlternative : std::false_type {};
template <class Case, class... Others>
struct AbsorbsEveryAlternative<Case, ErrorUnion<Others...>>
    : std::bool_constant<(std::is_constructible_v<Case, const Others&> && ...)> {};

// An error union, or a named type built on one, whose every alternative converts to one of Case's.
template <class Other, class Case>
concept AbsorbableErrorUnion = requires {
    typename std::remove_cvref_t<Other>::Union;
}
&&AbsorbsEveryAlternative<Case, typename std::remove_cvref_t<Other>::Union>::value;

} // namespace detail

template <class... Errors> class ErrorUnion {
public:
    using Case = std::variant<Errors...>;
    using Union = ErrorUnion;

    // An alternative, or what converts to exactly one alternative (an alternative's own alternative).
    template <class Error>
    requires(!std::derived_from<std::remove_cvref_t<Error>, ErrorUnion> &&
             std::is_constructible_v<Case, Error&&>) ErrorUnion(Error&& error)
        : value_(std::forward<Error>(error)) {}

    // A smaller union that is not itself an alternative: its error lands in the alternative it holds.
    template <class Other>
    requires(detail::AbsorbableErrorUnion<Other, Case> &&
             !std::derived_from<std::remove_cvref_t<Other>, ErrorUnion> &&
             !std::is_constructible_v<Case, Other&&>) ErrorUnion(Other&& other)
        : value_(
              std::forward<Other>(other).visit([](auto&& error) -> Case { return Case(std::move(error)); })) {
    }

    template <class Error> bool holds() const { return std::holds_alternative<Error>(value_); }
    // Null when another alternative is held.
    template <class Error> const Error* getIf() const { return std::get_if<Error>(&value_); }
    // The held alternative; only after holds<Error>() is true.
    template <class Error> const Error& get() const { return std::get<Error>(value_); }

    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const& {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) && {
        return std::visit(std::forward<Visitor>(visitor), std::move(value_));
    }

    const Case& cases() const { return value_; }

    bool operator==(const ErrorUnion&) const = default;

private:
    Case value_;
};

} // namespace vantiro
