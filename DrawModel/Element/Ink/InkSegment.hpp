// A run of ink samples in drawing order, never empty. Every segment is freehand; the kind is stored so
// that other kinds of run can join later without changing the stored form.
#pragma once

#include "DrawModel/Element/Ink/InkSample.hpp"
#include "DrawModel/Element/ModelHash.hpp"

#include <optional>
#include <vector>

namespace vantiro {

enum class InkSegmentKind { free };

class InkSegment {
public:
    static std::optional<InkSegment> make(InkSegmentKind kind, std::vector<InkSample> samples) {
        if (samples.empty())
            return std::nullopt;
        return InkSegment(kind, std::move(samples));
    }

    InkSegmentKind kind() const { return kind_; }
    const std::vector<InkSample>& samples() const { return samples_; }

    bool operator==(const InkSegment&) const = default;

private:
    InkSegment(InkSegmentKind kind, std::vector<InkSample> samples)
        : kind_(kind), samples_(std::move(samples)) {}

    InkSegmentKind kind_;
    std::vector<InkSample> samples_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::InkSegment> {
    std::size_t operator()(const vantiro::InkSegment& segment) const {
        return vantiro::detail::ModelHash::of(segment.kind(), segment.samples());
    }
};
