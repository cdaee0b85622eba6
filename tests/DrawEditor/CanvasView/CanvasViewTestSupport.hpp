// A canvas controller over a small window's editor objects, with a host that records what the canvas asks
// of its widget, and pointer and key records built from plain numbers (view points equal scene units at
// the fixture's viewport).
#pragma once

#include "DrawEditor/CanvasView/EditorCanvasController.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <QImage>

#include <array>
#include <vector>

namespace vantiro {

namespace CanvasViewTest {

struct RecordingHost final : EditorCanvasHost {
    std::vector<CanvasCursor> cursors;
    std::array<int, EditorCanvasController::layerCount> displayRequests{};
    int focusRequests = 0;

    void setCursor(const CanvasCursor& cursor) override { cursors.push_back(cursor); }
    void requestLayerDisplay(std::size_t layer) override { ++displayRequests[layer]; }
    void takeKeyboardFocus() override { ++focusRequests; }
};

// A selection route that records its calls and can refuse to cancel.
struct RecordingSelectionRoute final : CanvasSelectionRoute {
    bool live = false;
    bool refusesCancel = false;
    int presses = 0;
    int cancels = 0;
    SelectionTransformCursorState state;

    bool isLive() const override { return live; }
    bool press(Point, GestureModifiers, double, const SelectionPressCapture&) override {
        ++presses;
        live = true;
        return true;
    }
    void drag(Point, GestureModifiers, double) override {}
    void release(Point, GestureModifiers, double) override { live = false; }
    void updateModifiers(GestureModifiers, double) override {}
    bool cancel() override {
        ++cancels;
        if (refusesCancel)
            return false;
        live = false;
        return true;
    }
    SelectionTransformCursorState cursorState() const override { return state; }
};

struct CanvasWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<EditorCommandRegistry> registry;
    std::shared_ptr<DrawingDefaultsAccess> defaults;
    EditorCanvasCollaborators collaborators() const {
        return {store, viewportState, session, registry, defaults};
    }

    // 800 × 600 view points at zoom 1, origin (0, 0), snapping off, canvas focus.
    explicit CanvasWindow(const std::vector<Element>& elements = {}, ToolID tool = ToolID::select);
};

struct CanvasFixture {
    CanvasWindow window;
    RecordingHost host;
    Executor executor{1};
    EditorCanvasController controller;

    explicit CanvasFixture(const std::vector<Element>& elements = {}, ToolID tool = ToolID::select);

    EditorSession& session() { return *window.session; }
    EditorStore& store() { return *window.store; }
    void press(double x, double y, GestureModifiers modifiers = {}, int clickCount = 1);
    void drag(double x, double y, GestureModifiers modifiers = {});
    void release(double x, double y, GestureModifiers modifiers = {});
    bool key(CanvasKey key, std::string characters = {}, GestureModifiers modifiers = {});
};

CanvasPointerEvent pointer(double x, double y, GestureModifiers modifiers = {}, int clickCount = 1,
                           double timestamp = 0.0);

// How many pixels of two images of one size differ; -1 when their sizes differ.
int differingPixels(const QImage& a, const QImage& b);

} // namespace CanvasViewTest

} // namespace vantiro
