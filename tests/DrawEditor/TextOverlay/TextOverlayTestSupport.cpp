/*
 * Backs the text-editing tests with a display that only counts calls and keeps the last values it
 * was given. The display writes everything into the host that made it, so a test can still read
 * the results after the controller has dropped the display. Text is typed by replacing the current
 * selection, one character per call.
 */
#include "tests/DrawEditor/TextOverlay/TextOverlayTestSupport.hpp"

#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

namespace TextOverlayTest {

namespace {

struct RecordingDisplay final : TextOverlayDisplay {
    RecordingOverlayHost& host;
    explicit RecordingDisplay(RecordingOverlayHost& host) : host(host) {}
    ~RecordingDisplay() override { ++host.displaysRemoved; }
    void surfaceDidChange() override {}
    void place(const TextOverlayPlacement& placement) override { host.placement = placement; }
    void takeFocus() override {
        ++host.viewFocusRequests;
        // Mirrors focusOverlayHost(), which sets the flag, so the host and the view never both
        // count as focused.
        host.hostHasFocus = false;
    }
    void replayPress(Point atView) override { host.replayedPress = atView; }
};

} // namespace

std::unique_ptr<TextOverlayDisplay> RecordingOverlayHost::makeDisplay(TextOverlayController&) {
    ++displaysMade;
    return std::make_unique<RecordingDisplay>(*this);
}

TextCanvas::TextCanvas(const std::vector<Element>& elements, ToolID tool,
                       std::shared_ptr<const TextLayoutProducing> engine)
    : canvas(elements, tool) {
    auto route = std::make_unique<CanvasTextEntry>(canvas.controller, host, std::move(engine));
    // Kept before the move below empties `route`; the pointer is good only while the controller
    // holds this route.
    entry = route.get();
    canvas.controller.setTextEditingRoute(std::move(route));
}

std::string TextCanvas::shown() {
    const auto& surface = overlay().surface();
    return surface ? Unicode::fromUtf16(surface->text) : std::string();
}

std::string TextCanvas::undoLabel() {
    const HistoryState state = store().historyState();
    return state.undo ? state.undo->label : std::string();
}

void type(TextOverlayController& overlay, const std::string& text) {
    const std::u16string units = Unicode::toUtf16(text);
    const std::vector<std::size_t> boundaries = Text::characterBoundaries(units);
    // The boundaries include both ends: "ab" gives 0, 1, 2 and so two replacements. Adding one to
    // the index, not subtracting from the size, keeps an empty list from wrapping round.
    for (std::size_t index = 0; index + 1 < boundaries.size(); ++index) {
        // Checked before each character, since a replacement may end the editing; the remaining
        // characters are then dropped.
        if (!overlay.surface())
            return;
        overlay.replaceDisplayText(
            overlay.surface()->selection.range(),
            units.substr(boundaries[index], boundaries[index + 1] - boundaries[index]));
    }
}

} // namespace TextOverlayTest

} // namespace vantiro
