// The select tool driven as the canvas drives it: a real store behind a recording sink, the window's
// editor session, and a selection gesture session fed with view points at zoom 1 (view and scene agree),
// the handle layout rebuilt from the current selection at every press.
#pragma once

#include "DrawEditor/SelectTool/SelectionGestureSession.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

struct SelectToolHarness {
    explicit SelectToolHarness(const std::vector<Element>& elements, bool snapping = false,
                               bool withTransforms = true);

    SelectToolHarness(const SelectToolHarness&) = delete;
    SelectToolHarness& operator=(const SelectToolHarness&) = delete;

    bool press(double x, double y, GestureModifiers modifiers = {});
    void drag(double x, double y, GestureModifiers modifiers = {});
    void release(double x, double y, GestureModifiers modifiers = {});
    // Press, one drag and release at the same modifiers.
    void dragFromTo(double fromX, double fromY, double toX, double toY, GestureModifiers modifiers = {});
    void select(std::initializer_list<const char*> raws);

    std::unordered_set<ElementID> selected() const { return session.selectedIDs(); }
    Element committed(const std::string& identifier) const;
    std::optional<std::string> undoLabel() const;
    std::int64_t undoCount() const;

    std::shared_ptr<EditorStore> store;
    std::shared_ptr<RecordingGestureSink> sink;
    EditorSession session;
    ViewportTransform transform;
    bool snapping;
    std::vector<std::optional<MarqueeSelection>> marquees;
    std::vector<std::optional<ActiveTransformAffordance>> affordances;
    SelectionGestureSession gesture;
};

} // namespace EditorTest

} // namespace vantiro
