// The SVG output drawn by another renderer (librsvg's rsvg-convert) against the PNG export of the same
// document: per pixel where the drawing has no pattern fills or only hatch lines, on block averages where
// it has zigzags, whose phase along their lines the two formats lay differently.
#include "tests/DrawExport/SVGTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace vantiro;
using namespace vantiro::SVGTest;

namespace {

using ExportTest::DecodedPNG;
using ExportTest::rect;

Point comparisonPoint(double x, double y) {
    return *Point::make(x, y);
}

PreparedExportDocument comparisonDocument(const std::vector<Element>& elements,
                                          ExportBackgroundMode background) {
    RenderScene scene = renderScene(elements);
    EXPECT_TRUE(scene.omissions.empty());
    // Whole units, so that both renderers put the drawing on the same pixel grid.
    return ExportTest::document(std::move(scene), rect(0, 0, 320, 200), background,
                                RenderColor{1, 0.98, 0.9, 1});
}

struct ComparisonPair {
    DecodedPNG png;
    DecodedPNG svg;
};

ComparisonPair comparisonRenders(const PreparedExportDocument& document, double scale) {
    const SVGDocument svg = writeSVG(PreparedSVGExport::from(document, false));
    std::optional<DecodedPNG> rendered = rsvgRendered(svg.data, scale);
    EXPECT_TRUE(rendered.has_value())
        << "rsvg-convert (Debian package librsvg2-bin, from scripts/install-deps) "
           "could not render the SVG";
    ComparisonPair pair{pngRendered(document, scale), rendered.value_or(DecodedPNG{})};
    EXPECT_EQ(pair.png.width, pair.svg.width);
    EXPECT_EQ(pair.png.height, pair.svg.height);
    return pair;
}

// Premultiplied, so that colour under full transparency does not count.
std::array<double, 4> comparisonPremultiplied(const DecodedPNG& image, std::int64_t x, std::int64_t y) {
    const DecodedPNG::Pixel p = image.at(x, y);
    const double a = p.alpha / 255.0;
    return {p.red * a, p.green * a, p.blue * a, static_cast<double>(p.alpha)};
}

struct ComparisonDifference {
    double largest = 0;      // the largest channel difference, 0 to 255
    double fractionOver = 0; // of the pixels (or blocks) differing by more than the bound
};

ComparisonDifference comparisonDifference(const ComparisonPair& pair, std::int64_t block, double bound) {
    ComparisonDifference difference;
    std::int64_t over = 0, count = 0;
    for (std::int64_t by = 0; by + block <= pair.png.height; by += block)
        for (std::int64_t bx = 0; bx + block <= pair.png.width; bx += block) {
            std::array<double, 4> a{}, b{};
            for (std::int64_t y = by; y < by + block; ++y)
                for (std::int64_t x = bx; x < bx + block; ++x) {
                    const auto pa = comparisonPremultiplied(pair.png, x, y),
                               pb = comparisonPremultiplied(pair.svg, x, y);
                    for (int c = 0; c < 4; ++c) {
                        a[c] += pa[c];
                        b[c] += pb[c];
                    }
                }
            double largest = 0;
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(a[c] - b[c]) / static_cast<double>(block * block));
            difference.largest = std::max(difference.largest, largest);
            over += largest > bound ? 1 : 0;
            ++count;
        }
    difference.fractionOver = count > 0 ? static_cast<double>(over) / static_cast<double>(count) : 1;
    return difference;
}

std::vector<Element> comparisonSolidScene() {
    Styling filled{.background = "#a5d8ff"};
    Styling dashed{.stroke = "#e03131", .background = "#ffc9c9", .width = 4, .strokeStyle = "dashed"};
    Styling dotted{.stroke = "#2f9e44", .width = 2, .strokeStyle = "dotted"};
    Styling faint{.stroke = "#1971c2", .background = "#ffec99", .opacity = 60};
    return {
        sceneElement("box", ElementKind::rectangle(), rect(20, 20, 110, 60), filled),
        sceneElement("oval", ElementKind::ellipse(), rect(150, 24, 120, 70), dashed, 0.35),
        sceneElement("gem", ElementKind::diamond(), rect(30, 110, 90, 70), dotted),
        sceneElement("tri", ElementKind::triangle(), rect(200, 110, 80, 70), faint, -0.2),
        sceneArrow("arrow", comparisonPoint(60, 95), {comparisonPoint(0, 0), comparisonPoint(200, 60)},
                   "circle_outline", "triangle_outline", Styling{.width = 2}),
        sceneArrow("bar", comparisonPoint(140, 185), {comparisonPoint(0, 0), comparisonPoint(160, 0)}, "bar",
                   "dot"),
    };
}

TEST(SVGRenderingComparison, MatchesThePNGExportPixelByPixelWithoutPatterns) {
    for (const ExportBackgroundMode background :
         {ExportBackgroundMode::document, ExportBackgroundMode::transparent}) {
        SCOPED_TRACE(background == ExportBackgroundMode::document ? "document background" : "transparent");
        const ComparisonPair pair =
            comparisonRenders(comparisonDocument(comparisonSolidScene(), background), 2);
        if (pair.png.width != pair.svg.width || pair.png.height != pair.svg.height)
            continue;
        // The two rasterise the same paths alike; only the antialiased edge of a mask may differ a little.
        const ComparisonDifference difference = comparisonDifference(pair, 1, 8);
        EXPECT_LE(difference.largest, 96) << "a pixel differs by more than edge antialiasing explains";
        EXPECT_LE(difference.fractionOver, 0.001) << "too many pixels differ by more than 8 levels";
    }
}

