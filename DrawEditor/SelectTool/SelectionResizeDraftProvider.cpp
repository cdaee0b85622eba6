/*
 * Turns a pointer drag on one box handle into new states for a single element and, if it has one,
 * its bound label. A caller builds the provider through the factory, which works out where the
 * handle sits, then asks for the targets and for a draft per pointer position. Each draft starts
 * again from the stored baseline, so rounding and snapping do not pile up over a drag, and moving
 * back to the press point undoes the change. Text elements take their own path; other elements get
 * a new geometry and then have their label laid out against it. The only state a draft changes
 * here is the effective handle, which a resize can make differ from the pressed one.
 */
#include "DrawEditor/SelectTool/SelectionResizeDraftProvider.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/SelectTool/SingleSelectionResize.hpp"
#include "DrawEditor/SelectTool/StandaloneTextResize.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

// The label laid out during a drag takes the given providers, not stamp-keeping ones.
constexpr bool givenStamps = false;

} // namespace

SelectionResizeDraftProvider::SelectionResizeDraftProvider(ElementState baseline,
                                                           std::optional<ElementState> boundLabel,
                                                           SelectionBoxHandleKind handle,
                                                           ElementProviders providers,
                                                           std::shared_ptr<const TextLayoutProducing> engine,
                                                           Point grabScenePoint, GridSnapContext snapContext)
    : baseline_(std::move(baseline)), boundLabel_(std::move(boundLabel)), handle_(handle),
      effectiveHandle_(handle), providers_(std::move(providers)), engine_(std::move(engine)),
      grabScenePoint_(grabScenePoint), snapContext_(std::move(snapContext)) {}

// Returns null when there is no engine or the geometry has no grab point for this handle, so
// callers must check the result. The engine test matters because the label layout dereferences it
// unchecked.
std::unique_ptr<SelectionResizeDraftProvider>
SelectionResizeDraftProvider::make(ElementState baseline, std::optional<ElementState> boundLabel,
                                   SelectionBoxHandleKind handle, ElementProviders providers,
                                   std::shared_ptr<const TextLayoutProducing> engine,
                                   GridSnapContext snapContext) {
    if (!engine)
        return nullptr;
    const auto grab = SingleSelectionResize::grabPoint(baseline.element.common().geometry, handle);
    if (!grab)
        return nullptr;
    return std::make_unique<SelectionResizeDraftProvider>(std::move(baseline), std::move(boundLabel), handle,
                                                          std::move(providers), std::move(engine), *grab,
                                                          std::move(snapContext));
}

std::vector<GestureTarget> SelectionResizeDraftProvider::targets() const {
    // The element comes first and its label second, the same order in which the drafts list their
    // states.
    std::vector<GestureTarget> targets{GestureTarget::existing(baseline_.element.id())};
    if (boundLabel_)
        targets.push_back(GestureTarget::existing(boundLabel_->element.id()));
    return targets;
}

