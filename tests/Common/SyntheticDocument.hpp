// The synthetic documents the benchmark programs load, parse and save: a document's text built from a
// fixed seed, so that every run and every program times the same bytes. Each style is the one some
// benchmarks have their figures from; it stays byte for byte as it is, and a new kind of drawing is a new
// style.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vantiro {

namespace SyntheticDocument {

enum class Style {
    // A quarter each of rectangles, text, arrows of 3 points and ink strokes of 30 points with pressures,
    // in turn; random positions, sizes and colours; no groups, bindings or order keys.
    quarters,
    // Drawn at random: half rectangles, a fifth arrows bound at their start, a fifth text and a tenth ink
    // strokes of 40 points with pressures; every element in a group, with an order key and a bound arrow
    // named; two-decimal coordinates.
    linked,
    // Drawn at random: 60% rectangles, 20% arrows bound at their start and 20% text with an escaped
    // character; random colours and fill styles, order keys, a bound arrow named on every element.
    shapesAndText,
    // Shaped like documents gathered from many users' drawings, as their writer stores them (indented by
    // two spaces, keys in the writer's insertion order): half the elements start "type, version,
    // versionNonce", the others "id, type, x"; fields of older writers are missing at the rates seen in
    // real documents (index 67%, frameId 44%, roundness 38%, locked 30%, link 27%, boundElements 23%,
    // updated 22%); a mix of every kind (shapes, long multi-line text, arrows with bindings and null
    // fields inside them, lines, ink strokes of hundreds of points with pressures, images with their files
    // embedded, frames and element types this system does not draw), nested groups and a settings object of
    // dozens of keys in no order.
    realistic,
    // The realistic style as documents from older writers come: no element has an order key (so a load
    // generates every one), and the rest is drawn as in the realistic style, with its missing fields and
    // legacy keys ("strokeSharpness" beside or instead of "roundness").
    older,
};

struct Options {
    Style style = Style::quarters;
    // The number of elements, unless a size is asked for below.
    int elementCount = 10'000;
    // Set: elements are added until the text is at least this many bytes long, whatever their count.
    std::optional<std::size_t> minimumBytes;
    // The envelope's "source".
    std::string source = "bench";

    // The defaults with the given style (designated initialisers would have to name every field).
    static Options of(Style style) {
        Options options;
        options.style = style;
        return options;
    }
};

// A whole document: the envelope, the elements, settings and an empty file map.
std::string text(const Options& options);

} // namespace SyntheticDocument

} // namespace vantiro
