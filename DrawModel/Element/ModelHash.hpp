// Hashing of the element model's records: every field that equality compares, in declaration order. An
// optional adds a presence flag before its value, a list its count before its elements, and text hashes
// through its composed form so that canonically equivalent spellings hash alike.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace detail {

namespace ModelHash {

// Declared together first so that each overload sees the others whatever the nesting of the field types.
inline void add(std::size_t& seed, const std::string& text);
template <class T> void add(std::size_t& seed, const T& value);
template <class T> void add(std::size_t& seed, const std::optional<T>& value);
template <class T> void add(std::size_t& seed, const std::vector<T>& values);

inline void add(std::size_t& seed, const std::string& text) {
    GeometryHash::combine(seed, Unicode::canonicalHash(text));
}

template <class T> void add(std::size_t& seed, const T& value) {
    GeometryHash::combine(seed, std::hash<T>{}(value));
}

template <class T> void add(std::size_t& seed, const std::optional<T>& value) {
    GeometryHash::combine(seed, value.has_value() ? 1 : 0);
    if (value)
        add(seed, *value);
}

template <class T> void add(std::size_t& seed, const std::vector<T>& values) {
    GeometryHash::combine(seed, values.size());
    for (const T& value : values)
        add(seed, value);
}

// Hashes each argument in turn; the call lists the fields in declaration order.
template <class... Fields> std::size_t of(const Fields&... fields) {
    std::size_t seed = 0;
    (add(seed, fields), ...);
    return seed;
}

} // namespace ModelHash

} // namespace detail

} // namespace vantiro
