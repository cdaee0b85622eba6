/*
 * Recomputes where bound arrow ends and container labels should sit once a scene has been
 * repaired, and records a violation wherever the scene disagrees. The check first gathers arrows
 * from the touched elements and derives each bound end from the arrow's earlier geometry and its
 * target's outline. It then follows visited elements to their containers and derives label
 * positions. Outline tests run in an element's local, unrotated coordinates, and results are
 * mapped back to scene coordinates. Answers that hinge on rounding are marked doubtful and
 * skipped, so borderline geometry is not reported.
 */
#include "RepairOracle.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace vantiro {

namespace Conformance::RepairOracle {

namespace {

constexpr double sqrt2 = 1.4142135623730951;

// The unrotated box in scene coordinates: minimum corner, size, and an angle in radians applied
// about the box's centre.
struct Frame {
    double x, y, w, h, angle;
};

Frame frameOf(const Element& element) {
    const auto& geometry = element.common().geometry;
    return Frame{geometry.frame.minX().value(), geometry.frame.minY().value(), geometry.frame.width().value(),
                 geometry.frame.height().value(), geometry.angle.radians().value()};
}

double scaleOf(Spot a) {
    return std::max({1.0, std::abs(a.x), std::abs(a.y)});
}

// Differences the system's own order of rounding may leave.
double tolerance(Spot a) {
    // The slack grows with the coordinate because doubles lose absolute precision far from the
    // origin: at 1000 it is 1e-7 + 1e-6 = 1.1e-6.
    return 1e-7 + 1e-9 * scaleOf(a);
}

// Compares each axis separately, with the slack taken from the first point. A NaN coordinate in
// either point makes this false, so it shows up as a mismatch.
bool near(Spot a, Spot b, double slack = 1) {
    const double t = tolerance(a) * slack;
    return std::abs(a.x - b.x) <= t && std::abs(a.y - b.y) <= t;
}

std::string text(Spot p) {
    std::ostringstream out;
    // Seventeen significant digits tell any two distinct doubles apart, so a reported mismatch
    // does not print as two equal points.
    out.precision(17);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// ---- Outlines in local coordinates ----

enum class Shape { rectangle, ellipse, polygon, none };

// Borrows the element, which must outlive the outline. Corners stay empty for ellipses, which are
// handled by formula, and for kinds without an outline.
struct Outline {
    Shape shape = Shape::none;
    const Element* element = nullptr;
    double w = 0, h = 0;
    std::vector<Spot> corners;
};

Outline outlineOf(const Element& element) {
    Outline outline;
    outline.element = &element;
    const Frame f = frameOf(element);
    outline.w = f.w;
    outline.h = f.h;
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::text:
        outline.shape = Shape::rectangle;
        // Corners run clockwise on screen with y pointing down. The polygon measure depends on
        // that order for its sign, so a new shape must keep it.
        outline.corners = {{0, 0}, {f.w, 0}, {f.w, f.h}, {0, f.h}};
        break;
    case ElementKind::Case::ellipse:
        outline.shape = Shape::ellipse;
        break;
    case ElementKind::Case::diamond:
        outline.shape = Shape::polygon;
        outline.corners = {{f.w / 2, 0}, {f.w, f.h / 2}, {f.w / 2, f.h}, {0, f.h / 2}};
        break;
    case ElementKind::Case::triangle:
        outline.shape = Shape::polygon;
        outline.corners = {{f.w / 2, 0}, {f.w, f.h}, {0, f.h}};
        break;
    default:
        break;
    }
    return outline;
}

// Callers test this first because the ellipse formulas divide by half the width and half the
// height.
bool degenerate(const Outline& outline) {
    return outline.shape == Shape::none || outline.w == 0 || outline.h == 0;
}

// Signed distance-like measure from the outline's boundary in local units: negative inside, positive
// outside, near zero on it.
double boundaryMeasure(const Outline& outline, Spot l) {
    switch (outline.shape) {
    case Shape::rectangle:
        // The largest of the four edge offsets decides. In a 100 by 50 box, (30, 20) gives
        // max(-30, -70, -20, -30) = -20, so it is inside. Beyond a corner this is less than the
        // true distance: (103, 54) gives 4, not 5.
        return std::max({-l.x, l.x - outline.w, -l.y, l.y - outline.h});
    case Shape::ellipse: {
        const double a = outline.w / 2, b = outline.h / 2;
        const double s = std::pow((l.x - a) / a, 2) + std::pow((l.y - b) / b, 2);
        // Scaling the normalised radius by the smaller half-axis gives the right sign but only an
        // approximate distance. For a 20 by 10 ellipse, (25, 5) has s = 2.25 and yields 0.5 * 5 =
        // 2.5, though it lies 5 away.
        return (std::sqrt(s) - 1) * std::min(a, b);
    }
    case Shape::polygon: {
        // Convex, listed clockwise on screen: outside when beyond any edge.
        double worst = -1e300;
        const std::size_t n = outline.corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Spot a = outline.corners[k];
            const Spot b = outline.corners[(k + 1) % n];
            // The cross product with the edge, divided by its length, is the signed distance to
            // the edge's line. For the bottom edge (10, 10) to (0, 10), the point (5, 12) gives (0
            // + 2 * 10) / 10 = 2, so it is outside.
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double length = std::hypot(ex, ey);
            if (length == 0)
                continue;
            // Outward normal of a clockwise (screen) polygon with y down.
            worst = std::max(worst, ((l.x - a.x) * ey - (l.y - a.y) * ex) / length);
        }
        return worst;
    }
    case Shape::none:
        break;
    }
    return 1e300;
}

struct Decision {
    bool inside = false;
    bool doubtful = false;
};

// A point exactly on the boundary counts as inside, but is also doubtful because it falls in the
// band of ten tolerances. A degenerate outline contains nothing and raises no doubt.
Decision contains(const Outline& outline, Spot scene) {
    if (degenerate(outline))
        return {};
    const Spot l = toLocal(*outline.element, scene);
    const double m = boundaryMeasure(outline, l);
    return Decision{m <= 0, std::abs(m) <= tolerance(scene) * 10};
}

// The crossing of the segment a→b (scene) with the outline nearest b, if any.
struct Crossing {
    std::optional<Spot> last;
    bool doubtful = false;
};

Crossing lastCrossing(const Outline& outline, Spot a, Spot b) {
    Crossing result;
    if (degenerate(outline))
        return result;
    // Rotation and translation keep proportions along a segment, so a parameter t found in local
    // coordinates marks the same point in the scene.
    const Spot la = toLocal(*outline.element, a);
    const Spot lb = toLocal(*outline.element, b);
    const double dx = lb.x - la.x, dy = lb.y - la.y;
    std::optional<double> best;
    // Keeps the largest t on the segment, which is the crossing nearest b. The tiny overshoot
    // allowed at both ends stops rounding from dropping a crossing at an endpoint.
    auto consider = [&](double t) {
        if (t < -1e-12 || t > 1 + 1e-12)
            return;
        if (!best || t > *best)
            best = t;
    };
    if (outline.shape == Shape::ellipse) {
        const double ra = outline.w / 2, rb = outline.h / 2;
        // Dividing by the half-axes turns the ellipse into a unit circle, leaving a quadratic in
        // t. From the centre towards (2, 0) in those units, A = 4, B = 0 and C = -1 give roots
        // -0.5 and 0.5, and the second is kept.
        const double px = (la.x - ra) / ra, py = (la.y - rb) / rb;
        const double qx = dx / ra, qy = dy / rb;
        const double A = qx * qx + qy * qy, B = 2 * (px * qx + py * qy), C = px * px + py * py - 1;
        if (A > 0) {
            const double disc = B * B - 4 * A * C;
            if (disc >= 0) {
                const double root = std::sqrt(disc);
                consider((-B - root) / (2 * A));
                consider((-B + root) / (2 * A));
                // A discriminant this small means the line barely grazes the ellipse, so rounding
                // could decide whether it crosses at all.
                if (disc <= 1e-9 * B * B)
                    result.doubtful = true;
            }
        }
    } else {
        const std::size_t n = outline.corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Spot p = outline.corners[k];
            const Spot q = outline.corners[(k + 1) % n];
            const double ex = q.x - p.x, ey = q.y - p.y;
            // Zero when the segment and the edge are parallel. It is compared with the product of
            // their lengths, so the test does not depend on size. A zero-length segment also lands
            // in that branch and becomes doubtful.
            const double denominator = dx * ey - dy * ex;
            const double scale = std::hypot(dx, dy) * std::hypot(ex, ey);
            if (std::abs(denominator) <= 1e-12 * scale) {
                // Parallel: along an edge the crossings are a matter of convention.
                const double offset = (p.x - la.x) * dy - (p.y - la.y) * dx;
                if (std::abs(offset) <= 1e-9 * scale + 1e-12)
                    result.doubtful = true;
                continue;
            }
            // Solves la + t * d = p + u * e, where u is the position along the edge. In a 100 by
            // 50 box, going from (50, 25) to (150, 25), the right edge gives t = 2500 / 5000 = 0.5
            // and u = 0.5, so the crossing is (100, 25).
            const double t = ((p.x - la.x) * ey - (p.y - la.y) * ex) / denominator;
            const double u = ((p.x - la.x) * dy - (p.y - la.y) * dx) / denominator;
            if (u < -1e-9 || u > 1 + 1e-9)
                continue;
            // A hit at a corner may be credited to either neighbouring edge, or to both, depending
            // on rounding.
            if (u < 1e-9 || u > 1 - 1e-9)
                result.doubtful = true;
            consider(t);
        }
    }
    if (best) {
        if (*best < 1e-9 || *best > 1 - 1e-9)
            result.doubtful = true;
        result.last = toScene(*outline.element, Spot{la.x + *best * dx, la.y + *best * dy});
    }
    return result;
}

