/*
 * Pins down the exact text the SVG writer produces, from escaping and number notation through
 * nested elements and path data to patterns, masks and font faces. Most expectations are whole
 * strings, so a change in attribute order, spacing or digits shows up as a failure. A writer
 * gathers its output and its count of replaced characters as it goes, which is why tests start a
 * fresh one wherever earlier results would mix in. Values that cannot be written are expected to
 * come back as errors, apart from the case where there is simply nothing to write.
 */
#include "DrawExport/SVG/SVGWriter.hpp"
#include "tests/DrawExport/SVGTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantiro;
using namespace vantiro::SVGTest;

namespace {

// U+FFFD in UTF-8, three bytes that stand for one replaced character.
constexpr std::string_view xmlReplacement = "\xEF\xBF\xBD";

// Invalid UTF-8 is replaced by the longest prefix that could still have become a character. E2 82
// before a z is such a prefix and counts once. C0 can start nothing, ED cannot be followed by A0,
// nor F4 by 90, so in those rows each byte counts by itself.
TEST(SVGXMLWriter, EscapesByContextAndReplacesWhatXMLCannotCarry) {
    using enum SVGEscapeContext;
    const std::string r(xmlReplacement);
    struct Case {
        const char* label;
        // A std::string, not a C string, so that the NUL row can carry its zero byte by giving the
        // length 3.
        std::string in;
        SVGEscapeContext context;
        std::string out;
        // Rows that leave this out also check that nothing was counted as replaced.
        std::int64_t replaced = 0;
    };
    // In a style string the space after a hexadecimal escape belongs to the escape. Without it,
    // the b after the escaped quote would be read as another hex digit. Style strings get the
    // markup escapes as well, because the CSS sits inside XML.
    const Case cases[] = {
        {"markup in text", "x<y & z>", text, "x&lt;y &amp; z&gt;"},
        {"quotes stay in text", "a\"b'c\\", text, "a\"b'c\\"},
        {"breaks and tabs stay in text", "a\tb\nc\rd", text, "a\tb\nc\rd"},
        {"quotes in an attribute", "a\"b'c", attribute, "a&quot;b&apos;c"},
        {"breaks and tabs in an attribute", "a\tb\nc\rd", attribute, "a&#9;b&#10;c&#13;d"},
        {"quote and backslash in a style string", "a\"b\\c'", styleString, "a\\22 b\\\\c'"},
        {"tab, line feed and return in a style string", "a\tb\nc\rd", styleString, "a\\9 b\\a c\\d d"},
        {"markup in a style string", "<&>", styleString, "&lt;&amp;&gt;"},
        {"NUL", std::string("a\0b", 3), text, "a" + r + "b", 1},
        {"other C0 controls", "\x01\x0b\x0c\x1f", attribute, r + r + r + r, 4},
        {"DEL and C1 stay", "\x7f\xc2\x80", text, "\x7f\xc2\x80"},
        {"U+FFFE and U+FFFF", "\xef\xbf\xbe\xef\xbf\xbf", text, r + r, 2},
        {"U+FFFD itself is kept", r, text, r},
        {"an emoji passes", "\xf0\x9f\x98\x80", styleString, "\xf0\x9f\x98\x80"},
        {"a stray continuation byte", "a\x80z", text, "a" + r + "z", 1},
        {"a truncated sequence counts once", "a\xe2\x82z", text, "a" + r + "z", 1},
        {"a truncated sequence at the end", "a\xf0\x9f\x98", text, "a" + r, 1},
        {"an overlong encoding", "\xc0\xaf", text, r + r, 2},
        {"an encoded surrogate", "\xed\xa0\x80", text, r + r + r, 3},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", text, r + r + r + r, 4},
        {"accents pass", "caf\xc3\xa9", attribute, "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The count adds up over a writer's life, so each row needs its own writer.
        SVGXMLWriter writer;
        EXPECT_EQ(writer.escape(c.in, c.context), c.out);
        EXPECT_EQ(writer.replacedCharacterCount, c.replaced);
    }
    SVGXMLWriter writer;
    // The leading space belongs to the attribute text, so it can follow a tag name directly, and
    // an empty list adds nothing.
    EXPECT_EQ(writer.attributeText({{"id", "a\"b"}}), " id=\"a&quot;b\"");
    EXPECT_EQ(writer.attributeText({}), "");
}

TEST(SVGXMLWriter, WritesNumbersShortestWithTheDocumentsNotation) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers keep a ".0" and negative zero loses its sign. The notation turns to an
    // exponent of at least two digits below 0.0001 and from 1e16 upwards: 9007199254740992 has
    // sixteen digits and is still written out, while 1e16 is not.
    const Case cases[] = {
        {16, "16.0"},
        {-0.0, "0.0"},
        {0, "0.0"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {100, "100.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {-1.5e-7, "-1.5e-07"},
        {1e20, "1e+20"},
        {9007199254740992.0, "9007199254740992.0"},
        {123456.75, "123456.75"},
        {1e16, "1e+16"},
        {0.00012, "0.00012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SVGXMLWriter::number(c.value), c.text);
        // The text must read back as the same double. The negative zero row passes too, since -0.0
        // equals 0.0.
        EXPECT_EQ(std::stod(*SVGXMLWriter::number(c.value)), c.value);
    }
    // XML attributes in SVG have no notation for infinity or NaN, so these must be errors and
    // never text.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SVGXMLWriter::number(inf), std::unexpected(SVGExportError::serializationFailed));
    EXPECT_EQ(SVGXMLWriter::number(std::nan("")), std::unexpected(SVGExportError::serializationFailed));
    const double list[] = {1, -0.0, 2.5};
    EXPECT_EQ(SVGXMLWriter::numberList(list), "1.0 0.0 2.5");
    // One bad value fails the whole list, so no partial list is returned.
    const double broken[] = {1, inf};
    EXPECT_FALSE(SVGXMLWriter::numberList(broken).has_value());

    // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal. Values above 1 are
    // clamped.
    EXPECT_EQ(SVGXMLWriter::hexByte(0.5), "80");
    EXPECT_EQ(SVGXMLWriter::hexByte(1), "ff");
    EXPECT_EQ(SVGXMLWriter::hexByte(0), "00");
    EXPECT_EQ(SVGXMLWriter::hexByte(1.5), "ff");
    // The alpha of 0.25 does not appear in the colour; the patterns tested below carry it in a
    // separate opacity attribute.
    EXPECT_EQ(SVGXMLWriter::hexColor(RenderColor{1, 0.5, 0, 0.25}), "#ff8000");
}

TEST(SVGXMLWriter, IndentsLinesByDepthAndIgnoresACloseWithNothingOpen) {
    // Starting at depth 1 indents the outermost line by two spaces.
    SVGXMLWriter writer(1);
    // Besides writing nothing, the extra close must not lower the depth, or the group that follows
    // would lose its indent.
    writer.close();
    EXPECT_EQ(writer.output, "");
    writer.open("g", {{"transform", "matrix(1.0 0.0 0.0 1.0 0.0 0.0)"}});
    writer.empty("path", {{"d", "M 0.0 0.0"}, {"fill", "none"}});
    // The content is passed already escaped and must come out unchanged; escaping it again here
    // would double the ampersand's escape.
    writer.element("text", {{"y", "1.0"}}, "a&amp;b");
    writer.close();
    EXPECT_EQ(writer.output, "  <g transform=\"matrix(1.0 0.0 0.0 1.0 0.0 0.0)\">\n"
                             "    <path d=\"M 0.0 0.0\" fill=\"none\"/>\n"
                             "    <text y=\"1.0\">a&amp;b</text>\n"
                             "  </g>\n");
}

// Two layers are checked: the outer result says whether writing failed, the inner optional whether
// there was anything to draw. A path without a move is not an error, only empty.
TEST(SVGPathData, SkipsSegmentsWithoutACurrentPoint) {
    const auto p = [](double x, double y) { return *Point::make(x, y); };
    struct Case {
        const char* label;
        std::vector<PathCommand> commands;
        std::optional<std::string> data;
    };
    // After a close the current point is the start of the subpath, so the line that follows is
    // kept, whereas a line before the first move has no point to start from.
    const Case cases[] = {
        {"a closed line",
         {PathCommand::move(p(0, 0)), PathCommand::line(p(10, 0)), PathCommand::close()},
         "M 0.0 0.0 L 10.0 0.0 Z"},
        {"a line before any move is dropped",
         {PathCommand::line(p(5, 5)), PathCommand::move(p(1, 2))},
         "M 1.0 2.0"},
        {"only a close", {PathCommand::close()}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"curves, and a line after a close",
         {PathCommand::move(p(0, -0.0)), PathCommand::quadraticCurve(p(1, 2), p(3, 4)),
          PathCommand::cubicCurve(p(5, 6), p(7, 8), p(9, 0.5)), PathCommand::close(),
          PathCommand::line(p(1, 1))},
         "M 0.0 0.0 Q 1.0 2.0 3.0 4.0 C 5.0 6.0 7.0 8.0 9.0 0.5 Z L 1.0 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto data = SVGWriter::pathData(GeometryPath{c.commands});
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(*data, c.data);
    }
}

TEST(SVGDefinitionTable, SharesPatternsAndClipsButNeverMasksUnderOneCounter) {
    SVGDefinitionTable table;
    const SVGPatternKey hachure{RenderFillPattern::hachure(8, 0.5), 1, RenderColor{1, 0, 0, 1}};
    // Negative and positive zero compare equal and must lead to the same pattern, whichever of
    // them is seen first.
    const SVGPatternKey zeroSigned{RenderFillPattern::hachure(8, -0.0), 1, RenderColor{1, 0, 0, 1}};
    const SVGPatternKey plainZero{RenderFillPattern::hachure(8, 0.0), 1, RenderColor{1, 0, 0, 1}};
    const Rect frame = ExportTest::rect(0, 0, 10, 10);
    EXPECT_EQ(table.patternID(hachure), "d1");
    EXPECT_EQ(table.clipID(frame), "d2");
    EXPECT_EQ(table.patternID(hachure), "d1");
    // Two masks with the same frame and no paths still get separate ids, and the clip asked for
    // again below keeps d2.
    EXPECT_EQ(table.addMask(frame, {}), "d3");
    EXPECT_EQ(table.addMask(frame, {}), "d4");
    EXPECT_EQ(table.clipID(frame), "d2");
    EXPECT_EQ(table.patternID(zeroSigned), "d5");
    EXPECT_EQ(table.patternID(plainZero), "d5");
    // Eight requests leave five definitions, kept in the order of their ids, so index 3 is d4, the
    // second mask. The size is asserted first because that index is read next.
    ASSERT_EQ(table.ordered().size(), 5u);
    EXPECT_TRUE(std::holds_alternative<SVGDefinitionTable::Mask>(table.ordered()[3]));
}

TEST(SVGDefinitions, WritesPatternTilesMasksAndFontFaces) {
    SVGXMLWriter writer(1);
    // The angle is a quarter of pi and comes out as 45 degrees. The line is drawn on both the top
    // and bottom edge of the tile, as a tile shows only the half of the stroke that lies inside
    // it: 0.75 of the 1.5 on each side.
    ASSERT_TRUE(SVGWriter::writePattern(
        "d1", {RenderFillPattern::hachure(8, std::acos(-1) / 4), 1.5, RenderColor{0, 0, 1, 0.5}}, writer));
    // The zigzag starts and ends at the same height, so neighbouring tiles join up. Its rows lie
    // one tile height of 8 apart: -2, 6 and 14.
    ASSERT_TRUE(SVGWriter::writePattern(
        "d2", {RenderFillPattern::zigzag(8, 0, 2), 1, RenderColor{0, 0, 0, 1}}, writer));
    EXPECT_EQ(
        writer.output,
        "  <pattern id=\"d1\" patternUnits=\"userSpaceOnUse\" width=\"8.0\" height=\"8.0\" "
        "patternTransform=\"rotate(45.0)\">\n"
        "    <path d=\"M 0.0 0.0 L 8.0 0.0\" fill=\"none\" stroke=\"#0000ff\" stroke-opacity=\"0.5\" "
        "stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "    <path d=\"M 0.0 8.0 L 8.0 8.0\" fill=\"none\" stroke=\"#0000ff\" stroke-opacity=\"0.5\" "
        "stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "  </pattern>\n"
        "  <pattern id=\"d2\" patternUnits=\"userSpaceOnUse\" width=\"8.0\" height=\"8.0\" "
        "patternTransform=\"rotate(0.0)\">\n"
        "    <path d=\"M 0.0 -2.0 L 4.0 -6.0 L 8.0 -2.0\" fill=\"none\" stroke=\"#000000\" "
        "stroke-opacity=\"1.0\" "
        "stroke-width=\"1.0\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "    <path d=\"M 0.0 6.0 L 4.0 2.0 L 8.0 6.0\" fill=\"none\" stroke=\"#000000\" "
        "stroke-opacity=\"1.0\" "
        "stroke-width=\"1.0\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "    <path d=\"M 0.0 14.0 L 4.0 10.0 L 8.0 14.0\" fill=\"none\" stroke=\"#000000\" "
        "stroke-opacity=\"1.0\" stroke-width=\"1.0\" stroke-linecap=\"butt\" stroke-linejoin=\"round\"/>\n"
        "  </pattern>\n");
    // An infinite spacing has no number text, so the error must reach the caller.
    SVGXMLWriter broken;
    EXPECT_FALSE(SVGWriter::writePattern(
        "d1", {RenderFillPattern::hachure(std::numeric_limits<double>::infinity(), 0), 1, {}}, broken));

    SVGXMLWriter masks;
    const auto p = [](double x, double y) { return *Point::make(x, y); };
    // The first path holds only a close, has no data and is left out, so one path remains. White
    // keeps what the mask covers and black cuts it out.
    ASSERT_TRUE(SVGWriter::writeMask("d3", ExportTest::rect(-1, -1, 12, 7),
                                     {GeometryPath{{PathCommand::close()}},
                                      GeometryPath{{PathCommand::move(p(0, 0)), PathCommand::line(p(1, 1))}}},
                                     masks));
    EXPECT_EQ(
        masks.output,
        "<mask id=\"d3\" maskUnits=\"userSpaceOnUse\" x=\"-1.0\" y=\"-1.0\" width=\"12.0\" height=\"7.0\">\n"
        "  <rect x=\"-1.0\" y=\"-1.0\" width=\"12.0\" height=\"7.0\" fill=\"#ffffff\"/>\n"
        "  <path d=\"M 0.0 0.0 L 1.0 1.0\" fill=\"#000000\" stroke=\"none\"/>\n"
        "</mask>\n");

    // The quote and the backslash in the name check that it is escaped as a style string.
    TextFontAsset asset;
    asset.descriptor.exportFamilyAlias = "Vantiro\"Odd\\";
    asset.mediaType = "font/ttf";
    // Four bytes make one full base64 group and one with a single byte, which brings in the two
    // padding signs.
    asset.data = std::make_shared<const std::vector<std::byte>>(
        std::vector<std::byte>{std::byte{'a'}, std::byte{'b'}, std::byte{'c'}, std::byte{'d'}});
    SVGXMLWriter escaper;
    EXPECT_EQ(SVGWriter::fontFaceRule(asset, escaper),
              "@font-face { font-family: \"Vantiro\\22 Odd\\\\\"; font-style: normal; font-weight: normal; "
              "src: url(\"data:font/ttf;base64,YWJjZA==\") format(\"truetype\"); }");
    EXPECT_EQ(SVGWriter::fontFaceRules({}, escaper), std::nullopt);
    // The same asset given twice is not merged: each entry gets a rule on its own line.
    EXPECT_EQ(lines(*SVGWriter::fontFaceRules({asset, asset}, escaper)).size(), 2u);
}

} // namespace
