/*
 * Keeps one text edit in step across three places: the surface the view paints, the session that
 * owns the source text, and the store that receives the result. Editing calls change the shown
 * UTF-16 text first and leave a pending edit; syncSource maps it to source offsets and gives it to
 * the session, and restyle then carries the new candidate back to the surface, the overlay's
 * placement and the projection. begin has to succeed before the other calls have an effect, and
 * between calls edit_ and surface_ are either both set or both empty. finish settles a
 * composition, asks the session for an intent, applies it and ends in teardown, unless a failure
 * leaves the edit open.
 */
#include "DrawEditor/TextOverlay/TextOverlayController.hpp"

#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "DrawRendering/Text/TextNormalization.hpp"
#include "Platform/Expected.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <numbers>
#include <type_traits>

namespace vantiro {

// The host is a bare pointer that is not owned, so it must stay alive until detach clears it or
// the controller is destroyed. The store, projection and editor session are shared and used
// without null checks.
TextOverlayController::TextOverlayController(TextOverlayHost& host, std::shared_ptr<EditorStore> store,
                                             std::shared_ptr<CanvasProjection> projection,
                                             std::shared_ptr<EditorSession> session,
                                             FinishRequest onFinishRequest)
    : host_(&host), store_(std::move(store)), projection_(std::move(projection)),
      session_(std::move(session)), onFinishRequest_(std::move(onFinishRequest)) {}

TextOverlayController::~TextOverlayController() {
    // The host goes first: nothing is focused on the way out.
    host_ = nullptr;
    // Cleared before teardown, so that nothing the closing view sends can ask for another finish.
    onFinishRequest_ = nullptr;
    teardown();
}

// MARK: style values

std::optional<RenderColor> TextOverlayController::textColor() const {
    // Reads edit_ unchecked, as opacity does: both may be called only while an edit is set.
    const Element& element = edit_->candidate().element;
    return RenderStyleResolver::color(element.common().style.strokeColor().rawValue);
}

// Two view units expressed in scene units, so the narrowest overlay looks equally wide at every
// positive zoom: 1 at zoom 2, 4 at zoom 0.5. A zoom that is not positive gives a plain 2 instead
// of a division by zero.
double TextOverlayController::minimumWidth() const {
    const double zoom = projection_->viewport().zoom().value();
    return zoom > 0 ? 2 / zoom : 2;
}

double TextOverlayController::opacity() const {
    // The style holds a percentage and the surface takes a fraction: 50 becomes 0.5.
    return edit_->candidate().element.common().style.opacity().value().value() / 100;
}

// MARK: begin and placement

bool TextOverlayController::begin(std::shared_ptr<TextEditingSession> session,
                                  std::optional<Point> pressAtView) {
    thread_.check();
    if (edit_ || host_ == nullptr || !session)
        return false;
    const TextEditCandidate& candidate = session->candidate();
    if (!candidate.presentation.isLaidOut())
        return false;
    // Set before the surface is built because textColor and opacity read the candidate through
    // edit_. Each later failure therefore has to reset it, or the next begin would be refused as
    // if an edit were live.
    edit_ = session;
    std::optional<TextOverlaySurface> surface =
        TextOverlayAdapter::makeSurface(candidate.presentation, minimumWidth(), textColor(), opacity());
    if (!surface) {
        edit_.reset();
        return false;
    }
    // The caret starts behind the last character, counted in UTF-16 units: 5 for "hello". A
    // replayed press may move it afterwards.
    surface->selection = TextOverlaySelection::at(static_cast<std::int64_t>(surface->text.size()));
    surface_ = std::move(surface);
    // Asked before the view is made, so a refusal leaves only the two members to reset and no
    // widget to remove.
    if (!session_->beginTextEditing(session)) {
        edit_.reset();
        surface_.reset();
        return false;
    }
    // edit_ and surface_ are in place by now, so a view that asks for its placement or paint plan
    // while it is being made gets an answer.
    display_ = host_->makeDisplay(*this);
    // Placed before the press is replayed: the press is a view point, pressAt wants a point of the
    // layout, and the placement carries the transforms between the two.
    layoutOverlay();
    applyOverride();
    display_->takeFocus();
    session_->setFocus(EditorFocus::textOrControl);
    if (pressAtView)
        display_->replayPress(*pressAtView);
    return true;
}

std::optional<TextOverlayPlacement> TextOverlayController::placement() const {
    if (!edit_ || !surface_)
        return std::nullopt;
    const double zoom = projection_->viewport().zoom().value();
    // Written as a negation so that a NaN zoom is refused along with zero and negative ones; the
    // divisions below rely on it.
    if (!(zoom > 0))
        return std::nullopt;
    const TextLayout& presentation = edit_->candidate().presentation;
    const ElementGeometry& geometry = edit_->candidate().element.common().geometry;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::nullopt;
    const ViewportTransform viewport = projection_->transform();
    // The box's own corner is (0, 0) in its local space. It goes through the element's transform
    // first and the canvas's second; if either step has no result there is no placement.
    const std::optional<Point> corner = transform->localToWorldTransform.apply(Point::zero());
    const std::optional<Point> origin = corner ? viewport.sceneToView(*corner) : std::nullopt;
    if (!origin)
        return std::nullopt;
    TextOverlayPlacement placement;
    // An empty or very narrow text still gets a box two view units wide: at zoom 4 a width of 0
    // becomes 0.5 scene units.
    placement.width = std::max(presentation.frame.size().width().value(), 2 / zoom);
    placement.height = presentation.frame.size().height().value();
    placement.boxToScene = transform->localToWorldTransform;
    placement.sceneToView = viewport.sceneToViewAffineTransform();
    placement.zoom = zoom;
    // Radians to degrees: a quarter turn, pi / 2, becomes 90.
    placement.rotationDegrees = geometry.angle.radians().value() * 180 / std::numbers::pi;
    placement.originInView = *origin;
    return placement;
}

// Without a placement the view is left where it last stood rather than moved to a default.
void TextOverlayController::layoutOverlay() {
    if (!display_ || host_ == nullptr)
        return;
    if (const std::optional<TextOverlayPlacement> placed = placement())
        display_->place(*placed);
}

// Hands the projection the candidate as it stands now and, when the text is bound to a container,
// that container's id. restyle calls it after each change, so the projection follows the typing.
void TextOverlayController::applyOverride() {
    if (!edit_) {
        projection_->setActiveLabelOverride(std::nullopt, std::nullopt);
        return;
    }
    const std::optional<Element>& container = edit_->binding().container();
    projection_->setActiveLabelOverride(edit_->candidate().element,
                                        container ? std::optional<ElementID>(container->id()) : std::nullopt);
}

void TextOverlayController::notifyDisplay() {
    if (display_)
        display_->surfaceDidChange();
}

// MARK: live editing

void TextOverlayController::replaceDisplayText(TextRange range, const std::u16string& replacement,
                                               TextOverlayReplacement kind) {
    // The path of each change to the shown text: clamp the range, note the pending edit, change
    // the surface, sync the source, then tell the view.
    thread_.check();
    if (!edit_ || !surface_)
        return;
    verticalMoveX_.reset();
    std::u16string& text = surface_->text;
    const auto length = static_cast<std::int64_t>(text.size());
    // The start is clamped first and the end then kept at or behind it, so the length cannot be
    // negative. In "hello", location 3 with length 10 becomes start 3, end 5, length 2.
    const std::int64_t start = std::clamp<std::int64_t>(range.location, 0, length);
    const std::int64_t end = std::clamp<std::int64_t>(range.upperBound(), start, length);
    const TextRange clamped{start, end - start};
    // Noted before the text changes: the range counts in the old shown text, which is also what
    // the session's edit map still describes when syncSource reads it.
    pendingDisplayEdit_ = PendingDisplayEdit{clamped, Unicode::fromUtf16(replacement)};
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(clamped.length), replacement);
    const auto inserted = static_cast<std::int64_t>(replacement.size());
    // The caret lands behind the replacement: putting "ipp" in place of the range at 1 with length
    // 3 leaves it at 4.
    surface_->selection = TextOverlaySelection::at(start + inserted);
    // An empty marked replacement ends the marking, since a marked range of length 0 would still
    // make the surface look composed.
    if (kind == TextOverlayReplacement::marked && inserted > 0)
        surface_->markedRange = TextRange{start, inserted};
    else
        surface_->markedRange.reset();
    // The source is synced before the view hears of the change, so it paints the new text with the
    // layout made for it.
    syncSource();
    notifyDisplay();
}