// ---- Bound ends ----

Spot fixedPointOn(const Element& target, Point ratios) {
    // Ratios are fractions of the target's size measured from its local origin, so (0.5, 0.5) is
    // the centre and values outside 0 to 1 lie beyond the box. They are limited to ten sizes
    // either way, and the target's rotation is applied last.
    const Frame f = frameOf(target);
    const double cx = std::clamp(ratios.x.value(), -10.0, 10.0);
    const double cy = std::clamp(ratios.y.value(), -10.0, 10.0);
    return toScene(target, Spot{cx * f.w, cy * f.h});
}

// Points are local to the arrow's frame, so the arrow's own rotation is applied. The element must
// be linear and have at least one point.
Spot endOf(const Element& arrow, bool start) {
    const auto& points = arrow.kind().asLinear()->points();
    const Point& p = start ? points.front() : points.back();
    return toScene(arrow, Spot{p.x.value(), p.y.value()});
}

// One bound end of an arrow. Both pointers are borrowed from the scene and are valid only while
// its elements stay in place.
struct Terminal {
    const Element* target;
    const ElementBinding* binding;
};

// Where one bound end must lie: none when the end is not recomputed. `doubtful` when the answer hangs on a
// point lying on an outline or a distance at its threshold.
struct EndAnswer {
    std::optional<Spot> at;
    bool doubtful = false;
};

