/*
 * Assembles the handles a selection shows and ranks them under a view point. The live element
 * states are chosen first; one element then gets either its endpoints or a box and a rotation
 * handle, while several share one frame with a box, a rotation handle and an outline. A box or a
 * set of endpoints that cannot be built cancels the layout, so callers get none instead of a
 * partial set. Hit queries work on the finished layout alone, and the identifier lookups build no
 * layout and need no transform.
 */
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"

#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"
#include "DrawEditor/Handles/SelectedElementStates.hpp"
#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"
#include "DrawEditor/Selection/SelectionOutlines.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vantiro {

namespace {

// Every angle within this of the first counts as one shared angle of a multi-selection.
constexpr double handleLayoutSharedAngleTolerance = 1e-9;

// Wider than the box test: labels, lines and level ink strokes can pass here though they get no
// box. A dot of ink is refused, as is anything locked or deleted.
bool handleLayoutShowsRotation(const Element& element) {
    const ElementCommon& common = element.common();
    if (common.isDeleted || common.locked || element.kind().which() == ElementKind::Case::unsupported)
        return false;
    const FreeDrawElement* ink = element.kind().asFreeDraw();
    return ink == nullptr || !ink->isDot();
}

std::optional<SelectionHandleLayout> singleElementLayout(const Element& element, const PreviewLinkage& live,
                                                         const ViewportTransform& transform) {
    const ElementGeometry& geometry = element.common().geometry;
    // Tested before the box, because these lines return early with endpoints alone. Other lines
    // fall through, get no box and may still get a rotation handle.
    if (LinearEndpointHandleLayout::isEndpointEditable(element)) {
        // A two-point line or arrow shows its endpoints only, a bound end at its anchor in the live scene.
        // Only a bound arrow has anchors: anything else never reads the live scene.
        const LinearElement& line = *element.kind().asLinear();
        const bool mayBeBound =
            ArrowBindingLink::isArrow(element) && (line.startBinding() || line.endBinding());
        const auto anchors = mayBeBound
                                 ? ArrowBindingDraftContext::boundAnchorLocations(element, live.linkage())
                                 : std::unordered_map<LinearEndpoint, Point>{};
        auto placed = LinearEndpointHandleLayout::handlesFor(line, geometry, anchors, transform);
        if (!placed)
            return std::nullopt;
        return SelectionHandleLayout::make(
            SelectionPrimaryHandleLayout::linear(
                LinearEndpointHandleLayout{element.id(), geometry, placed->first, std::move(placed->second)}),
            std::nullopt, std::nullopt);
    }
    std::optional<SelectionPrimaryHandleLayout> primary;
    if (SelectionBoxHandleLayout::supportsBoxHandles(element)) {
        std::optional<SelectionBoxHandlesAndSides> built =
            SelectionBoxHandleLayout::handlesAndSides(geometry, transform);
        // An expected box that cannot be built cancels the whole layout, unlike a missing rotation
        // handle below, which only leaves its field empty.
        if (!built)
            return std::nullopt;
        primary = SelectionPrimaryHandleLayout::box(
            SelectionBoxHandleLayout{SelectionHandleTarget::element(element.id()), geometry,
                                     std::move(built->handles), std::move(built->sides)});
    }
    std::optional<SelectionRotationHandleLayout> rotation;
    if (handleLayoutShowsRotation(element))
        rotation = SelectionRotationHandleLayout::make(element.id(), geometry, transform);
    // With neither part, as for a locked rectangle or a dot of ink, this gives none.
    return SelectionHandleLayout::make(std::move(primary), std::move(rotation), std::nullopt);
}

// Builds one frame round the corners of every selected element. A single element that is locked,
// deleted, unsupported or without usable corners denies handles to the whole selection, so they
// are not offered for a part of it.
std::optional<SelectionHandleLayout> multiSelectionLayout(const EditorSelection& selection,
                                                          const std::vector<Element>& elements,
                                                          const ViewportTransform& transform) {
    const std::unordered_set<ElementID>& ids = selection.ids();
    // Fewer states than identifiers means that some selected element is not live: three
    // identifiers with two states give none.
    if (elements.size() != ids.size())
        return std::nullopt;
    std::vector<Point> corners;
    corners.reserve(elements.size() * 4);
    bool holdsText = false;
    for (const Element& element : elements) {
        const ElementCommon& common = element.common();
        if (common.locked || common.isDeleted || element.kind().which() == ElementKind::Case::unsupported)
            return std::nullopt;
        holdsText = holdsText || element.kind().asText() != nullptr;
        const std::optional<std::array<Point, 4>> frameCorners = orientedFrameCorners(common.geometry);
        if (!frameCorners)
            return std::nullopt;
        corners.insert(corners.end(), frameCorners->begin(), frameCorners->end());
    }
    // Equally rotated elements, or elements rotated together since the basis was recorded, keep a turned
    // frame; any other group gets an upright one.
    std::optional<Angle> angle =
        MultiSelectionFrameBasis::sharedAngle(elements, handleLayoutSharedAngleTolerance);
    // The recorded basis is a fallback, consulted only when it covers the present identifiers; one
    // recorded for another selection could give an unrelated angle.
    if (!angle && selection.frameBasis() && selection.frameBasis()->covers(ids))
        angle = selection.frameBasis()->commonRotation(elements);
    // Fitted to the already turned corners and not to the elements' unrotated frames, so an
    // upright frame takes in turned elements as well.
    const std::optional<ElementGeometry> frame =
        MultiSelectionFrameBasis::orientedFrame(corners, angle.value_or(Angle::zero()));
    if (!frame)
        return std::nullopt;
    std::optional<SelectionBoxHandlesAndSides> built =
        SelectionBoxHandleLayout::handlesAndSides(*frame, transform);
    if (!built)
        return std::nullopt;
    // Clearing the bands leaves the four corners as the only box handles. It must come before the
    // sides are moved into the box.
    if (holdsText)
        built->sides.clear();
    const SelectionHandleTarget target = SelectionHandleTarget::selection(ids);
    std::optional<SelectionRotationHandleLayout> rotation =
        SelectionRotationHandleLayout::make(target, *frame, transform);
    // Here the rotation handle is required, where a single element can do without it.
    if (!rotation)
        return std::nullopt;
    SelectionBoxHandleLayout box{target, *frame, std::move(built->handles), std::move(built->sides)};
    // Read from the box before it is moved into primary, or its handles would be gone.
    const std::optional<SelectionGroupFrameOutline> groupFrame = SelectionGroupFrameOutline::make(box);
    if (!groupFrame)
        return std::nullopt;
    // The larger extent decides, so a frame 40 wide and 0 high keeps its box. With no box, the
    // rotation handle and the outline remain.
    std::optional<SelectionPrimaryHandleLayout> primary;
    // Every element collapsed onto one point gives no box to grab.
    if (std::max(frame->frame.width().value(), frame->frame.height().value()) > 0)
        primary = SelectionPrimaryHandleLayout::box(std::move(box));
    return SelectionHandleLayout{std::move(target), *frame, std::move(primary), std::move(rotation),
                                 groupFrame};
}

} // namespace

