/*
 * Writes a placeholder's label in a single pass: the presentation supplies the text, font,
 * baseline and clip frame, the text is shaped from UTF-16, and Cairo draws it inside the frame.
 * Both cases that draw nothing return before the context is touched.
 */
#include "DrawRendering/Renderer/CairoRendererPlaceholder.hpp"

#include "DrawRendering/Placeholder/RenderPlaceholderLabelPresentation.hpp"
#include "DrawRendering/Renderer/CairoPrimitivePath.hpp"
#include "Platform/Text/ShapedLine.hpp"
#include "Platform/Unicode/Unicode.hpp"

namespace vantiro {

namespace detail {

void drawPlaceholderLabel(cairo_t* context, const RenderPlaceholderPrimitive& placeholder) {
    const RenderPlaceholderLabelPresentation presentation =
        RenderPlaceholderLabelPresentation::make(placeholder);
    if (!presentation.hasLabel())
        return;
    const Text::Font font = presentation.font();
    const std::optional<Point> origin = presentation.baselineOrigin(font);
    if (!origin)
        return;
    const Text::ShapedLine line = Text::ShapedLine::shape(Unicode::toUtf16(presentation.label), font);
    const Rect& frame = presentation.clipFrame;
    GeometryPath box;
    box.commands = {PathCommand::move(frame.origin()), PathCommand::line(Point{frame.maxX(), frame.minY()}),
                    PathCommand::line(Point{frame.maxX(), frame.maxY()}),
                    PathCommand::line(Point{frame.minX(), frame.maxY()}), PathCommand::close()};
    // Cairo can only shrink a clip, so the restore below is what lifts it. The returns above come
    // before this save and leave nothing to undo.
    cairo_save(context);
    CairoPrimitivePath(context, box, 0).appendForFill(context);
    cairo_clip(context);
    setSourceColor(context, presentation.color);
    line.draw(context, origin->x.value(), origin->y.value());
    cairo_restore(context);
}

} // namespace detail

} // namespace vantiro
