// The choices every format shares: what to export, the padding around it and the background.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace vantiro {

enum class ExportContentScope { entireDrawing, selection };
enum class ExportBackgroundMode { document, transparent };

namespace ExportContentScopes {
inline constexpr std::array all{ExportContentScope::entireDrawing, ExportContentScope::selection};
std::string_view rawValue(ExportContentScope scope);
std::optional<ExportContentScope> fromRawValue(std::string_view text);
} // namespace ExportContentScopes

namespace ExportBackgroundModes {
inline constexpr std::array all{ExportBackgroundMode::document, ExportBackgroundMode::transparent};
std::string_view rawValue(ExportBackgroundMode mode);
std::optional<ExportBackgroundMode> fromRawValue(std::string_view text);
} // namespace ExportBackgroundModes

struct ExportCommonOptions {
    static constexpr double defaultPadding = 16;

    ExportContentScope scope = ExportContentScope::entireDrawing;
    // Scene units added on every side of the content bounds.
    double padding = defaultPadding;
    ExportBackgroundMode background = ExportBackgroundMode::document;

    // Finite and not negative; both zeros are valid.
    static bool isValidPadding(double padding) { return std::isfinite(padding) && padding >= 0; }

    bool operator==(const ExportCommonOptions&) const = default;
};

} // namespace vantiro
