// Reads the fields of a stored line or arrow into its payload: points, arrowheads, bindings and the
// line/arrow flag, repairing what is unusable. A line whose points span more than the linear extent
// limit is replaced by a small deleted stub, so that a hostile or broken file cannot make the editor
// build an enormous shape.
#pragma once

#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"

#include <optional>
#include <span>

namespace vantiro {

struct RestoredLinearElement {
    LinearElement payload;
    // Replaces the geometry read with the common fields.
    std::optional<ElementGeometry> geometryOverride;
    bool forceDeleted = false;
};

namespace LinearFieldsReader {

// `element` reads the stored element object at ["elements", i]; `geometry` is the point geometry read
// with the common fields (the stored x and y, the size made positive: it gives the default points).
RestoredLinearElement read(LinearElementType type, const ExcalidrawFieldReader& element,
                           const ElementGeometry& geometry, const ExcalidrawRestoreLimits& limits);

// A stored point: an array of exactly two numbers, each of magnitude at most `maximumMagnitude`.
std::optional<Point> storedPoint(const JSONValue& value, double maximumMagnitude);

// The larger of the width and height of the points' bounds (0 for no points); infinite when that span
// is too wide to measure.
double extent(std::span<const Point> points);
// Wider or taller than `maximumExtent`, or too wide to measure at all: what read replaces with the stub.
// The document writer measures what it writes with this too.
bool exceedsExtent(std::span<const Point> points, double maximumExtent);

} // namespace LinearFieldsReader

} // namespace vantiro
