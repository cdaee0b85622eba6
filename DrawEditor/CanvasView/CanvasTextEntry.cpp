/*
 * Turns a press or Return into a text edit and hands that edit to the in-place overlay. A press is
 * hit-tested against the projection's snapshot: a text found there is edited itself, a shape or
 * line gets its label edited, and an empty point gets a new text if the text tool is active. Each
 * path builds a TextEditingSession, which can fail, and an edit counts as started only once the
 * overlay accepts the session. Just one edit runs at a time, since both entry points refuse while
 * the overlay is editing. Finishing goes through the overlay too, and its outcome is reduced to a
 * plain yes or no, or to a settlement for a window close.
 */
#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/CanvasView/EditorCanvasController.hpp"
#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Gestures/GridLattice.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"

namespace vantiro {

namespace {

bool isEditable(const Element& element) {
    return !element.common().isDeleted && !element.common().locked;
}

// A linear search; the pointer it returns points into the snapshot's own elements, so it must not
// be kept longer than the snapshot. Null when the id is not there.
const Element* findElement(const SceneSnapshot& snapshot, const ElementID& id) {
    for (const Element& element : snapshot.elements)
        if (element.id() == id)
            return &element;
    return nullptr;
}

} // namespace

// The overlay gets a callback that captures this object, so a finish asked for by the overlay
// itself takes the same path as one asked for by the canvas. The entry must therefore stay at one
// address while the overlay lives.
CanvasTextEntry::CanvasTextEntry(EditorCanvasController& canvas, TextOverlayHost& overlayHost,
                                 std::shared_ptr<const TextLayoutProducing> engine)
    : canvas_(canvas), engine_(std::move(engine)),
      overlay_(overlayHost, canvas.collaborators().store, canvas.sharedProjection(),
               canvas.collaborators().session,
               [this](TextEditFinishReason reason) { return finish(reason); }) {}

std::optional<CanvasTextEntry::TextEditTarget> CanvasTextEntry::textEditTarget(Point atView) const {
    const SceneSnapshot& snapshot = canvas_.projection().snapshot();
    const HitTestResult hits = SceneHitTester{}.hitTest(atView, snapshot, canvas_.canvasTransform(), {});
    for (const HitCandidate& candidate : hits.candidates) {
        // Hits on parts other than an element's body are passed over, and the search goes on with
        // the next candidate.
        if (!candidate.part.isBody())
            continue;
        const std::optional<ElementID> id = candidate.target.elementID();
        const Element* element = id ? findElement(snapshot, *id) : nullptr;
        if (element == nullptr)
            continue;
        if (element->kind().which() == ElementKind::Case::text)
            return TextEditTarget{TextEditTarget::Kind::standalone, *element};
        // Locks are not looked at here: a locked element still ends the search, and the caller
        // then refuses the edit instead of reaching for what lies beneath it.
        if (BoundTextLink::canContain(*element))
            return TextEditTarget{TextEditTarget::Kind::container, *element};
    }
    return std::nullopt;
}

// The container's link decides the path: without a bound text a draft label is made from the
// current drawing defaults, with one the label itself is opened. The failure says whether the
// target was unfit or its layout could not be worked out.
TextEditingSession::Begun CanvasTextEntry::beginLabelEditing(const Element& container) const {
    const SceneSnapshot& snapshot = canvas_.projection().snapshot();
    const ElementProviders& providers = canvas_.store().providers();
    const std::optional<Element> label = BoundTextLink::boundText(container, SnapshotLinkage(snapshot));
    if (!label) {
        const auto draft = BoundTextEdit::makeBoundText(
            container, canvas_.collaborators().drawingDefaults->drawingDefaults(), providers);
        if (!draft)
            return std::unexpected(TextEditFailure::ineligibleTarget);
        return TextEditingSession::beginNewLabel(container, *draft, providers, engine_);
    }
    // Both ends of the link are checked, because a locked or deleted label makes the edit as
    // impossible as a locked or deleted container does.
    if (label->kind().which() != ElementKind::Case::text || !isEditable(*label) ||
        !BoundTextLink::canContain(container) || !isEditable(container))
        return std::unexpected(TextEditFailure::ineligibleTarget);
    // A label without an available width could not be wrapped, so this fails before a session is
    // made.
    if (!TextEditingSession::availableLabelWidth(container, *label))
        return std::unexpected(TextEditFailure::initialLayoutFailed);
    return TextEditingSession::beginExistingLabel(container, *label, providers, engine_);
}

bool CanvasTextEntry::beginNewText(Point atView, GestureModifiers modifiers) {
    const DrawingDefaults defaults = canvas_.collaborators().drawingDefaults->drawingDefaults();
    const ViewportTransform transform = canvas_.canvasTransform();
    std::optional<Point> point = transform.viewToScene(atView);
    if (!point)
        return false;
    // Holding command turns snapping off for this press alone. With snapping on, a missing lattice
    // or a coordinate that cannot be quantized gives up the press rather than placing the text off
    // the grid.
    if (canvas_.session().isGridSnappingEnabled() && !modifiers.contains(GestureModifiers::command())) {
        const std::optional<GridLattice> lattice =
            GridLattice::make(canvas_.projection().snapshot().settings.gridSize, transform.viewport().zoom());
        if (!lattice)
            return false;
        const std::optional<Scalar> x = lattice->quantize(point->x);
        const std::optional<Scalar> y = lattice->quantize(point->y);
        if (!x || !y)
            return false;
        point = Point{*x, *y};
    }
    // The draft starts as an empty box of 0 by 0 at the chosen point; with autoResize set, its
    // size is left to follow the typed text.
    const std::optional<Rect> frame = Rect::make(point->x.value(), point->y.value(), 0, 0);
    const std::optional<Scalar> fontSize = Scalar::make(DrawingOptions::fontSize(defaults.textSize));
    if (!frame || !fontSize)
        return false;
    ElementFactory::TextContent content{
        .frame = *frame,
        .text = "",
        .originalText = std::string(),
        .fontSize = *fontSize,
        .fontFamily = OpenInteger{DrawingOptions::fontFamily(defaults.textFont)},
        .textAlign = DrawingOptions::textAlign(defaults.textAlign),
        .verticalAlign = VerticalAlign(VerticalAlign::Kind::top),
        .lineHeight = std::nullopt,
        .containerID = std::nullopt,
        .baseline = Scalar::zero(),
        .autoResize = true,
        .extraProperties = JSONObject(),
    };
    ElementFactoryOptions options;
    options.style = defaults.textStyle();
    const auto draft = ElementFactory(canvas_.store().providers()).makeText(content, options);
    if (!draft || !isEditable(*draft))
        return false;
    const auto session = TextEditingSession::beginNewText(*draft, canvas_.store().providers(), engine_);
    // The overlay gets the raw press point, while the draft's frame holds the scene point after
    // any snapping.
    return session && overlay_.begin(*session, atView);
}

bool CanvasTextEntry::press(Point atView, GestureModifiers modifiers, int clickCount) {
    if (overlay_.isEditing())
        return false;
    const ToolID tool = canvas_.session().activeTool();
    // With the text tool one click is enough; with the select tool a count of 1 is refused, while
    // 2 or 3 pass. Any other tool leaves the press to the later interactions.
    if (tool != ToolID::text && !(tool == ToolID::select && clickCount >= 2))
        return false;
    const std::optional<TextEditTarget> target = textEditTarget(atView);
    // A new text is made only where nothing editable was hit, and never by a double press with the
    // select tool.
    if (!target)
        return tool == ToolID::text && beginNewText(atView, modifiers);
    TextEditingSession::Begun session = std::unexpected(TextEditFailure::ineligibleTarget);
    if (target->kind == TextEditTarget::Kind::container) {
        session = beginLabelEditing(target->element);
    } else {
        // A locked text refuses the press outright, so the text tool does not put a new text on
        // top of it.
        if (!isEditable(target->element))
            return false;
        session =
            TextEditingSession::beginExistingText(target->element, canvas_.store().providers(), engine_);
    }
    return session && overlay_.begin(*session, atView);
}

bool CanvasTextEntry::beginLabelEditingForSelection() {
    // Exactly one selected element is needed, which also makes the dereference of begin() below
    // valid.
    if (overlay_.isEditing() || canvas_.session().selectedIDs().size() != 1)
        return false;
    const Element* element =
        findElement(canvas_.projection().snapshot(), *canvas_.session().selectedIDs().begin());
    if (element == nullptr || !BoundTextLink::canContain(*element) || element->common().locked)
        return false;
    const TextEditingSession::Begun session = beginLabelEditing(*element);
    // Return has no pointer position, so the overlay begins without one.
    return session && overlay_.begin(*session);
}

bool CanvasTextEntry::finish(TextEditFinishReason reason) {
    // True when the edit is over, whatever became of its text; false when the outcome keeps it
    // open.
    return overlay_.finish(reason).endsEditing();
}

EditorCanvasLifecycle::TextEditSettlement CanvasTextEntry::settlement(const TextEditFinishOutcome& outcome) {
    using Settlement = EditorCanvasLifecycle::TextEditSettlement;
    // A retained edit is told apart by its cause: a failed store transaction is reported as such,
    // and every other failure counts as a derivation failure.
    if (const auto* retained = outcome.retainedCase())
        return retained->failure == TextEditFailure::storeTransactionFailed
                   ? Settlement::retainedAfterTransactionFailure
                   : Settlement::retainedAfterDerivationFailure;
    // An applied edit whose intent changed nothing is not reported as a durable change. An outcome
    // that is neither retained nor applied falls through to unchanged as well.
    if (const auto* applied = outcome.appliedCase())
        return applied->intent.isNoOperation() ? Settlement::unchanged : Settlement::durableChange;
    return Settlement::unchanged;
}

EditorCanvasLifecycle::TextEditSettlement CanvasTextEntry::finishForClose() {
    return settlement(overlay_.finish(TextEditFinishReason::windowClose));
}

void CanvasTextEntry::refocus() {
    overlay_.refocus();
}

void CanvasTextEntry::tearDown() {
    overlay_.detach();
}

} // namespace vantiro
