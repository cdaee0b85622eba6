/*
 * Checks the text the SVG writer produces from a prepared export: layout and number format, tiles
 * shared between fills, masks for arrowheads, embedded fonts with their licences, replaced
 * characters and clipped labels. The tests build render elements, wrap them in a prepared export
 * through one helper, and then compare or search the resulting document. That helper adds the same
 * three notices each time, so the same two warnings recur in the reports. Tests that expect a
 * failure or need another font catalog call the writer directly; the others use a support function
 * that hands back the document itself.
 */
#include "DrawExport/SVG/SVGWriter.hpp"
#include "tests/DrawExport/SVGTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace vantiro;
using namespace vantiro::SVGTest;

namespace {

using ExportTest::rect;

// The result is dereferenced without a check, so callers must pass coordinates that Point::make
// accepts.
Point svgPoint(double x, double y) {
    return *Point::make(x, y);
}

// Draws two sides and closes the path, so despite the name the outline is a right triangle. A side
// of 10 runs from 0,0 to 10,0 to 10,10 and back, and the expected path strings below depend on
// this.
GeometryPath svgSquare(double side) {
    return GeometryPath{{PathCommand::move(svgPoint(0, 0)), PathCommand::line(svgPoint(side, 0)),
                         PathCommand::line(svgPoint(side, side)), PathCommand::close()}};
}

// The default view box is a 100 by 50 area widened by 16 on each side, giving 132 by 82 from
// -16,-16. The canvas colour appears in the output as #ffff80, since 0.5 of 255 rounds to 128, or
// hex 80.
PreparedSVGExport svgPrepared(std::vector<RenderElement> elements, ExportBackgroundMode background,
                              bool embedFonts = true, Rect viewBox = rect(-16, -16, 132, 82)) {
    PreparedExportDocument document = ExportTest::document(RenderScene{std::move(elements), {}}, viewBox,
                                                           background, RenderColor{1, 1, 0.5, 1});
    // The rejected primitive does not become a warning, so reports built from this document start
    // with two warnings, not three.
    document.notices = {ExportNotice::omittedElements(2), ExportNotice::rejectedPrimitives(1),
                        ExportNotice::canvasColorFallback()};
    return PreparedSVGExport::from(std::move(document), embedFonts);
}

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t svgCount(const std::string& text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// Between `open` and `close`, after the first `open`.
std::string svgBetween(const std::string& text, std::string_view open, std::string_view close) {
    // A missing opening text gives an empty result, so a caller that expects content should check
    // for that.
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + open.size();
    // If the closing text is missing, find returns npos, the length stays larger than what is
    // left, and substr returns everything up to the end.
    return text.substr(from, text.find(close, from) - from);
}

TEST(SVGDocument, LaysOutTheDeclarationRootSectionsAndNumbersLineByLine) {
    RenderPathPrimitive box;
    box.path = svgSquare(10);
    box.fill = RenderFill{RenderPaint::color(RenderColor{1, 0, 0, 0.5}), RenderFillPattern::solid(), 1};
    // The tiny dash length tests the number format: it is written as 1e-05, while whole values
    // keep a trailing .0.
    box.stroke = RenderStroke{RenderColor{0, 0, 0, 1}, 2, DashPattern{{8, 0.00001}}, StrokeCap::round};
    RenderPathPrimitive bare;
    bare.path = svgSquare(5);
    // The rule is set on a path without a fill, and the expected line has no fill-rule, since
    // there is nothing for it to act on.
    bare.fillRule = FillRule::evenOdd;
    // Copying the box keeps the geometry the same, so this path differs in the output only by its
    // pattern fill and its missing stroke.
    RenderPathPrimitive hatched = box;
    hatched.fill =
        RenderFill{RenderPaint::color(RenderColor{0, 0, 1, 1}), RenderFillPattern::hachure(8, 0), 1};
    hatched.stroke = std::nullopt;
    const SVGDocument document = writeSVG(svgPrepared({elementWith("a", {box, bare}, rect(10, 20, 10, 10)),
                                                       elementWith("b", {hatched}, rect(0, 0, 10, 10))},
                                                      ExportBackgroundMode::document));
    // The whole text is compared, so any change to attribute order, indentation or number format
    // shows up here. Each element's origin becomes the translation of its group, 10 and 20 for the
    // first, while its paths stay in local coordinates. The hachure gap of 8 gives an 8 by 8 tile
    // with lines on both its top and bottom edges: the tile cuts each line to half its width, and
    // the neighbouring tile supplies the other half.
    EXPECT_EQ(
        document.data,
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" viewBox=\"-16.0 -16.0 132.0 82.0\" "
        "width=\"132.0\" height=\"82.0\">\n"
        "  <defs>\n"
        "    <pattern id=\"d1\" patternUnits=\"userSpaceOnUse\" width=\"8.0\" height=\"8.0\" "
        "patternTransform=\"rotate(0.0)\">\n"
        "      <path d=\"M 0.0 0.0 L 8.0 0.0\" fill=\"none\" stroke=\"#0000ff\" stroke-opacity=\"1.0\" "
        "stroke-width=\"1.0\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "      <path d=\"M 0.0 8.0 L 8.0 8.0\" fill=\"none\" stroke=\"#0000ff\" stroke-opacity=\"1.0\" "
        "stroke-width=\"1.0\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "    </pattern>\n"
        "  </defs>\n"
        "  <rect x=\"-16.0\" y=\"-16.0\" width=\"132.0\" height=\"82.0\" fill=\"#ffff80\" "
        "fill-opacity=\"1.0\"/>\n"
        "  <g transform=\"matrix(1.0 0.0 0.0 1.0 10.0 20.0)\">\n"
        "    <path d=\"M 0.0 0.0 L 10.0 0.0 L 10.0 10.0 Z\" fill=\"#ff0000\" fill-opacity=\"0.5\" "
        "fill-rule=\"nonzero\" stroke=\"#000000\" stroke-opacity=\"1.0\" stroke-width=\"2.0\" "
        "stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-dasharray=\"8.0 1e-05\"/>\n"
        "    <path d=\"M 0.0 0.0 L 5.0 0.0 L 5.0 5.0 Z\" fill=\"none\" stroke=\"none\"/>\n"
        "  </g>\n"
        "  <g transform=\"matrix(1.0 0.0 0.0 1.0 0.0 0.0)\">\n"
        "    <path d=\"M 0.0 0.0 L 10.0 0.0 L 10.0 10.0 Z\" fill=\"url(#d1)\" fill-rule=\"nonzero\" "
        "stroke=\"none\"/>\n"
        "  </g>\n"
        "</svg>\n");
    EXPECT_EQ(document.report.elementCount, 2);
    EXPECT_EQ(document.report.embeddedFontCount, 0);
    EXPECT_EQ(document.report.byteCount, static_cast<std::int64_t>(document.data.size()));
    EXPECT_EQ(document.report.warnings,
              (std::vector{SVGExportWarning::omittedElements(2), SVGExportWarning::canvasColorFallback()}));

    // Nothing drawn: the declaration, the root and the background only; transparent drops the background.
    const SVGDocument empty = writeSVG(svgPrepared({}, ExportBackgroundMode::document));
    // The fourth line is the closing tag of the root.
    EXPECT_EQ(lines(empty.data).size(), 4u);
    EXPECT_EQ(empty.data.find("<defs"), std::string::npos);
    EXPECT_EQ(empty.data.find("<metadata"), std::string::npos);
    EXPECT_EQ(svgCount(writeSVG(svgPrepared({}, ExportBackgroundMode::transparent)).data, "<rect"), 0u);
}

TEST(SVGDocument, ReusesOnePatternAcrossFillsAndSkipsDashesWithoutLength) {
    // Builds elements that differ only in pattern, fill colour and dash list, the three things
    // this test varies.
    const auto filled = [](std::string id, RenderFillPattern pattern, RenderColor color,
                           std::vector<double> dash) {
        RenderPathPrimitive path;
        path.path = svgSquare(20);
        path.fill = RenderFill{RenderPaint::color(color), pattern, 1};
        path.stroke = RenderStroke{RenderColor{0, 0, 0, 1}, 1, DashPattern{std::move(dash)}, StrokeCap::butt};
        return elementWith(std::move(id), {path}, rect(0, 0, 20, 20));
    };
    const RenderColor red{1, 0, 0, 1};
    // Patterns are shared when both shape and colour match. Elements a, c and e use the same red
    // hachure and share d1, the red cross-hatch takes d2 and the green zigzag d3, so five fills
    // need three tiles. None of the dash lists has an entry above zero, so no dash attribute is
    // written for them.
    const SVGDocument document =
        writeSVG(svgPrepared({filled("a", RenderFillPattern::hachure(6, 0.7), red, {}),
                              filled("b", RenderFillPattern::crossHatch(6, 0.7), red, {0, 0}),
                              filled("c", RenderFillPattern::hachure(6, 0.7), red, {-1, 0}),
                              filled("d", RenderFillPattern::zigzag(6, 0.7, 2), RenderColor{0, 1, 0, 1}, {}),
                              filled("e", RenderFillPattern::hachure(6, 0.7), red, {})},
                             ExportBackgroundMode::transparent));
    EXPECT_EQ(svgCount(document.data, "<pattern "), 3u);
    EXPECT_EQ(svgCount(document.data, "fill=\"url(#d1)\""), 3u);
    EXPECT_EQ(svgCount(document.data, "fill=\"url(#d2)\""), 1u);
    EXPECT_EQ(svgCount(document.data, "fill=\"url(#d3)\""), 1u);
    EXPECT_EQ(svgCount(document.data, "stroke-dasharray"), 0u);
    EXPECT_EQ(svgCount(document.data, "fill-opacity"), 0u); // the tiles carry the colour
}

TEST(SVGDocument, MasksAnOutlineArrowheadOutOfItsArrowOnATransparentBackground) {
    const std::vector<Element> arrow{sceneArrow("arrow", svgPoint(10, 10), {svgPoint(0, 0), svgPoint(120, 0)},
                                                "circle_outline", "triangle_outline")};
    RenderScene scene = renderScene(arrow);
    ASSERT_EQ(scene.elements.size(), 1u);
    const RenderElement& element = scene.elements[0];
    // Outline heads are filled with the canvas background to hide the shaft beneath them. The
    // number of such fills is asserted first, because the SVG checks below rely on there being
    // exactly two.
    std::size_t knockouts = 0;
    for (const RenderPrimitive& primitive : element.primitives)
        if (primitive.asPath() && primitive.asPath()->fill &&
            primitive.asPath()->fill->paint.isCanvasBackground())
            ++knockouts;
    ASSERT_EQ(knockouts, 2u);

    // A transparent background offers no colour to cover the shaft with, so the shaft is cut away
    // by a mask instead.
    const SVGDocument transparent = writeSVG(svgPrepared({element}, ExportBackgroundMode::transparent));
    EXPECT_EQ(svgCount(transparent.data, "<mask id=\"d1\" maskUnits=\"userSpaceOnUse\""), 1u);
    // Starting after the definitions puts the element's own group in the first line and the masked
    // group in the second, as a transparent export has no background rectangle in between.
    const std::vector<std::string> body = lines(svgBetween(transparent.data, "</defs>\n", "</svg>"));
    ASSERT_GE(body.size(), 6u);
    EXPECT_EQ(body[1], "    <g mask=\"url(#d1)\">");
    // The shaft inside the masked group, then the two heads with only their outline.
    const auto closing = std::find(body.begin(), body.end(), "    </g>");
    ASSERT_NE(closing, body.end());
    // Counting starts at the end of the masked group, so the shaft inside it is left out and the
    // two heads remain.
    EXPECT_EQ(std::count_if(closing, body.end(),
                            [](const std::string& line) {
                                return line.find("fill=\"none\" stroke=\"#1e1e1e\"") != std::string::npos;
                            }),
              2);
    const std::string mask = svgBetween(transparent.data, "<mask ", "</mask>");
    // Black hides in an SVG mask, so these two shapes remove the areas of the heads from the
    // shaft.
    EXPECT_EQ(svgCount(mask, "fill=\"#000000\" stroke=\"none\""), 2u);

    const SVGDocument opaque = writeSVG(svgPrepared({element}, ExportBackgroundMode::document));
    EXPECT_EQ(opaque.data.find("<mask"), std::string::npos);
    // With a known canvas colour the heads are simply filled with it. The background rectangle has
    // the same fill and opacity, but no fill-rule, so including that attribute in the search keeps
    // it out of the count.
    EXPECT_EQ(svgCount(opaque.data, "fill=\"#ffff80\" fill-opacity=\"1.0\" fill-rule"), 2u);
}

TEST(SVGDocument, EmbedsEachUsedBundledFontOnceWithItsLicence) {
    const RenderTextPrimitive hand = textPrimitive("Hi & <bye>", "ComicRelief-Regular", svgPoint(2, 18));
    const RenderTextPrimitive again = textPrimitive("again", "ComicRelief-Regular", svgPoint(2, 40), 0);
    // This run asks for the monospaced category, which shows up as the generic family at the end
    // of its font list.
    const RenderTextPrimitive code = textPrimitive("int x;", "CascadiaCode-Regular", svgPoint(0, 10), 30, 16,
                                                   TextFontCategory::monospaced);
    const RenderTextPrimitive system = textPrimitive("plain", "DejaVuSans", svgPoint(0, 10));
    const PreparedSVGExport prepared = svgPrepared({elementWith("t", {hand, again}, rect(0, 0, 100, 50)),
                                                    elementWith("c", {code, system}, rect(0, 60, 100, 20))},
                                                   ExportBackgroundMode::document);
    const SVGDocument document = writeSVG(prepared);
    // Four runs name three fonts. DejaVuSans is only referred to by name, and the two runs in
    // ComicRelief-Regular share one face, which leaves two embedded fonts.
    EXPECT_EQ(document.report.embeddedFontCount, 2);
    EXPECT_EQ(svgCount(document.data, "@font-face"), 2u);
    // The centred line starts at 2 and is 40 wide, so its anchor is 2 + 20 = 22. The alias comes
    // before the real font name, so the embedded face takes precedence over an installed font, and
    // a generic family ends the list.
    EXPECT_NE(document.data.find(
                  "<text y=\"18.0\" x=\"22.0\" text-anchor=\"middle\" textLength=\"40.0\" "
                  "lengthAdjust=\"spacingAndGlyphs\" font-family=\"&quot;VantiroExcalifont&quot;, "
                  "&quot;ComicRelief-Regular&quot;, sans-serif\" font-size=\"20.0\" fill=\"#003366\" "
                  "fill-opacity=\"1.0\" unicode-bidi=\"plaintext\">Hi &amp; &lt;bye&gt;</text>"),
              std::string::npos);
    // The 0 passed for this run leaves out textLength, and the line is anchored at its own start,
    // x = 2, not at a centre.
    EXPECT_NE(document.data.find("<text y=\"40.0\" x=\"2.0\" text-anchor=\"start\" font-family"),
              std::string::npos);
    EXPECT_NE(
        document.data.find("font-family=\"&quot;VantiroCascadiaCode&quot;, &quot;CascadiaCode-Regular&quot;, "
                           "monospace\""),
        std::string::npos);
    EXPECT_NE(document.data.find("font-family=\"&quot;DejaVuSans&quot;, sans-serif\""), std::string::npos);

    // The face decodes to the bundled file, under its alias.
    const std::string face = svgBetween(document.data, "font-family: \"VantiroExcalifont\"", "format(");
    const std::string base64 = svgBetween(face, ";base64,", "\")");
    ASSERT_FALSE(base64.empty());
    // Comparing the decoded bytes with the whole file shows that the font is embedded unchanged,
    // without subsetting.
    EXPECT_EQ(base64Decoded(base64), readBytes(bundledFont("Excalifont-Regular.ttf")));

    // Metadata first, with both provenance lines before the one shared licence.
    const std::vector<std::string> all = lines(document.data);
    ASSERT_GT(all.size(), 4u);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix check. The two lines before it are the XML declaration and the root tag.
    EXPECT_EQ(all[2].rfind("  <metadata id=\"font-licenses\">Fonts embedded in this document:", 0), 0u);
    const std::string metadata = svgBetween(document.data, "<metadata id=\"font-licenses\">", "</metadata>");
    EXPECT_EQ(svgCount(metadata, "--- OFL-1.1.txt ---"), 1u);
    // A string that is not found gives npos, the largest value, so being on the left of a
    // less-than also proves that it exists.
    EXPECT_LT(metadata.find("Cascadia Code (CascadiaCode-Regular)"), metadata.find("--- OFL-1.1.txt ---"));
    EXPECT_LT(metadata.find("Comic Relief (ComicRelief-Regular)"), metadata.find("Cascadia Code"));
    EXPECT_LT(document.data.find("</metadata>"), document.data.find("<defs>"));
    EXPECT_LT(document.data.find("</defs>"), document.data.find("<rect"));

    // Without embedding: no alias, no style sheet, no licences, no warning.
    PreparedSVGExport plain = prepared;
    // Only this option changes on the copy, so any difference in the output comes from embedding
    // alone.
    plain.options.embedFonts = false;
    const SVGDocument bare = writeSVG(plain);
    EXPECT_EQ(bare.report.embeddedFontCount, 0);
    for (const char* absent : {"<metadata", "<style", "@font-face", "Vantiro", "<defs"})
        EXPECT_EQ(bare.data.find(absent), std::string::npos) << absent;
    // Both remaining warnings come from the helper's notices. Choosing not to embed is not
    // reported as a font that could not be embedded.
    EXPECT_EQ(bare.report.warnings.size(), 2u);
}

// Finds neither font files nor licences, so a catalog built on it cannot deliver anything to embed
// even for a bundled font.
class SVGNoFontFiles final : public TextFontResourceLoading {
public:
    std::optional<std::filesystem::path> fontURL(std::string_view) const override { return std::nullopt; }
    std::optional<std::filesystem::path> licenseURL(std::string_view) const override { return std::nullopt; }
};

TEST(SVGDocument, CountsReplacedCharactersAndFontsItCouldNotEmbed) {
    // Holds three faults: a control character that XML 1.0 forbids, a byte that never occurs in
    // UTF-8, and a three-byte sequence cut off after two bytes. The literals are split because a
    // hex escape takes in every hex digit after it, so "\x01b" would be read as one character.
    const RenderTextPrimitive controlled =
        textPrimitive(std::string("a\x01") + "b\xff" + "c\xe2\x82", "ComicRelief-Regular", svgPoint(0, 10));
    const RenderTextPrimitive accented = textPrimitive("caf\xc3\xa9", "ComicRelief-Regular", svgPoint(0, 30));
    const PreparedSVGExport prepared = svgPrepared(
        {elementWith("t", {controlled, accented}, rect(0, 0, 50, 50))}, ExportBackgroundMode::document);
    const TextFontAssetCatalog noFiles(std::make_shared<const SVGNoFontFiles>());
    const auto document = SVGWriter::write(prepared, noFiles);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(xmlError(document->data), std::nullopt);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The truncated sequence is replaced
    // once as a whole, not once per byte, which makes three replacements in total.
    EXPECT_NE(document->data.find(">a\xEF\xBF\xBD"
                                  "b\xEF\xBF\xBD"
                                  "c\xEF\xBF\xBD</text>"),
              std::string::npos);
    // A valid two-byte character must pass through unchanged and must not add to the count.
    EXPECT_NE(document->data.find(">caf\xc3\xa9</text>"), std::string::npos);
    EXPECT_EQ(document->report.replacedCharacterCount, 3);
    EXPECT_EQ(document->report.embeddedFontCount, 0);
    // Both runs use the same font, and the warning counts fonts, not runs, so it is 1. The
    // writer's own warnings follow those that came with the document.
    EXPECT_EQ(document->report.warnings,
              (std::vector{SVGExportWarning::omittedElements(2), SVGExportWarning::canvasColorFallback(),
                           SVGExportWarning::replacedCharacters(3), SVGExportWarning::unembeddableFonts(1)}));
    // The alias must disappear along with the face, since no font would be defined under that
    // name.
    EXPECT_EQ(document->data.find("Vantiro"), std::string::npos);
    EXPECT_EQ(document->report.byteCount, static_cast<std::int64_t>(document->data.size()));
}

TEST(SVGDocument, SkipsInvisibleTextAndFailsWholeOnANumberThatIsNotFinite) {
    RenderTextPrimitive faded = textPrimitive("gone", "ComicRelief-Regular", svgPoint(0, 10));
    faded.opacity = 0;
    RenderTextPrimitive emptyLine = textPrimitive("", "ComicRelief-Regular", svgPoint(0, 10));
    // The layout is copied before its status is changed, so that a layout held by another
    // primitive is not altered.
    auto failedLayout =
        std::make_shared<TextLayout>(*textPrimitive("x", "ComicRelief-Regular", svgPoint(0, 1)).layout);
    failedLayout->status = TextLayoutStatus::failed(TextLayoutFailure::invalidTypography);
    // Starts from the faded copy, so the opacity must be set back to 1. Otherwise the run would be
    // skipped for its opacity, and the failed layout would go untested.
    RenderTextPrimitive failed = faded;
    failed.opacity = 1;
    failed.layout = failedLayout;
    const SVGDocument quiet = writeSVG(svgPrepared(
        {elementWith("t", {faded, emptyLine, failed}, rect(0, 0, 50, 50))}, ExportBackgroundMode::document));
    EXPECT_EQ(quiet.data.find("<text"), std::string::npos);
    // A font used only by skipped text is not embedded, even though embedding is on.
    EXPECT_EQ(quiet.report.embeddedFontCount, 0);

    RenderPathPrimitive wide;
    wide.path = svgSquare(4);
    wide.stroke = RenderStroke{RenderColor{0, 0, 0, 1}, std::numeric_limits<double>::infinity(), std::nullopt,
                               StrokeCap::butt};
    // The direct call exposes the error: one width that is not finite makes the whole write fail,
    // and no partial document is returned.
    EXPECT_EQ(SVGWriter::write(
                  svgPrepared({elementWith("w", {wide}, rect(0, 0, 4, 4))}, ExportBackgroundMode::document),
                  *TextFontAssetCatalog::shared()),
              std::unexpected(SVGExportError::serializationFailed));
}

TEST(SVGDocument, WritesAPlaceholderWithItsClippedLabel) {
    // The spaces and the line break around the label are there to be trimmed; the output has just
    // "magic".
    const RenderPlaceholderPrimitive placeholder{
        rect(0, 0, 60, 30), "  magic\n",
        RenderStroke{RenderColor{1, 0, 0, 1}, 1, DashPattern{{4, 4}}, StrokeCap::butt}};
    // The same placeholder is passed twice, so both labels can share one clip path, d1, while each
    // still draws its own frame and text.
    const SVGDocument document = writeSVG(svgPrepared(
        {elementWith("p", {placeholder, placeholder}, rect(0, 0, 60, 30))}, ExportBackgroundMode::document));
    EXPECT_EQ(svgCount(document.data, "<clipPath id=\"d1\" clipPathUnits=\"userSpaceOnUse\">"), 1u);
    EXPECT_EQ(
        svgCount(document.data,
                 "<rect x=\"0.0\" y=\"0.0\" width=\"60.0\" height=\"30.0\" fill=\"none\" stroke=\"#ff0000\""),
        2u);
    EXPECT_EQ(svgCount(document.data, "text-anchor=\"start\" clip-path=\"url(#d1)\">magic</text>"), 2u);
    // The helper turns embedding on by default, so a count of 0 shows that the label does not
    // bring in a bundled font.
    EXPECT_EQ(document.report.embeddedFontCount, 0);
}

} // namespace
