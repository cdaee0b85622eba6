#include "DrawRendering/Build/ElementRenderBuilder.hpp"

#include "DrawRendering/Labels/BoundLabelIndex.hpp"

namespace vantiro {

namespace ElementRenderBuilder {
namespace {

template <class Elements> RenderScene renderSceneOf(const Elements& elements) {
    const auto labels = BoundLabelIndex::make(elements);
    RenderScene scene;
    for (const Element& element : elements) {
        if (element.common().isDeleted)
            continue;
        std::optional<Rect> boundLabel;
        if (!labels.empty())
            if (auto label = labels.find(element.id()); label != labels.end())
                boundLabel = label->second.frame;
        RenderElementOutcome outcome = build(element, boundLabel);
        if (const RenderElement* rendered = outcome.asRendered())
            scene.elements.push_back(std::move(*rendered));
        else
            scene.omissions.push_back(*outcome.asOmitted());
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
    const ElementKind& kind = element.kind();
    if (const LinearElement* linear = kind.asLinear())
        return buildLinear(element, *linear, boundLabel);
    if (const TextElement* text = kind.asText())
        return buildText(element, *text);
    if (const FreeDrawElement* freeDraw = kind.asFreeDraw())
        return buildFreeDraw(element, *freeDraw);
    if (const UnsupportedElement* unsupported = kind.asUnsupported())
        return buildUnsupported(element, *unsupported);
    return buildShape(element);
}

std::optional<RenderPathTrace> pathTrace(const Element& element, const std::optional<Rect>& boundLabel) {
    const RenderElementOutcome outcome = build(element, boundLabel);
    const RenderElement* rendered = outcome.asRendered();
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