TEST(SVGRenderingComparison, FillsAClosedLineAsThePNGExportDoes) {
    Styling region{.stroke = "#1e1e1e", .background = "#ffc9c9"};
    // A region drawn with the line tool: its last point lies on its first.
    const std::vector<Element> elements{sceneArrow(
        "hull", comparisonPoint(40, 30),
        {comparisonPoint(0, 0), comparisonPoint(200, 0), comparisonPoint(120, 120), comparisonPoint(0, 0)},
        std::nullopt, std::nullopt, region)};
    const ComparisonPair pair =
        comparisonRenders(comparisonDocument(elements, ExportBackgroundMode::document), 1);
    if (pair.png.width != pair.svg.width || pair.png.height != pair.svg.height)
        return;
    // Well inside the outline: the region's background, in both.
    for (const DecodedPNG* image : {&pair.png, &pair.svg}) {
        const DecodedPNG::Pixel inside = image->at(140, 60);
        EXPECT_EQ(inside.red, 0xff);
        EXPECT_EQ(inside.green, 0xc9);
        EXPECT_EQ(inside.blue, 0xc9);
    }
    EXPECT_LE(comparisonDifference(pair, 1, 8).fractionOver, 0.001);
}

TEST(SVGRenderingComparison, DrawsHatchLinesOnThePNGExportsLines) {
    // Wide lines far apart, so that only their antialiased edges can differ; lines half a spacing apart
    // would differ along every line.
    Styling hachure{.background = "#1971c2", .fill = "hachure", .width = 4};
    Styling crossed{.stroke = "#e03131", .background = "#2f9e44", .fill = "cross-hatch", .width = 4};
    const std::vector<Element> elements{
        sceneElement("hatched", ElementKind::rectangle(), rect(16, 16, 130, 80), hachure),
        sceneElement("crossed", ElementKind::rectangle(), rect(170, 16, 130, 90), crossed),
        sceneElement("turned", ElementKind::rectangle(), rect(60, 120, 200, 60), hachure, 0.3),
    };
    const ComparisonPair pair =
        comparisonRenders(comparisonDocument(elements, ExportBackgroundMode::document), 2);
    if (pair.png.width != pair.svg.width || pair.png.height != pair.svg.height)
        return;
    const ComparisonDifference difference = comparisonDifference(pair, 1, 16);
    EXPECT_LE(difference.fractionOver, 0.01) << "the hatch lines lie apart";
}

TEST(SVGRenderingComparison, DrawsAStrokeOfWidthZeroAsThePNGExportsHairline) {
    Styling hairline{.stroke = "#1e1e1e", .width = 0};
    const std::vector<Element> elements{
        sceneElement("hairline", ElementKind::rectangle(), rect(40.5, 120.5, 200, 60), hairline),
        sceneArrow("thin", comparisonPoint(30.5, 20.5), {comparisonPoint(0, 0), comparisonPoint(250, 80)},
                   std::nullopt, std::nullopt, hairline),
    };
    // At scale 1, where an SVG viewer's pixel is the bitmap's: one pixel wide in both.
    const ComparisonPair pair =
        comparisonRenders(comparisonDocument(elements, ExportBackgroundMode::document), 1);
    if (pair.png.width != pair.svg.width || pair.png.height != pair.svg.height)
        return;
    // The rectangle's top edge is drawn, and dark, in both.
    for (const DecodedPNG* image : {&pair.png, &pair.svg})
        EXPECT_LT(image->at(140, 120).red, 0x80);
    EXPECT_LE(comparisonDifference(pair, 1, 16).fractionOver, 0.001);
}

TEST(SVGRenderingComparison, MatchesThePNGExportOnBlockAveragesWithPatterns) {
    Styling hachure{.background = "#1971c2", .fill = "hachure"};
    Styling crossed{.stroke = "#e03131", .background = "#2f9e44", .fill = "cross-hatch", .width = 1};
    Styling zigzag{.background = "#f08c00", .fill = "zigzag", .width = 4};
    const std::vector<Element> elements{
        sceneElement("hatched", ElementKind::rectangle(), rect(16, 16, 130, 80), hachure),
        sceneElement("crossed", ElementKind::ellipse(), rect(170, 16, 130, 90), crossed, 0.4),
        sceneElement("zig", ElementKind::diamond(), rect(40, 110, 200, 80), zigzag),
    };
    const ComparisonPair pair =
        comparisonRenders(comparisonDocument(elements, ExportBackgroundMode::document), 1);
    if (pair.png.width != pair.svg.width || pair.png.height != pair.svg.height)
        return;
    // Blocks of three hatch spacings even out the phase; a missing hatch would move a block by about 29
    // levels, a missing cross-hatch or zigzag by far more.
    EXPECT_LE(comparisonDifference(pair, 24, 12).largest, 12);
    // Pixel by pixel the phases differ: the comparison above is not vacuous.
    EXPECT_GT(comparisonDifference(pair, 1, 16).fractionOver, 0.01);
}

} // namespace
