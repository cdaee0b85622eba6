/*
 * Resizes several elements together by one shared pair of scale factors. make refuses unsuitable
 * selections, finds the scene point of the grabbed handle, files the labels under their containers
 * and works out the smallest scales allowed. draft turns the pointer into scales, resizes every
 * baseline, and then goes over the results a second time to fit the labels to their resized
 * containers. It reads the captured baselines and stores nothing, so each draft depends on its own
 * arguments and not on earlier drafts.
 */
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Resize/ElementResize.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

// The label laid out during a drag takes the given providers, not stamp-keeping ones.
constexpr bool givenStamps = false;

bool resizable(const Element& element) {
    const ElementCommon& common = element.common();
    return !common.isDeleted && !common.locked && element.kind().asUnsupported() == nullptr;
}

// Option is tested first, so a top handle dragged with option held gives centered and not top.
// Handles not listed in the switch keep the origin fixed.
BoundTextResizeAnchor labelGrowth(SelectionBoxHandleKind handle, GestureModifiers modifiers) {
    if (modifiers.contains(GestureModifiers::option()))
        return BoundTextResizeAnchor::centered;
    switch (handle) {
    case SelectionBoxHandleKind::topLeft:
    case SelectionBoxHandleKind::top:
    case SelectionBoxHandleKind::topRight:
        return BoundTextResizeAnchor::top;
    default:
        return BoundTextResizeAnchor::fixedOrigin;
    }
}

// The label with its font size times the uniform factor; unchanged when the factors differ or equal 1.
std::expected<Element, ElementMutationError>
resizeScaledFont(const Element& label, Scalar scaleX, Scalar scaleY, const ElementProviders& providers) {
    const TextElement* text = label.kind().asText();
    // The comparison is exact. Factors of 1.5 and 1.5 take a font size of 20 to 30, while 1.5 and
    // 1.2 leave it at 20.
    if (text == nullptr || scaleX != scaleY || scaleX.value() == 1.0)
        return label;
    const std::optional<Scalar> fontSize = Scalar::make(text->fontSize().value() * scaleX.value());
    if (!fontSize)
        return label;
    const std::optional<TextElement> scaled =
        TextElement::make(text->text(), text->originalText(), *fontSize, text->fontFamily(),
                          text->textAlign(), text->verticalAlign(), text->lineHeight(), text->containerID(),
                          text->baseline(), text->autoResize(), text->extraProperties());
    // A refused font size or text record gives back the label at its old size instead of an error,
    // so the draft can go on.
    if (!scaled)
        return label;
    return ElementEdits::applyingTextMetrics(label, *scaled, std::nullopt, providers);
}

} // namespace

MultiSelectionResizeDraftProvider::MultiSelectionResizeDraftProvider(
    std::vector<ElementState> baselines, std::unordered_map<ElementID, ElementState> boundLabels,
    ElementGeometry geometry, SelectionBoxHandleKind handle, ElementProviders providers,
    std::shared_ptr<const TextLayoutProducing> engine, Point grabScenePoint,
    MultiSelectionMinimumScales minimumScales, GridSnapContext snapContext)
    : baselines_(std::move(baselines)), boundLabels_(std::move(boundLabels)), geometry_(geometry),
      handle_(handle), providers_(std::move(providers)), engine_(std::move(engine)),
      grabScenePoint_(grabScenePoint), minimumScales_(minimumScales), snapContext_(snapContext) {}

std::unique_ptr<MultiSelectionResizeDraftProvider> MultiSelectionResizeDraftProvider::make(
    std::vector<ElementState> baselines, const std::vector<ElementState>& boundLabels,
    ElementGeometry geometry, SelectionBoxHandleKind handle, ElementProviders providers,
    std::shared_ptr<const TextLayoutProducing> engine, GridSnapContext snapContext) {
    if (!engine || baselines.size() < 2)
        return nullptr;
    // One element that cannot be resized refuses the whole gesture; it is not left out while the
    // others scale.
    for (const ElementState& state : baselines)
        if (!resizable(state.element))
            return nullptr;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return nullptr;
    // The offset is found on the unrotated frame, and toWorld then applies the frame's angle, so a
    // rotated selection gets the handle's real place in the scene.
    const std::optional<Point> offset = MultiSelectionResizeGeometry::handleOffset(geometry.frame, handle);
    const std::optional<Point> grab = offset ? transform->toWorld(*offset) : std::nullopt;
    if (!grab)
        return nullptr;

    std::unordered_map<ElementID, ElementState> labels;
    std::vector<Element> measured;
    measured.reserve(baselines.size() + boundLabels.size());
    for (const ElementState& state : baselines)
        measured.push_back(state.element);
    for (const ElementState& state : boundLabels) {
        const TextElement* text = state.element.kind().asText();
        // Without a container ID a label could not be matched to an element in draft, so it is
        // left out of both the map and the measuring.
        if (text == nullptr || !text->containerID())
            continue;
        // If two labels name the same container, the later one takes the entry.
        labels.insert_or_assign(*text->containerID(), state);
        measured.push_back(state.element);
    }
    // Labels are measured along with the elements, so they too count towards how far the selection
    // may shrink. This has to come before baselines is moved into the provider below.
    const MultiSelectionMinimumScales minimum = MultiSelectionResizeGeometry::minimumScales(
        measured, geometry.frame.width().value(), geometry.frame.height().value(), 1.0);
    return std::make_unique<MultiSelectionResizeDraftProvider>(
        std::move(baselines), std::move(labels), geometry, handle, std::move(providers), std::move(engine),
        *grab, minimum, snapContext);
}

