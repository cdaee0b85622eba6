// Names the error a store or codec operation failed with, down to its innermost case, for the messages
// of the conformance runs: "SceneDeltaError::CurrentValueMismatch", "ElementMutationError(1)".
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace vantiro {

namespace Conformance {

template <class T> std::string typeName() {
    int status = 0;
    // The demangler returns a buffer from malloc, so std::free releases it. When demangling fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T> struct IsVariant : std::false_type {};
template <class... Ts> struct IsVariant<std::variant<Ts...>> : std::true_type {};

// Holds only when the `value` member is itself a std::variant; an error with a `value` of another
// type falls through to the later branches of errorText.
template <class T>
concept HoldsVariant = requires(const T& error) {
    error.value;
}
&&IsVariant<std::decay_t<decltype(std::declval<const T&>().value)>>::value;

template <class T>
concept AnErrorUnion = requires {
    typename T::Union;
};

// Unwraps by recursion: a variant, a union or a struct holding a variant passes its active
// alternative back in, so the wrappers leave no trace in the text and only the innermost type is
// named.
template <class T> std::string errorText(const T& error) {
    if constexpr (IsVariant<T>::value) {
        return std::visit([](const auto& alternative) { return errorText(alternative); }, error);
    } else if constexpr (AnErrorUnion<T>) {
        return error.visit([](const auto& alternative) { return errorText(alternative); });
    } else if constexpr (HoldsVariant<T>) {
        return errorText(error.value);
    } else if constexpr (requires { error.kind(); }) {
        return typeName<T>() + "(" + std::to_string(static_cast<int>(error.kind())) + ")";
    } else if constexpr (std::is_enum_v<T>) {
        return typeName<T>() + "(" + std::to_string(static_cast<int>(error)) + ")";
    } else {
        // No case number to add: the type alone tells the error, as with an empty struct used as
        // an alternative.
        return typeName<T>();
    }
}

} // namespace Conformance

} // namespace vantiro