// The fixed point P is the fallback, and the preferred answer is a spot just outside the target on
// the line from P to Q. An answer without a position makes the check expect the end to stay where
// it was.
EndAnswer boundEnd(const Element& arrow, bool start, const Terminal& t, const std::optional<Terminal>& o) {
    EndAnswer answer;
    if (!t.binding->fixedPoint)
        return answer;
    const Spot P = fixedPointOn(*t.target, *t.binding->fixedPoint);
    const auto& mode = t.binding->mode;
    if (mode && mode->rawValue == "inside") {
        answer.at = P;
        return answer;
    }
    // A missing mode is treated like "orbit"; other modes get no answer.
    if (mode && mode->rawValue != "orbit")
        return answer;
    const Outline outline = outlineOf(*t.target);
    if (outline.shape == Shape::none)
        return answer;
    // The line aims at the opposite binding's fixed point when there is one, so the result does
    // not depend on which end is worked out first. Otherwise it aims at the arrow's current other
    // end.
    const Spot Q = o && o->binding->fixedPoint ? fixedPointOn(*o->target, *o->binding->fixedPoint)
                                               : endOf(arrow, !start);
    const Decision q = contains(outline, Q);
    answer.doubtful |= q.doubtful;
    // With Q inside the target, or both ends bound to the same element, there is no useful
    // approach from outside, so the end goes to the fixed point.
    if (q.inside || (o && o->target->id() == t.target->id())) {
        answer.at = P;
        return answer;
    }
    const Crossing crossing = lastCrossing(outline, P, Q);
    answer.doubtful |= crossing.doubtful;
    if (!crossing.last) {
        // A fixed point on the outline, within rounding, may or may not be a crossing of its own: the end
        // then lies on it or a gap beyond it.
        answer.doubtful |= contains(outline, P).doubtful;
        answer.at = P;
        return answer;
    }
    const double gap = t.target->common().style.strokeWidth().value() * 0.5 + 5;
    const double vx = Q.x - P.x, vy = Q.y - P.y;
    const double length = std::hypot(vx, vy);
    if (length == 0)
        return answer;
    // Moves the crossing outwards by the gap. With a 100 by 50 target at the origin, stroke width
    // 2, P = (50, 25) and Q = (150, 25), the crossing is (100, 25), the gap 6 and E = (106, 25). Q
    // is 44 away, so E stands. With Q = (115, 25) the distance is 9, below 10, and the end falls
    // back to P.
    const Spot E{crossing.last->x + gap * (vx / length), crossing.last->y + gap * (vy / length)};
    const double d = std::hypot(Q.x - E.x, Q.y - E.y);
    if (o) {
        // When the targets overlap or nearly touch, the gap can push E into the other one; the
        // fixed point is used instead.
        const Decision e = contains(outlineOf(*o->target), E);
        answer.doubtful |= e.doubtful;
        if (e.inside) {
            answer.at = P;
            return answer;
        }
    }
    if (std::abs(d - 10) <= tolerance(E) * 10)
        answer.doubtful = true;
    answer.at = d < 10 ? P : E;
    return answer;
}

