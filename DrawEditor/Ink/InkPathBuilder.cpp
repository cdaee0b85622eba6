/*
 * Thins a stroke as it grows: append hands each sample to the last run's add, which either stores
 * a new point or folds it into the tip, and only stored points raise the running count. When that
 * count passes the cap, coarsenToCap replays the runs through the same add at a doubled tolerance.
 * The finishing steps are static and work on copies, so the builder keeps its own runs; what
 * closed and completingDot return can be given to inkPath.
 */
#include "DrawEditor/Ink/InkPathBuilder.hpp"

#include "DrawModel/Element/Ink/FreeDrawElement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantiro {

namespace {

// An empty result means the distance could not be computed; callers then refuse the step rather
// than take the points as near or far.
std::optional<Scalar> inkBuilderDistance(Point from, Point to) {
    const std::optional<Vector> difference = to.vectorFrom(from);
    if (!difference)
        return std::nullopt;
    return difference->length();
}

} // namespace

bool InkPathBuilder::Run::add(Point point, std::optional<Scalar> pressure, Scalar tolerance) {
    if (samples.empty())
        return false;
    const std::optional<Scalar> distance = inkBuilderDistance(anchor, point);
    if (!distance)
        return false;
    // Measured from the anchor, not from the tip, so slow movement still adds points. With the
    // anchor at x = 10 and a tolerance of 2, points at 11 and 11.9 are merged, and 12.5 is stored
    // although it lies only 0.6 from the last one.
    if (*distance >= tolerance) {
        const std::optional<InkSample> sample = InkSample::make(point, pressure);
        if (!sample)
            return false;
        samples.push_back(*sample);
        anchor = point;
        return true;
    }
    const InkSample& last = samples.back();
    // The first point of a stroke never moves.
    const Point mergedPoint = samples.size() == 1 ? last.point() : point;
    // Pressures 0.3, 0.8 and 0.4 merged in turn leave 0.8; when only one side has a pressure, that
    // one is taken.
    std::optional<Scalar> mergedPressure = last.pressure();
    if (!mergedPressure)
        mergedPressure = pressure;
    else if (pressure)
        mergedPressure = std::max(*mergedPressure, *pressure);
    const std::optional<InkSample> merged = InkSample::make(mergedPoint, mergedPressure);
    if (!merged)
        return false;
    samples.back() = *merged;
    return true;
}

std::optional<InkPathBuilder> InkPathBuilder::fromSegments(const std::vector<InkSegment>& segments,
                                                           bool capturesPressure, Scalar tolerance) {
    // A tolerance of 0 would stay 0 however often it is doubled, so coarsening could never thin
    // the stroke.
    if (!(tolerance > Scalar::zero()) || segments.empty())
        return std::nullopt;
    Runs runs;
    runs.reserve(segments.size());
    for (const InkSegment& segment : segments) {
        // A run without samples would have no point to anchor to, so the whole build is refused.
        if (segment.samples().empty())
            return std::nullopt;
        for (const InkSample& sample : segment.samples()) {
            if (sample.pressure().has_value() != capturesPressure)
                return std::nullopt;
        }
        // The last stored point serves as the anchor, even if merging had moved it away from the
        // point that distances were counted from before.
        runs.push_back(Run{segment.kind(), segment.samples(), segment.samples().back().point()});
    }
    // The cap is not tested here; the next sample that append accepts, whether stored or merged,
    // triggers the test.
    return InkPathBuilder(std::move(runs), capturesPressure, tolerance);
}

std::optional<InkPathBuilder> InkPathBuilder::fromFirstSample(Point point, std::optional<Scalar> pressure,
                                                              bool capturesPressure, Scalar tolerance) {
    if (pressure.has_value() != capturesPressure)
        return std::nullopt;
    const std::optional<InkSample> sample = InkSample::make(point, pressure);
    if (!sample)
        return std::nullopt;
    // Wrapped as a segment of one sample so that fromSegments checks the tolerance and sets the
    // anchor for both ways of starting.
    const std::optional<InkSegment> segment = InkSegment::make(InkSegmentKind::free, {*sample});
    if (!segment)
        return std::nullopt;
    return fromSegments({*segment}, capturesPressure, tolerance);
}

void InkPathBuilder::append(std::span<const InkInputSample> samples) {
    for (const InkInputSample& sample : samples) {
        if (hasFailed_)
            return;
        // Keeps the rule set at construction: either all samples of a stroke carry a pressure or
        // none do.
        if (sample.pressure.has_value() != capturesPressure_ || runs_.empty())
            continue;
        // Tested on its own because a merge could hide a bad value: a pressure of -0.2 against a
        // tip of 0.5 would lose to the larger one and pass.
        if (!InkSample::make(sample.point, sample.pressure))
            continue;
        Run& last = runs_.back();
        const std::size_t before = last.samples.size();
        if (!last.add(sample.point, sample.pressure, tolerance_))
            continue;
        // Adds 1 for a stored point and 0 for a merged one, which spares recounting the runs for
        // each sample.
        sampleCount_ += last.samples.size() - before;
        if (sampleCount_ > maximumSampleCount)
            coarsenToCap();
    }
}

