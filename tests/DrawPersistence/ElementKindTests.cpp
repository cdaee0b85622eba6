/*
 * Checks which kind of element a stored type turns into and what is kept when no kind fits. The
 * type picks the kind first; a line may then still become a triangle, and an unknown type or
 * unusable ink is kept as an unsupported element with its raw object. The triangle tests cover
 * recognition, near misses and the full path from factory through writer and text back to the
 * reader. The last test covers the case where decoding fails instead of repairing.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vantiro {

using namespace CodecTest;

namespace {

const char* const triangleMarker = R"({"com.vantiro.mac":{"shape":"triangle"}})";

// Builds an overlay for wellFormed(), whose height of 80 stays in force. `points` is inserted as
// raw JSON, and `width` can be set apart from the outline to make the two disagree.
std::string markedLine(std::string_view points, std::string_view shape = "triangle", int width = 100) {
    return R"({"customData":{"com.vantiro.mac":{"shape":")" + std::string(shape) + R"("}},"width":)" +
           std::to_string(width) + R"(,"polygon":true,"points":)" + std::string(points) + "}";
}

// Top centre, bottom right, bottom left and back to the start, which exactly fills a frame 100
// wide and 80 high.
const char* const outline = "[[50,0],[100,80],[0,80],[50,0]]";

} // namespace

// An unknown key stays on the element only for rectangle, ellipse and diamond. The other kinds do
// not list it there, and an unsupported element holds it inside its raw object.
TEST(ElementKinds, StoredTypesSelectTheirKindAndWhereUnknownKeysStay) {
    struct Case {
        const char* label;
        const char* type;
        ElementKind::Case kind;
        // Where the stored key "future" is kept.
        bool onElement;
    };
    const Case cases[] = {
        {"rectangle", "rectangle", ElementKind::Case::rectangle, true},
        {"ellipse", "ellipse", ElementKind::Case::ellipse, true},
        {"diamond", "diamond", ElementKind::Case::diamond, true},
        {"line", "line", ElementKind::Case::linear, false},
        {"arrow", "arrow", ElementKind::Case::linear, false},
        {"text", "text", ElementKind::Case::text, false},
        {"freedraw", "freedraw", ElementKind::Case::freeDraw, false},
        {"image", "image", ElementKind::Case::unsupported, false},
        {"frame", "frame", ElementKind::Case::unsupported, false},
        {"older ink", "draw", ElementKind::Case::unsupported, false},
        {"type names are case-sensitive", "Rectangle", ElementKind::Case::unsupported, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The same points are given to every type, because a freedraw without usable points would
        // turn into an unsupported element.
        const Read result = read(wellFormed(c.type, R"({"points":[[0,0],[5,5]],"future":{"a":1}})"));
        const Element element = result.ok();
        EXPECT_EQ(element.kind().which(), c.kind);
        EXPECT_EQ(element.extraProperties().contains("future"), c.onElement);
        if (const UnsupportedElement* unsupported = element.kind().asUnsupported()) {
            EXPECT_EQ(unsupported->type, c.type);
            EXPECT_EQ(unsupported->rawObject,
                      wellFormed(c.type, R"({"points":[[0,0],[5,5]],"future":{"a":1}})"));
            EXPECT_EQ(unsupported->bestEffortBounds, Rect::make(10, 20, 100, 80));
            // An unknown type is not a repair.
            for (const std::string& repair : result.repairs())
                EXPECT_EQ(repair.find("elements.0.type"), std::string::npos);
        }
    }
}

TEST(ElementKinds, AMissingTypeIsReportedAndKeptAsUnknown) {
    JSONObject stored = wellFormed("x");
    // wellFormed() always writes a type, so it has to be taken out again afterwards.
    stored.setValue(std::nullopt, "type");
    const Read result = read(stored);
    EXPECT_EQ(result.repairs(), std::vector<std::string>{"missing elements.0.type"});
    EXPECT_EQ(result.ok().kind().asUnsupported()->type, "unknown");
    // "unknown" exists only in the decoded type; the raw object stays as stored, still without a
    // type.
    EXPECT_EQ(result.ok().kind().asUnsupported()->rawObject, stored);
}

// Both points are unusable, as one has a single coordinate and the other is a string, which leaves
// no stroke to build. The raw object keeps the original points and pressures, although the points
// were reported as invalid.
TEST(ElementKinds, AFreeDrawWithoutUsablePointsIsKeptWholeWithItsPointRepairs) {
    const JSONObject stored = wellFormed("freedraw", R"({"points":[[1],"x"],"pressures":[0.5]})");
    const Read result = read(stored);
    EXPECT_EQ(result.repairs(),
              (std::vector<std::string>{"invalid elements.0.points.0", "invalid elements.0.points.1"}));
    const UnsupportedElement* unsupported = result.ok().kind().asUnsupported();
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->type, "freedraw");
    EXPECT_EQ(unsupported->rawObject, stored);
}

// The outline spans 100 by 80, equal to the stored width and height, and starts at the stored
// origin, so the frame is 10, 20, 100, 80. The marker stays in customData.
TEST(ElementKinds, AMarkedClosedLineOfTheFrameSizeIsATriangle) {
    const Read result = read(wellFormed("line", markedLine(outline)));
    EXPECT_TRUE(result.repairs().empty());
    const Element element = result.ok();
    EXPECT_EQ(element.kind().which(), ElementKind::Case::triangle);
    EXPECT_EQ(element.common().geometry.frame, *Rect::make(10, 20, 100, 80));
    EXPECT_EQ(element.common().customData, object(triangleMarker));
    // The payload's unknown keys move to the element, without the line flag.
    EXPECT_TRUE(element.extraProperties().empty());
}

// A near miss must stay a line, since turning it into a triangle would change its shape. Only the
// size has to match the frame, not the position: the shifted outline runs from 10,10 to 110,90,
// still 100 by 80, and gives a frame at 10 + 10 and 20 + 10.
TEST(ElementKinds, TriangleRecognitionStaysStrictBeyondRounding) {
    struct Case {
        const char* label;
        std::string more;
        ElementKind::Case kind;
    };
    const Case cases[] = {
        {"a width one unit off", markedLine(outline, "triangle", 101), ElementKind::Case::linear},
        {"an outline not closed", markedLine("[[50,0],[100,80],[0,80],[50,0.001]]"),
         ElementKind::Case::linear},
        {"an open outline of three points", markedLine("[[50,0],[100,80],[0,80]]"),
         ElementKind::Case::linear},
        {"vertices in another order", markedLine("[[50,0],[0,80],[100,80],[50,0]]"),
         ElementKind::Case::linear},
        {"a marker of another spelling", markedLine(outline, "Triangle"), ElementKind::Case::linear},
        {"no marker", R"({"points":[[50,0],[100,80],[0,80],[50,0]]})", ElementKind::Case::linear},
        {"an outline shifted inside the frame keeps its place",
         markedLine("[[60,10],[110,90],[10,90],[60,10]]"), ElementKind::Case::triangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Element element = read(wellFormed("line", c.more)).ok();
        EXPECT_EQ(element.kind().which(), c.kind);
        // A marked line that is not a triangle keeps its marker.
        if (c.kind == ElementKind::Case::linear)
            EXPECT_EQ(element.common().customData.has_value(), c.more.find("shape") != std::string::npos);
        else
            EXPECT_EQ(element.common().geometry.frame, *Rect::make(20, 30, 100, 80));
    }
    // The marker and outline count only on a line; the same data on an arrow stays linear.
    const Element arrow = read(wellFormed("arrow", markedLine(outline))).ok();
    EXPECT_EQ(arrow.kind().which(), ElementKind::Case::linear);
    const Read tooLong = read(wellFormed("line", markedLine("[[0,0],[75001,0],[0,80],[0,0]]")));
    EXPECT_EQ(tooLong.ok().kind().which(), ElementKind::Case::linear);
    // The stored object says isDeleted false, so the flag comes from the reader's handling of the
    // 75001 long segment.
    EXPECT_TRUE(tooLong.ok().common().isDeleted);
}

// The writer stores the frame origin and the outline relative to it; the reader adds the origin back.
// For most fractional origins that round trip moves a coordinate by one rounding step, which must not
// turn a triangle into a plain closed line.
TEST(ElementKinds, EveryWrittenTriangleReadsBackAsTheSameTriangle) {
    // The fixed seed repeats the same frames on every run with one standard library. Another
    // library may map the same engine output to other numbers.
    std::mt19937_64 random(20240611);
    // The integers are hundredths: positions reach 5000 either way, sizes run from 0 to 3000 and
    // angles from -3.2 to 3.2. Most hundredths have no exact binary form, which provokes the
    // rounding, and a size of 0 is included.
    std::uniform_int_distribution<int> position(-500000, 500000);
    std::uniform_int_distribution<int> extent(0, 300000);
    std::uniform_int_distribution<int> turn(-320, 320);
    const ElementFactory factory(FixedProviders::deterministic());
    int rounded = 0;
    for (int round = 0; round < 1000; ++round) {
        const double x = position(random) / 100.0;
        const double y = position(random) / 100.0;
        const double width = extent(random) / 100.0;
        const double height = extent(random) / 100.0;
        // Counts the frames where adding the origin and taking it away again does not return the
        // size. Without enough of them the loop would prove little.
        if ((x + width) - x != width || (y + height) - y != height)
            ++rounded;
        ElementFactoryOptions options;
        options.angle = *Angle::make(turn(random) / 100.0);
        const Element made = factory.makeTriangle(*Rect::make(x, y, width, height), options);
        ElementCommon keyed = made.common();
        keyed.index = FractionalIndex::make("a0");
        const Element triangle = made.withCommon(std::move(keyed));

        // Through the stored text, as a save and a load go.
        const std::string stored = text(written(triangle, 3));
        const Read back = read(object(stored), 3);
        SCOPED_TRACE(stored);
        EXPECT_EQ(back.repairs(), std::vector<std::string>{});
        ASSERT_EQ(back.ok().kind().which(), ElementKind::Case::triangle);
        // Compares the whole element, and the test itself grants no tolerance for the frame.
        EXPECT_EQ(back.ok(), triangle);
    }
    // The frames really exercise the rounding of the origin round trip.
    EXPECT_GT(rounded, 500);
}

// The far end of the line lies at 1.7e308 + 1.7e308, beyond the range of a double. Unlike a bad
// field this is not repaired: the read returns an error carrying position 9, and the diagnostics
// gathered before it stay in the caller's vector.
TEST(ElementKinds, AnElementTheModelRefusesFailsAtItsPositionKeepingEarlierRepairs) {
    const ExcalidrawRestoreLimits wide = *ExcalidrawRestoreLimits::make(
        16777216, 10000, 10000, 100000, 10000, 100000, 8388608, 64, 1.7e308, 1.7e308);
    JSONObject stored = wellFormed("line", R"({"x":1.7e308,"points":[[0,0],[1.7e308,0]]})");
    stored.setValue(std::nullopt, "polygon");
    std::vector<DocumentDiagnostic> diagnostics;
    const std::expected<Element, ExcalidrawCodecError> element =
        ExcalidrawElementCodec{wide}.decodeElement(stored, 9, FixedProviders::deterministic(), diagnostics);
    EXPECT_EQ(element, std::unexpected(ExcalidrawCodecError::elementInvariantViolation(9)));
    EXPECT_EQ(describe(diagnostics), std::vector<std::string>{"missing elements.9.polygon"});
}

} // namespace vantiro
