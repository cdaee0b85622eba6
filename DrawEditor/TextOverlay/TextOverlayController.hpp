// The in-place text editor of one canvas: it takes a text edit the canvas has begun, shows the overlay view
// over the drawn text (the same layout, at the canvas zoom and the element's rotation), pushes every change
// the user makes into the session and mirrors each new candidate back into the view, and when the edit
// ends carries the session's finish intent out as one named store transaction ("Create Text", "Edit Text",
// "Create Label", "Edit Label"), then updates the selection and the tool and gives the keyboard back to
// the canvas. It also decides what the view's keys, presses, input method and clipboard do to the text and
// selection (TextOverlayEditing) and what the view paints (TextOverlayPaintPlan): the view only adapts its
// events and draws. Widget-free: the view comes from the host. Main thread only; nothing is logged, the
// outcome is the report.
#pragma once

#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "DrawEditor/TextOverlay/TextEditFinishOutcome.hpp"
#include "DrawEditor/TextOverlay/TextEditFinishReason.hpp"
#include "DrawEditor/TextOverlay/TextOverlayAdapter.hpp"
#include "DrawEditor/TextOverlay/TextOverlayCommand.hpp"
#include "DrawEditor/TextOverlay/TextOverlayDisplay.hpp"
#include "DrawEditor/TextOverlay/TextOverlayEditing.hpp"
#include "DrawEditor/TextOverlay/TextOverlayPaintPlan.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/Store/OwningThread.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantiro {

class TextOverlayController {
public:
    // The host's answer to a finish the overlay asks for: it runs finish(reason) and answers whether the
    // outcome ends editing, that is whether the event that asked may go on.
    using FinishRequest = std::function<bool(TextEditFinishReason)>;

    TextOverlayController(TextOverlayHost& host, std::shared_ptr<EditorStore> store,
                          std::shared_ptr<CanvasProjection> projection,
                          std::shared_ptr<EditorSession> session, FinishRequest onFinishRequest = {});
    ~TextOverlayController();
    TextOverlayController(const TextOverlayController&) = delete;
    TextOverlayController& operator=(const TextOverlayController&) = delete;

    // Shows the overlay for the session; the press that began it, when given, places the caret. False,
    // changing nothing, while an edit is live, without a host, when the presentation did not lay out, or
    // when the editor session refuses the session.
    bool begin(std::shared_ptr<TextEditingSession> session, std::optional<Point> pressAtView = std::nullopt);
    // Places the overlay for the current candidate and viewport.
    void layoutOverlay();
    TextEditFinishOutcome finish(TextEditFinishReason reason);
    // Removes the overlay and ends the edit without a store change.
    void teardown();
    // teardown, then forgets the host and the finish request.
    void detach();
    // Gives the keyboard back to the overlay of an edit that stays open.
    void refocus();

    bool isEditing() const { return edit_ != nullptr; }
    const std::shared_ptr<TextEditingSession>& edit() const { return edit_; }
    const std::optional<TextOverlaySurface>& surface() const { return surface_; }
    std::optional<TextOverlayPlacement> placement() const;

    // What the view sends. An edit of the shown characters: the range replaced, the replacement, and
    // whether the replacement is an input method's marked text (a composition) rather than typed text.
    void replaceDisplayText(TextRange range, const std::u16string& replacement,
                            TextOverlayReplacement kind = TextOverlayReplacement::typed);
    // The view moved the caret or the selection.
    void select(TextOverlaySelection selection);

    // The view's keys, presses, input method and clipboard, as edits of the shown text. Typed or pasted
    // text replaces the selection.
    void insertText(const std::u16string& text);
    // A run of moves up and down keeps to the x the first one started from.
    void moveCaret(TextOverlayCaretMove move, TextOverlaySelectionChange change);
    void deleteText(TextOverlayDeletion deletion);
    void selectAll();
    // A press, a drag and a double press at a point of the layout's geometry.
    void pressAt(Point local, TextOverlaySelectionChange change);
    void dragTo(Point local);
    void selectWordAt(Point local);
    // An input method's event: the committed text, then the text it still composes, which stays marked.
    // The replacement range is relative to the caret; both 0 when the input method names none.
    void inputMethod(const std::u16string& commit, const std::u16string& preedit,
                     std::int64_t replacementStart, std::int64_t replacementLength);
    // What Copy puts on the clipboard: the stored text behind the selection (without the breaks of
    // wrapped lines), else the shown one; none without a selection.
    std::optional<std::u16string> copiedText() const;
    // Copy's text, and the selection deleted.
    std::optional<std::u16string> cutSelection();
    // What the view draws now; none without an edit.
    std::optional<TextOverlayPaintPlan> paintPlan(TextOverlayFocus focus) const;
    // Undo and redo inside the edit: the session's typing history, never the document's.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void command(TextOverlayCommand command);
    // The stored text behind a displayed range: none without an edit or for an empty range.
    std::optional<std::string> sourceText(TextRange displayRange) const;
    // The view lost the keyboard focus to another widget of the window.
    void focusLost();
    // A press in the window outside the canvas: whether the press may go on.
    bool pressOutsideCanvas();

    // The store transaction of a finish intent under its undo name; nothing for noOperation.
    static std::expected<std::optional<HistoryTransactionID>, PerformError>
    carryOut(EditorStore& store, const TextEditFinishIntent& intent);

private:
    struct PendingDisplayEdit {
        TextRange range;
        std::string replacement;
    };

    void syncSource();
    void restyle();
    void restyle(std::optional<TextOverlaySelection> selection);
    void applyOverride();
    void commitMarkedText();
    TextEditFinishOutcome apply(const TextEditFinishIntent& intent, TextEditFinishReason reason);
    TextEditFinishOutcome failed(TextEditFailure failure, TextEditFinishReason reason);
    void selectOnly(EditorSelection::IDs ids);
    void deselect(const ElementID& id);
    std::optional<RenderColor> textColor() const;
    double minimumWidth() const;
    double opacity() const;
    void notifyDisplay();

    TextOverlayHost* host_;
    std::shared_ptr<EditorStore> store_;
    std::shared_ptr<CanvasProjection> projection_;
    std::shared_ptr<EditorSession> session_;
    std::shared_ptr<TextEditingSession> edit_;
    std::optional<TextOverlaySurface> surface_;
    std::unique_ptr<TextOverlayDisplay> display_;
    std::optional<PendingDisplayEdit> pendingDisplayEdit_;
    // The x a run of moves up and down keeps to, in the layout's geometry.
    std::optional<double> verticalMoveX_;
    FinishRequest onFinishRequest_;
    bool isTransferringResponder_ = false;
    OwningThread thread_;
};

} // namespace vantiro
