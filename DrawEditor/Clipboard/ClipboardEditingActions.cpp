/*
 * Turns copy, cut and paste into reads of the committed scene and single store transactions. A
 * paste first becomes a plan, by moving the fragment's centre onto the point, and insertPlanned
 * then inserts the plan's copies and files and selects the copies. Plain text joins that path as a
 * fragment of one laid-out element. A paste prepared ahead of time is checked against the current
 * scene before it lands and planned again if it no longer fits. Edits are refused while a gesture
 * is active, and the session's tool and selection change only after the store has recorded the
 * transaction.
 */
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"

#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"
#include "DrawRendering/Text/TextNormalization.hpp"
#include "Platform/Expected.hpp"

#include <unordered_set>

namespace vantiro {

namespace {
// Stamps an element with its own identity, time and nonce: metrics applied through them draw nothing new.
ElementProviders clipboardOwnStamps(const Element& element) {
    // The three values are read out first and captured by copy, so the providers hold no reference
    // to the element and may outlive it.
    const ElementID id = element.id();
    const std::int64_t updated = element.common().updated;
    const std::int64_t nonce = element.common().versionNonce;
    return ElementProviders{ElementIDProvider([id] { return id; }),
                            ClockProvider([updated] { return updated; }),
                            RandomProvider([nonce] { return nonce; })};
}

// The pasted text as one element sized to its layout, its anchor kept at the origin: on one line per line
// of the text, or wrapped to the width.
std::optional<Element> clipboardTextElement(const std::string& display, const DrawingDefaults& defaults,
                                            const ElementProviders& providers,
                                            std::optional<double> wrapWidth = std::nullopt) {
    const Scalar fontSize = VANTIRO_MUST(Scalar::make(DrawingOptions::fontSize(defaults.textSize)));
    const OpenInteger family{DrawingOptions::fontFamily(defaults.textFont)};
    const TextAlign align = DrawingOptions::textAlign(defaults.textAlign);
    // Frame and baseline are placeholders here: the real ones come from the layout, which in turn
    // needs the line height the factory settles on for this element. autoResize is on only without
    // a wrap width, so a wrapped element keeps its fixed width.
    ElementFactory::TextContent content{
        .frame = Rect(),
        .text = display,
        .originalText = std::nullopt,
        .fontSize = fontSize,
        .fontFamily = family,
        .textAlign = align,
        .verticalAlign = VerticalAlign(VerticalAlign::Kind::top),
        .lineHeight = std::nullopt,
        .containerID = std::nullopt,
        .baseline = Scalar(),
        .autoResize = !wrapWidth,
        .extraProperties = JSONObject(),
    };
    ElementFactoryOptions options;
    options.style = defaults.textStyle();
    const auto made = ElementFactory(providers).makeText(content, options);
    if (!made)
        return std::nullopt;
    const TextElement& payload = *made->kind().asText();
    const TextLayout layout =
        TextLayoutEngine(TextFontCatalog::shared())
            .layout(wrapWidth ? TextLayoutRequest::constrained(*wrapWidth, display, family, fontSize.value(),
                                                               payload.lineHeight().value(), align,
                                                               payload.verticalAlign())
                              : TextLayoutRequest::intrinsic(display, family, fontSize.value(),
                                                             payload.lineHeight().value(), align,
                                                             payload.verticalAlign()));
    // The baseline must be finite and above zero. The test also turns away NaN, and it has to come
    // before the baseline is made into a Scalar, because that optional is dereferenced below
    // without another check.
    if (!layout.isLaidOut() || !std::isfinite(layout.finalBaseline) || !(layout.finalBaseline > 0))
        return std::nullopt;
    const std::optional<Scalar> baseline = Scalar::make(layout.finalBaseline);
    // The laid-out text, with whatever line breaks wrapping gave it, becomes the element's text,
    // while the unwrapped display string is kept as its original text.
    const std::optional<TextElement> metrics = TextElement::make(
        layout.displayText, display, fontSize, family, align, payload.verticalAlign(), payload.lineHeight(),
        std::nullopt, *baseline, !wrapWidth, payload.extraProperties());
    if (!metrics)
        return std::nullopt;
    // The factory's empty frame grows to the layout's width and height around the layout's anchor,
    // so centred or right-aligned text grows about its own anchor.
    const auto geometry = TextAutosizePolicy::resizeKeepingAnchor(
        made->common().geometry, layout.frame.width().value(), layout.frame.height().value(), layout.anchor.x,
        layout.anchor.y);
    if (!geometry)
        return std::nullopt;
    // The element's own stamps are passed in, so adding the metrics keeps the identity, time and
    // nonce the factory gave it and takes nothing more from the store's providers.
    const auto sized =
        ElementEdits::applyingTextMetrics(*made, *metrics, *geometry, clipboardOwnStamps(*made));
    if (!sized)
        return std::nullopt;
    return *sized;
}

// Whether the element, its centre moved to the point as the paste moves it, holds only values a document
// can store and read back.
bool storableAt(const Element& element, Point at) {
    // Repeats the arithmetic of planPaste for a single element: a frame centred at (50, 20) and a
    // point at (200, 100) give a move by (150, 80). A centre or vector that cannot be formed
    // counts as not storable, as does a failed translation. The moved element is only tested and
    // then dropped.
    const std::optional<Point> centre = element.common().geometry.frame.center();
    if (!centre)
        return false;
    const std::optional<Vector> by =
        Vector::make(at.x.value() - centre->x.value(), at.y.value() - centre->y.value());
    if (!by)
        return false;
    const auto moved = ElementEdits::translated(element, *by, clipboardOwnStamps(element));
    return moved && StorableRange::holds(*moved);
}

// The order key of the scene's topmost element, deleted or not, above which a paste goes.
std::optional<std::string> topKey(const SceneSnapshot& snapshot) {
    // The topmost element is the last in the list. An empty scene and a last element without an
    // index both give none, and stillApplies treats two nones as equal.
    if (snapshot.elements.empty() || !snapshot.elements.back().common().index)
        return std::nullopt;
    return snapshot.elements.back().common().index->rawValue();
}

// The copies of the plan that are selectable in the snapshot it landed in. The copies stand at their planned
// positions, so only they are looked at, and a set of all their identifiers made ahead loses the few
// that are not selectable.
EditorSelection::IDs selectablePasted(const SceneTransferPlan& plan, const SceneSnapshot& landed,
                                      std::unordered_set<ElementID>* pastedIDs) {
    // Tries a quick check first. If the plan puts A, B and C at positions 5, 6 and 7 and the
    // landed scene holds them there, only those three are examined; should B not be selectable, it
    // is erased from the set and {A, C} is returned. Any mismatch falls back to a search of the
    // whole scene.
    const ElementList& elements = landed.elements;
    BoundLabels labels(landed);
    const std::size_t count = std::min(plan.elements.size(), plan.positions.size());
    // The quick check needs a set with exactly as many identifiers as the plan has copies; a
    // different size means it does not stand for the plan.
    bool inPlace = pastedIDs != nullptr && pastedIDs->size() == plan.elements.size();
    for (std::size_t i = 0; inPlace && i < count; ++i) {
        const auto position = static_cast<std::size_t>(plan.positions[i]);
        // The bounds test comes first, so a position past the end of the scene ends the quick
        // check instead of being read.
        inPlace = position < elements.size() && elements[position].id() == plan.elements[i].id();
        if (inPlace && !SelectionPolicy::isSelectable(elements[position], labels))
            pastedIDs->erase(plan.elements[i].id());
    }
    // With fewer positions than elements some copies were never looked at, so the set is trusted
    // only when the loop covered them all. Returning it moves the caller's set away.
    if (inPlace && count == plan.elements.size())
        return std::move(*pastedIDs);
    // The fallback builds its answer from the plan and the scene alone, so identifiers already
    // erased from pastedIDs before a mismatch do no harm.
    const std::unordered_set<ElementID> selectable = SelectionPolicy::selectableIDs(landed);
    EditorSelection::IDs pasted;
    for (const Element& element : plan.elements)
        if (selectable.contains(element.id()))
            pasted.insert(element.id());
    return pasted;
}

// The fragment centred on the point, planned on top of the scene.
std::expected<SceneTransferPlan, ClipboardEditError> planPaste(const SceneTransferFragment& fragment,
                                                               Point at, const SceneSnapshot& into,
                                                               const ElementProviders& providers) {
    // A fragment without bounds, or whose bounds have no centre, cannot be placed and is refused
    // before the planner is called.
    const std::optional<Rect> bounds = SceneTransferPlanner::bounds(fragment);
    const std::optional<Point> center = bounds ? bounds->center() : std::nullopt;
    if (!center)
        return std::unexpected(ClipboardEditErrorKind::indeterminatePlacement);
    const std::optional<Vector> translation =
        Vector::make(at.x.value() - center->x.value(), at.y.value() - center->y.value());
    if (!translation)
        return std::unexpected(ClipboardEditErrorKind::invalidTranslation);
    return VANTIRO_TRY(SceneTransferPlanner::plan(fragment, into, *translation, providers));
}
} // namespace

bool ClipboardEditingActions::hasSelection() const {
    const EditorSelection::IDs& selected = session_.selectedIDs();
    // An empty selection answers without walking the scene. Otherwise the scene is searched, so a
    // selection of identifiers that are no longer in it counts as none.
    if (selected.empty())
        return false;
    for (const Element& element : store_.snapshot().elements)
        if (selected.contains(element.id()))
            return true;
    return false;
}

std::optional<ClipboardSelectionCapture> ClipboardEditingActions::captureSelection() const {
    const SceneSnapshot& snapshot = store_.snapshot();
    // Bound labels are added to the selected identifiers before the lookup, so a container is
    // captured with its text even when only the container is selected.
    const std::vector<ElementState> states =
        elementsWithIDs(snapshot, addingBoundLabels(session_.selectedIDs(), snapshot));
    if (states.empty())
        return std::nullopt;
    ClipboardSelectionCapture capture;
    capture.elements.reserve(states.size());
    capture.ids.reserve(states.size());
    // Both lists are filled in one pass, so ids[i] is the identifier of elements[i].
    for (const ElementState& state : states) {
        capture.elements.push_back(state.element);
        capture.ids.push_back(state.element.id());
    }
    // The files are taken whole, not narrowed to those the captured elements use.
    capture.files = snapshot.files;
    return capture;
}

ClipboardEditingActions::Result ClipboardEditingActions::cut(const std::vector<ElementID>& ids) {
    // Works on the identifiers it is given, not on the current selection, so a selection changed
    // since the capture does not alter what is deleted.
    if (ids.empty())
        return std::unexpected(ClipboardEditErrorKind::emptySelection);
    if (store_.hasActiveGesture())
        return std::unexpected(ClipboardEditErrorKind::activeGesture);
    const auto recorded =
        VANTIRO_TRY(store_.perform("Cut", TransactionCapture::immediate,
                                   [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                                       // A deletion that fails ends the callback with its error,
                                       // and cut then returns that error before it reaches the
                                       // selection.
                                       for (const ElementID& id : ids)
                                           VANTIRO_TRY(transaction.deleteElement(id));
                                       return {};
                                   }));
    if (!recorded)
        return false;
    // Only the deleted identifiers leave the selection, so elements selected in the meantime stay
    // selected. Labels that were added to the capture but never selected are simply not found.
    EditorSelection::IDs remaining = session_.selectedIDs();
    for (const ElementID& id : ids)
        remaining.erase(id);
    session_.select(std::move(remaining));
    return true;
}

std::optional<PasteInvocationContext> ClipboardEditingActions::pasteInvocationContext() const {
    const std::optional<Point> center = visibleCenter();
    if (!center)
        return std::nullopt;
    return PasteInvocationContext{*center, defaults_.drawingDefaults()};
}

std::optional<Point> ClipboardEditingActions::visibleCenter() const {
    const std::optional<CanvasMetrics>& metrics = viewportState_.metrics();
    if (!metrics)
        return std::nullopt;
    const std::optional<Rect> visible =
        ViewportTransform(viewportState_.viewport(), *metrics).visibleSceneRect();
    if (!visible)
        return std::nullopt;
    return visible->center();
}

ClipboardEditingActions::Result ClipboardEditingActions::pasteElements(const SceneTransferFragment& fragment,
                                                                       Point at) {
    // Planning and inserting follow each other on the same committed scene, so no stillApplies
    // test is needed here.
    if (store_.hasActiveGesture())
        return std::unexpected(ClipboardEditErrorKind::activeGesture);
    const SceneTransferPlan plan =
        VANTIRO_TRY(planPaste(fragment, at, store_.snapshot(), store_.providers()));
    return insertPlanned(plan);
}

PasteTarget ClipboardEditingActions::pasteTarget() const {
    // Snapshot and revision are read in one call on the main thread, so the revision belongs to
    // that very snapshot; stillApplies relies on this.
    return PasteTarget{store_.snapshot(), store_.committedRevision(), store_.providers()};
}

PreparedPaste ClipboardEditingActions::preparePaste(std::shared_ptr<const SceneTransferFragment> fragment,
                                                    Point at, const PasteTarget& target) {
    const ElementList& elements = target.snapshot.elements;
    // The plan starts as an error only to fill the field until planPaste replaces it. The fragment
    // has been moved into the result by then, so the planning below must read it from there and
    // not from the parameter.
    PreparedPaste prepared{
        .fragment = std::move(fragment),
        .at = at,
        .plannedRevision = target.revision,
        .plannedElementCount = static_cast<std::int64_t>(elements.size()),
        .plannedTopKey = topKey(target.snapshot),
        .plan = std::unexpected(ClipboardEditErrorKind::indeterminatePlacement),
        .pastedIDs = {},
    };
    prepared.plan = planPaste(*prepared.fragment, at, target.snapshot, target.providers);
    // The identifiers are hashed here, ahead of the landing, so that the landing need only remove
    // the few it cannot select. A refused plan leaves the set empty.
    if (prepared.plan) {
        prepared.pastedIDs.reserve(prepared.plan->elements.size());
        for (const Element& element : prepared.plan->elements)
            prepared.pastedIDs.insert(element.id());
    }
    return prepared;
}

bool ClipboardEditingActions::stillApplies(const PreparedPaste& prepared) const {
    // An equal revision settles it. Otherwise, a plan made for 12 elements still applies after one
    // of them was recoloured, since count and top key are unchanged, but not after a 13th was
    // added. A fragment with files is planned again after any change of revision.
    if (store_.committedRevision() == prepared.plannedRevision)
        return true;
    // Positions follow the element count and order keys the top key; the copies refer only to each other.
    // A plan of files compared them with the scene's, which are not looked at again here.
    const SceneSnapshot& snapshot = store_.snapshot();
    return static_cast<std::int64_t>(snapshot.elements.size()) == prepared.plannedElementCount &&
           topKey(snapshot) == prepared.plannedTopKey && prepared.fragment->files().empty();
}

ClipboardEditingActions::Result ClipboardEditingActions::landPaste(PreparedPaste prepared) {
    if (store_.hasActiveGesture())
        return std::unexpected(ClipboardEditErrorKind::activeGesture);
    // Must come before the plan's error is looked at: a refusal worked out on an older scene may
    // no longer hold, so a stale paste is planned afresh whether its plan succeeded or not.
    if (!stillApplies(prepared))
        return pasteElements(*prepared.fragment, prepared.at);
    if (!prepared.plan)
        return std::unexpected(prepared.plan.error());
    return insertPlanned(*prepared.plan, &prepared.pastedIDs);
}

ClipboardEditingActions::Result
ClipboardEditingActions::insertPlanned(const SceneTransferPlan& plan,
                                       std::unordered_set<ElementID>* pastedIDs) {
    const auto recorded = VANTIRO_TRY(
        store_.perform("Paste", TransactionCapture::immediate,
                       [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
                           // Stops at the shorter of the two lists, so neither is read past its
                           // end. Elements and files go into the same transaction, so one undo
                           // step covers both.
                           const std::size_t count = std::min(plan.elements.size(), plan.positions.size());
                           for (std::size_t i = 0; i < count; ++i)
                               VANTIRO_TRY(transaction.insert(plan.elements[i], plan.positions[i]));
                           for (const auto& [id, value] : plan.assetInsertions())
                               VANTIRO_TRY(transaction.insertFile(value, id));
                           return {};
                       }));
    // With nothing recorded the tool and the selection stay as they were.
    if (!recorded)
        return false;
    session_.selectTool(ToolID::select);
    // The snapshot is read again after the transaction, because the planned positions and
    // selectability are looked up in the scene that now holds the copies.
    session_.select(selectablePasted(plan, store_.snapshot(), pastedIDs));
    return true;
}

ClipboardEditingActions::Result
ClipboardEditingActions::pasteText(std::string_view text, const DrawingDefaults& defaults, Point at) {
    if (store_.hasActiveGesture())
        return std::unexpected(ClipboardEditErrorKind::activeGesture);
    // Counts the bytes of the raw text, not its characters: 8,388,608 bytes pass and one more is
    // refused.
    if (static_cast<std::uint64_t>(text.size()) > static_cast<std::uint64_t>(maximumTextBytes))
        return std::unexpected(ClipboardEditErrorKind::textTooLarge);
    // Checked after normalising, so text that comes out empty returns false without a transaction
    // and leaves no undo step.
    const std::string display = TextNormalization::normalize(text).display;
    if (display.empty())
        return false;
    std::optional<Element> element = clipboardTextElement(display, defaults, store_.providers());
    if (!element)
        return std::unexpected(ClipboardEditErrorKind::textLayoutFailed);
    // The unwrapped layout is tried first and kept if it can be stored at the point. Only
    // otherwise is the text laid out again at the fixed width and tested at the same point.
    if (!storableAt(*element, at)) {
        // Too long a line (or too many) to be saved as it stands: wrapped, it may still fit.
        element = clipboardTextElement(display, defaults, store_.providers(), pastedTextWrapWidth);
        if (!element)
            return std::unexpected(ClipboardEditErrorKind::textLayoutFailed);
        if (!storableAt(*element, at))
            return std::unexpected(ClipboardEditErrorKind::textOutsideStorableRange);
    }
    // From here the text takes the same route as any fragment, including the centring on the point
    // that storableAt has just tried out.
    const SceneTransferFragment fragment = VANTIRO_TRY(SceneTransferFragment::make({*element}, JSONObject()));
    return pasteElements(fragment, at);
}

} // namespace vantiro
