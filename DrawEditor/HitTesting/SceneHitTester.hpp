// Finds what lies under the pointer: the handles of the current selection whose regions hold the view
// point, then the bodies of the elements whose drawn outline lies within a fixed number of view points of
// it, topmost first. Every element first passes a test against its bounds grown by half its stroke width
// and the tolerance; only the survivors are built as the renderer draws them and tested precisely. A bound
// label is never a candidate of its own: hitting it yields its container.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/HitTesting/HitTestResult.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <span>

namespace vantiro {

class HitTestPolicy {
public:
    // None unless the tolerance is above 0.
    static std::optional<HitTestPolicy> make(Scalar bodyTolerance);
    // A body tolerance of 7 view points.
    static const HitTestPolicy& standard();

    // In view points.
    Scalar bodyTolerance() const { return bodyTolerance_; }

    bool operator==(const HitTestPolicy&) const = default;

private:
    explicit HitTestPolicy(Scalar bodyTolerance) : bodyTolerance_(bodyTolerance) {}
    Scalar bodyTolerance_;
};

struct SceneHitTester {
    HitTestPolicy policy = HitTestPolicy::standard();

    // The handle regions in the order they should win (empty when only bodies matter). Never fails: when
    // the point has no scene position or the tolerance cannot be formed, only the handles come back, with
    // every counter 0.
    HitTestResult hitTest(Point atView, const SceneSnapshot& snapshot, const ViewportTransform& transform,
                          std::span<const HandleHitRegion> handleRegions) const;
};

} // namespace vantiro
