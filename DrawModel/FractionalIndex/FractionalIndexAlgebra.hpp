// The order-key algebra over plain strings: what a valid key is, and how keys strictly between two
// neighbours are generated, so that an element can be placed anywhere in the z-order without rekeying
// the elements around it. An absent bound means an open end.
#pragma once

#include "DrawModel/FractionalIndex/FractionalIndexError.hpp"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace FractionalIndexAlgebra {

// The 62 digits in ascending order; a digit's value is its position.
inline constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The first and last integer parts in key order: "A" and "z", each followed by 26 digits.
inline constexpr std::string_view smallestInteger = "A00000000000000000000000000";
inline constexpr std::string_view largestInteger = "zzzzzzzzzzzzzzzzzzzzzzzzzzz";

// The length of the integer part that starts with head: 2 for "a" up to 27 for "z", 2 for "Z" up to
// 27 for "A"; any other head fails with invalidOrderKey of that character.
std::expected<std::size_t, FractionalIndexError> integerLength(char head);

std::expected<void, FractionalIndexError> validateOrderKey(std::string_view key);
bool isValidOrderKey(std::string_view key);

// Checks head and length only; callers pass integer parts of validated keys.
std::expected<void, FractionalIndexError> validateInteger(std::string_view integer);

// The next or previous integer part in key order; no value past the largest or below the smallest.
std::expected<std::optional<std::string>, FractionalIndexError> incrementInteger(std::string_view integer);
std::expected<std::optional<std::string>, FractionalIndexError> decrementInteger(std::string_view integer);

// A digit string m, not ending in "0", with lower < m and, when upper is present, m < upper.
// Runs in a loop, not by recursion: keys read from files have no length bound.
std::expected<std::string, FractionalIndexError> midpoint(std::string_view lower,
                                                          std::optional<std::string_view> upper);

std::expected<std::string, FractionalIndexError> keyBetween(std::optional<std::string_view> lower,
                                                            std::optional<std::string_view> upper);

// count keys in ascending order, strictly between the bounds. A negative count fails with invalidCount;
// a count of 0 gives the empty list without looking at the bounds.
std::expected<std::vector<std::string>, FractionalIndexError>
keysBetween(std::optional<std::string_view> lower, std::optional<std::string_view> upper, int count);

} // namespace FractionalIndexAlgebra

} // namespace vantiro
