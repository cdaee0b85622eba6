// The editor's side of copy, cut and paste: whether something can be copied, the selection as it is copied
// (with its containers' labels), the cut as one "Cut" transaction, where a paste lands (the centre of the
// visible canvas), and the paste of a decoded fragment or of plain text as one "Paste" transaction that
// selects what was pasted. The pasteboard, the clipboard codec and the paste cascade belong to the
// application's clipboard controller, which drives these steps. Everything reads the committed scene at
// the time of the call; nothing is kept between calls.
#pragma once

#include "DrawEditor/Clipboard/ClipboardEditError.hpp"
#include "DrawEditor/Clipboard/PreparedPaste.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct ClipboardSelectionCapture {
    // In scene order.
    std::vector<Element> elements;
    std::vector<ElementID> ids;
    // The committed scene's whole files object.
    JSONObject files;

    bool operator==(const ClipboardSelectionCapture&) const = default;
};

struct PasteInvocationContext {
    // The centre of the visible canvas, in scene coordinates.
    Point visibleCenter;
    DrawingDefaults defaults;
};

class ClipboardEditingActions {
public:
    // Whether the drawing changed.
    using Result = std::expected<bool, ClipboardEditError>;

    // The clipboard's string limit: longer plain text is refused before anything reads it.
    static constexpr std::int64_t maximumTextBytes = 8'388'608;
    // The width, in scene units, pasted text is wrapped to when on its own lines it would reach beyond the
    // coordinates a document holds.
    static constexpr double pastedTextWrapWidth = 2'000.0;

    ClipboardEditingActions(EditorSession& session, EditorStore& store, CanvasViewportState& viewportState,
                            DrawingDefaultsAccess& defaults)
        : session_(session), store_(store), viewportState_(viewportState), defaults_(defaults) {}

    // A selected identifier names an element of the committed scene.
    bool hasSelection() const;
    bool hasActiveGesture() const { return store_.hasActiveGesture(); }
    // The editable selected elements and their labels; none when there are none.
    std::optional<ClipboardSelectionCapture> captureSelection() const;
    // "Cut": the elements deleted in list order; they leave the selection.
    Result cut(const std::vector<ElementID>& ids);

    // None until the canvas has reported its metrics.
    std::optional<PasteInvocationContext> pasteInvocationContext() const;
    std::optional<Point> visibleCenter() const;

    // "Paste": the fragment with fresh identities, the centre of its bounds on the point, on top of the
    // scene; the tool becomes select and the pasted elements that can be selected are.
    Result pasteElements(const SceneTransferFragment& fragment, Point at);

    // The paste of a fragment in three steps, so that the planning runs off the main thread: the committed
    // scene and the store's providers to plan with (main thread); the plan, as pasteElements would make
    // it at that scene (any thread: it reads only its arguments and draws from the providers); and its
    // landing (main thread), which gives the result pasteElements would give at the point, planning again
    // on the committed scene when that changed in a way the plan depends on.
    PasteTarget pasteTarget() const;
    static PreparedPaste preparePaste(std::shared_ptr<const SceneTransferFragment> fragment, Point at,
                                      const PasteTarget& target);
    // The prepared selection is moved out of the paste.
    Result landPaste(PreparedPaste prepared);
    // Whether the landing can insert the prepared plan as it stands.
    bool stillApplies(const PreparedPaste& prepared) const;
    // One text element in the defaults' text style, size, family and alignment, sized to its layout, pasted
    // like a fragment. Text that normalises to nothing pastes nothing. Text whose layout would reach beyond
    // the coordinates a document holds (StorableRange) is wrapped to pastedTextWrapWidth, a fixed width,
    // and refused (textOutsideStorableRange) when even that is too tall.
    Result pasteText(std::string_view text, const DrawingDefaults& defaults, Point at);

private:
    // The "Paste" transaction of a plan made at the committed scene, and the selection of what it pasted:
    // the selectable ones among `pastedIDs`, the identifiers of all the plan's copies, when given.
    Result insertPlanned(const SceneTransferPlan& plan, std::unordered_set<ElementID>* pastedIDs = nullptr);

    EditorSession& session_;
    EditorStore& store_;
    CanvasViewportState& viewportState_;
    DrawingDefaultsAccess& defaults_;
};

} // namespace vantiro
