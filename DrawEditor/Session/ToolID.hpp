// The ten tools of the editor, with the raw strings they are known by in commands and settings.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace vantiro {

enum class ToolID { select, hand, rectangle, diamond, ellipse, arrow, line, pencil, triangle, text };

namespace ToolIDs {
inline constexpr std::array<ToolID, 10> allCases{
    ToolID::select, ToolID::hand, ToolID::rectangle, ToolID::diamond,  ToolID::ellipse,
    ToolID::arrow,  ToolID::line, ToolID::pencil,    ToolID::triangle, ToolID::text};

std::string_view rawValue(ToolID tool);
// Exact, case-sensitive: "Select" names no tool.
std::optional<ToolID> fromRawValue(std::string_view rawValue);
// Every tool but select and hand draws something.
constexpr bool isDrawingTool(ToolID tool) {
    return tool != ToolID::select && tool != ToolID::hand;
}
} // namespace ToolIDs

} // namespace vantiro

// Hashed by the raw string, as the tool is known outside the program.
template <> struct std::hash<vantiro::ToolID> {
    std::size_t operator()(vantiro::ToolID tool) const {
        return std::hash<std::string_view>{}(vantiro::ToolIDs::rawValue(tool));
    }
};