std::vector<ElementState> MultiSelectionResizeDraftProvider::boundLabelBaselines() const {
    std::vector<ElementState> labels;
    if (boundLabels_.empty())
        return labels;
    // Walks the baselines and not the map, whose iteration order is unspecified, so the labels
    // come out in the order of their containers. A label whose container is not among the
    // baselines is left out.
    for (const ElementState& state : baselines_)
        if (const auto found = boundLabels_.find(state.element.id()); found != boundLabels_.end())
            labels.push_back(found->second);
    return labels;
}

// Elements first, then labels, each in baseline order; draft returns its states in the same order.
std::vector<GestureTarget> MultiSelectionResizeDraftProvider::targets() const {
    std::vector<GestureTarget> targets;
    targets.reserve(baselines_.size() + boundLabels_.size());
    for (const ElementState& state : baselines_)
        targets.push_back(GestureTarget::existing(state.element.id()));
    for (const ElementState& state : boundLabelBaselines())
        targets.push_back(GestureTarget::existing(state.element.id()));
    return targets;
}

std::expected<std::vector<ElementState>, GestureDraftError>
MultiSelectionResizeDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const std::optional<Vector> delta = current.vectorFrom(origin);
    // The movement is added to the handle's own position, so a press slightly off the handle
    // causes no jump. With the handle at (100, 100), a press at (103, 98) and the pointer now at
    // (113, 98), the result is (110, 100).
    std::optional<Point> pointer = delta ? grabScenePoint_.offset(*delta) : std::nullopt;
    if (!pointer)
        return std::unexpected(MultiSelectionResizeError::unsafeArithmetic);
    // It is the handle's position that is snapped, so the handle lands on the grid even if the
    // press was off its centre.
    if (!modifiers.contains(GestureModifiers::command()))
        pointer = VANTIRO_TRY(snapContext_.snapped(*pointer));
    const MultiSelectionResizeGeometry::Scales scales = VANTIRO_TRY(
        MultiSelectionResizeGeometry::scales(geometry_, handle_, modifiers, *pointer, minimumScales_));

    std::vector<ElementState> states;
    states.reserve(baselines_.size() + boundLabels_.size());
    // Every element gets the same frame, factors and anchor, which keeps their arrangement intact.
    // An error in one ends the whole draft.
    for (const ElementState& state : baselines_) {
        Element resized = VANTIRO_TRY(ElementEdits::resized(state.element, geometry_, scales.scaleX,
                                                            scales.scaleY, scales.anchor, providers_));
        states.push_back(ElementState{std::move(resized), state.position});
    }
    if (boundLabels_.empty())
        return states;

    const BoundTextResizeAnchor growth = labelGrowth(handle_, modifiers);
    // Labels are gathered separately because appending to states inside the loop could reallocate
    // it and invalidate the container reference.
    std::vector<ElementState> labels;
    labels.reserve(boundLabels_.size());
    for (ElementState& container : states) {
        const auto found = boundLabels_.find(container.element.id());
        if (found == boundLabels_.end())
            continue;
        const ElementState& baseline = found->second;
        const TextElement* text = baseline.element.kind().asText();
        // make lets only text labels into the map, but the constructor is public and does not
        // check, so any other element is passed through unchanged.
        if (text == nullptr) {
            labels.push_back(baseline);
            continue;
        }
        // The font is scaled before the layout, so the text is laid out at its new size.
        const Element label =
            VANTIRO_TRY(resizeScaledFont(baseline.element, scales.scaleX, scales.scaleY, providers_));
        auto derived = BoundTextEdit::layout(label, container.element, text->originalText(), growth,
                                             givenStamps, *engine_, providers_);
        if (derived) {
            // The layout may change the container as well; writing it back into states keeps the
            // returned container and label in step.
            if (derived->container)
                container.element = std::move(*derived->container);
            labels.push_back(ElementState{std::move(derived->element), baseline.position});
            continue;
        }
        // A label that cannot be laid out again keeps its layout and is only put back in its place.
        const std::optional<Element> placed = VANTIRO_TRY(
            BoundTextRepair::placeLabel(BoundTextRepair::LabelPair{container.element, label}, providers_));
        labels.push_back(ElementState{placed.value_or(label), baseline.position});
    }
    // Labels are appended only after the loop over states has ended, which puts them behind all
    // the elements.
    states.insert(states.end(), std::make_move_iterator(labels.begin()),
                  std::make_move_iterator(labels.end()));
    return states;
}

} // namespace vantiro
