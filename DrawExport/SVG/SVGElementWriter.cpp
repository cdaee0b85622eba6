/*
 * Writes the scene's elements into the body, each as a group that carries its transform, with its
 * paths, texts and placeholders in local coordinates. On the way it registers what the body refers
 * to: hatch patterns, clips and masks in the definition table, fonts in SVGFontEmbedding. Those
 * entries are turned into text only after all elements are done. On a transparent background,
 * fills in the canvas colour become holes cut by a mask instead of painted areas.
 */
#include "DrawExport/SVG/SVGWriter.hpp"

#include "DrawRendering/Fonts/BundledTextFontDescriptors.hpp"
#include "DrawRendering/Placeholder/RenderPlaceholderLabelPresentation.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

namespace {

// SVG reads matrix(a b c d e f) as x' = a*x + c*y + e and y' = b*x + d*y + f, so here x' = m11*x +
// m21*y + tx. Swapping m12 and m21 would turn rotations the other way.
std::expected<std::string, SVGExportError> svgTransformText(const AffineTransform2D& transform) {
    const double numbers[] = {transform.m11.value(), transform.m12.value(), transform.m21.value(),
                              transform.m22.value(), transform.tx.value(),  transform.ty.value()};
    return "matrix(" + VANTIRO_TRY(SVGXMLWriter::numberList(numbers)) + ")";
}

std::string svgURL(const std::string& id) {
    return "url(#" + id + ")";
}

// The path data comes before the fill, so a path with nothing to draw returns before it can
// register a pattern that no element would use.
SVGWriter::Result svgWritePrimitive(const RenderPrimitive& primitive, const PreparedSVGExport& prepared,
                                    bool knockout, SVGXMLWriter& body, SVGDefinitionTable& definitions,
                                    SVGFontEmbedding& fonts) {
    if (const RenderPathPrimitive* path = primitive.asPath()) {
        std::optional<std::string> data = VANTIRO_TRY(SVGWriter::pathData(path->path));
        if (!data)
            return {};
        SVGXMLWriter::Attributes attributes{{"d", std::move(*data)}};
        SVGXMLWriter::Attributes fill =
            VANTIRO_TRY(SVGWriter::fillAttributes(*path, prepared, knockout, definitions));
        SVGXMLWriter::Attributes stroke = VANTIRO_TRY(SVGWriter::strokeAttributes(path->stroke));
        attributes.reserve(1 + fill.size() + stroke.size());
        std::move(fill.begin(), fill.end(), std::back_inserter(attributes));
        std::move(stroke.begin(), stroke.end(), std::back_inserter(attributes));
        body.empty("path", attributes);
        return {};
    }
    if (const RenderTextPrimitive* text = primitive.asText())
        return SVGWriter::writeText(*text, body, fonts);
    if (const RenderPlaceholderPrimitive* placeholder = primitive.asPlaceholder())
        return SVGWriter::writePlaceholder(*placeholder, body, definitions);
    return {};
}

} // namespace

// Without a knockout the primitives are written in their own order. With one, all others go into a
// masked group first and the knockout primitives follow outside it, so their outlines end up on
// top.
SVGWriter::Result SVGWriter::writeElement(const RenderElement& element, const PreparedSVGExport& prepared,
                                          SVGXMLWriter& body, SVGDefinitionTable& definitions,
                                          SVGFontEmbedding& fonts) {
    body.open("g", {{"transform", VANTIRO_TRY(svgTransformText(element.transform.localToWorldTransform))}});
    const std::optional<SVGKnockout> knockout = knockoutMask(element, prepared, definitions);
    const RenderPrimitiveList& primitives = element.primitives;
    if (!knockout) {
        for (const RenderPrimitive& primitive : primitives)
            VANTIRO_TRY(svgWritePrimitive(primitive, prepared, false, body, definitions, fonts));
    } else {
        // The mask sits on an inner group, inside the one with the transform. Its region and paths
        // are therefore read in the element's local coordinates, the ones knockoutMask collected
        // them in.
        body.open("g", {{"mask", svgURL(knockout->maskID)}});
        std::size_t next = 0; // the next index of the knockout list
        for (std::size_t i = 0; i < primitives.size(); ++i) {
            // knockoutMask collects the indices in ascending order, so one pass with a single
            // cursor is enough. With primitives 0 to 3 and indices 1 and 3, this loop writes 0 and
            // 2, and the loop after the group writes 1 and 3.
            if (next < knockout->indices.size() && knockout->indices[next] == i) {
                ++next;
                continue;
            }
            VANTIRO_TRY(svgWritePrimitive(primitives[i], prepared, false, body, definitions, fonts));
        }
        body.close();
        // These shapes lose their canvas fill but keep their stroke. Inside the masked group, the
        // half of the stroke that lies over the hole would be cut away too.
        for (const std::size_t index : knockout->indices)
            VANTIRO_TRY(svgWritePrimitive(primitives[index], prepared, true, body, definitions, fonts));
    }
    body.close();
    return {};
}

