// How a freehand stroke is drawn: whether its width varies and how much its line is smoothed, with the
// unknown keys of the stored options. The width variation is an open vocabulary: unknown text is kept.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <optional>
#include <string>

namespace vantiro {

class FreeDrawVariability {
public:
    enum class Kind { variable, constant, other };

    static FreeDrawVariability variable() { return FreeDrawVariability(Kind::variable, {}); }
    static FreeDrawVariability constant() { return FreeDrawVariability(Kind::constant, {}); }
    // Kept as given, even a known text: other("variable") is not variable().
    static FreeDrawVariability other(std::string text) {
        return FreeDrawVariability(Kind::other, std::move(text));
    }
    // The known case whose stored text matches exactly (case-sensitive), otherwise the open case.
    static FreeDrawVariability fromRawValue(std::string rawValue);

    Kind kind() const { return kind_; }
    std::string rawValue() const;

    friend bool operator==(const FreeDrawVariability& a, const FreeDrawVariability& b) {
        return a.kind_ == b.kind_ &&
               (a.kind_ != Kind::other || Unicode::canonicallyEqual(a.otherText_, b.otherText_));
    }

private:
    FreeDrawVariability(Kind kind, std::string otherText) : kind_(kind), otherText_(std::move(otherText)) {}

    Kind kind_;
    std::string otherText_;
};

class FreeDrawStrokeOptions {
public:
    // The streamline amount must lie in [0, 1].
    static std::optional<FreeDrawStrokeOptions> make(FreeDrawVariability variability, Scalar streamline,
                                                     JSONObject extraProperties);
    static FreeDrawStrokeOptions defaults();

    const FreeDrawVariability& variability() const { return variability_; }
    Scalar streamline() const { return streamline_; }
    const JSONObject& extraProperties() const { return extraProperties_; }

    bool operator==(const FreeDrawStrokeOptions&) const = default;

private:
    FreeDrawStrokeOptions(FreeDrawVariability variability, Scalar streamline, JSONObject extraProperties)
        : variability_(std::move(variability)), streamline_(streamline),
          extraProperties_(std::move(extraProperties)) {}

    FreeDrawVariability variability_;
    Scalar streamline_;
    JSONObject extraProperties_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::FreeDrawVariability> {
    std::size_t operator()(const vantiro::FreeDrawVariability& variability) const {
        if (variability.kind() == vantiro::FreeDrawVariability::Kind::other)
            return vantiro::detail::ModelHash::of(variability.kind(), variability.rawValue());
        return vantiro::detail::ModelHash::of(variability.kind());
    }
};

template <> struct std::hash<vantiro::FreeDrawStrokeOptions> {
    std::size_t operator()(const vantiro::FreeDrawStrokeOptions& options) const {
        return vantiro::detail::ModelHash::of(options.variability(), options.streamline(),
                                              options.extraProperties());
    }
};
