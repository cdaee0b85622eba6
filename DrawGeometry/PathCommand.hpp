// One step of a geometry path: start a sub-path, draw a straight segment or a quadratic or cubic Bézier
// curve from the current point, or close the sub-path back to its start.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "DrawGeometry/Point.hpp"

#include <cstddef>
#include <functional>
#include <utility>
#include <variant>

namespace vantiro {

// Holds one of five kinds of step as a value. The current point is not part of it: whoever reads
// the commands in order has to track it, as flatten does. The order of the variant's alternatives
// matters, because PathCommandList::Verb repeats it and the hash starts from the index.
class PathCommand {
public:
    struct Move {
        Point point;
        bool operator==(const Move&) const = default;
    };
    struct Line {
        Point point;
        bool operator==(const Line&) const = default;
    };
    struct QuadraticCurve {
        Point control;
        Point end;
        bool operator==(const QuadraticCurve&) const = default;
    };
    struct CubicCurve {
        Point control1;
        Point control2;
        Point end;
        bool operator==(const CubicCurve&) const = default;
    };
    // Carries no point; the reader must remember where the sub-path began.
    struct Close {
        bool operator==(const Close&) const = default;
    };
    using Variant = std::variant<Move, Line, QuadraticCurve, CubicCurve, Close>;

    // These constructors are left implicit so that a step converts by itself, which the factories
    // below and PathCommandList::commandOf rely on when they return one.
    constexpr PathCommand(Move command) : command_(command) {}
    constexpr PathCommand(Line command) : command_(command) {}
    constexpr PathCommand(QuadraticCurve command) : command_(command) {}
    constexpr PathCommand(CubicCurve command) : command_(command) {}
    constexpr PathCommand(Close command) : command_(command) {}

    static constexpr PathCommand move(Point point) { return Move{point}; }
    static constexpr PathCommand line(Point point) { return Line{point}; }
    static constexpr PathCommand quadraticCurve(Point control, Point end) {
        return QuadraticCurve{control, end};
    }
    static constexpr PathCommand cubicCurve(Point control1, Point control2, Point end) {
        return CubicCurve{control1, control2, end};
    }
    static constexpr PathCommand close() { return Close{}; }

    constexpr const Variant& variant() const { return command_; }

    // The visitor must accept all five kinds and return the same type for each, as std::visit
    // requires.
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), command_);
    }

    bool operator==(const PathCommand&) const = default;

private:
    Variant command_;
};

} // namespace vantiro

// Built from the kind and the points, the same data that equality compares. A field added to a
// step must be fed in here too if it is to tell hashes apart.
template <> struct std::hash<vantiro::PathCommand> {
    std::size_t operator()(const vantiro::PathCommand& command) const {
        // Starting from the kind gives a move and a line to the same point different seeds.
        std::size_t seed = command.variant().index();
        const auto add = [&seed](vantiro::Point point) {
            vantiro::GeometryHash::combineNumber(seed, point.x.value());
            vantiro::GeometryHash::combineNumber(seed, point.y.value());
        };
        // A close matches no branch, so its hash is its index, 4.
        command.visit([&add](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, vantiro::PathCommand::Move> ||
                          std::is_same_v<Step, vantiro::PathCommand::Line>) {
                add(step.point);
            } else if constexpr (std::is_same_v<Step, vantiro::PathCommand::QuadraticCurve>) {
                add(step.control);
                add(step.end);
            } else if constexpr (std::is_same_v<Step, vantiro::PathCommand::CubicCurve>) {
                add(step.control1);
                add(step.control2);
                add(step.end);
            }
        });
        return seed;
    }
};