// Passes the pending edit on to the session and settles the caret. The edit is taken out first, so
// it is applied once even if this runs again.
void TextOverlayController::syncSource() {
    if (!edit_ || !surface_ || !pendingDisplayEdit_)
        return;
    const PendingDisplayEdit pending = std::move(*pendingDisplayEdit_);
    pendingDisplayEdit_.reset();
    // The session's state from before the edit and the surface's state after it decide whether a
    // composition starts or ends. It starts before the source changes and ends after, so its first
    // and last changes both fall inside it.
    const bool wasComposing = edit_->isComposing();
    const bool hasMarkedText = surface_->hasMarkedText();
    if (!wasComposing && hasMarkedText)
        edit_->beginComposition();
    // Has to be read before replaceSource, because the pending range belongs to the text from
    // before the change.
    const TextRange sourceRange = edit_->displayEditMap().sourceRange(pending.range);
    const auto updated = edit_->replaceSource(sourceRange, pending.replacement);
    if (wasComposing && !hasMarkedText)
        edit_->endComposition();
    // A refused change has no new source offset to place a caret at, so the surface is only
    // brought back in line with the candidate.
    if (!updated) {
        restyle();
        return;
    }
    // Source offsets count UTF-16 units of the normalized text, not bytes and not what was typed:
    // an emoji of 4 UTF-8 bytes may count as 2. With the range at 4 and 3 units inserted, the
    // caret belongs at source offset 7.
    const auto replacementLength = static_cast<std::int64_t>(
        Unicode::utf16Length(TextNormalization::normalize(pending.replacement).display));
    const std::int64_t caretSource = sourceRange.location + replacementLength;
    // While composing, or when the new layout shows just what the surface already holds, the caret
    // set by replaceDisplayText is right and stays. Otherwise the layout shows other characters,
    // such as a moved line break, and the caret must be mapped from the source again.
    if (hasMarkedText || surface_->text == Unicode::toUtf16(edit_->candidate().presentation.displayText)) {
        restyle();
        return;
    }
    // Comes before the caret is worked out, so that the clamp uses the length of the refreshed
    // text.
    restyle();
    const std::int64_t caret = std::clamp<std::int64_t>(
        edit_->displayEditMap().displayOffset(caretSource, TextOffsetAffinity::downstream), 0,
        static_cast<std::int64_t>(surface_->text.size()));
    surface_->selection = TextOverlaySelection::at(caret);
}

