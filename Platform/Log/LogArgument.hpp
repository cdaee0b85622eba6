// What a log line may contain: constant texts, counts, numbers, flags and the stored names of enumerated
// values, never user content. The types enforce this: a format is a string literal, and an argument can
// be built from a number, a flag or a Word, but not from a runtime string.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace vantiro {

namespace Log {

// A text that is part of the program, not of a document.
class Word {
public:
    template <std::size_t N> consteval Word(const char (&text)[N]) : text_(text, N - 1) {}
    // The stored name of an enumerated value ("success", "resourceLimitExceeded"); the caller vouches
    // that it comes from the program's own table of names.
    static Word named(std::string_view name) { return Word(name, 0); }

    std::string_view text() const { return text_; }

private:
    Word(std::string_view text, int) : text_(text) {}
    std::string_view text_;
};

// A constant format text in which each "{}" takes the next argument.
class FormatText {
public:
    template <std::size_t N> consteval FormatText(const char (&text)[N]) : text_(text, N - 1) {}
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

class Argument {
public:
    Argument(Word word) : value_(word) {}
    template <std::size_t N> consteval Argument(const char (&text)[N]) : value_(Word(text)) {}
    // A template so that nothing converts into a flag (a pointer would, silently).
    template <std::same_as<bool> T> Argument(T flag) : value_(flag) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, signed char>) Argument(T value)
        : value_(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, unsigned char> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
        Argument(T value)
        : value_(static_cast<std::uint64_t>(value)) {}
    template <std::floating_point T> Argument(T value) : value_(static_cast<double>(value)) {}

    using Value = std::variant<Word, bool, std::int64_t, std::uint64_t, double>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

} // namespace Log

} // namespace vantiro