std::expected<std::vector<ElementState>, GestureDraftError>
SelectionResizeDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const std::optional<Vector> moved = current.vectorFrom(origin);
    // The pointer's travel is added to the handle's own position, so pressing slightly off the
    // handle causes no jump. With the grab point at (200, 100), a press at (203, 98) and the
    // pointer now at (213, 108), the travel is (10, 10) and the handle goes to (210, 110).
    const std::optional<Point> raw = moved ? grabScenePoint_.offset(*moved) : std::nullopt;
    if (!raw)
        return std::unexpected(SingleSelectionResizeError::unmappablePointer);
    Point pointer = *raw;
    // Snapping applies to the moved handle position, not the raw pointer, and holding command
    // turns it off.
    if (!modifiers.contains(GestureModifiers::command()))
        pointer = VANTIRO_TRY(snapContext_.snapped(pointer));
    // This must come before the box resize, since text is sized through its metrics and not by a
    // bare geometry change.
    if (baseline_.element.kind().asText() != nullptr)
        return textDraft(pointer, modifiers);

    const ElementGeometry& geometry = baseline_.element.common().geometry;
    const bool fromCenter = modifiers.contains(GestureModifiers::option());
    const SingleSelectionResize::ProposedSize size =
        VANTIRO_TRY(SingleSelectionResize::proposedSize(geometry, handle_, modifiers, pointer, 1.0));
    const SingleSelectionResize::ResizedGeometry resized =
        VANTIRO_TRY(SingleSelectionResize::resizedGeometry(geometry, handle_, size, fromCenter));
    effectiveHandle_ = resized.effectiveHandle;
    Element element =
        VANTIRO_TRY(ElementEdits::replacingGeometry(baseline_.element, resized.geometry, providers_));
    if (!boundLabel_)
        return std::vector<ElementState>{ElementState{std::move(element), baseline_.position}};
    using Kind = SelectionBoxHandleKind;
    // The anchor follows the effective handle, not the pressed one: if a drag that began on a
    // bottom handle now reports a top one, the label uses the top anchor. Resizing from the center
    // overrides both.
    const BoundTextResizeAnchor anchor = fromCenter ? BoundTextResizeAnchor::centered
                                         : effectiveHandle_ == Kind::topLeft ||
                                                 effectiveHandle_ == Kind::top ||
                                                 effectiveHandle_ == Kind::topRight
                                             ? BoundTextResizeAnchor::top
                                             : BoundTextResizeAnchor::fixedOrigin;
    return relayoutBoundLabel(*boundLabel_, element, anchor);
}

std::expected<std::vector<ElementState>, GestureDraftError>
SelectionResizeDraftProvider::relayoutBoundLabel(const ElementState& label, const Element& container,
                                                 BoundTextResizeAnchor anchor) const {
    const TextElement* text = label.element.kind().asText();
    if (text == nullptr)
        return std::vector<ElementState>{ElementState{container, baseline_.position}};
    // Layout starts from the label's original text, not from lines wrapped by an earlier draft.
    auto derived = BoundTextEdit::layout(label.element, container, text->originalText(), anchor, givenStamps,
                                         *engine_, providers_);
    if (derived) {
        // Layout may return a container of its own, which then replaces the resized one; otherwise
        // the resized container stands.
        Element grown = derived->container ? std::move(*derived->container) : container;
        return std::vector<ElementState>{ElementState{std::move(grown), baseline_.position},
                                         ElementState{std::move(derived->element), label.position}};
    }
    // A label that cannot be laid out keeps its text and is only placed in the new frame.
    std::optional<Element> placed = VANTIRO_TRY(
        BoundTextRepair::placeLabel(BoundTextRepair::LabelPair{container, label.element}, providers_));
    // When placement yields no new element, the label's baseline state is returned, so the draft
    // still covers both targets.
    return std::vector<ElementState>{
        ElementState{container, baseline_.position},
        ElementState{placed ? std::move(*placed) : label.element, label.position}};
}

std::expected<std::vector<ElementState>, GestureDraftError>
SelectionResizeDraftProvider::textDraft(Point pointer, GestureModifiers modifiers) {
    // Relies on the caller having checked that the baseline is text. Text that belongs to a
    // container is refused with an error.
    const TextElement& text = *baseline_.element.kind().asText();
    if (text.containerID())
        return std::unexpected(StandaloneTextResizeError::notStandaloneText);
    const ElementGeometry& geometry = baseline_.element.common().geometry;
    // The handle and modifiers decide on every draft whether to rewrap or resize, so changing
    // modifiers mid-drag can switch between the two.
    const StandaloneTextResize::Result result =
        StandaloneTextResize::rewraps(handle_, modifiers)
            ? VANTIRO_TRY(StandaloneTextResize::rewrap(text, geometry, handle_, modifiers, pointer,
                                                       *TextLayoutEngineProducer::shared()))
            : VANTIRO_TRY(StandaloneTextResize::resize(text, geometry, handle_, modifiers, pointer));
    effectiveHandle_ = result.effectiveHandle;
    Element element = VANTIRO_TRY(
        ElementEdits::applyingTextMetrics(baseline_.element, result.text, result.geometry, providers_));
    return std::vector<ElementState>{ElementState{std::move(element), baseline_.position}};
}

} // namespace vantiro