// Relies on the primary layout holding either a box or a line, since linearLayout() is used
// without a test once there is no box.
SelectionHandleTarget SelectionPrimaryHandleLayout::target() const {
    if (const SelectionBoxHandleLayout* box = boxLayout())
        return box->target;
    return SelectionHandleTarget::element(linearLayout()->elementID);
}

// Gives a reference into the layout it holds, so copy it before that layout is moved or destroyed.
const ElementGeometry& SelectionPrimaryHandleLayout::geometry() const {
    if (const SelectionBoxHandleLayout* box = boxLayout())
        return box->geometry;
    return linearLayout()->geometry;
}

// The snapshot and the preview feed both the states and the linkage, so bound ends are placed in
// the same live scene as the elements. An empty selection returns before either is built.
std::optional<SelectionHandleLayout> SelectionHandleLayout::make(const EditorSelection& selection,
                                                                 const SceneSnapshot& snapshot,
                                                                 const std::optional<GesturePreview>& preview,
                                                                 const ViewportTransform& transform) {
    if (selection.ids().empty())
        return std::nullopt;
    return make(selection, SelectedElementStates::of(snapshot, selection.ids(), preview),
                PreviewLinkage::over(snapshot, preview), transform);
}

// For callers that already hold the live states. These must belong to the selection's identifiers,
// of which only the number is compared.
std::optional<SelectionHandleLayout> SelectionHandleLayout::make(const EditorSelection& selection,
                                                                 const std::vector<Element>& selectedStates,
                                                                 const PreviewLinkage& live,
                                                                 const ViewportTransform& transform) {
    const std::unordered_set<ElementID>& ids = selection.ids();
    if (ids.empty())
        return std::nullopt;
    if (ids.size() == 1) {
        if (selectedStates.size() != 1)
            return std::nullopt;
        return singleElementLayout(selectedStates.front(), live, transform);
    }
    return multiSelectionLayout(selection, selectedStates, transform);
}

// The primary layout supplies the target and geometry when there is one, else the rotation handle
// does. A group frame alone is not enough and gives none.
std::optional<SelectionHandleLayout>
SelectionHandleLayout::make(std::optional<SelectionPrimaryHandleLayout> primary,
                            std::optional<SelectionRotationHandleLayout> rotation,
                            std::optional<SelectionGroupFrameOutline> groupFrame) {
    if (primary) {
        // Copied out first, because the primary layout is moved into the result right after.
        SelectionHandleTarget target = primary->target();
        ElementGeometry geometry = primary->geometry();
        return SelectionHandleLayout{std::move(target), geometry, std::move(primary), std::move(rotation),
                                     groupFrame};
    }
    if (rotation) {
        SelectionHandleTarget target = rotation->target;
        ElementGeometry geometry = rotation->geometry;
        return SelectionHandleLayout{std::move(target), geometry, std::nullopt, std::move(rotation),
                                     groupFrame};
    }
    return std::nullopt;
}