// Finds the paths filled with the canvas background and registers one mask that subtracts them
// all. Returns no value when the background isn't transparent, when there is no such path, or when
// no bounds can be had; the element is then written without a mask. The mask is added as the last
// step, so these early returns leave no unused definition behind.
std::optional<SVGKnockout> SVGWriter::knockoutMask(const RenderElement& element,
                                                   const PreparedSVGExport& prepared,
                                                   SVGDefinitionTable& definitions) {
    if (prepared.options.common.background != ExportBackgroundMode::transparent)
        return std::nullopt;
    std::vector<std::size_t> indices;
    std::vector<GeometryPath> subtracting;
    const RenderPrimitiveList& primitives = element.primitives;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const RenderPathPrimitive* path = primitives[i].asPath();
        if (path != nullptr && path->fill && path->fill->paint.isCanvasBackground()) {
            indices.push_back(i);
            subtracting.push_back(path->path);
        }
    }
    if (indices.empty())
        return std::nullopt;
    // The identity transform keeps the bounds in local coordinates, as the group's transform is
    // applied by the SVG itself.
    const std::optional<Rect> bounds = RenderBounds::visualBounds(primitives, AffineTransform2D::identity());
    if (!bounds)
        return std::nullopt;
    // Whatever lies outside a mask's region is hidden, so the region has to cover everything the
    // element draws. The extra unit keeps the edges clear of its border.
    const std::optional<Rect> region = bounds->expanded(Scalar::constant(1));
    if (!region)
        return std::nullopt;
    return SVGKnockout{definitions.addMask(*region, std::move(subtracting)), std::move(indices)};
}

// Gives one of three results: no fill, a plain colour with its opacity, or a reference to a
// pattern. The pattern case has no fill-opacity because writePattern puts the colour's alpha on
// the tile's lines.
std::expected<SVGXMLWriter::Attributes, SVGExportError>
SVGWriter::fillAttributes(const RenderPathPrimitive& primitive, const PreparedSVGExport& prepared,
                          bool knockout, SVGDefinitionTable& definitions) {
    if (!primitive.fill || (knockout && primitive.fill->paint.isCanvasBackground()))
        return SVGXMLWriter::Attributes{{"fill", "none"}};
    const RenderFill& fill = *primitive.fill;
    // A paint without a colour of its own stands for the canvas, so it takes the canvas colour of
    // this export.
    const RenderColor color = fill.paint.asColor() != nullptr ? *fill.paint.asColor() : prepared.canvasColor;
    const char* rule = primitive.fillRule == FillRule::evenOdd ? "evenodd" : "nonzero";
    if (fill.pattern.isSolid())
        return SVGXMLWriter::Attributes{{"fill", SVGXMLWriter::hexColor(color)},
                                        {"fill-opacity", VANTIRO_TRY(SVGXMLWriter::number(color.alpha))},
                                        {"fill-rule", rule}};
    // The key holds the resolved colour, so the same hatch in two colours gives two tiles, while a
    // canvas fill and an explicit fill of equal colour share one.
    const std::string id = definitions.patternID(SVGPatternKey{fill.pattern, fill.patternLineWidth, color});
    return SVGXMLWriter::Attributes{{"fill", svgURL(id)}, {"fill-rule", rule}};
}