void TextOverlayController::restyle() {
    if (!edit_ || !surface_)
        return;
    const TextLayout& presentation = edit_->candidate().presentation;
    // A candidate that did not lay out leaves the surface with its last good layout; the placement
    // and the override are still refreshed.
    if (presentation.isLaidOut())
        TextOverlayAdapter::update(*surface_, presentation, minimumWidth(), textColor(), opacity());
    layoutOverlay();
    applyOverride();
}

void TextOverlayController::select(TextOverlaySelection selection) {
    if (!surface_)
        return;
    // Ends a run of moves up and down. moveCaret depends on this: it puts the x back itself after
    // a vertical move.
    verticalMoveX_.reset();
    surface_->selection =
        TextOverlayAdapter::clampedSelection(selection, static_cast<std::int64_t>(surface_->text.size()));
    notifyDisplay();
}

// MARK: the view's edits

void TextOverlayController::insertText(const std::u16string& text) {
    if (surface_)
        replaceDisplayText(surface_->selection.range(), text);
}

void TextOverlayController::moveCaret(TextOverlayCaretMove move, TextOverlaySelectionChange change) {
    if (!surface_)
        return;
    // Taken before select, which forgets the remembered x. Starting at x 80, a move down to a line
    // ending at 30 and another to a long line brings the caret back near 80, not 30.
    const double x = verticalMoveX_.value_or(
        TextOverlayCaretGeometry::caret(surface_->layout, surface_->selection.caret).x);
    select(TextOverlayEditing::moved(*surface_, move, change, x));
    if (TextOverlayEditing::isVertical(move))
        verticalMoveX_ = x;
}

