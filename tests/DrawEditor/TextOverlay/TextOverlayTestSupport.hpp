// The in-place text editor over a headless canvas: an overlay host whose view records what the controller
// asks of it, and typing sent the way the overlay view sends it.
#pragma once

#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include <optional>
#include <string>

namespace vantiro {

namespace TextOverlayTest {

struct RecordingOverlayHost final : TextOverlayHost {
    int displaysMade = 0;
    int displaysRemoved = 0;
    int viewFocusRequests = 0;
    int hostFocusRequests = 0;
    bool hostHasFocus = false;
    std::optional<TextOverlayPlacement> placement;
    std::optional<Point> replayedPress;

    std::unique_ptr<TextOverlayDisplay> makeDisplay(TextOverlayController& controller) override;
    bool overlayHostHasFocus() const override { return hostHasFocus; }
    void focusOverlayHost() override {
        hostHasFocus = true;
        ++hostFocusRequests;
    }
};

// A canvas with the text entry installed over a recording overlay host.
struct TextCanvas {
    RecordingOverlayHost host;
    CanvasViewTest::CanvasFixture canvas;
    CanvasTextEntry* entry;

    explicit TextCanvas(
        const std::vector<Element>& elements = {}, ToolID tool = ToolID::select,
        std::shared_ptr<const TextLayoutProducing> engine = TextLayoutEngineProducer::shared());

    TextOverlayController& overlay() { return entry->overlay(); }
    EditorStore& store() { return canvas.store(); }
    EditorSession& session() { return canvas.session(); }
    // The shown characters, UTF-8.
    std::string shown();
    std::string undoLabel();
};

// Typed at the selection, one character (grapheme cluster) at a time, as keys type them.
void type(TextOverlayController& overlay, const std::string& text);

} // namespace TextOverlayTest

} // namespace vantiro