std::expected<SVGXMLWriter::Attributes, SVGExportError>
SVGWriter::strokeAttributes(const std::optional<RenderStroke>& stroke) {
    if (!stroke)
        return SVGXMLWriter::Attributes{{"stroke", "none"}};
    // A width of 0 is a hairline, one pixel wide whatever the scale, as the bitmap renderer draws it; a
    // stroke-width of 0 would leave the stroke out altogether.
    const bool hairline = stroke->width == 0;
    SVGXMLWriter::Attributes attributes{
        {"stroke", SVGXMLWriter::hexColor(stroke->color)},
        {"stroke-opacity", VANTIRO_TRY(SVGXMLWriter::number(stroke->color.alpha))},
        {"stroke-width", VANTIRO_TRY(SVGXMLWriter::number(hairline ? 1.0 : stroke->width))},
        {"stroke-linecap", stroke->cap == StrokeCap::round ? "round" : "butt"},
        {"stroke-linejoin", "round"}};
    if (hairline)
        attributes.push_back({"vector-effect", "non-scaling-stroke"});
    // SVG draws a dash list that adds up to zero as a solid line, so an empty or all-zero list is
    // left out with the same result. Segments of 4 and 0 are still written, as one length is above
    // zero.
    if (stroke->dash) {
        const std::vector<double>& segments = stroke->dash->segments;
        if (std::any_of(segments.begin(), segments.end(), [](double length) { return length > 0; }))
            attributes.push_back({"stroke-dasharray", VANTIRO_TRY(SVGXMLWriter::numberList(segments))});
    }
    return attributes;
}

// Writes one text element per non-empty line, placed at the line's own origin. A text that isn't
// laid out, is invisible or has only empty lines writes nothing and counts as success.
SVGWriter::Result SVGWriter::writeText(const RenderTextPrimitive& text, SVGXMLWriter& body,
                                       SVGFontEmbedding& fonts) {
    if (text.layout == nullptr || !text.layout->isLaidOut())
        return {};
    const TextLayout& layout = *text.layout;
    const RenderColor color = text.color.applyingOpacity(text.opacity);
    // Written as a negation so that an alpha that is not a number also ends here.
    if (!(color.alpha > 0))
        return {};
    const bool anyLine = std::any_of(layout.lines.begin(), layout.lines.end(),
                                     [](const TextLine& line) { return !line.content.empty(); });
    if (!anyLine)
        return {};
    // This call may add the font to the document, so it must stay below the early returns;
    // otherwise text that is never written would still embed its font.
    const std::optional<std::string> alias = fontFamilyAlias(layout.font.postScriptName, fonts);
    const std::string family = fontFamilyList(layout.font, alias);
    const std::string fontSize = VANTIRO_TRY(SVGXMLWriter::number(layout.font.pointSize));
    const std::string fill = SVGXMLWriter::hexColor(color);
    const std::string fillOpacity = VANTIRO_TRY(SVGXMLWriter::number(color.alpha));
    for (const TextLine& line : layout.lines) {
        if (line.content.empty())
            continue;
        SVGXMLWriter::Attributes attributes{{"y", VANTIRO_TRY(SVGXMLWriter::number(line.origin.y.value()))}};
        const double advance = line.advanceWidth;
        // Anchoring the line at its middle and setting textLength keeps it in the measured width
        // even when the viewer uses another font. With an origin x of 10 and an advance of 80, x
        // is 50 and the glyphs are fitted into 10 to 90. A width of zero or one that isn't finite
        // can't serve as a length, so such a line starts at its origin with its natural width.
        if (advance > 0 && std::isfinite(advance)) {
            attributes.push_back(
                {"x", VANTIRO_TRY(SVGXMLWriter::number(line.origin.x.value() + advance * 0.5))});
            attributes.push_back({"text-anchor", "middle"});
            attributes.push_back({"textLength", VANTIRO_TRY(SVGXMLWriter::number(advance))});
            attributes.push_back({"lengthAdjust", "spacingAndGlyphs"});
        } else {
            attributes.push_back({"x", VANTIRO_TRY(SVGXMLWriter::number(line.origin.x.value()))});
            attributes.push_back({"text-anchor", "start"});
        }
        attributes.push_back({"font-family", family});
        attributes.push_back({"font-size", fontSize});
        attributes.push_back({"fill", fill});
        attributes.push_back({"fill-opacity", fillOpacity});
        // Lets the viewer take the base direction from the line's own characters.
        attributes.push_back({"unicode-bidi", "plaintext"});
        body.element("text", attributes, body.escape(line.content, SVGEscapeContext::text));
    }
    return {};
}

