/*
 * Elements go in here and come out as render elements or omissions, one at a time or as a whole
 * scene. Whatever the entry point, the per-kind builders make a `Built` variant; the
 * single-element calls turn it into an outcome, while the scene build moves its content straight
 * into the scene's two lists. For an element built before, `onlyMoved` decides whether the old
 * result still fits and `translated` then shifts it instead of building anew. Nothing is kept
 * between calls, so the caller holds the earlier result and the element and label it came from.
 */
#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

#include <vector>

namespace vantiro {

namespace detail::ElementBuilds {

// Kinds with a payload of their own are tried first; whatever is left goes to `shape`, which reads
// the kind again and omits one it does not know. The label frame is passed on to lines alone.
Built any(const Element& element, const std::optional<Rect>& boundLabel) {
    const ElementKind& kind = element.kind();
    if (const LinearElement* payload = kind.asLinear())
        return linear(element, *payload, boundLabel);
    if (const TextElement* payload = kind.asText())
        return text(element, *payload);
    if (const FreeDrawElement* payload = kind.asFreeDraw())
        return freeDraw(element, *payload);
    if (const UnsupportedElement* payload = kind.asUnsupported())
        return unsupported(element, *payload);
    return shape(element);
}

} // namespace detail::ElementBuilds

namespace ElementRenderBuilder {
namespace {

namespace Builds = detail::ElementBuilds;
using detail::RenderBuildSteps::outcome;

template <class Elements>
RenderScene renderSceneOf(const Elements& elements, const RenderBuildParallelism& parallelism) {
    const auto labels = BoundLabelIndex::make(elements);
    // The emptiness test spares a scene without labels one id lookup per element. The index is
    // only read here, also when several threads call this at once.
    const auto labelFrame = [&labels](const Element& element) -> std::optional<Rect> {
        if (!labels.empty())
            if (auto label = labels.find(element.id()); label != labels.end())
                return label->second.frame;
        return std::nullopt;
    };
    RenderScene scene;
    // Nearly every element renders: room for all at once, instead of moving the built ones on each growth.
    scene.elements.reserve(elements.size());
    // Moves the content out of `built`, which must not be read afterwards. Elements and omissions
    // each keep the order of the calls, but their order relative to each other is not recorded.
    const auto place = [&scene](Builds::Built& built) {
        if (RenderElement* rendered = std::get_if<RenderElement>(&built))
            scene.elements.push_back(std::move(*rendered));
        else
            scene.omissions.push_back(std::move(std::get<RenderOmission>(built)));
    };

    if (!parallelism.appliesTo(elements.size())) {
        for (const Element& element : elements) {
            if (element.common().isDeleted)
                continue;
            Builds::Built built = Builds::any(element, labelFrame(element));
            place(built);
        }
        return scene;
    }

    // Each live element is built into its own slot, then the slots are placed in list order.
    std::vector<const Element*> live;
    // Pointers, not copies: `elements` has to stay unchanged until the build is over. The deleted
    // ones are dropped first so that slot indices run without gaps.
    live.reserve(elements.size());
    for (const Element& element : elements)
        if (!element.common().isDeleted)
            live.push_back(&element);
    // Sized before the threads start and never resized, so each of them writes its own slot
    // without a lock. The optional lets a slot exist before its element is built.
    std::vector<std::optional<Builds::Built>> built(live.size());
    const auto buildOne = [&](std::size_t index) {
        built[index].emplace(Builds::any(*live[index], labelFrame(*live[index])));
    };
    // The threshold was tested against the full list, deleted elements included: with the default
    // of 512, a list of 600 with 200 deleted still runs its 400 live ones on the executor.
    ParallelRenderBuild::forEach(parallelism.executor, live.size(), buildOne);
    // Dereferencing without a test relies on `forEach` having filled each slot by the time it
    // returns.
    for (std::optional<Builds::Built>& one : built)
        place(*one);
    return scene;
}

} // namespace

RenderScene buildScene(const ElementList& elements, const RenderBuildParallelism& parallelism) {
    return renderSceneOf(elements, parallelism);
}

RenderScene buildScene(std::span<const Element> elements, const RenderBuildParallelism& parallelism) {
    return renderSceneOf(elements, parallelism);
}

RenderElementOutcome build(const Element& element, const std::optional<Rect>& boundLabel) {
    return outcome(Builds::any(element, boundLabel));
}

// The payload is used as given and not compared with the element's own kind; id, transform and
// style still come from `element`.
RenderElementOutcome buildLinear(const Element& element, const LinearElement& linear,
                                 const std::optional<Rect>& boundLabel) {
    return outcome(Builds::linear(element, linear, boundLabel));
}

RenderElementOutcome buildText(const Element& element, const TextElement& text) {
    return outcome(Builds::text(element, text));
}

RenderElementOutcome buildFreeDraw(const Element& element, const FreeDrawElement& freeDraw) {
    return outcome(Builds::freeDraw(element, freeDraw));
}

RenderElementOutcome buildUnsupported(const Element& element, const UnsupportedElement& unsupported) {
    return outcome(Builds::unsupported(element, unsupported));
}

// A kind that is none of the four shapes gives an omission.
RenderElementOutcome buildShape(const Element& element) {
    return outcome(Builds::shape(element));
}

bool onlyMoved(const Element& source, const std::optional<Rect>& sourceLabel, const Element& element,
               const std::optional<Rect>& boundLabel) {
    const ElementCommon& from = source.common();
    const ElementCommon& to = element.common();
    const Rect& fromFrame = from.geometry.frame;
    const Rect& toFrame = to.geometry.frame;
    // Versions are left out on purpose of the comparison, so a new version alone does not force a
    // rebuild. Comparing the kinds' addresses first skips the comparison by value when both
    // elements share one kind object.
    if (from.id != to.id || from.isDeleted != to.isDeleted || fromFrame.width() != toFrame.width() ||
        fromFrame.height() != toFrame.height() || !(from.geometry.angle == to.geometry.angle) ||
        !(from.style == to.style) ||
        (&source.kind() != &element.kind() && !(source.kind() == element.kind())))
        return false;
    // Only lines and arrows read their label, in their own coordinates.
    if (element.kind().asLinear() == nullptr || sourceLabel == boundLabel)
        return true;
    // The label must keep its size and its offset from the frame: frame x 10 with label x 30,
    // moved to 15 and 35, gives 20 both times. The comparison is exact, so a rounding difference
    // returns false, which costs a rebuild but never a wrong gap.
    return sourceLabel && boundLabel && sourceLabel->width() == boundLabel->width() &&
           sourceLabel->height() == boundLabel->height() &&
           sourceLabel->minX().value() - fromFrame.minX().value() ==
               boundLabel->minX().value() - toFrame.minX().value() &&
           sourceLabel->minY().value() - fromFrame.minY().value() ==
               boundLabel->minY().value() - toFrame.minY().value();
}

std::optional<RenderElement> translated(const RenderElement& built, const Element& source,
                                        const std::optional<Rect>& sourceLabel, const Element& element,
                                        const std::optional<Rect>& boundLabel) {
    if (built.id != element.id() || !built.visualBounds ||
        !onlyMoved(source, sourceLabel, element, boundLabel))
        return std::nullopt;
    const std::optional<ElementTransform> transform = detail::RenderBuildSteps::transform(element);
    if (!transform)
        return std::nullopt;
    // With size and angle unchanged, the two transforms differ only in their translation, so the
    // world bounds shift by that same amount: tx going from 10 to 25 takes a left edge at 8 to 23.
    const double dx =
        transform->localToWorldTransform.tx.value() - built.transform.localToWorldTransform.tx.value();
    const double dy =
        transform->localToWorldTransform.ty.value() - built.transform.localToWorldTransform.ty.value();
    const Rect& bounds = *built.visualBounds;
    const std::optional<Rect> moved = Rect::make(bounds.minX().value() + dx, bounds.minY().value() + dy,
                                                 bounds.width().value(), bounds.height().value());
    if (!moved)
        return std::nullopt;
    // Id and versions come from the new element, since the old result may carry an earlier
    // version; the primitives are in local coordinates and are copied as they are.
    const ElementCommon& to = element.common();
    return RenderElement{to.id, to.version,       to.versionNonce, *transform, built.primitives,
                         moved, built.diagnostics};
}

std::optional<RenderPathTrace> pathTrace(const Element& element, const std::optional<Rect>& boundLabel) {
    Builds::Built built = Builds::any(element, boundLabel);
    RenderElement* rendered = std::get_if<RenderElement>(&built);
    if (rendered == nullptr)
        return std::nullopt;
    RenderPathTrace trace{element.id(), rendered->transform.localToWorldTransform, {}};
    // One primitive that is not a path gives up the whole trace, while an untraced path, such as
    // the fill area of a closed line, is merely skipped.
    for (const RenderPrimitive& primitive : rendered->primitives) {
        const RenderPathPrimitive* path = primitive.asPath();
        // Text and placeholder boxes have no outline to trace.
        if (path == nullptr)
            return std::nullopt;
        if (path->interaction.isSelectionTraced)
            trace.paths.push_back(path->path);
    }
    if (trace.paths.empty())
        return std::nullopt;
    return trace;
}

} // namespace ElementRenderBuilder

} // namespace vantiro
