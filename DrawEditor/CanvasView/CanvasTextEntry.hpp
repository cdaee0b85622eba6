// The canvas's text entry: which element a press or Return aims at, which of the four kinds of edit it
// becomes (an existing text, a shape's or line's existing label, a new label, a new text at an empty
// point, grid-snapped), and the in-place editor (TextOverlayController) that shows and finishes it. The
// canvas's route for text; widget-free, the overlay's view comes from the overlay host.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/CanvasView/CanvasTextEditingRoute.hpp"
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "DrawEditor/TextOverlay/TextOverlayController.hpp"

#include <memory>
#include <optional>

namespace vantiro {

class EditorCanvasController;

class CanvasTextEntry final : public CanvasTextEditingRoute {
public:
    // What a press is aimed at: a text to edit, or a shape, line or arrow whose label to edit.
    struct TextEditTarget {
        enum class Kind { standalone, container };
        Kind kind;
        Element element;
    };

    CanvasTextEntry(EditorCanvasController& canvas, TextOverlayHost& overlayHost,
                    std::shared_ptr<const TextLayoutProducing> engine = TextLayoutEngineProducer::shared());

    TextOverlayController& overlay() { return overlay_; }
    const TextOverlayController& overlay() const { return overlay_; }

    // The topmost element body under the point that can take text: a text, or a line, arrow, rectangle,
    // ellipse, diamond or triangle that is not deleted; free drawings and unsupported elements are looked
    // through.
    std::optional<TextEditTarget> textEditTarget(Point atView) const;
    // The edit of the container's label, new or existing.
    TextEditingSession::Begun beginLabelEditing(const Element& container) const;
    // A new empty text at the view point, on the grid unless command is held.
    bool beginNewText(Point atView, GestureModifiers modifiers);

    bool hasLiveEdit() const override { return overlay_.isEditing(); }
    bool finish(TextEditFinishReason reason) override;
    EditorCanvasLifecycle::TextEditSettlement finishForClose() override;
    void refocus() override;
    bool press(Point atView, GestureModifiers modifiers, int clickCount) override;
    bool beginLabelEditingForSelection() override;
    void layoutOverlay() override { overlay_.layoutOverlay(); }
    void tearDown() override;

    // How a finish for a window close weighs for the close.
    static EditorCanvasLifecycle::TextEditSettlement settlement(const TextEditFinishOutcome& outcome);

private:
    EditorCanvasController& canvas_;
    std::shared_ptr<const TextLayoutProducing> engine_;
    TextOverlayController overlay_;
};

} // namespace vantiro