void TextOverlayController::deleteText(TextOverlayDeletion deletion) {
    if (!surface_)
        return;
    // A deletion that covers nothing is dropped, so it neither reaches the session nor changes the
    // selection.
    const TextRange range = TextOverlayEditing::deletionRange(*surface_, deletion);
    if (range.length > 0)
        replaceDisplayText(range, u"");
}

void TextOverlayController::selectAll() {
    if (surface_)
        select({0, static_cast<std::int64_t>(surface_->text.size())});
}

void TextOverlayController::pressAt(Point local, TextOverlaySelectionChange change) {
    if (!surface_)
        return;
    const std::int64_t offset = TextOverlayCaretGeometry::offsetAt(surface_->layout, local);
    // A selection is an anchor and a caret. With the anchor at 2, an extending press at offset 7
    // gives 2 to 7; a plain press gives 7 to 7, the anchor a following dragTo keeps.
    select({change == TextOverlaySelectionChange::extend ? surface_->selection.anchor : offset, offset});
}

void TextOverlayController::dragTo(Point local) {
    if (surface_)
        select({surface_->selection.anchor, TextOverlayCaretGeometry::offsetAt(surface_->layout, local)});
}

void TextOverlayController::selectWordAt(Point local) {
    if (surface_)
        select(TextOverlayEditing::wordAt(surface_->text,
                                          TextOverlayCaretGeometry::offsetAt(surface_->layout, local)));
}

void TextOverlayController::inputMethod(const std::u16string& commit, const std::u16string& preedit,
                                        std::int64_t replacementStart, std::int64_t replacementLength) {
    if (!surface_)
        return;
    const TextRange range =
        TextOverlayEditing::inputMethodRange(*surface_, replacementStart, replacementLength);
    if (!commit.empty()) {
        replaceDisplayText(range, commit);
        // The commit has changed the text, so the earlier range no longer fits; the composed text
        // goes in at the caret the commit left. The surface is checked again because the commit
        // notified the view.
        if (!preedit.empty() && surface_)
            replaceDisplayText(surface_->selection.range(), preedit, TextOverlayReplacement::marked);
    } else if (surface_->markedRange || !preedit.empty()) {
        // An empty preedit gets here only when marked text exists, and removes it. An event with
        // nothing to commit, compose or remove is ignored, so it cannot delete the selection.
        replaceDisplayText(range, preedit, TextOverlayReplacement::marked);
    }
}

std::optional<std::u16string> TextOverlayController::copiedText() const {
    if (!surface_ || surface_->selection.isEmpty())
        return std::nullopt;
    const TextRange range = surface_->selection.range();
    // The stored text, not the displayed one: a wrapped line's break is not part of it.
    if (const std::optional<std::string> source = sourceText(range); source && !source->empty())
        return Unicode::toUtf16(*source);
    // Reached when no stored text lies behind the selection, so the shown characters are copied.
    return surface_->text.substr(static_cast<std::size_t>(range.location),
                                 static_cast<std::size_t>(range.length));
}

