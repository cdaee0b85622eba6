#include "DrawEditor/Session/ToolID.hpp"

namespace vantiro {

namespace ToolIDs {

namespace {
constexpr std::array<std::string_view, 10> toolRawValues{"select", "hand", "rectangle", "diamond",  "ellipse",
                                                         "arrow",  "line", "pencil",    "triangle", "text"};
} // namespace

std::string_view rawValue(ToolID tool) {
    return toolRawValues[static_cast<std::size_t>(tool)];
}

std::optional<ToolID> fromRawValue(std::string_view rawValue) {
    for (std::size_t i = 0; i < toolRawValues.size(); ++i)
        if (toolRawValues[i] == rawValue)
            return allCases[i];
    return std::nullopt;
}

} // namespace ToolIDs

} // namespace vantiro
