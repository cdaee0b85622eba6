// A drawing gesture driven as the canvas drives it: a real store behind a sink that writes down every
// call (and can be told to refuse one), the session with its callbacks recorded, the drawing provider
// factory at each press, and pointer events in view points.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Session/ToolID.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Element.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

class RecordingGestureSink final : public GestureLifecycleSink {
public:
    explicit RecordingGestureSink(std::shared_ptr<EditorStore> store) : inner_(std::move(store)) {}

    // "begin 1 Add Rectangle", "update 1", "commit 1", "cancel 1".
    std::vector<std::string> calls;
    // The one operation ("begin", "update", "commit" or "cancel") answered with this error instead.
    std::optional<std::string> refused;
    GestureOperationError refusal = GestureError::baselineChanged();

    std::expected<void, GestureOperationError> begin(GestureID id, const std::string& label,
                                                     const std::vector<GestureTarget>& targets) override;
    std::expected<void, GestureOperationError> update(GestureID id,
                                                      std::vector<ElementState> states) override;
    std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
    commit(GestureID id, std::vector<ElementState> states) override;
    std::expected<void, GestureOperationError> cancel(GestureID id) override;

private:
    EditorStoreGestureSink inner_;
};

struct GestureHarness {
    explicit GestureHarness(const std::vector<Element>& elements, double zoom = 1.0, bool snapping = true);

    GestureHarness(const GestureHarness&) = delete;
    GestureHarness& operator=(const GestureHarness&) = delete;

    GridSnapContext snapContext() const;
    void press(ToolID tool, double x, double y, GestureModifiers modifiers = {}, double seconds = 0.0);
    void move(double x, double y, GestureModifiers modifiers = {}, double seconds = 0.0);
    void release(double x, double y, GestureModifiers modifiers = {}, double seconds = 0.0);
    // The elements of the committed scene that were not there at the start.
    std::vector<Element> added() const;

    std::shared_ptr<EditorStore> store;
    std::shared_ptr<RecordingGestureSink> sink;
    DrawingDefaultsStore defaults;
    ViewportTransform transform;
    bool snapping;
    std::size_t initialCount;
    std::vector<std::vector<ElementState>> finalized;
    std::vector<std::optional<ArrowTargetState>> targetsHeard;
    EditorGestureSession session;
};

Element ellipseShape(const std::string& identifier, double x, double y, double width, double height);
// The two scene points of a committed two-point line or arrow.
std::vector<Point> linearEnds(const Element& element);

} // namespace EditorTest

} // namespace vantiro