std::vector<Element>
SelectionHandleLayout::selectedElementStates(const SceneSnapshot& snapshot,
                                             const std::unordered_set<ElementID>& selection,
                                             const std::optional<GesturePreview>& preview) {
    return SelectedElementStates::of(snapshot, selection, preview);
}

std::optional<Element>
SelectionHandleLayout::singleSelectedState(const SceneSnapshot& snapshot,
                                           const std::unordered_set<ElementID>& selection,
                                           const std::optional<GesturePreview>& preview) {
    return SelectedElementStates::single(snapshot, selection, preview);
}

// Endpoints are asked for first, then the box. Both answers rest on the element alone, so an
// identifier does not promise that handles can be built for a given transform.
std::optional<ElementID>
SelectionHandleLayout::primaryElementID(const SceneSnapshot& snapshot,
                                        const std::unordered_set<ElementID>& selection,
                                        const std::optional<GesturePreview>& preview) {
    if (std::optional<ElementID> endpoints = endpointElementID(snapshot, selection, preview))
        return endpoints;
    return boxElementID(snapshot, selection, preview);
}

std::optional<ElementID>
SelectionHandleLayout::endpointElementID(const SceneSnapshot& snapshot,
                                         const std::unordered_set<ElementID>& selection,
                                         const std::optional<GesturePreview>& preview) {
    const std::optional<Element> element = singleSelectedState(snapshot, selection, preview);
    if (!element || !LinearEndpointHandleLayout::isEndpointEditable(*element))
        return std::nullopt;
    return element->id();
}

std::optional<ElementID> SelectionHandleLayout::boxElementID(const SceneSnapshot& snapshot,
                                                             const std::unordered_set<ElementID>& selection,
                                                             const std::optional<GesturePreview>& preview) {
    const std::optional<Element> element = singleSelectedState(snapshot, selection, preview);
    if (!element || !SelectionBoxHandleLayout::supportsBoxHandles(*element))
        return std::nullopt;
    return element->id();
}

// Visible hits come before invisible ones whatever their distance: a side band 0.5 away ranks
// behind a corner square 3 away.
std::vector<OrderedHandleHit> SelectionHandleLayout::rankedHits(Point atView) const {
    std::vector<OrderedHandleHit> primaryHits;
    if (const SelectionBoxHandleLayout* box = boxLayout()) {
        primaryHits = box->handleHits(atView);
        std::vector<OrderedHandleHit> sides = box->sideHits(atView);
        primaryHits.insert(primaryHits.end(), std::make_move_iterator(sides.begin()),
                           std::make_move_iterator(sides.end()));
    } else if (const LinearEndpointHandleLayout* line = linearLayout()) {
        primaryHits = line->orderedHits(atView);
    }
    std::vector<OrderedHandleHit> visible;
    std::vector<OrderedHandleHit> invisible;
    // Splitting keeps the order within each group, so hits that arrive nearest first stay that
    // way.
    for (OrderedHandleHit& hit : primaryHits)
        (hit.isVisible ? visible : invisible).push_back(std::move(hit));
    if (rotation) {
        const double dx = atView.x.value() - rotation->viewCenter.x.value();
        const double dy = atView.y.value() - rotation->viewCenter.y.value();
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The handle is hit as a circle, border included, though its region carries the rectangle
        // viewFrame.
        if (distance <= SelectionRotationHandleLayout::handleRadius) {
            // Finds the first visible hit at least as far away. With hits at 2 and 5, a rotation
            // handle at 3 goes between them, and one at 5 goes before its equal. This relies on
            // the visible hits being sorted by distance.
            const auto before =
                std::find_if(visible.begin(), visible.end(),
                             [distance](const OrderedHandleHit& hit) { return hit.distance >= distance; });
            visible.insert(before,
                           OrderedHandleHit{HandleHitRegion{rotation->target, SelectionHandleKind::rotation,
                                                            rotation->viewFrame},
                                            distance, true});
        }
    }
    visible.insert(visible.end(), std::make_move_iterator(invisible.begin()),
                   std::make_move_iterator(invisible.end()));
    return visible;
}

std::vector<HandleHitRegion> SelectionHandleLayout::orderedHits(Point atView) const {
    std::vector<HandleHitRegion> regions;
    for (OrderedHandleHit& hit : rankedHits(atView))
        regions.push_back(std::move(hit.region));
    return regions;
}

// Takes no point, so the order is that of the parts, with the rotation handle last, and not the
// ranking of rankedHits.
std::vector<HandleHitRegion> SelectionHandleLayout::hitRegions() const {
    std::vector<HandleHitRegion> regions;
    if (const SelectionBoxHandleLayout* box = boxLayout())
        regions = box->hitRegions();
    else if (const LinearEndpointHandleLayout* line = linearLayout())
        regions = line->hitRegions();
    if (rotation)
        regions.push_back(
            HandleHitRegion{rotation->target, SelectionHandleKind::rotation, rotation->viewFrame});
    return regions;
}

} // namespace vantiro
