/*
 * Checks how a stream of pen or mouse samples becomes the runs of a freehand stroke. Each test
 * seeds a builder with a first sample, feeds it batches through append and reads back the runs,
 * sample count and tolerance. Batches build on one another, since the anchor, the tolerance and
 * the failed state carry over from one append to the next. The static steps that close a stroke or
 * turn a single point into a dot take finished runs and return new ones.
 */
#include "DrawEditor/Ink/InkPathBuilder.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

// A sample without a pressure stands for a device that reports none, which the builder treats
// differently from a low pressure.
InkInputSample inkBuilderInput(double x, double y, std::optional<double> pressure = std::nullopt) {
    return InkInputSample{point(x, y), pressure ? Scalar::make(*pressure) : std::nullopt, 0.0, {}};
}

InkPathBuilder inkBuilderAt(double x, double y, double tolerance,
                            std::optional<double> pressure = std::nullopt) {
    // Whether the stroke carries pressure is fixed here by the first sample. The result is
    // dereferenced unchecked, so the tolerance must be one the factory accepts, which zero is not.
    return *InkPathBuilder::fromFirstSample(point(x, y), pressure ? Scalar::make(*pressure) : std::nullopt,
                                            pressure.has_value(), *Scalar::make(tolerance));
}

std::vector<double> inkBuilderXs(const InkPathBuilder::Runs& runs) {
    // The points of all runs are joined in order, so a comparison does not depend on where one run
    // ends and the next begins.
    std::vector<double> xs;
    for (const InkPathBuilder::Run& run : runs)
        for (const InkSample& sample : run.samples)
            xs.push_back(sample.point().x.value());
    return xs;
}

// Samples one scene unit apart along x, from x = 1.
std::vector<InkInputSample> inkBuilderLine(int count) {
    // Starting at 1 leaves x = 0 to the builder's first sample, so a line of n samples gives a
    // stroke of n + 1 evenly spaced points.
    std::vector<InkInputSample> samples;
    for (int i = 1; i <= count; ++i)
        samples.push_back(inkBuilderInput(i, 0));
    return samples;
}

} // namespace

TEST(InkPathBuilder, DecimatesFromTheAnchorWhileTheTipFollowsThePen) {
    InkPathBuilder builder = inkBuilderAt(0, 0, 0.5);
    // With a tolerance of 0.5, 0.2 and 0.4 are too close to the anchor at 0 and merge into the
    // first sample, which keeps its place. 0.6 is far enough and becomes the new anchor, and 1.2
    // lies 0.6 from that, so it is kept too.
    builder.append(std::vector{inkBuilderInput(0.2, 0), inkBuilderInput(0.4, 0), inkBuilderInput(0.6, 0),
                               inkBuilderInput(1.2, 0)});
    EXPECT_EQ(inkBuilderXs(builder.runs()), (std::vector<double>{0, 0.6, 1.2}));

    // A close sample moves the last point but not the anchor, so the next one is measured from 0.6.
    InkPathBuilder tip = inkBuilderAt(0, 0, 0.5);
    tip.append(std::vector{inkBuilderInput(0.6, 0), inkBuilderInput(0.9, 0)});
    EXPECT_EQ(inkBuilderXs(tip.runs()), (std::vector<double>{0, 0.9}));
    EXPECT_EQ(tip.runs().back().anchor, point(0.6, 0));
    // 1.2 is only 0.3 from the tip at 0.9 but 0.6 from the anchor at 0.6, so it counts as a new
    // sample instead of moving the tip again.
    tip.append(std::vector{inkBuilderInput(1.2, 0)});
    EXPECT_EQ(inkBuilderXs(tip.runs()), (std::vector<double>{0, 0.9, 1.2}));
    EXPECT_EQ(tip.sampleCount(), 3u);
}

