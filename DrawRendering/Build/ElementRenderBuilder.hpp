// Turns scene elements into render elements: one builder per kind, the dispatcher over the kinds, the
// whole-scene build the export engine draws from, and the selection outline of one element. The canvas
// builds through the render cache, which calls the same per-kind builders. Every builder is pure: the same
// element (and label frame) always gives an equal outcome, and a failure turns only that element into an
// omission. The style steps the builders share are in Style/ElementRenderStyle.hpp.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/ElementList.hpp"
#include "DrawRendering/Build/RenderBuildParallelism.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"
#include "DrawRendering/Scene/RenderPathTrace.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include <optional>
#include <span>

namespace vantiro {

namespace ElementRenderBuilder {

// Every element that is not deleted, in list order; lines and arrows are cut around their bound labels.
// Many elements are built on several threads (see RenderBuildParallelism); the scene is the same.
RenderScene buildScene(const ElementList& elements, const RenderBuildParallelism& parallelism = {});
RenderScene buildScene(std::span<const Element> elements, const RenderBuildParallelism& parallelism = {});

// One element whatever its deleted flag; `boundLabel` is the scene frame of its label, read by lines and
// arrows only.
RenderElementOutcome build(const Element& element, const std::optional<Rect>& boundLabel);
// Whether `element` (with `boundLabel`) differs from `source` (with `sourceLabel`) only in where its frame
// sits: kind, style, size and angle alike, a line's label at the same place relative to the frame. Such an
// element builds the same local primitives and traces; only its transform moves.
bool onlyMoved(const Element& source, const std::optional<Rect>& sourceLabel, const Element& element,
               const std::optional<Rect>& boundLabel);
// `built`, which `source` gave with `sourceLabel`, under `element`'s transform when the element only
// moved; absent when it must be built again.
std::optional<RenderElement> translated(const RenderElement& built, const Element& source,
                                        const std::optional<Rect>& sourceLabel, const Element& element,
                                        const std::optional<Rect>& boundLabel);
// The element's selection-traced paths; absent for text, unsupported and omitted elements.
std::optional<RenderPathTrace> pathTrace(const Element& element, const std::optional<Rect>& boundLabel);

RenderElementOutcome buildLinear(const Element& element, const LinearElement& linear,
                                 const std::optional<Rect>& boundLabel);
RenderElementOutcome buildText(const Element& element, const TextElement& text);
RenderElementOutcome buildFreeDraw(const Element& element, const FreeDrawElement& freeDraw);
RenderElementOutcome buildUnsupported(const Element& element, const UnsupportedElement& unsupported);
// Rectangle, ellipse, diamond and triangle, the kind read from the element.
RenderElementOutcome buildShape(const Element& element);

} // namespace ElementRenderBuilder

} // namespace vantiro
