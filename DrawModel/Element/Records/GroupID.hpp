// The identifier of a group of elements. Never empty; two identifiers are the same group when their texts
// are canonically equivalent.
#pragma once

#include "Platform/Unicode/Unicode.hpp"

#include <functional>
#include <optional>
#include <string>

namespace vantiro {

class GroupID {
public:
    static std::optional<GroupID> fromRawValue(std::string rawValue) {
        if (rawValue.empty())
            return std::nullopt;
        return GroupID(std::move(rawValue));
    }

    const std::string& rawValue() const { return rawValue_; }

    friend bool operator==(const GroupID& a, const GroupID& b) {
        return Unicode::canonicallyEqual(a.rawValue_, b.rawValue_);
    }

private:
    explicit GroupID(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    std::string rawValue_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::GroupID> {
    std::size_t operator()(const vantiro::GroupID& id) const {
        return vantiro::Unicode::canonicalHash(id.rawValue());
    }
};