TEST(InkPathBuilder, MergingKeepsTheHigherPressureAndSkipsSamplesOfTheWrongDevice) {
    struct Case {
        const char* label;
        double merged;
        double kept;
    };
    const Case cases[] = {{"a lower pressure is dropped", 0.3, 0.7}, {"a higher pressure wins", 0.9, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InkPathBuilder builder = inkBuilderAt(0, 0, 0.5, 0.7);
        // At 0.1 from the anchor the sample merges into the first one. Only the pressure can
        // change, as the start of the stroke does not move.
        builder.append(std::vector{inkBuilderInput(0.1, 0, c.merged)});
        ASSERT_EQ(builder.sampleCount(), 1u);
        EXPECT_EQ(builder.runs()[0].samples[0].point(), point(0, 0));
        EXPECT_EQ(builder.runs()[0].samples[0].pressure(), Scalar::make(c.kept));
    }

    InkPathBuilder pen = inkBuilderAt(0, 0, 0.5, 0.5);
    // In a stroke with pressure, the sample without one and the sample at 1.5, outside the range,
    // are both dropped, which leaves 0 and 7. The mouse stroke below does the reverse and drops
    // the sample that has a pressure.
    pen.append(std::vector{inkBuilderInput(5, 0), inkBuilderInput(6, 0, 1.5), inkBuilderInput(7, 0, 0.2)});
    EXPECT_EQ(inkBuilderXs(pen.runs()), (std::vector<double>{0, 7}));
    InkPathBuilder mouse = inkBuilderAt(0, 0, 0.5);
    mouse.append(std::vector{inkBuilderInput(5, 0, 0.5), inkBuilderInput(7, 0)});
    EXPECT_EQ(inkBuilderXs(mouse.runs()), (std::vector<double>{0, 7}));

    // The factories refuse a tolerance of zero, a pressure stroke whose first sample has no
    // pressure, and an empty list of segments.
    EXPECT_FALSE(InkPathBuilder::fromFirstSample(point(0, 0), std::nullopt, false, Scalar::zero()));
    EXPECT_FALSE(InkPathBuilder::fromFirstSample(point(0, 0), std::nullopt, true, *Scalar::make(1)));
    EXPECT_FALSE(InkPathBuilder::fromSegments({}, false, *Scalar::make(1)));
}

TEST(InkPathBuilder, PastTheCapTheToleranceDoublesForTheRestOfTheStroke) {
    InkPathBuilder full = inkBuilderAt(0, 0, 0.5);
    // The first sample plus 8191 more makes 8192, exactly the cap, so the tolerance has not
    // changed yet.
    full.append(inkBuilderLine(8191));
    EXPECT_EQ(full.sampleCount(), 8192u);
    EXPECT_EQ(full.tolerance().value(), 0.5);

    // The 8193rd sample: at 1.0 the unit spacing still keeps everything, at 2.0 every other sample merges.
    full.append(std::vector{inkBuilderInput(8192, 0)});
    EXPECT_FALSE(full.hasFailed());
    EXPECT_EQ(full.tolerance().value(), 2.0);
    // A distance equal to the tolerance is still kept, which is why 1.0 thins nothing. At 2.0 the
    // kept steps fall on 0, 2, 4 and so on up to 8192, which is 8192 / 2 + 1 = 4097.
    EXPECT_EQ(full.sampleCount(), 4097u);
    EXPECT_EQ(full.sampleCount(), InkPathBuilder::sampleCount(full.runs()));
    EXPECT_EQ(full.runs()[0].samples.front().point(), point(0, 0));
    // 8193.5 is 1.5 past the last anchor at 8192. The starting tolerance of 0.5 would keep it, but
    // the raised 2.0 still applies and merges it.
    const std::size_t before = full.sampleCount();
    full.append(std::vector{inkBuilderInput(8193.5, 0)});
    EXPECT_EQ(full.sampleCount(), before);

    // Sixty-four doublings of a vanishing tolerance never reach the unit spacing: the builder fails and
    // takes nothing more.
    InkPathBuilder hopeless = inkBuilderAt(0, 0, 1e-300);
    hopeless.append(inkBuilderLine(8192));
    EXPECT_TRUE(hopeless.hasFailed());
    // The factor is 2 to the power 64. Doubling only changes a double's exponent here, so the
    // product is exact and can be compared for equality.
    EXPECT_EQ(hopeless.tolerance().value(), 1e-300 * 18446744073709551616.0);
    hopeless.append(std::vector{inkBuilderInput(-50, 0)});
    EXPECT_EQ(hopeless.sampleCount(), 8193u);
}

TEST(InkPathBuilder, ClosesAStrokeThatEndsNearItsStart) {
    const Scalar distance = *Scalar::make(4);
    struct Case {
        const char* label;
        std::vector<InkInputSample> after;
        bool closes;
    };
    // Closing needs at least three samples, and the distance itself still counts as near: an end
    // at (0, 4) closes with a distance of 4, one at (0, 4.01) does not.
    const Case cases[] = {
        {"two samples never close", {inkBuilderInput(1, 0)}, false},
        {"exactly at the distance", {inkBuilderInput(10, 0), inkBuilderInput(0, 4)}, true},
        {"beyond the distance", {inkBuilderInput(10, 0), inkBuilderInput(0, 4.01)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InkPathBuilder builder = inkBuilderAt(0, 0, 0.5);
        builder.append(c.after);
        const auto runs = InkPathBuilder::closed(builder.runs(), distance);
        ASSERT_TRUE(runs);
        EXPECT_EQ(runs->back().samples.back().point() == point(0, 0), c.closes);
        // Closing moves the last sample onto the first instead of adding one, so the size stays
        // the same.
        EXPECT_EQ(runs->back().samples.size(), builder.runs().back().samples.size());
    }
    InkPathBuilder pen = inkBuilderAt(0, 0, 0.5, 0.2);
    // The end at (1, 1) is about 1.41 from the start and closes. The moved sample takes the
    // start's position but keeps its own pressure of 0.9, not the start's 0.2.
    pen.append(std::vector{inkBuilderInput(10, 0, 0.4), inkBuilderInput(1, 1, 0.9)});
    const auto closed = InkPathBuilder::closed(pen.runs(), distance);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->back().samples.back().pressure(), Scalar::make(0.9));
    EXPECT_FALSE(InkPathBuilder::closed(pen.runs(), *Scalar::make(-1)));
}

TEST(InkPathBuilder, ASinglePointBecomesADot) {
    // The second sample must differ from the first, yet by no more than 0.0001 on each axis, so
    // that the payload made from the path below still counts as a dot. It copies the pressure of
    // the first.
    const auto dot = InkPathBuilder::completingDot(inkBuilderAt(10, 20, 0.5, 0.3).runs());
    ASSERT_TRUE(dot);
    ASSERT_EQ(dot->back().samples.size(), 2u);
    const InkSample second = dot->back().samples[1];
    EXPECT_GT(second.point().x.value(), 10.0);
    EXPECT_LE(second.point().x.value() - 10.0, 0.0001);
    EXPECT_GT(second.point().y.value(), 20.0);
    EXPECT_LE(second.point().y.value() - 20.0, 0.0001);
    EXPECT_EQ(second.pressure(), Scalar::make(0.3));
    const auto payload = FreeDrawElement::make(*InkPathBuilder::inkPath(*dot), false,
                                               FreeDrawStrokeOptions::defaults(), JSONObject());
    ASSERT_TRUE(payload);
    EXPECT_TRUE(payload->isDot());

    // Where the offset rounds away to nothing the point stays; a longer stroke is left as it is.
    EXPECT_EQ(InkPathBuilder::dotOffset(*Scalar::make(1e20)), Scalar::make(1e20));
    InkPathBuilder line = inkBuilderAt(0, 0, 0.5);
    line.append(std::vector{inkBuilderInput(3, 0)});
    EXPECT_EQ(InkPathBuilder::completingDot(line.runs()), line.runs());
}
