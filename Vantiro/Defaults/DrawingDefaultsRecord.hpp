// The drawing defaults as they are kept in the settings: a JSON object of sixteen optional fields (the
// version and fifteen style values). Read key by key, a missing or mistyped key counting as absent; merged
// over a base value field by field, so that one bad value never costs the others. Written as version 3
// with every field.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

struct DrawingDefaultsRecord {
    static constexpr std::array<std::int64_t, 3> supportedVersions{1, 2, 3};
    static constexpr std::int64_t currentVersion = 3;

    std::optional<std::int64_t> version;
    std::optional<std::string> strokeColor;
    std::optional<std::string> textColor;
    std::optional<std::string> backgroundColor;
    std::optional<std::string> fillStyle;
    std::optional<double> strokeWidth;
    std::optional<std::string> strokeStyle;
    std::optional<double> opacity;
    std::optional<double> textSize;
    std::optional<std::int64_t> textFont;
    std::optional<std::string> textAlign;
    std::optional<std::string> lineStartArrowhead;
    std::optional<std::string> lineEndArrowhead;
    std::optional<std::string> arrowStartArrowhead;
    std::optional<std::string> arrowEndArrowhead;
    std::optional<std::string> freeDrawVariability;

    DrawingDefaultsRecord() = default;
    // Complete, version 3.
    explicit DrawingDefaultsRecord(const DrawingDefaults& defaults);

    // None unless the bytes are one JSON object.
    static std::optional<DrawingDefaultsRecord> decode(std::string_view bytes);
    // Compact JSON; absent fields are left out.
    std::string encode() const;

    bool hasSupportedVersion() const;
    // The base with every present, understood field taken over (see the settings' record rules).
    DrawingDefaults merged(const DrawingDefaults& base) const;

    bool operator==(const DrawingDefaultsRecord&) const = default;
};

} // namespace vantiro
