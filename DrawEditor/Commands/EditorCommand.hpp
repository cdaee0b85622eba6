// One menu item, toolbar button or keyboard command of the editor: its identifier and presentation, and
// three main-thread functions over a command context: whether it is enabled, whether it is on (toggles
// only), and what it does. run performs only an enabled command; a failure comes back to the caller, who
// logs it with EditorCommandTelemetry and goes on.
#pragma once

#include "DrawEditor/Actions/SelectionEditError.hpp"
#include "DrawEditor/Commands/EditorCommandContext.hpp"
#include "DrawEditor/Commands/EditorCommandID.hpp"
#include "DrawEditor/Viewport/CanvasZoomActions.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// A nudge with snapping on when no snapping lattice can be built for the document's grid and the zoom.
enum class NudgeStepError : std::uint8_t { unavailableLattice };

// What a command's perform can fail with, passed on unchanged.
struct EditorCommandError : ErrorUnion<SelectionEditError, CanvasZoomError, NudgeStepError> {
    using ErrorUnion::ErrorUnion;
};

struct EditorCommand {
    using Predicate = std::function<bool(const EditorCommandContext&)>;
    using Perform = std::function<std::expected<void, EditorCommandError>(const EditorCommandContext&)>;

    EditorCommandID id;
    std::string title;
    // The title of a toggle's on state, where it has one.
    std::optional<std::string> alternateTitle;
    std::string symbolName;
    std::vector<ToolShortcut> shortcuts;
    std::optional<MenuShortcut> menuShortcut;
    Predicate isEnabled;
    // Toggles only.
    std::optional<Predicate> isOn;
    Perform perform;

    // unavailable without calling perform when the command is not enabled; perform's failure unchanged.
    std::expected<CommandOutcome, EditorCommandError> run(const EditorCommandContext& context) const;
    // "Rectangle (R)": the title and the first tool key upper-cased; the title alone without keys.
    std::string titleWithShortcut() const;
};

} // namespace vantiro
