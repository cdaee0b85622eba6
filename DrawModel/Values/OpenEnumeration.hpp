// The shape shared by the stored style vocabularies (fill style, stroke style, alignments, arrowheads):
// a fixed set of known cases, each with its stored text, and an `other` case that keeps any other text
// exactly as read, so that a file written by a newer or different editor survives a load and save.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vantiro {

// `Vocabulary` supplies `enum class Kind` (the known cases in order, then `other`) and `texts`, the
// stored text of each known case in the same order.
template <typename Vocabulary> class OpenEnumeration {
public:
    using Kind = typename Vocabulary::Kind;

    // A known case. (Kind::other gives `other` with the empty text, as fromRawString("") does.)
    constexpr OpenEnumeration(Kind kind) : kind_(kind) {}

    // The known case whose stored text equals the text exactly (case-sensitive, no trimming), otherwise
    // `other` with the text. Never fails and never builds an `other` holding a known text.
    static OpenEnumeration fromRawString(std::string_view text) {
        for (std::size_t i = 0; i < Vocabulary::texts.size(); ++i)
            if (Vocabulary::texts[i] == text)
                return OpenEnumeration(static_cast<Kind>(i));
        OpenEnumeration unknown(Kind::other);
        unknown.otherText_ = std::string(text);
        return unknown;
    }

    Kind kind() const { return kind_; }

    // The stored text of a known case, or the kept text of `other`.
    std::string_view rawString() const {
        if (kind_ == Kind::other)
            return otherText_;
        return Vocabulary::texts[static_cast<std::size_t>(kind_)];
    }

    // Same known case, or both `other` with canonically equal texts; `other` never equals a known case.
    friend bool operator==(const OpenEnumeration& a, const OpenEnumeration& b) {
        return a.kind_ == b.kind_ &&
               (a.kind_ != Kind::other || Unicode::canonicallyEqual(a.otherText_, b.otherText_));
    }

private:
    Kind kind_;
    std::string otherText_; // only for `other`
};

} // namespace vantiro

template <typename Vocabulary> struct std::hash<vantiro::OpenEnumeration<Vocabulary>> {
    // The case's position (known cases 0, 1, 2, ..., `other` after the last), then the text of `other`.
    std::size_t operator()(const vantiro::OpenEnumeration<Vocabulary>& value) const {
        std::size_t seed = static_cast<std::size_t>(value.kind());
        if (value.kind() == vantiro::OpenEnumeration<Vocabulary>::Kind::other)
            vantiro::GeometryHash::combine(seed, vantiro::Unicode::canonicalHash(value.rawString()));
        return seed;
    }
};
