/*
 * Checks how freehand strokes are read from stored points, pressures and stroke options, and how
 * they are written back. Reading matches each usable point with the pressure at the same stored
 * position, fills gaps with defaults and records repairs. In the model, samples are measured from
 * the stroke's top-left corner, while the stored form measures them from the first point and moves
 * x and y to suit. The writing tests check that shift in numbers, and one of them reads the result
 * back to show that the two directions cancel out.
 */
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace CodecTest;

namespace {

// The element must be a freehand stroke, since the pointer is null for other kinds. The result
// refers into the element and must not outlive it.
const FreeDrawElement& ink(const Element& element) {
    return *element.kind().asFreeDraw();
}

// "(x,y)" or "(x,y)@p" per sample.
std::vector<std::string> samples(const Element& element) {
    // Flattens the samples of all segments into short strings, so that a failed comparison shows
    // every coordinate and pressure at once.
    std::vector<std::string> out;
    for (const InkSample& sample : ink(element).path().allSamples()) {
        std::string entry =
            text(JSONValue::array({JSONValue::number(*JSONNumber::from(sample.point().x.value())),
                                   JSONValue::number(*JSONNumber::from(sample.point().y.value()))}));
        // A sample without pressure gets no suffix, which keeps "no pressure" apart from a
        // pressure of 0, shown as "@0".
        if (sample.pressure())
            entry += "@" + text(JSONValue::number(*JSONNumber::from(sample.pressure()->value())));
        out.push_back(entry);
    }
    return out;
}

// Complete options, so that cases built on them list repairs for points and pressures alone.
const char* const options = R"("strokeOptions":{"variability":"variable","streamline":0.5})";

// Takes the further members without braces, as in "points":[[0,0]]. At least one is needed,
// because a comma is always placed before them.
std::string stroke(std::string_view keys) {
    return "{" + std::string(options) + "," + std::string(keys) + "}";
}

} // namespace