// Dereferences the binding without a test, so it relies on a non-null bound target implying that
// the arrow has a binding at that end.
std::optional<Terminal> terminalOf(const LinkOracle& scene, const Element& arrow, bool start) {
    const Element* target = scene.boundTarget(arrow, start);
    if (target == nullptr)
        return std::nullopt;
    const LinearElement& linear = *arrow.kind().asLinear();
    return Terminal{target, start ? &*linear.startBinding() : &*linear.endBinding()};
}

bool isTwoPointArrow(const Element& element) {
    return LinkOracle::isLiveArrow(element) && element.kind().asLinear()->points().size() == 2;
}

} // namespace

// Rotates about the box's centre, then moves to the scene. For a 100 by 50 box at the origin
// turned by 90 degrees, local (0, 0) becomes (75, -25).
Spot toScene(const Element& element, Spot local) {
    const Frame f = frameOf(element);
    const double c = std::cos(f.angle), s = std::sin(f.angle);
    const double hx = f.w / 2, hy = f.h / 2;
    const double px = local.x - hx, py = local.y - hy;
    return Spot{c * px - s * py + hx + f.x, s * px + c * py + hy + f.y};
}

// The exact inverse of toScene: the move is undone first, then the rotation is applied with the
// opposite sign. Change the two together, as outline tests convert in both directions.
Spot toLocal(const Element& element, Spot scene) {
    const Frame f = frameOf(element);
    const double c = std::cos(f.angle), s = std::sin(f.angle);
    const double hx = f.w / 2, hy = f.h / 2;
    const double px = scene.x - f.x - hx, py = scene.y - f.y - hy;
    return Spot{c * px + s * py + hx, -s * px + c * py + hy};
}

