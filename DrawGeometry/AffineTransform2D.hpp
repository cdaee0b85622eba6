// A 2-D affine map in six coefficients: (x, y) goes to ((m11·x + m21·y) + tx, (m12·x + m22·y) + ty).
// Renderers and exporters chain element, view and output maps with it; composition, application and
// inversion give no value rather than a non-finite coefficient or coordinate.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Vector.hpp"

#include <optional>

namespace vantiro {

struct AffineTransform2D {
    // Six plain numbers as another library hands them over, not yet checked.
    struct Coefficients {
        double m11, m12, m21, m22, tx, ty;
    };

    Scalar m11 = Scalar::constant(1.0);
    Scalar m12;
    Scalar m21;
    Scalar m22 = Scalar::constant(1.0);
    Scalar tx;
    Scalar ty;

    static std::optional<AffineTransform2D> make(double m11, double m12, double m21, double m22, double tx,
                                                 double ty);
    static std::optional<AffineTransform2D> validating(Coefficients coefficients);
    static constexpr AffineTransform2D identity() { return AffineTransform2D{}; }
    static AffineTransform2D translation(Scalar x, Scalar y);
    static AffineTransform2D scale(Scalar x, Scalar y);
    static std::optional<AffineTransform2D> rotation(Angle angle);
    static std::optional<AffineTransform2D> rotation(Angle angle, Point about);

    // Applies this transform first, then `other`.
    std::optional<AffineTransform2D> concatenating(const AffineTransform2D& other) const;
    std::optional<Point> apply(Point point) const;
    // Maps a displacement: the translation plays no part.
    std::optional<Vector> applyLinear(Vector vector) const;
    // None when the determinant is approximately zero under the tolerance.
    std::optional<AffineTransform2D> inverted(GeometryTolerance tolerance) const;
    bool isApproximatelyEqual(const AffineTransform2D& to, GeometryTolerance tolerance) const;

    bool operator==(const AffineTransform2D&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::AffineTransform2D> {
    std::size_t operator()(const vantiro::AffineTransform2D& transform) const {
        std::size_t seed = 0;
        for (vantiro::Scalar coefficient :
             {transform.m11, transform.m12, transform.m21, transform.m22, transform.tx, transform.ty})
            vantiro::GeometryHash::combineNumber(seed, coefficient.value());
        return seed;
    }
};