TEST(FreeDrawFields, PointsAndPressuresAreMatchedByTheirStoredPositions) {
    // `simulated` is the flag expected on the element, and `samples` uses the notation of the
    // helper above.
    struct Case {
        const char* label;
        std::string more;
        std::vector<std::string> repairs;
        std::vector<std::string> samples;
        bool simulated;
    };
    // In the first case the point at position 1 is unusable, so the pressure 0.2 goes with it and
    // [2,2] keeps 0.3; closing the gap first would wrongly give it 0.2. In the last case the
    // single point [3,4] becomes [0,0], because it is itself the corner from which samples are
    // measured.
    const Case cases[] = {
        {"a dropped point takes its pressure with it",
         stroke(R"("points":[[0,0],[1,"a"],[2,2]],"simulatePressure":false,"pressures":[0.1,0.2,0.3])"),
         {"invalid elements.0.points.1"},
         {"[0,0]@0.1", "[2,2]@0.3"},
         false},
        {"a missing pressure is one half",
         stroke(R"("points":[[0,0],[4,4]],"simulatePressure":false,"pressures":[0.4])"),
         {"missing elements.0.pressures.1"},
         {"[0,0]@0.4", "[4,4]@0.5"},
         false},
        {"pressures outside the unit range are clamped",
         stroke(R"("points":[[0,0],[4,4]],"simulatePressure":false,"pressures":[1.7,-0.2])"),
         {},
         {"[0,0]@1", "[4,4]@0"},
         false},
        {"a pressure that is not a number is one half",
         stroke(R"("points":[[0,0],[4,4]],"simulatePressure":false,"pressures":[null,0.25])"),
         {"invalid elements.0.pressures.0"},
         {"[0,0]@0.5", "[4,4]@0.25"},
         false},
        {"surplus pressures are reported once",
         stroke(R"("points":[[0,0],[1,1],[2,2]],"simulatePressure":false,"pressures":[0.1,0.2,0.3,0.4])"),
         {"invalid elements.0.pressures"},
         {"[0,0]@0.1", "[1,1]@0.2", "[2,2]@0.3"},
         false},
        {"pressures that are not an array",
         stroke(R"("points":[[0,0],[1,1]],"simulatePressure":false,"pressures":{})"),
         {"invalid elements.0.pressures", "missing elements.0.pressures.0", "missing elements.0.pressures.1"},
         {"[0,0]@0.5", "[1,1]@0.5"},
         false},
        {"without the simulation flag pressures are simulated and dropped",
         stroke(R"("points":[[0,0],[1,1]],"pressures":[0.3,0.3])"),
         {"missing elements.0.simulatePressure"},
         {"[0,0]", "[1,1]"},
         true},
        {"one usable point is a stroke",
         stroke(R"("points":[[3,4]],"simulatePressure":true)"),
         {},
         {"[0,0]"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(wellFormed("freedraw", c.more));
        // The whole list is compared, so an additional repair fails the case as much as a missing
        // one. Clamping 1.7 to 1 is expected to leave no repair at all.
        EXPECT_EQ(result.repairs(), c.repairs);
        const Element element = result.ok();
        // The two helpers below dereference this pointer, so another kind has to stop the test
        // here.
        ASSERT_NE(element.kind().asFreeDraw(), nullptr);
        EXPECT_EQ(samples(element), c.samples);
        EXPECT_EQ(ink(element).simulatePressure(), c.simulated);
        // Pressures belong to the samples, or are dropped when simulated. They must not also
        // remain among the kept keys, where a second, outdated copy would travel with the element.
        EXPECT_FALSE(ink(element).extraProperties().contains("pressures"));
    }
}

TEST(FreeDrawFields, StrokeOptionsTakeTheirDefaultsAndKeepUnknownKeys) {
    struct Case {
        const char* label;
        // Text put into an already open object, hence the leading comma. The empty text leaves the
        // options out altogether.
        const char* options;
        std::vector<std::string> repairs;
        FreeDrawVariability variability;
        double streamline;
        const char* extras;
    };
    // An absent options object is reported as missing and a null one as invalid. In both cases its
    // two fields are then reported as missing as well, and the same defaults are used.
    const Case cases[] = {
        {"no options",
         "",
         {"missing elements.0.strokeOptions", "missing elements.0.strokeOptions.variability",
          "missing elements.0.strokeOptions.streamline"},
         FreeDrawVariability::variable(),
         0.5,
         "{}"},
        {"null options",
         R"(,"strokeOptions":null)",
         {"invalid elements.0.strokeOptions", "missing elements.0.strokeOptions.variability",
          "missing elements.0.strokeOptions.streamline"},
         FreeDrawVariability::variable(),
         0.5,
         "{}"},
        {"an empty variability",
         R"(,"strokeOptions":{"variability":"","streamline":0.2})",
         {"invalid elements.0.strokeOptions.variability"},
         FreeDrawVariability::variable(),
         0.2,
         "{}"},
        {"an unknown variability is kept",
         R"(,"strokeOptions":{"variability":"wobbly","streamline":1,"taper":3})",
         {},
         FreeDrawVariability::other("wobbly"),
         1.0,
         R"({"taper":3})"},
        {"a streamline above 1",
         R"(,"strokeOptions":{"variability":"constant","streamline":2})",
         {"invalid elements.0.strokeOptions.streamline"},
         FreeDrawVariability::constant(),
         0.5,
         "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(wellFormed(
            "freedraw", std::string(R"({"points":[[0,0]],"simulatePressure":true)") + c.options + "}"));
        EXPECT_EQ(result.repairs(), c.repairs);
        const FreeDrawStrokeOptions& stored = ink(result.ok()).strokeOptions();
        EXPECT_EQ(stored.variability(), c.variability);
        // An out-of-range streamline is replaced by the default and not clamped: 2 gives 0.5, not
        // 1. Pressures behave differently, as they are clamped to the range.
        EXPECT_EQ(stored.streamline().value(), c.streamline);
        EXPECT_EQ(stored.extraProperties(), object(c.extras));
    }
}

TEST(FreeDrawFields, NoUsablePointIsNoStroke) {
    // Covers points that are absent, null and empty.
    for (const char* more : {R"({"simulatePressure":true})", R"({"points":null})", R"({"points":[]})"}) {
        SCOPED_TRACE(more);
        // Without a usable point the element is kept as an unsupported one that still carries its
        // own type name.
        EXPECT_EQ(read(wellFormed("freedraw", more)).ok().kind().asUnsupported()->type, "freedraw");
    }
    // This object also lacks the simulation flag and the options, yet only the points are
    // reported, so those other fields add no repairs once no stroke can be built.
    EXPECT_EQ(read(wellFormed("freedraw", "{}")).repairs(),
              std::vector<std::string>{"missing elements.0.points"});
}

TEST(FreeDrawFields, WritingRebasesOnTheFirstSampleAndKeepsPressuresInOrder) {
    // The first sample is deliberately not at the corner: x runs from 0 to 9 and y from 0 to 7,
    // with the first sample at (5,7).
    const InkPath path{
        {*InkSegment::make(InkSegmentKind::free, {*InkSample::make(*Point::make(5, 7), Scalar::make(0.25)),
                                                  *InkSample::make(*Point::make(0, 0), Scalar::make(0.5)),
                                                  *InkSample::make(*Point::make(9, 3), Scalar::make(1))})}};
    const FreeDrawStrokeOptions options = *FreeDrawStrokeOptions::make(
        FreeDrawVariability::other("wobbly"), Scalar::constant(0.3), object(R"({"taper":1})"));
    const Element stroke =
        read(wellFormed("freedraw", R"({"points":[[0,0]],"simulatePressure":true,"future":2})"))
            .ok()
            .withKind(ElementKind::freeDraw(
                *FreeDrawElement::make(path, false, options, object(R"({"future":2})"))));
    ElementCommon placed = stroke.common();
    // The size matches the extent of the samples, 9 by 7, so that the frame read back at the end
    // can equal this one.
    placed.geometry.frame = *Rect::make(100, 200, 9, 7);
    const JSONObject out = written(stroke.withCommon(placed));
    // The first sample becomes the stored origin, so x is 100 + 5 = 105 and y is 200 + 7 = 207.
    EXPECT_EQ(text(*out["x"]), "105");
    EXPECT_EQ(text(*out["y"]), "207");
    EXPECT_EQ(text(*out["width"]), "9");
    // Each sample has the first one subtracted: (0,0) - (5,7) = (-5,-7) and (9,3) - (5,7) =
    // (4,-4).
    EXPECT_EQ(text(*out["points"]), "[[0,0],[-5,-7],[4,-4]]");
    EXPECT_EQ(text(*out["pressures"]), "[0.25,0.5,1]");
    EXPECT_EQ(text(*out["simulatePressure"]), "false");
    EXPECT_EQ(text(*out["strokeOptions"]), R"({"streamline":0.3,"taper":1,"variability":"wobbly"})");
    EXPECT_EQ(text(*out["future"]), "2");

    // Read back, the stroke stands at the same place with the same samples.
    const Element back = read(out).ok();
    // Reading undoes the shift. The smallest offsets are -5 and -7, so the corner returns to 105 -
    // 5 = 100 and 207 - 7 = 200.
    EXPECT_EQ(back.common().geometry.frame, *Rect::make(100, 200, 9, 7));
    EXPECT_EQ(back.kind(), stroke.withCommon(placed).kind());
}

TEST(FreeDrawFields, ASimulatedStrokeWritesNoPressures) {
    // The input has pressures but no simulation flag, so it is read as simulated and the two
    // pressures are dropped.
    const JSONObject out =
        written(read(wellFormed("freedraw", stroke(R"("points":[[2,2],[0,0]],"pressures":[1,1])"))).ok());
    // The key is still written, with an empty array.
    EXPECT_EQ(text(*out["pressures"]), "[]");
    EXPECT_EQ(text(*out["simulatePressure"]), "true");
    // The first point, (2,2), becomes the origin, so the second moves to (-2,-2) and the written x
    // grows by the same 2.
    EXPECT_EQ(text(*out["points"]), "[[0,0],[-2,-2]]");
    EXPECT_EQ(text(*out["x"]), "12");
}

TEST(FreeDrawFields, AStrokeWhoseOffsetsOverflowCannotBeWritten) {
    // Both coordinates are finite, but their difference is 3.4e308, beyond the largest double of
    // about 1.8e308. The failure therefore arises only when the writer subtracts the first sample
    // from the second.
    const InkPath path{{*InkSegment::make(InkSegmentKind::free,
                                          {*InkSample::make(*Point::make(-1.7e308, 0), std::nullopt),
                                           *InkSample::make(*Point::make(1.7e308, 0), std::nullopt)})}};
    const Element base = read(wellFormed("freedraw", R"({"points":[[0,0]],"simulatePressure":true})")).ok();
    const Element broken = base.withKind(ElementKind::freeDraw(
        *FreeDrawElement::make(path, true, FreeDrawStrokeOptions::defaults(), JSONObject())));
    // The error names the element by its index, 5, and no field within it.
    EXPECT_EQ(codec().encodeElement(broken, 5),
              std::unexpected(ExcalidrawCodecError::elementInvariantViolation(5)));
}

} // namespace vantiro
