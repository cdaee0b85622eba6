/*
 * Turns the pressed tool into a draft provider primed with a prototype element.
 * makeDrawingProvider gathers what the providers share (the current style, the insertion position
 * and an element factory over the store's providers) and passes it to one of two helpers, which
 * build the prototype and wrap it. The defaults are read at each call, so a changed style reaches
 * the next provider made.
 */
#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"

#include "DrawEditor/DraftProviders/GenericShapeDraftProvider.hpp"
#include "DrawEditor/DraftProviders/LinearDraftProvider.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"

namespace vantiro {

namespace {

std::unique_ptr<GestureDraftProvider> makeShapeProvider(GenericShapeKind kind, const ElementFactory& factory,
                                                        const ElementFactoryOptions& options,
                                                        std::int64_t position,
                                                        const GridSnapContext& snapContext) {
    // This frame is only a placeholder: GenericShapeDraftProvider::draft replaces the prototype's
    // geometry with the dragged frame.
    const Rect zero;
    // The lambda is called on the spot so that the prototype is initialised in one step. Triangle
    // breaks out to the return after the switch, which gives the lambda a result on every path.
    Element prototype = [&] {
        switch (kind) {
        case GenericShapeKind::rectangle:
            return factory.makeRectangle(zero, options);
        case GenericShapeKind::ellipse:
            return factory.makeEllipse(zero, options);
        case GenericShapeKind::diamond:
            return factory.makeDiamond(zero, options);
        case GenericShapeKind::triangle:
            break;
        }
        return factory.makeTriangle(zero, options);
    }();
    return std::make_unique<GenericShapeDraftProvider>(kind, position, factory, std::move(prototype),
                                                       snapContext);
}

std::unique_ptr<GestureDraftProvider>
makeLinearProvider(LinearToolKind kind, const ElementFactory& factory, const ElementFactoryOptions& options,
                   const DrawingDefaults& defaults, std::int64_t position, const GridSnapContext& snapContext,
                   const ViewportTransform& transform, const SceneSnapshot& snapshot) {
    const ArrowheadPair& arrowheads = defaults.arrowheads(kind);
    ElementFactory::LinearContent content;
    // Two coincident points give the prototype a start and an end before any drag.
    content.points = {Point::zero(), Point::zero()};
    content.startArrowhead = DrawingOptions::arrowhead(arrowheads.start);
    content.endArrowhead = DrawingOptions::arrowhead(arrowheads.end);
    std::expected<Element, ElementFactoryError> prototype = kind == LinearToolKind::arrow
                                                                ? factory.makeArrow(content, options)
                                                                : factory.makeLine(content, options);
    // The linear makers can report an error, unlike the shape makers above; it becomes null, the
    // same answer as for a tool that has no provider here.
    if (!prototype)
        return nullptr;
    std::optional<ArrowBindingDraftContext> bindingContext;
    // For a line the context stays empty, and the snapshot and transform go unused.
    if (kind == LinearToolKind::arrow)
        bindingContext = ArrowBindingDraftContext{snapshot, transform};
    return std::make_unique<LinearDraftProvider>(kind, position, factory, std::move(*prototype), snapContext,
                                                 std::move(bindingContext));
}

} // namespace

std::unique_ptr<GestureDraftProvider> makeDrawingProvider(ToolID tool, const GridSnapContext& snapContext,
                                                          const ViewportTransform& transform,
                                                          const EditorStore& store,
                                                          const DrawingDefaultsAccess& defaults) {
    const DrawingDefaults& current = defaults.drawingDefaults();
    ElementFactoryOptions options;
    // The ordinary width scale serves lines and arrows as well as shapes; arrowheads are set
    // separately in makeLinearProvider.
    options.style = current.shapeStyle();
    const SceneSnapshot& snapshot = store.snapshot();
    // One past the last element, so the draft comes after the existing ones: with five elements,
    // numbered 0 to 4, it is 5.
    const auto position = static_cast<std::int64_t>(snapshot.elements.size());
    const ElementFactory factory(store.providers());
    switch (tool) {
    case ToolID::rectangle:
        return makeShapeProvider(GenericShapeKind::rectangle, factory, options, position, snapContext);
    case ToolID::ellipse:
        return makeShapeProvider(GenericShapeKind::ellipse, factory, options, position, snapContext);
    case ToolID::diamond:
        return makeShapeProvider(GenericShapeKind::diamond, factory, options, position, snapContext);
    case ToolID::triangle:
        return makeShapeProvider(GenericShapeKind::triangle, factory, options, position, snapContext);
    case ToolID::arrow:
        return makeLinearProvider(LinearToolKind::arrow, factory, options, current, position, snapContext,
                                  transform, snapshot);
    case ToolID::line:
        return makeLinearProvider(LinearToolKind::line, factory, options, current, position, snapContext,
                                  transform, snapshot);
    // These tools are spelled out instead of falling to a default, so a compiler that checks enum
    // switches can point at a newly added ToolID.
    case ToolID::select:
    case ToolID::hand:
    case ToolID::pencil:
    case ToolID::text:
        break;
    }
    return nullptr;
}

} // namespace vantiro