void InkPathBuilder::coarsenToCap() {
    // Each round thins the result of the round before and stops at the first tolerance that fits,
    // so 0.5 goes to 1, 2, 4 and so on. Runs, tolerance and count change together, and only after
    // a complete rebuild, so a failed round leaves the last good state in place.
    for (int doubling = 0; doubling < maximumCoarsenings; ++doubling) {
        const std::optional<Scalar> doubled = Scalar::make(tolerance_.value() * 2.0);
        if (!doubled)
            break;
        std::optional<Runs> rebuilt = coarsened(runs_, *doubled);
        if (!rebuilt)
            break;
        runs_ = std::move(*rebuilt);
        tolerance_ = *doubled;
        sampleCount_ = sampleCount(runs_);
        if (sampleCount_ <= maximumSampleCount)
            return;
    }
    // Later samples are ignored from here on, but runs() still gives the last complete state.
    hasFailed_ = true;
}

std::optional<InkPathBuilder::Runs> InkPathBuilder::coarsened(const Runs& runs, Scalar tolerance) {
    Runs rebuilt;
    rebuilt.reserve(runs.size());
    for (const Run& run : runs) {
        if (run.samples.empty())
            return std::nullopt;
        // The first sample is taken over whatever the tolerance, so a run never shrinks below one
        // sample, and a path of more than 8,192 runs cannot be brought under the cap.
        Run next{run.kind, {run.samples.front()}, run.samples.front().point()};
        next.samples.reserve(run.samples.size());
        for (std::size_t index = 1; index < run.samples.size(); ++index) {
            const InkSample& sample = run.samples[index];
            if (!next.add(sample.point(), sample.pressure(), tolerance))
                return std::nullopt;
        }
        rebuilt.push_back(std::move(next));
    }
    return rebuilt;
}

std::optional<InkPathBuilder::Runs> InkPathBuilder::closed(const Runs& runs, Scalar within) {
    if (within < Scalar::zero())
        return std::nullopt;
    // With two samples or fewer there is no loop to close; pulling the second onto the first would
    // collapse a short line into a point.
    if (runs.empty() || sampleCount(runs) <= 2 || runs.front().samples.empty())
        return runs;
    if (runs.back().samples.empty())
        return std::nullopt;
    const InkSample& first = runs.front().samples.front();
    const InkSample& last = runs.back().samples.back();
    const std::optional<Scalar> distance = inkBuilderDistance(last.point(), first.point());
    if (!distance)
        return std::nullopt;
    if (*distance > within)
        return runs;
    // Takes the first point's exact coordinates, so the two ends match without rounding. It
    // replaces the last sample instead of following it, so closing never raises the count.
    const std::optional<InkSample> closing = InkSample::make(first.point(), last.pressure());
    if (!closing)
        return std::nullopt;
    Runs result = runs;
    result.back().samples.back() = *closing;
    return result;
}

std::optional<InkPathBuilder::Runs> InkPathBuilder::completingDot(const Runs& runs) {
    if (sampleCount(runs) != 1)
        return runs;
    Runs result = runs;
    // A count of 1 guarantees that a run with a sample exists, so the search result can be
    // dereferenced unchecked.
    Run& run = *std::find_if(result.begin(), result.end(), [](const Run& r) { return !r.samples.empty(); });
    const InkSample& only = run.samples.front();
    const std::optional<Scalar> x = dotOffset(only.point().x);
    const std::optional<Scalar> y = dotOffset(only.point().y);
    if (!x || !y)
        return std::nullopt;
    const std::optional<InkSample> second = InkSample::make(Point{*x, *y}, only.pressure());
    if (!second)
        return std::nullopt;
    result.back().samples.push_back(*second);
    return result;
}

std::optional<Scalar> InkPathBuilder::dotOffset(Scalar from) {
    const double v = from.value();
    const double t = FreeDrawElement::dotTolerance().absolute.value();
    double c = v + t;
    // v + t can round up past t; step back to the largest double within it.
    for (int step = 0; step < 4 && c - v > t; ++step)
        c = std::nextafter(c, -std::numeric_limits<double>::infinity());
    // A coordinate so large that the step is lost in rounding passes unchanged: near 1e13
    // neighbouring doubles lie about 0.002 apart, so adding 0.0001 gives the same number.
    if (v <= c && c - v <= t && std::isfinite(c))
        return Scalar::make(c);
    return std::nullopt;
}

std::optional<InkPath> InkPathBuilder::inkPath(const Runs& runs) {
    if (runs.empty())
        return std::nullopt;
    InkPath path;
    path.segments.reserve(runs.size());
    for (const Run& run : runs) {
        // One refused run means no path at all, rather than a stroke with a piece left out.
        std::optional<InkSegment> segment = InkSegment::make(run.kind, run.samples);
        if (!segment)
            return std::nullopt;
        path.segments.push_back(std::move(*segment));
    }
    return path;
}

std::size_t InkPathBuilder::sampleCount(const Runs& runs) {
    std::size_t count = 0;
    for (const Run& run : runs)
        count += run.samples.size();
    return count;
}

} // namespace vantiro
