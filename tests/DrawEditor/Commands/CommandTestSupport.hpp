// One window's editor for the command, selection-edit and clipboard tests: a real store over a small
// scene, the session, a measured viewport, in-memory drawing defaults and export actions, and the command
// context over them.
#pragma once

#include "DrawEditor/Commands/EditorCommandContext.hpp"
#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "DrawEditor/Session/TextEditingSessionBase.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

namespace EditorTest {

class RecordingExportActions final : public CanvasExportActions {
public:
    bool isExportAvailable() const override { return available; }
    void presentExport() override { ++presented; }

    bool available = true;
    int presented = 0;
};

class FixedTextEdit final : public TextEditingSessionBase {
public:
    explicit FixedTextEdit(ElementID id) : id_(std::move(id)) {}
    ElementID editedElementID() const override { return id_; }

private:
    ElementID id_;
};

// The grid interval the application would give: the grid size (20 when absent) at any zoom.
GridIntervalSource fixedGridInterval(std::optional<double> interval = 20.0);

struct EditorWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<CanvasViewportState> viewportState;
    DrawingDefaultsStore defaults;
    RecordingExportActions exportActions;

    // Snapping off unless asked; the canvas measured 800 by 600 at zoom 2 unless told otherwise.
    explicit EditorWindow(const std::vector<Element>& elements, bool gridSnapping = false,
                          bool measured = true);

    EditorCommandContext context() {
        return EditorCommandContext{*session, *store, *viewportState, defaults, exportActions};
    }
    // The committed element with the identifier; stops the test when there is none.
    const Element& element(const std::string& identifier) const;
    std::vector<std::string> order() const;
    std::string undoLabel() const;
};

} // namespace EditorTest

} // namespace vantiro