std::optional<std::u16string> TextOverlayController::cutSelection() {
    // Copied before the deletion, which changes both the selection and the source it is read from.
    std::optional<std::u16string> copied = copiedText();
    if (copied)
        replaceDisplayText(surface_->selection.range(), u"");
    return copied;
}

std::optional<TextOverlayPaintPlan> TextOverlayController::paintPlan(TextOverlayFocus focus) const {
    if (!surface_)
        return std::nullopt;
    return TextOverlayPaintPlan::make(*surface_, projection_->viewport().zoom().value(), focus);
}

// Refused during a composition, when the input method still holds part of the text. The check for
// an edit here is also the one undo relies on.
bool TextOverlayController::canUndo() const {
    return edit_ && !edit_->isComposing() && edit_->canUndoTyping();
}

bool TextOverlayController::canRedo() const {
    return edit_ && !edit_->isComposing() && edit_->canRedoTyping();
}

void TextOverlayController::undo() {
    if (!canUndo())
        return;
    const auto restored = edit_->undoTyping();
    if (!restored)
        return;
    // The surface takes the restored text before the selection is set, because select clamps to
    // the surface's length. If undo brings 5 characters back into an empty text, clamping to the
    // old length would reduce the selection to 0.
    restyle();
    const TextRange shown = edit_->displayEditMap().displayRange(restored->restoredRange);
    select({shown.location, shown.upperBound()});
}

void TextOverlayController::redo() {
    if (!canRedo())
        return;
    const auto restored = edit_->redoTyping();
    if (!restored)
        return;
    // Same order as in undo, for the same reason.
    restyle();
    const TextRange shown = edit_->displayEditMap().displayRange(restored->restoredRange);
    select({shown.location, shown.upperBound()});
}

// Only asks for a finish; the handler decides and calls back into finish. Without a handler the
// key does nothing.
void TextOverlayController::command(TextOverlayCommand command) {
    if (!onFinishRequest_)
        return;
    onFinishRequest_(command == TextOverlayCommand::finish ? TextEditFinishReason::commandReturn
                                                           : TextEditFinishReason::escape);
}

std::optional<std::string> TextOverlayController::sourceText(TextRange displayRange) const {
    if (!edit_ || displayRange.length <= 0)
        return std::nullopt;
    const TextEditMap& map = edit_->displayEditMap();
    const TextRange source = map.sourceRange(displayRange);
    // The map's offsets count UTF-16 units while the source is UTF-8, so the text is converted to
    // be cut and the piece converted back.
    const std::u16string units = Unicode::toUtf16(map.source());
    const auto start = static_cast<std::size_t>(std::clamp<std::int64_t>(source.location, 0, units.size()));
    const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(source.upperBound(), 0, units.size()));
    if (end <= start)
        return std::nullopt;
    return Unicode::fromUtf16(std::u16string_view(units).substr(start, end - start));
}

void TextOverlayController::focusLost() {
    if (!edit_ || isTransferringResponder_)
        return;
    // Does two jobs while the request runs: it stops a second focus loss from asking again, and it
    // tells teardown not to pull the keyboard back to the canvas.
    isTransferringResponder_ = true;
    if (onFinishRequest_)
        onFinishRequest_(TextEditFinishReason::focusTransfer);
    isTransferringResponder_ = false;
}

// Without an edit or a handler nothing holds the press back. The transfer flag stays unset here,
// so a teardown in the course of this finish does give the canvas the focus.
bool TextOverlayController::pressOutsideCanvas() {
    if (!edit_ || !onFinishRequest_)
        return true;
    return onFinishRequest_(TextEditFinishReason::focusTransfer);
}

// MARK: finishing

void TextOverlayController::commitMarkedText() {
    if (!surface_ || !surface_->hasMarkedText())
        return;
    // The marked text is already part of the source: unmarking keeps it as typed.
    surface_->markedRange.reset();
    // replaceDisplayText has already synced its own edit, so usually nothing is pending and the
    // composition is closed by the call below.
    syncSource();
    edit_->endComposition();
    notifyDisplay();
}

