// The per-kind builders behind ElementRenderBuilder, giving what they made as a variant that the
// whole-scene build can move from; the public builders wrap it into an outcome.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"

#include <optional>

namespace vantiro::detail::ElementBuilds {

using RenderBuildSteps::Built;

Built linear(const Element& element, const LinearElement& linear, const std::optional<Rect>& boundLabel);
Built text(const Element& element, const TextElement& text);
Built freeDraw(const Element& element, const FreeDrawElement& freeDraw);
Built unsupported(const Element& element, const UnsupportedElement& unsupported);
Built shape(const Element& element);
// By kind; only lines and arrows read the label frame.
Built any(const Element& element, const std::optional<Rect>& boundLabel);

} // namespace vantiro::detail::ElementBuilds
