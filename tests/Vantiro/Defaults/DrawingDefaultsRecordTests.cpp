/*
 * Checks how drawing defaults are read from and written to a JSON record. Reading decodes the
 * text, checks the version and lays the usable keys over the standard defaults. A bad value drops
 * only its own key, while text that does not decode or a version that is not supported drops the
 * whole record. Writing builds a record from defaults and encodes it, and the result must survive
 * the way back.
 */
#include "Vantiro/Defaults/DrawingDefaultsRecord.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

namespace {

// Decoding and the version check are two separate gates. Either one failing gives the standard
// defaults untouched, and merged() runs only after both.
DrawingDefaults readRecord(const std::string& json) {
    const std::optional<DrawingDefaultsRecord> record = DrawingDefaultsRecord::decode(json);
    if (!record || !record->hasSupportedVersion())
        return DrawingDefaults::standard();
    return record->merged(DrawingDefaults::standard());
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything and each case
// writes its values in place.
DrawingDefaults with(void (*change)(DrawingDefaults&)) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    change(defaults);
    return defaults;
}

} // namespace

TEST(DrawingDefaultsRecord, ReadsKeyByKeyOverTheStandardDefaults) {
    const StyleColor red = StyleColor::rgb(0xe0, 0x31, 0x31);
    struct Case {
        const char* label;
        std::string json;
        DrawingDefaults expected;
    };
    // Versions differ in meaning: in version 2 strokeColor also sets the text colour, in version 3
    // it sets the stroke alone. Numbers have to match an option exactly: width 4 is bold, while 3
    // is dropped rather than rounded to a neighbour. Opacity is a range instead, so 37.5 is kept,
    // and 150 and -1 are dropped, not clamped.
    const Case cases[] = {
        {"version 2 stroke colours text too", R"({"version":2,"strokeColor":"#e03131"})",
         with([](DrawingDefaults& d) { d.strokeColor = d.textColor = StyleColor::rgb(0xe0, 0x31, 0x31); })},
        {"version 3 keeps the text colour", R"({"version":3,"strokeColor":"#e03131"})",
         with([](DrawingDefaults& d) { d.strokeColor = StyleColor::rgb(0xe0, 0x31, 0x31); })},
        {"no version: ignored whole", R"({"strokeColor":"#e03131"})", DrawingDefaults::standard()},
        {"version 4: ignored whole", R"({"version":4,"strokeColor":"#e03131"})", DrawingDefaults::standard()},
        {"not JSON", "drawing", DrawingDefaults::standard()},
        {"not an object", "[3]", DrawingDefaults::standard()},
        {"a string opacity keeps the rest", R"({"version":3,"opacity":"50","strokeWidth":4})",
         with([](DrawingDefaults& d) { d.strokeWidth = StrokeWidthOption::bold; })},
        {"opacity beyond 100", R"({"version":3,"opacity":150})", DrawingDefaults::standard()},
        {"opacity below 0", R"({"version":3,"opacity":-1})", DrawingDefaults::standard()},
        {"a fractional opacity", R"({"version":3,"opacity":37.5})",
         with([](DrawingDefaults& d) { d.opacity = *Opacity::make(Scalar::constant(37.5)); })},
        {"three-digit colour", R"({"version":3,"strokeColor":"#F00"})", DrawingDefaults::standard()},
        {"upper-case six digits", R"({"version":3,"backgroundColor":"#A1B2C3"})",
         with([](DrawingDefaults& d) { d.backgroundColor = StyleColor::rgb(0xa1, 0xb2, 0xc3); })},
        {"width 3 is no width", R"({"version":3,"strokeWidth":3})", DrawingDefaults::standard()},
        {"font 4 is no font", R"({"version":3,"textFont":4})", DrawingDefaults::standard()},
        {"font 8", R"({"version":3,"textFont":8,"textSize":36})", with([](DrawingDefaults& d) {
             // Fonts are stored by number and sizes by value: 8 selects this font and 36 this
             // size.
             d.textFont = TextFontOption::comicShanns;
             d.textSize = TextSizeOption::extraLarge;
         })},
        {"arrowheads", R"({"version":1,"lineEndArrowhead":"triangle_outline","arrowEndArrowhead":"none"})",
         with([](DrawingDefaults& d) {
             // Only the two end sides change; the start sides have no key in this record and keep
             // their standard values. The record also shows that version 1 is still read.
             d.lineArrowheads.end = ArrowheadOption::triangleOutline;
             d.arrowArrowheads.end = ArrowheadOption::none;
         })},
        {"unknown arrowhead", R"({"version":3,"arrowEndArrowhead":"star"})", DrawingDefaults::standard()},
        {"fill, stroke style, alignment, variability",
         R"({"version":3,"fillStyle":"cross-hatch","strokeStyle":"dotted","textAlign":"right",)"
         R"("freeDrawVariability":"constant"})",
         with([](DrawingDefaults& d) {
             // The JSON of this case is two adjacent raw literals that join into one object.
             d.fillStyle = FillStyleOption::crossHatch;
             d.strokeStyle = StrokeStyleOption::dotted;
             d.textAlign = TextAlignOption::right;
             d.freeDrawVariability = FreeDrawVariabilityOption::constant;
         })},
        {"null and mistyped keys are absent", R"({"version":3.0,"textColor":null,"fillStyle":7})",
         DrawingDefaults::standard()},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all of them share one EXPECT.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(readRecord(c.json), c.expected);
    }
    (void)red;
}

TEST(DrawingDefaultsRecord, WritesVersionThreeWithEveryKeyAndReadsItBack) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    // These values are meant to differ from the standard ones: a key lost on the way would fall
    // back to the standard value and fail the last comparison.
    defaults.backgroundColor = StyleColor::rgb(0xa1, 0xb2, 0xc3);
    defaults.lineArrowheads = {ArrowheadOption::dot, ArrowheadOption::diamondOutline};
    defaults.opacity = *Opacity::make(Scalar::constant(37.5));
    const DrawingDefaultsRecord record(defaults);
    EXPECT_EQ(record.version, 3);
    EXPECT_EQ(record.backgroundColor, "#a1b2c3");
    EXPECT_EQ(record.lineEndArrowhead, "diamond_outline");
    // No arrowhead is written as a word, not left out, because a missing key would mean keeping
    // whatever the standard has.
    EXPECT_EQ(record.arrowStartArrowhead, "none");
    // This and the next two were not changed above, so they show that standard values are written
    // as well.
    EXPECT_EQ(record.textFont, 5);
    EXPECT_EQ(record.strokeWidth, 2.0);
    EXPECT_EQ(record.textSize, 20.0);

    const std::string bytes = record.encode();
    // The encoded record has to stay on a single line.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    const auto decoded = DrawingDefaultsRecord::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    // Compares the records first, which tests encode and decode alone; the comparison after it
    // adds the step from record back to defaults.
    EXPECT_EQ(*decoded, record);
    EXPECT_EQ(decoded->merged(DrawingDefaults::standard()), defaults);
}