// Returns nothing when the label is not text, the arrow does not have exactly two points, or the
// container's kind has no rule here; the check then skips that label.
std::optional<Placement> labelPlacement(const Element& container, const Element& label) {
    const TextElement* text = label.kind().asText();
    if (text == nullptr)
        return std::nullopt;
    const Frame c = frameOf(container);
    const Frame l = frameOf(label);
    const LinearElement* linear = container.kind().asLinear();
    if (linear != nullptr && linear->type() == LinearElementType::arrow) {
        if (linear->points().size() != 2)
            return std::nullopt;
        // An arrow's label is centred on the midpoint of its two points and stays upright. With
        // the arrow at x = 100, points at 0 and 80 and a label 20 wide, x is 100 + 40 - 10 = 130.
        const Point& p0 = linear->points()[0];
        const Point& p1 = linear->points()[1];
        return Placement{Spot{c.x + (p0.x.value() + p1.x.value()) * 0.5 - l.w * 0.5,
                              c.y + (p0.y.value() + p1.y.value()) * 0.5 - l.h * 0.5},
                         0};
    }
    double usableW = 0, usableH = 0, insetX = 0, insetY = 0;
    switch (container.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::triangle:
    case ElementKind::Case::linear:
        usableW = c.w - 10;
        usableH = c.h - 10;
        insetX = insetY = 5;
        break;
    case ElementKind::Case::ellipse:
        // The label area is the box inscribed in the ellipse, each side divided by the square root
        // of 2, less 5 of padding per side. A width of 200 gives round(141.42) - 10 = 131 and an
        // inset of about 34.29. The size is rounded but the inset is not, so the area's centre can
        // be slightly off the container's.
        usableW = std::round(c.w * 0.5 * sqrt2) - 10;
        usableH = std::round(c.h * 0.5 * sqrt2) - 10;
        insetX = c.w * 0.5 * (1 - sqrt2 * 0.5) + 5;
        insetY = c.h * 0.5 * (1 - sqrt2 * 0.5) + 5;
        break;
    case ElementKind::Case::diamond:
        usableW = std::round(c.w * 0.5) - 10;
        usableH = std::round(c.h * 0.5) - 10;
        insetX = c.w * 0.25 + 5;
        insetY = c.h * 0.25 + 5;
        break;
    default:
        return std::nullopt;
    }
    const double bx = c.x + insetX, by = c.y + insetY;
    double px = bx, py = by;
    // Other alignments stay at the area's left edge. Nothing is clamped, so a centred label wider
    // than the area overhangs equally on both sides.
    switch (text->textAlign().kind()) {
    case TextAlign::Kind::right:
        px = bx + (usableW - l.w);
        break;
    case TextAlign::Kind::center:
        px = bx + (usableW * 0.5 - l.w * 0.5);
        break;
    default:
        break;
    }
    switch (text->verticalAlign().kind()) {
    case VerticalAlign::Kind::bottom:
        py = by + (usableH - l.h);
        break;
    case VerticalAlign::Kind::middle:
        py = by + (usableH * 0.5 - l.h * 0.5);
        break;
    default:
        break;
    }
    if (c.angle == 0)
        return Placement{Spot{px, py}, c.angle};
    // The pivot is the centre of the label area, not of the container, and for ellipses and
    // diamonds rounding can separate the two. The label's centre is turned about it, then half the
    // label's size is subtracted to get back to its unrotated corner.
    const double cx = bx + usableW * 0.5, cy = by + usableH * 0.5;
    const double mx = l.w * 0.5 + px - cx, my = l.h * 0.5 + py - cy;
    const double cs = std::cos(c.angle), sn = std::sin(c.angle);
    return Placement{Spot{cx + cs * mx - sn * my - l.w * 0.5, cy + sn * mx + cs * my - l.h * 0.5}, c.angle};
}

