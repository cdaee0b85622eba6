#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

namespace vantiro {

namespace detail::ElementBuilds {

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

template <class Elements> RenderScene renderSceneOf(const Elements& elements) {
    const auto labels = BoundLabelIndex::make(elements);
    RenderScene scene;
    // Nearly every element renders: room for all at once, instead of moving the built ones on each growth.
    scene.elements.reserve(elements.size());
    for (const Element& element : elements) {
        if (element.common().isDeleted)
            continue;
        std::optional<Rect> boundLabel;
        if (!labels.empty())
            if (auto label = labels.find(element.id()); label != labels.end())
                boundLabel = label->second.frame;
        Builds::Built built = Builds::any(element, boundLabel);
        if (RenderElement* rendered = std::get_if<RenderElement>(&built))
            scene.elements.push_back(std::move(*rendered));
        else
            scene.omissions.push_back(std::move(std::get<RenderOmission>(built)));
    }
    return scene;
}

} // namespace

RenderScene buildScene(const ElementList& elements) {
    return renderSceneOf(elements);
}

RenderScene buildScene(std::span<const Element> elements) {
    return renderSceneOf(elements);
}

RenderElementOutcome build(const Element& element, const std::optional<Rect>& boundLabel) {
    return outcome(Builds::any(element, boundLabel));
}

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

RenderElementOutcome buildShape(const Element& element) {
    return outcome(Builds::shape(element));
}

std::optional<RenderPathTrace> pathTrace(const Element& element, const std::optional<Rect>& boundLabel) {
    Builds::Built built = Builds::any(element, boundLabel);
    RenderElement* rendered = std::get_if<RenderElement>(&built);
    if (rendered == nullptr)
        return std::nullopt;
    RenderPathTrace trace{element.id(), rendered->transform.localToWorldTransform, {}};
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
