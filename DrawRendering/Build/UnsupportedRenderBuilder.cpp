#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"

namespace vantiro {

namespace detail::ElementBuilds {

Built unsupported(const Element& element, const UnsupportedElement& unsupported) {
    namespace Steps = RenderBuildSteps;
    // Without best-effort bounds the program cannot know where the element lies.
    if (!unsupported.bestEffortBounds)
        return RenderOmission{element.id(),
                              RenderOmission::Reason::unsupportedWithoutBounds(unsupported.type)};
    const std::optional<ElementTransform> transform = Steps::transform(element);
    const Rect& frame = element.common().geometry.frame;
    const std::optional<Rect> box =
        Rect::make(0, 0, frame.size().width().value(), frame.size().height().value());
    if (!transform || !box)
        return Steps::omitted(element);

    // A grey dashed box whatever the element's stored style, which the program cannot know to mean
    // anything for this type.
    const RenderStroke outline{RenderColor::make(0.5, 0.5, 0.5, 1), 1, DashPattern{{4, 4}}, StrokeCap::butt};
    std::vector<RenderPrimitive> primitives;
    primitives.push_back(RenderPlaceholderPrimitive{*box, unsupported.type, outline});
    return Steps::finish(element, *transform, std::move(primitives), {});
}

} // namespace detail::ElementBuilds

} // namespace vantiro