// Returns the family name of the embedded font, or no value if the text has to do without one. The
// first successful call for a font also adds its asset, and later calls find the alias, so a font
// is embedded once however many texts use it.
std::optional<std::string> SVGWriter::fontFamilyAlias(const std::string& postScriptName,
                                                      SVGFontEmbedding& fonts) {
    if (!fonts.embedFonts)
        return std::nullopt;
    if (const auto known = fonts.aliases.find(postScriptName); known != fonts.aliases.end())
        return known->second;
    const std::optional<BundledTextFontDescriptor> descriptor =
        BundledTextFontDescriptors::descriptorNamed(postScriptName);
    if (!descriptor)
        return std::nullopt;
    std::optional<TextFontAsset> asset =
        fonts.fontAssets != nullptr ? fonts.fontAssets->asset(postScriptName) : std::nullopt;
    // The name is noted for the warning in the report. No alias is stored, so the next text with
    // this font asks the catalog again.
    if (!asset) {
        fonts.unembeddablePostScriptNames.insert(postScriptName);
        return std::nullopt;
    }
    fonts.aliases.emplace(postScriptName, descriptor->exportFamilyAlias);
    fonts.embeddedAssets.push_back(std::move(*asset));
    return descriptor->exportFamilyAlias;
}

// The viewer takes the first family it can find: the embedded font, then one installed under the
// PostScript name, then the generic family. The generic name must stay unquoted, or CSS would read
// it as the name of a font.
std::string SVGWriter::fontFamilyList(const TextFontResolution& font,
                                      const std::optional<std::string>& alias) {
    std::string list;
    if (alias)
        list += "\"" + *alias + "\", ";
    list += "\"" + font.postScriptName + "\", ";
    list += font.category == TextFontCategory::monospaced ? "monospace" : "sans-serif";
    return list;
}

// The outline is written in any case, the label only if there is one and its baseline can be
// placed.
SVGWriter::Result SVGWriter::writePlaceholder(const RenderPlaceholderPrimitive& placeholder,
                                              SVGXMLWriter& body, SVGDefinitionTable& definitions) {
    SVGXMLWriter::Attributes outline = VANTIRO_TRY(rectAttributes(placeholder.frame));
    outline.push_back({"fill", "none"});
    SVGXMLWriter::Attributes stroke = VANTIRO_TRY(strokeAttributes(placeholder.outline));
    std::move(stroke.begin(), stroke.end(), std::back_inserter(outline));
    body.empty("rect", outline);

    const RenderPlaceholderLabelPresentation presentation =
        RenderPlaceholderLabelPresentation::make(placeholder);
    if (!presentation.hasLabel())
        return {};
    const std::optional<Point> origin = presentation.baselineOrigin();
    if (!origin)
        return {};
    // Asked for only once the label is certain to be written, so no clip is defined without a
    // user. It cuts off the part of a long label that runs past the frame.
    const std::string clip = definitions.clipID(presentation.clipFrame);
    body.element("text",
                 {{"x", VANTIRO_TRY(SVGXMLWriter::number(origin->x.value()))},
                  {"y", VANTIRO_TRY(SVGXMLWriter::number(origin->y.value()))},
                  {"font-family", presentation.fontPostScriptName()},
                  {"font-size", VANTIRO_TRY(SVGXMLWriter::number(presentation.pointSize))},
                  {"fill", SVGXMLWriter::hexColor(presentation.color)},
                  {"fill-opacity", VANTIRO_TRY(SVGXMLWriter::number(presentation.color.alpha))},
                  {"text-anchor", "start"},
                  {"clip-path", svgURL(clip)}},
                 body.escape(presentation.label, SVGEscapeContext::text));
    return {};
}

} // namespace vantiro