void check(const RepairScene& scene, const std::string& what, Violations& out) {
    const LinkOracle& result = scene.result;
    // Looks up the element as it was before the repair, falling back to its present state when
    // there is no lookup or no earlier version.
    auto before = [&](const Element& element) -> const Element& {
        const Element* found = scene.before ? scene.before(element.id()) : nullptr;
        return found != nullptr ? *found : element;
    };
    // The arrows the arrow repair visits: the touched arrows and the arrows validly bound to a touched
    // element.
    std::set<ElementID> arrows;
    for (const ElementID& id : scene.touched) {
        const Element* element = result.find(id);
        if (element == nullptr)
            continue;
        if (LinkOracle::isLiveArrow(*element))
            arrows.insert(id);
        for (const auto& [arrow, start] : result.terminalsBoundTo(*element))
            arrows.insert(arrow);
    }
    std::unordered_set<ElementID> visited = scene.touched;
    for (const ElementID& id : arrows) {
        const Element& arrow = *result.find(id);
        const auto startTerminal = terminalOf(result, arrow, true);
        const auto endTerminal = terminalOf(result, arrow, false);
        if (!startTerminal && !endTerminal)
            continue;
        const Element& was = before(arrow);
        if (!isTwoPointArrow(arrow) || !isTwoPointArrow(was))
            continue;
        // An arrow the repair changed has its label checked too, even if the arrow itself was not
        // touched.
        if (!(was == arrow))
            visited.insert(id);
        for (const bool start : {true, false}) {
            const auto& terminal = start ? startTerminal : endTerminal;
            const auto& opposite = start ? endTerminal : startTerminal;
            EndAnswer expected;
            // Uses the arrow's earlier shape but the targets as they are now. An unbound end keeps
            // an empty answer, so it must match its earlier position.
            if (terminal)
                expected = boundEnd(was, start, *terminal, opposite);
            if (expected.doubtful)
                continue;
            const Spot wanted = expected.at ? *expected.at : endOf(was, start);
            const Spot actual = endOf(arrow, start);
            if (!near(wanted, actual))
                out.push_back(
                    {"bound arrow end",
                     what + ": the " + (start ? "start" : "end") + " of arrow " + id.rawValue() +
                         " lies at " + text(actual) + " instead of " + text(wanted) +
                         (terminal ? " on " + terminal->target->id().rawValue() + " (" +
                                         (terminal->binding->mode ? terminal->binding->mode->rawValue
                                                                  : std::string("no mode")) +
                                         ")"
                                   : std::string(" (not bound, so where it was)"))});
        }
    }
    // Labels of the visited containers, and visited labels.
    std::set<ElementID> containers;
    // A container and its label both lead to the container's id, and the set ensures each pair is
    // checked once.
    for (const ElementID& id : visited) {
        const Element* element = result.find(id);
        if (element == nullptr)
            continue;
        if (result.boundText(*element) != nullptr)
            containers.insert(id);
        else if (const Element* container = result.container(*element))
            containers.insert(container->id());
    }
    for (const ElementID& id : containers) {
        const Element& container = *result.find(id);
        const Element& label = *result.boundText(container);
        const auto placement = labelPlacement(container, label);
        if (!placement)
            continue;
        const Spot actual{label.common().geometry.frame.minX().value(),
                          label.common().geometry.frame.minY().value()};
        const double angle = label.common().geometry.angle.radians().value();
        // The angle is compared exactly because the expected value is a plain copy of the
        // container's angle, or zero for arrows, with no arithmetic to leave rounding.
        if (!near(placement->origin, actual) || angle != placement->angle)
            out.push_back({"label placement",
                           what + ": label " + label.id().rawValue() + " of " + id.rawValue() + " sits at " +
                               text(actual) + " angle " + std::to_string(angle) + " instead of " +
                               text(placement->origin) + " angle " + std::to_string(placement->angle)});
    }
}

// Builds the scene as it would look with the given states applied, leaving the committed snapshot
// untouched. Known ids are replaced in place, so element order is kept, and new ones go at the
// end. If a known id occurs twice in the states, the later one wins.
SceneSnapshot laidOver(const SceneSnapshot& committed, const std::vector<ElementState>& states) {
    std::vector<Element> elements = committed.elements.toVector();
    std::unordered_map<ElementID, std::size_t> positions;
    for (std::size_t k = 0; k < elements.size(); ++k)
        positions.try_emplace(elements[k].id(), k);
    for (const ElementState& state : states) {
        if (const auto found = positions.find(state.element.id()); found != positions.end())
            elements[found->second] = state.element;
        else
            elements.push_back(state.element);
    }
    // Starting from a full copy carries over everything in the snapshot besides its elements.
    SceneSnapshot laid = committed;
    laid.elements = ElementList(elements);
    return laid;
}

} // namespace Conformance::RepairOracle

} // namespace vantiro