TextEditFinishOutcome TextOverlayController::finish(TextEditFinishReason reason) {
    thread_.check();
    if (!edit_)
        return TextEditFinishOutcome::idle();
    // Settled first, so the session finishes with no composition open and the composed characters
    // count as text.
    commitMarkedText();
    const std::shared_ptr<TextEditingSession> session = edit_;
    const auto intent = session->finish();
    if (!intent)
        return failed(intent.error(), reason);
    return apply(*intent, reason);
}

TextEditFinishOutcome TextOverlayController::failed(TextEditFailure failure, TextEditFinishReason reason) {
    // At teardown there is no editor to go back to, so the edit closes and its changes are not
    // stored. The diagnostic is recorded first because teardown clears edit_.
    if (reason == TextEditFinishReason::teardown) {
        edit_->record(TextEditDiagnostic::teardownFinishFailed);
        teardown();
        return TextEditFinishOutcome::cancelled(TextEditFailure::teardownFinishFailed);
    }
    // For other reasons the surface and the view are untouched, and the user can go on with the
    // text as typed.
    edit_->resumeEditing();
    return TextEditFinishOutcome::retained(failure);
}

TextEditFinishOutcome TextOverlayController::apply(const TextEditFinishIntent& intent,
                                                   TextEditFinishReason reason) {
    using Intent = TextEditFinishIntent;
    const std::shared_ptr<TextEditingSession> session = edit_;
    // Nothing to write, so neither the target nor the store is consulted.
    if (intent.isNoOperation()) {
        teardown();
        return TextEditFinishOutcome::applied(intent);
    }
    // Checked against the store as it is now, before writing, so the edit does not overwrite an
    // element that changed meanwhile or insert under an id already taken. Either case cancels the
    // edit without storing the text.
    if (!session->isTargetCurrent(store_->snapshot().elements)) {
        TextEditFailure failure = TextEditFailure::targetChanged;
        if (session->targetKind() == TextEditTargetKind::existing) {
            session->invalidateTarget();
        } else {
            session->record(TextEditDiagnostic::insertionIDCollision);
            failure = TextEditFailure::insertionIDCollision;
        }
        teardown();
        return TextEditFinishOutcome::cancelled(failure);
    }
    // Tests whether the transaction succeeded, not whether it has an id: a success with an empty
    // id still counts.
    if (!carryOut(*store_, intent)) {
        session->record(TextEditDiagnostic::storeTransactionFailed);
        return failed(TextEditFailure::storeTransactionFailed, reason);
    }
    // The selection is set while the edit is still open, and the tool goes back only once teardown
    // has closed it. A new label selects its container, not itself; replacing a text or label
    // leaves the selection alone.
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Intent::Insert>) {
                selectOnly({value.text.id()});
                teardown();
                session_->revertToolAfterCreation();
            } else if constexpr (std::is_same_v<Case, Intent::Tombstone>) {
                deselect(value.id);
                teardown();
            } else if constexpr (std::is_same_v<Case, Intent::InsertLabel>) {
                selectOnly({value.container.id()});
                teardown();
                session_->revertToolAfterCreation();
            } else if constexpr (std::is_same_v<Case, Intent::RemoveLabel>) {
                deselect(value.labelID);
                teardown();
            } else {
                teardown();
            }
        },
        intent.value());
    return TextEditFinishOutcome::applied(intent);
}

// Skips the call when the selection is already the wanted one.
void TextOverlayController::selectOnly(EditorSelection::IDs ids) {
    if (session_->selectedIDs() != ids)
        session_->select(std::move(ids));
}

void TextOverlayController::deselect(const ElementID& id) {
    if (!session_->selectedIDs().contains(id))
        return;
    // Works on a copy, so the other elements stay selected: a and b without a leaves b.
    EditorSelection::IDs ids = session_->selectedIDs();
    ids.erase(id);
    session_->select(std::move(ids));
}

