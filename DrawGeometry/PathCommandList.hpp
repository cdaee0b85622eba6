// A geometry path's commands, stored compactly: one byte per command saying its kind and the points of
// all commands in one array (one point for a move or a line, two for a quadratic curve, three for a
// cubic, none for a close). A freehand stroke has thousands of curves: this takes 33 bytes per curve
// where a list of `PathCommand` values takes 56. Reading yields `PathCommand` values.
#pragma once

#include "DrawGeometry/PathCommand.hpp"
#include "DrawGeometry/Point.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantiro {

class PathCommandList {
public:
    // The order of `PathCommand::Variant`'s alternatives.
    enum class Verb : std::uint8_t { move, line, quadraticCurve, cubicCurve, close };

    static constexpr std::size_t pointCount(Verb verb) {
        switch (verb) {
        case Verb::move:
        case Verb::line:
            return 1;
        case Verb::quadraticCurve:
            return 2;
        case Verb::cubicCurve:
            return 3;
        case Verb::close:
            return 0;
        }
        return 0;
    }

    static PathCommand commandOf(Verb verb, const Point* points) {
        switch (verb) {
        case Verb::move:
            return PathCommand::Move{points[0]};
        case Verb::line:
            return PathCommand::Line{points[0]};
        case Verb::quadraticCurve:
            return PathCommand::QuadraticCurve{points[0], points[1]};
        case Verb::cubicCurve:
            return PathCommand::CubicCurve{points[0], points[1], points[2]};
        case Verb::close:
            break;
        }
        return PathCommand::Close{};
    }

    // Reads the commands in order; each step yields a `PathCommand` value.
    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = PathCommand;
        using difference_type = std::ptrdiff_t;
        using reference = PathCommand;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const Verb* verb, const Point* points) : verb_(verb), points_(points) {}

        PathCommand operator*() const { return commandOf(*verb_, points_); }
        const_iterator& operator++() {
            points_ += pointCount(*verb_);
            ++verb_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& other) const { return verb_ == other.verb_; }

    private:
        const Verb* verb_ = nullptr;
        const Point* points_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = PathCommand;
    using size_type = std::size_t;

    PathCommandList() = default;
    PathCommandList(std::initializer_list<PathCommand> commands) { append(commands.begin(), commands.end()); }
    PathCommandList(const std::vector<PathCommand>& commands) { append(commands.begin(), commands.end()); }
    template <class Iterator> PathCommandList(Iterator first, Iterator last) { append(first, last); }

    PathCommandList& operator=(std::initializer_list<PathCommand> commands) {
        clear();
        append(commands.begin(), commands.end());
        return *this;
    }

    const_iterator begin() const { return {verbs_.data(), points_.data()}; }
    const_iterator end() const { return {verbs_.data() + verbs_.size(), nullptr}; }

    std::size_t size() const { return verbs_.size(); }
    bool empty() const { return verbs_.empty(); }
    void clear() {
        verbs_.clear();
        points_.clear();
    }
    // Room for `commands` commands; `points` defaults to two a command, as a curve takes.
    void reserve(std::size_t commands) { reserve(commands, commands * 2); }
    void reserve(std::size_t commands, std::size_t points) {
        verbs_.reserve(commands);
        points_.reserve(points);
    }

    void push_back(const PathCommand& command) {
        command.visit([this](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                addMove(step.point);
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                addLine(step.point);
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                addQuadraticCurve(step.control, step.end);
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                addCubicCurve(step.control1, step.control2, step.end);
            } else {
                addClose();
            }
        });
    }
    template <class... Arguments> void emplace_back(Arguments&&... arguments) {
        push_back(PathCommand(std::forward<Arguments>(arguments)...));
    }
    // Appends: a path's commands are only ever added at the end.
    template <class Iterator> void insert(const_iterator, Iterator first, Iterator last) {
        append(first, last);
    }

    void addMove(Point point) {
        verbs_.push_back(Verb::move);
        points_.push_back(point);
    }
    void addLine(Point point) {
        verbs_.push_back(Verb::line);
        points_.push_back(point);
    }
    void addQuadraticCurve(Point control, Point end) {
        verbs_.push_back(Verb::quadraticCurve);
        points_.push_back(control);
        points_.push_back(end);
    }
    void addCubicCurve(Point control1, Point control2, Point end) {
        verbs_.push_back(Verb::cubicCurve);
        points_.push_back(control1);
        points_.push_back(control2);
        points_.push_back(end);
    }
    void addClose() { verbs_.push_back(Verb::close); }

    PathCommand front() const { return *begin(); }
    PathCommand back() const {
        const Verb verb = verbs_.back();
        return commandOf(verb, points_.data() + points_.size() - pointCount(verb));
    }
    // Walks from the start: for tests and short paths, not for loops over a path.
    PathCommand operator[](std::size_t index) const {
        const Point* points = points_.data();
        for (std::size_t i = 0; i < index; ++i)
            points += pointCount(verbs_[i]);
        return commandOf(verbs_[index], points);
    }
    PathCommand at(std::size_t index) const {
        if (index >= verbs_.size())
            throw std::out_of_range("PathCommandList::at");
        return (*this)[index];
    }

    // The raw storage, for loops that read many paths: the verbs in order and their points, in order.
    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Point>& points() const { return points_; }

    // Calls `visitor(verb, points)` for each command, `points` pointing at the command's own points.
    template <class Visitor> void forEach(Visitor&& visitor) const {
        const Point* points = points_.data();
        for (const Verb verb : verbs_) {
            visitor(verb, points);
            points += pointCount(verb);
        }
    }

    bool operator==(const PathCommandList&) const = default;

private:
    template <class Iterator> void append(Iterator first, Iterator last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    std::vector<Verb> verbs_;
    std::vector<Point> points_;
};

} // namespace vantiro
