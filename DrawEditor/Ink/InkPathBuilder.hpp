// Collects the samples of one freehand stroke into the runs of an ink path while the pen moves. A point is
// kept only a tolerance away from the last kept one; closer points move the stroke's tip and raise its
// pressure instead, so a pressure peak between kept points survives. The stroke is capped at 8,192 stored
// samples by doubling the tolerance and rebuilding; at the release a stroke ending near its start is
// closed onto it and a single point becomes a dot.
//
// Appending works on the last run in place and keeps a running sample count, so one drag costs what its
// own samples cost (a rebuild to meet the cap apart); the finishing steps return new runs.
#pragma once

#include "DrawEditor/Ink/InkInputSample.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/Ink/InkSample.hpp"
#include "DrawModel/Element/Ink/InkSegment.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vantiro {

class InkPathBuilder {
public:
    struct Run {
        InkSegmentKind kind = InkSegmentKind::free;
        // Never empty.
        std::vector<InkSample> samples;
        // The point of the last sample that was appended rather than merged; distances count from it.
        Point anchor;

        // Appends the sample when it lies at least the tolerance from the anchor, else merges it into the
        // last sample (whose point follows it unless it is the run's first, and whose pressure becomes the
        // larger). False, with the run unchanged, when the sample cannot be added.
        bool add(Point point, std::optional<Scalar> pressure, Scalar tolerance);

        bool operator==(const Run&) const = default;
    };
    using Runs = std::vector<Run>;

    static constexpr std::size_t maximumSampleCount = 8192;
    // Doublings of the tolerance allowed for one added sample before the builder gives up.
    static constexpr int maximumCoarsenings = 64;

    // Nothing for a tolerance not above 0, no segments, or a sample whose pressure presence differs from
    // capturesPressure. Each segment becomes a run anchored at its last sample.
    static std::optional<InkPathBuilder> fromSegments(const std::vector<InkSegment>& segments,
                                                      bool capturesPressure, Scalar tolerance);
    // The first sample of a stroke; nothing when its pressure is outside 0 to 1 or its presence differs
    // from capturesPressure.
    static std::optional<InkPathBuilder> fromFirstSample(Point point, std::optional<Scalar> pressure,
                                                         bool capturesPressure, Scalar tolerance);

    // Adds the samples in order. Samples that do not fit the stroke are skipped; once the cap cannot be
    // met the builder has failed and ignores everything after.
    void append(std::span<const InkInputSample> samples);

    const Runs& runs() const { return runs_; }
    Scalar tolerance() const { return tolerance_; }
    bool capturesPressure() const { return capturesPressure_; }
    bool hasFailed() const { return hasFailed_; }
    std::size_t sampleCount() const { return sampleCount_; }

    // Every run rebuilt from its own samples with the tolerance.
    static std::optional<Runs> coarsened(const Runs& runs, Scalar tolerance);
    // The last sample pulled onto the first (keeping its pressure) when a stroke of more than two samples
    // ends within the distance of its start; nothing for a negative distance.
    static std::optional<Runs> closed(const Runs& runs, Scalar within);
    // A single-sample stroke gains a second sample just beside the first, which the model takes for a dot.
    static std::optional<Runs> completingDot(const Runs& runs);
    // The coordinate moved by the dot tolerance (0.0001), never by more.
    static std::optional<Scalar> dotOffset(Scalar from);
    static std::optional<InkPath> inkPath(const Runs& runs);

    static std::size_t sampleCount(const Runs& runs);

private:
    InkPathBuilder(Runs runs, bool capturesPressure, Scalar tolerance)
        : runs_(std::move(runs)), tolerance_(tolerance), capturesPressure_(capturesPressure),
          sampleCount_(sampleCount(runs_)) {}

    void coarsenToCap();

    Runs runs_;
    Scalar tolerance_;
    bool capturesPressure_;
    bool hasFailed_ = false;
    std::size_t sampleCount_;
};

} // namespace vantiro
