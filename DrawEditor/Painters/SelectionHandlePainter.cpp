/*
 * Draws a selection's frame and handles in view points and returns how many parts it drew.
 * activeHandle first matches the pressed handle against the current layout, and its result steers
 * the rest. With no match, the handles all appear in white; with one, the others vanish and the
 * active one takes the accent colour. The frame comes first, then the endpoint or box handles over
 * it, then the rotation handle.
 */
#include "DrawEditor/Painters/SelectionHandlePainter.hpp"

#include "DrawEditor/Painters/OverlayDrawing.hpp"
#include "DrawEditor/Painters/SelectionAccentColor.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <vector>

namespace vantiro {

namespace {

constexpr RenderColor handleWhite{1.0, 1.0, 1.0, 1.0};

// Decides where activeHandle searches: these four kinds among the box's handles, whatever else
// among its sides.
bool isCornerKind(SelectionBoxHandleKind kind) {
    return kind == SelectionBoxHandleKind::topLeft || kind == SelectionBoxHandleKind::topRight ||
           kind == SelectionBoxHandleKind::bottomRight || kind == SelectionBoxHandleKind::bottomLeft;
}

// Uses up the current path; dash, join and cap stay as the caller set them.
void strokeAccent(cairo_t* context, double width) {
    SelectionAccentColor::setSource(context, SelectionAccentColor::color(1.0));
    cairo_set_line_width(context, width);
    cairo_stroke(context);
}

// The outline is inset by half its width so that it stays within the frame: for a frame 8 wide at
// x 20, its path runs from 20.5 to 27.5 and the stroke covers 20 to 28. The ellipse is added twice
// because filling clears the path.
void handleCircle(cairo_t* context, const Rect& frame, const RenderColor& fill) {
    const double x = frame.minX().value(), y = frame.minY().value();
    const double width = frame.width().value(), height = frame.height().value();
    OverlayDrawing::addEllipse(context, x, y, width, height);
    SelectionAccentColor::setSource(context, fill);
    cairo_fill(context);
    OverlayDrawing::addEllipse(context, x + 0.5, y + 0.5, width - 1.0, height - 1.0);
    strokeAccent(context, 1.0);
}

void handleSquare(cairo_t* context, const Rect& frame, const RenderColor& fill) {
    const double x = frame.minX().value(), y = frame.minY().value();
    const double width = frame.width().value(), height = frame.height().value();
    OverlayDrawing::addRectangle(context, x, y, width, height);
    SelectionAccentColor::setSource(context, fill);
    cairo_fill(context);
    // Keeps the square's corners sharp whatever join was set before; the inset works as in
    // handleCircle.
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
    OverlayDrawing::addRectangle(context, x + 0.5, y + 0.5, width - 1.0, height - 1.0);
    strokeAccent(context, 1.0);
}

} // namespace

// Finds the layout's own counterpart of the pressed handle, so that paint draws it where it is
// now. The result is empty when the affordance belongs to another target or the layout has no such
// handle, and paint then draws the selection as if nothing were pressed.
std::optional<ActiveSelectionHandle>
SelectionHandlePainter::activeHandle(const std::optional<ActiveTransformAffordance>& affordance,
                                     const SelectionHandleLayout& layout) {
    if (!affordance || !(affordance->target == layout.target))
        return std::nullopt;
    const SelectionPressedHandle& pressed = affordance->handle;
    if (const std::optional<SelectionBoxHandleKind> kind = pressed.boxKind()) {
        const SelectionBoxHandleLayout* box = layout.boxLayout();
        if (box == nullptr)
            return std::nullopt;
        if (isCornerKind(*kind)) {
            for (const SelectionBoxHandle& handle : box->handles)
                if (handle.kind == *kind)
                    return ActiveSelectionHandle{handle};
            return std::nullopt;
        }
        // A side is returned as the side itself, not as a handle, which makes paint stroke it as a
        // line.
        for (const SelectionBoxSide& side : box->sides)
            if (side.kind == *kind)
                return ActiveSelectionHandle{side};
        return std::nullopt;
    }
    if (const std::optional<LinearEndpoint> endpoint = pressed.linearEndpoint()) {
        const LinearEndpointHandleLayout* linear = layout.linearLayout();
        if (linear == nullptr)
            return std::nullopt;
        for (const LinearEndpointHandle& handle : linear->handles)
            if (handle.endpoint == *endpoint)
                return ActiveSelectionHandle{handle};
        return std::nullopt;
    }
    // Rotation carries no geometry; paint reads it from the layout, so it counts as active only if
    // the layout has a rotation handle.
    if (pressed.isRotation() && layout.rotation)
        return ActiveSelectionHandle{ActiveSelectionHandle::Rotation{}};
    return std::nullopt;
}

int SelectionHandlePainter::paint(const std::optional<SelectionHandleLayout>& layout, cairo_t* context) {
    return paint(layout, std::nullopt, context);
}

int SelectionHandlePainter::paint(const std::optional<SelectionHandleLayout>& layout,
                                  const std::optional<ActiveTransformAffordance>& activeAffordance,
                                  cairo_t* context) {
    if (!layout)
        return 0;
    Graphics::GraphicsStateGuard guard(context);
    const std::optional<ActiveSelectionHandle> active = activeHandle(activeAffordance, *layout);
    int count = 0;

    // The frame.
    std::vector<Point> framePoints;
    bool dashed = true;
    if (const SelectionBoxHandleLayout* box = layout->boxLayout()) {
        // The frame runs through the centres of the handles, joined in the order given, so that
        // order must go round the box.
        framePoints = box->handleCenters();
        // A box whose target has an element id gets a solid frame; a box without one, or a group
        // frame, gets a dashed one.
        dashed = !layout->target.elementID().has_value();
    } else if (layout->groupFrame) {
        const std::array<Point, 4> corners = layout->groupFrame->viewCorners();
        framePoints.assign(corners.begin(), corners.end());
    }
    // With neither a box nor a group frame the list is empty, and no frame is drawn or counted.
    if (framePoints.size() >= 2) {
        // Keeps the dash pattern from reaching the handle outlines drawn later.
        cairo_save(context);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
        static constexpr double dash[2] = {4.0, 3.0};
        cairo_set_dash(context, dashed ? dash : nullptr, dashed ? 2 : 0, 0.0);
        cairo_new_path(context);
        cairo_move_to(context, framePoints.front().x.value(), framePoints.front().y.value());
        for (std::size_t index = 1; index < framePoints.size(); ++index)
            cairo_line_to(context, framePoints[index].x.value(), framePoints[index].y.value());
        cairo_close_path(context);
        strokeAccent(context, 1.0);
        cairo_restore(context);
        ++count;
    }

    // One fill is enough for all handles: once a handle is active, it is the only one still drawn.
    const RenderColor fill = active ? SelectionAccentColor::color(1.0) : handleWhite;
    if (const LinearEndpointHandleLayout* linear = layout->linearLayout()) {
        // Null also when another kind of handle is active, such as rotation; no endpoint is drawn
        // then. An active endpoint that is bound gets no circle either.
        const LinearEndpointHandle* activeEndpoint =
            active ? std::get_if<LinearEndpointHandle>(&active->value) : nullptr;
        if (!active) {
            for (const LinearEndpointHandle& handle : linear->handles) {
                handleCircle(context, handle.viewFrame, fill);
                ++count;
            }
        } else if (activeEndpoint != nullptr && !activeEndpoint->isBound) {
            handleCircle(context, activeEndpoint->viewFrame, fill);
            ++count;
        }
    } else if (const SelectionBoxHandleLayout* box = layout->boxLayout()) {
        // The active value holds one alternative, so either this thick line or the corner square
        // below is drawn, never both.
        if (const SelectionBoxSide* side = active ? std::get_if<SelectionBoxSide>(&active->value) : nullptr) {
            cairo_save(context);
            cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
            cairo_set_dash(context, nullptr, 0, 0.0);
            cairo_new_path(context);
            cairo_move_to(context, side->viewStart.x.value(), side->viewStart.y.value());
            cairo_line_to(context, side->viewEnd.x.value(), side->viewEnd.y.value());
            strokeAccent(context, 3.0);
            cairo_restore(context);
            ++count;
        }
        if (!active) {
            for (const SelectionBoxHandle& handle : box->handles) {
                handleSquare(context, handle.viewFrame, fill);
                ++count;
            }
        } else if (const SelectionBoxHandle* corner = std::get_if<SelectionBoxHandle>(&active->value)) {
            handleSquare(context, corner->viewFrame, fill);
            ++count;
        }
    }

    // Shown at rest and during a rotation, hidden while another handle is active.
    if (layout->rotation &&
        (!active || std::holds_alternative<ActiveSelectionHandle::Rotation>(active->value))) {
        const SelectionRotationHandleLayout& rotation = *layout->rotation;
        cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
        cairo_new_path(context);
        cairo_move_to(context, rotation.viewAnchor.x.value(), rotation.viewAnchor.y.value());
        cairo_line_to(context, rotation.viewConnectorEnd.x.value(), rotation.viewConnectorEnd.y.value());
        strokeAccent(context, 1.0);
        // Drawn after the connector so that the fill covers the line where they overlap; the two
        // count as one part.
        handleCircle(context, rotation.viewFrame, fill);
        ++count;
    }
    // A box with four handles and a rotation handle gives 1 + 4 + 1 = 6 at rest, and 2 while a
    // corner is active: the frame and that corner.
    return count;
}

} // namespace vantiro