std::expected<std::optional<HistoryTransactionID>, PerformError>
TextOverlayController::carryOut(EditorStore& store, const TextEditFinishIntent& intent) {
    using Intent = TextEditFinishIntent;
    using Answer = std::expected<std::optional<HistoryTransactionID>, PerformError>;
    return std::visit(
        [&](const auto& value) -> Answer {
            using Case = std::decay_t<decltype(value)>;
            const auto perform = [&](const char* label, const EditorStore::TransactionBody& body) -> Answer {
                return store.perform(label, TransactionCapture::immediate, body);
            };
            if constexpr (std::is_same_v<Case, Intent::NoOperation>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Case, Intent::Insert>) {
                return perform("Create Text", [&](SceneTransaction& t) { return t.insert(value.text); });
            } else if constexpr (std::is_same_v<Case, Intent::Replace>) {
                return perform("Edit Text", [&](SceneTransaction& t) { return t.replace(value.text); });
            } else if constexpr (std::is_same_v<Case, Intent::Tombstone>) {
                return perform("Edit Text", [&](SceneTransaction& t) { return t.deleteElement(value.id); });
            } else if constexpr (std::is_same_v<Case, Intent::InsertLabel>) {
                // A new label sits right above its container.
                const std::optional<std::size_t> at = store.committedPosition(value.container.id());
                // Container and label change in one transaction, so one undo takes back both. A
                // container at position 3 puts the label at 4; with no known position the insert
                // is given none.
                return perform("Create Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    VANTIRO_TRY(t.replace(value.container));
                    return t.insert(value.label,
                                    at ? std::optional<std::int64_t>(static_cast<std::int64_t>(*at) + 1)
                                       : std::nullopt);
                });
            } else if constexpr (std::is_same_v<Case, Intent::ReplaceLabel>) {
                return perform("Edit Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    // The container is written only when the intent carries one.
                    if (value.container)
                        VANTIRO_TRY(t.replace(*value.container));
                    return t.replace(value.label);
                });
            } else {
                // Updating the container and deleting its label share a transaction, so undo
                // cannot restore one without the other.
                return perform("Edit Label", [&](SceneTransaction& t) -> SceneTransaction::Outcome {
                    VANTIRO_TRY(t.replace(value.container));
                    return t.deleteElement(value.labelID);
                });
            }
        },
        intent.value());
}

// MARK: tear down

void TextOverlayController::teardown() {
    if (!edit_)
        return;
    // Moved into locals first: a call that comes back in while the edit closes finds edit_ and
    // display_ empty and does nothing, while the session and the view live on until the end of
    // this method.
    const std::shared_ptr<TextEditingSession> session = std::move(edit_);
    edit_.reset();
    std::unique_ptr<TextOverlayDisplay> display = std::move(display_);
    surface_.reset();
    pendingDisplayEdit_.reset();
    verticalMoveX_.reset();
    session->close();
    projection_->setActiveLabelOverride(std::nullopt, std::nullopt);
    if (session_->textEditingSession())
        session_->endTextEditing();
    // The canvas takes the keyboard before the view goes, so that the focus does not wander elsewhere;
    // a focus change that began the finish keeps the control that takes the focus.
    if (!isTransferringResponder_ && host_ != nullptr) {
        // A canvas that already has the focus is not asked to take it again, but the editor
        // session is told either way.
        if (!host_->overlayHostHasFocus())
            host_->focusOverlayHost();
        session_->setFocus(EditorFocus::canvas);
    }
    display.reset();
}

void TextOverlayController::refocus() {
    if (!display_)
        return;
    display_->takeFocus();
    session_->setFocus(EditorFocus::textOrControl);
}

void TextOverlayController::detach() {
    // Unlike the destructor, this tears down while the host is still known, so the canvas can take
    // the keyboard. Afterwards begin refuses every session, since the host is gone.
    teardown();
    host_ = nullptr;
    onFinishRequest_ = nullptr;
}

} // namespace vantiro
