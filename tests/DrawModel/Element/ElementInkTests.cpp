/*
 * Checks the ink types in the order they are built from one another: samples form segments,
 * segments form a path, and a path with a pressure flag and stroke options forms the free-draw
 * payload. Each checked make call gives back an empty result for input it refuses, and the case
 * tables probe both sides of each limit. The helpers unwrap results without looking, so they suit
 * valid input; freeDraw alone hands its result on for the test to inspect. The last tests cover
 * the variability text, equality and hashing.
 */
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/JSON/JSONValue.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace vantiro {

namespace {

// Unwraps without a check, so the coordinates must be ones that Point::make accepts.
Point point(double x, double y) {
    return *Point::make(x, y);
}

// A sample without a pressure is different from one with pressure 0, so the absent value is passed
// on as absent. A given pressure must lie from 0 to 1, or the unwrapping at the end has no value
// to read.
InkSample sample(double x, double y, std::optional<double> pressure = std::nullopt) {
    std::optional<Scalar> scalarPressure;
    // Tests whether a pressure is present, not whether it is nonzero, so 0.0 reaches the sample.
    if (pressure)
        scalarPressure = *Scalar::make(*pressure);
    return *InkSample::make(point(x, y), scalarPressure);
}

// Each inner list needs at least one sample, because an empty segment is refused and the result is
// unwrapped unchecked. An empty outer list is fine and gives a path without segments.
InkPath path(std::vector<std::vector<InkSample>> segments) {
    InkPath result;
    // The loop variable is a plain reference so that the samples can be moved out; the lists are
    // this function's own copy.
    for (std::vector<InkSample>& samples : segments)
        result.segments.push_back(*InkSegment::make(InkSegmentKind::free, std::move(samples)));
    return result;
}

// Stays optional because a refusal is a result the tests look for. Callers that unwrap it directly
// must pass one segment whose pressures match the flag.
std::optional<FreeDrawElement> freeDraw(InkPath inkPath, bool simulatePressure) {
    return FreeDrawElement::make(std::move(inkPath), simulatePressure, FreeDrawStrokeOptions::defaults(),
                                 JSONObject());
}

} // namespace

// Both ends count as inside. Minus zero compares equal to zero, so it passes the lower limit,
// while -0.0001 and 1.0001 show that nothing is rounded or clamped into range.
TEST(InkSample, AcceptsPressureInTheClosedUnitRange) {
    struct Case {
        const char* label;
        std::optional<double> pressure;
        bool accepted;
    };
    const Case cases[] = {
        {"no pressure", std::nullopt, true},
        {"zero", 0.0, true},
        {"minus zero", -0.0, true},
        {"one", 1.0, true},
        {"half", 0.5, true},
        {"just above one", 1.0001, false},
        {"just below zero", -0.0001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The number becomes a scalar before the sample is made, so 1.0001 and -0.0001 are refused
        // by InkSample::make and not earlier.
        std::optional<Scalar> pressure;
        if (c.pressure)
            pressure = *Scalar::make(*c.pressure);
        EXPECT_EQ(InkSample::make(point(1, 2), pressure).has_value(), c.accepted);
    }
}

// One sample is enough for a segment, so code that holds a segment can read its first and last
// sample without checking for an empty list.
TEST(InkSegment, RefusesAnEmptyRun) {
    EXPECT_FALSE(InkSegment::make(InkSegmentKind::free, {}).has_value());
    ASSERT_TRUE(InkSegment::make(InkSegmentKind::free, {sample(0, 0)}).has_value());
}

// The first segment ends at (1, 1) and the second starts there. Both samples are kept, giving four
// and not three, so joining must not merge equal neighbours.
TEST(InkPath, AllSamplesConcatenatesSegmentsInOrderKeepingDuplicates) {
    const InkPath inkPath = path({{sample(0, 0), sample(1, 1)}, {sample(1, 1), sample(2, 0)}});
    const std::vector<InkSample> expected = {sample(0, 0), sample(1, 1), sample(1, 1), sample(2, 0)};
    EXPECT_EQ(inkPath.allSamples(), expected);
    EXPECT_TRUE(InkPath().allSamples().empty());
}

// Three things must hold: exactly one segment, no pressures when they are simulated, and a
// pressure on every sample when they are real. A pressure of 0 counts as present. The odd sample
// stands in the middle in some cases and last in others, so looking only at the first would not be
// enough.
TEST(FreeDrawElement, AcceptsOneSegmentWhosePressuresAgreeWithTheFlag) {
    struct Case {
        const char* label;
        InkPath inkPath;
        bool simulatePressure;
        bool accepted;
    };
    const Case cases[] = {
        {.label = "simulated, no pressures",
         .inkPath = path({{sample(0, 0), sample(1, 1)}}),
         .simulatePressure = true,
         .accepted = true},
        {.label = "real, every sample pressed",
         .inkPath = path({{sample(0, 0, 0.2), sample(1, 1, 1.0)}}),
         .simulatePressure = false,
         .accepted = true},
        {.label = "real pressure with pressure 0",
         .inkPath = path({{sample(0, 0, 0.0)}}),
         .simulatePressure = false,
         .accepted = true},
        {.label = "no segment", .inkPath = path({}), .simulatePressure = true, .accepted = false},
        {.label = "two well-formed segments",
         .inkPath = path({{sample(0, 0)}, {sample(1, 1)}}),
         .simulatePressure = true,
         .accepted = false},
        {.label = "two pressed segments",
         .inkPath = path({{sample(0, 0, 0.5)}, {sample(1, 1, 0.5)}}),
         .simulatePressure = false,
         .accepted = false},
        {.label = "simulated, one sample pressed",
         .inkPath = path({{sample(0, 0), sample(1, 1, 0.5), sample(2, 2)}}),
         .simulatePressure = true,
         .accepted = false},
        {.label = "real, one sample unpressed",
         .inkPath = path({{sample(0, 0, 0.5), sample(1, 1), sample(2, 2, 0.5)}}),
         .simulatePressure = false,
         .accepted = false},
        {.label = "real, only the last unpressed",
         .inkPath = path({{sample(0, 0, 0.5), sample(1, 1)}}),
         .simulatePressure = false,
         .accepted = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<FreeDrawElement> payload = freeDraw(c.inkPath, c.simulatePressure);
        // Stops at a wrong verdict, since the checks below compare an accepted payload with its
        // input.
        ASSERT_EQ(payload.has_value(), c.accepted);
        if (payload) {
            // The payload keeps the path exactly as given. Moving the samples relative to a frame
            // is done by the factory before it gets here.
            EXPECT_EQ(payload->path(), c.inkPath);
            EXPECT_EQ(payload->simulatePressure(), c.simulatePressure);
        }
    }
}

// Needs at least three samples and an exact match of first and last, with no tolerance: an end
// 1e-12 away leaves the stroke open. Two equal samples do not count, as they enclose nothing.
TEST(FreeDrawElement, ClosedWhenThreeOrMoreSamplesEndExactlyWhereTheyStart) {
    struct Case {
        const char* label;
        std::vector<InkSample> samples;
        bool closed;
    };
    const Case cases[] = {
        {"triangle back to start", {sample(0, 0), sample(5, 0), sample(0, 5), sample(0, 0)}, true},
        {"three samples, first equals last", {sample(1, 1), sample(4, 2), sample(1, 1)}, true},
        {"minus zero meets zero", {sample(0, 0), sample(3, 3), sample(-0.0, -0.0)}, true},
        {"two equal samples", {sample(1, 1), sample(1, 1)}, false},
        {"one sample", {sample(1, 1)}, false},
        {"ends a hair apart", {sample(0, 0), sample(5, 0), sample(0, 1e-12)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The samples carry no pressure, so the simulated flag makes each payload valid and the
        // result can be unwrapped.
        EXPECT_EQ(freeDraw(path({c.samples}), true)->isClosed(), c.closed);
    }
}

// A stroke is a dot when it is small in both directions; 0.0002 in width or height alone is too
// much. Where it lies does not matter, as the cases around (7, 7) and (10, 10) show.
TEST(FreeDrawElement, DotWhenTheSamplesFitInTheDotExtent) {
    struct Case {
        const char* label;
        std::vector<InkSample> samples;
        bool dot;
    };
    // The widest accepted case, 0.000100001, equals 0.0001 * (1 + 0.00001), the absolute tolerance
    // enlarged by the relative one, so the limit itself still counts as a dot.
    const Case cases[] = {
        {"one sample", {sample(7, 7)}, true},
        {"within 0.0001 both ways",
         {sample(10, 10), sample(10.0001, 10.00005), sample(10.00003, 10.0001)},
         true},
        {"exactly the extent wide", {sample(0, 0), sample(0.000100001, 0)}, true},
        {"0.0002 wide", {sample(0, 0), sample(0.0002, 0)}, false},
        {"0.0002 tall", {sample(0, 0), sample(0, 0.0002)}, false},
        {"a long stroke", {sample(0, 0), sample(50, 20)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(freeDraw(path({c.samples}), true)->isDot(), c.dot);
    }
    EXPECT_EQ(FreeDrawElement::dotTolerance().absolute.value(), 0.0001);
    EXPECT_EQ(FreeDrawElement::dotTolerance().relative.value(), 0.00001);
}

// Zero and one are both allowed. A value outside is refused and not clamped, so 1.5 gives no
// options at all.
TEST(FreeDrawStrokeOptions, StreamlineMustLieInTheUnitRange) {
    struct Case {
        const char* label;
        double streamline;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0.0, true},          {"one", 1.0, true}, {"half", 0.5, true}, {"one and a half", 1.5, false},
        {"below zero", -0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FreeDrawStrokeOptions::make(FreeDrawVariability::constant(), *Scalar::make(c.streamline),
                                              JSONObject())
                      .has_value(),
                  c.accepted);
    }
    // The default options are variable width, streamline 0.5 and no extra properties.
    const FreeDrawStrokeOptions defaults = FreeDrawStrokeOptions::defaults();
    EXPECT_EQ(defaults.variability(), FreeDrawVariability::variable());
    EXPECT_EQ(defaults.streamline().value(), 0.5);
    EXPECT_TRUE(defaults.extraProperties().empty());
}

// Matching is exact, including the case of the letters. Text that matches nothing, even the empty
// text, is kept as written, so reading a value and writing it back loses nothing.
TEST(FreeDrawVariability, KnownTextsReadAsTheirCasesAndOtherTextIsKept) {
    struct Case {
        const char* label;
        const char* text;
        FreeDrawVariability::Kind kind;
    };
    const Case cases[] = {
        {"variable", "variable", FreeDrawVariability::Kind::variable},
        {"constant", "constant", FreeDrawVariability::Kind::constant},
        {"capital V is unknown", "Variable", FreeDrawVariability::Kind::other},
        {"empty is unknown", "", FreeDrawVariability::Kind::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FreeDrawVariability variability = FreeDrawVariability::fromRawValue(c.text);
        EXPECT_EQ(variability.kind(), c.kind);
        EXPECT_EQ(variability.rawValue(), c.text);
    }
    // Built through other(), the text "variable" is still not the known case, because the kind
    // takes part in the comparison. Text that may be a known one has to go through fromRawValue.
    EXPECT_NE(FreeDrawVariability::other("variable"), FreeDrawVariability::variable());
    EXPECT_NE(FreeDrawVariability::other("a"), FreeDrawVariability::other("b"));
    EXPECT_EQ(FreeDrawVariability::other("a"), FreeDrawVariability::other("a"));
}

// Each variant departs from the base in one respect: a coordinate, the pressures, the stroke
// options or the extra properties. Pressures and flag change together, because a path with
// pressures is refused while they are simulated.
TEST(FreeDrawElement, EveryFieldTakesPartInEqualityAndEqualValuesHashAlike) {
    const FreeDrawElement base = *freeDraw(path({{sample(0, 0), sample(1, 1)}}), true);
    // Differs from the defaults in the streamline alone, 0.9 in place of 0.5.
    const FreeDrawStrokeOptions smoother =
        *FreeDrawStrokeOptions::make(FreeDrawVariability::variable(), *Scalar::make(0.9), JSONObject());
    const JSONObject extra{{"tool", JSONValue::string("pen")}};
    const FreeDrawElement variants[] = {
        *freeDraw(path({{sample(0, 0), sample(1, 2)}}), true),
        *freeDraw(path({{sample(0, 0, 0.5), sample(1, 1, 0.5)}}), false),
        *FreeDrawElement::make(base.path(), true, smoother, JSONObject()),
        *FreeDrawElement::make(base.path(), true, FreeDrawStrokeOptions::defaults(), extra),
    };
    for (const FreeDrawElement& variant : variants)
        EXPECT_NE(variant, base);

    // Zero and minus zero compare equal but have different bits, so a hash taken over the raw
    // bytes would give equal elements different hashes and break lookups in hashed containers.
    const FreeDrawElement signedZero = *freeDraw(path({{sample(-0.0, -0.0), sample(1, 1)}}), true);
    EXPECT_EQ(signedZero, base);
    EXPECT_EQ(std::hash<FreeDrawElement>{}(signedZero), std::hash<FreeDrawElement>{}(base));
}

} // namespace vantiro
