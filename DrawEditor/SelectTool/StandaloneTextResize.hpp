// Resizing a text that stands alone: its size follows from its text. A corner, top or bottom handle, or
// any handle with shift, scales the font, the frame and the baseline by one factor; left or right without
// shift sets a new wrap width, lays the text out again there and takes the laid-out height.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Gestures/GestureDraftError.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <expected>

namespace vantiro {

namespace StandaloneTextResize {

inline constexpr double minimumWrapWidth = 10.0;

struct Result {
    TextElement text;
    ElementGeometry geometry;
    SelectionBoxHandleKind effectiveHandle;

    bool operator==(const Result&) const = default;
};

// Whether the handle and modifiers rewrap the text instead of scaling its font.
bool rewraps(SelectionBoxHandleKind handle, GestureModifiers modifiers);

// Font scaling; the pointer is already moved with the handle and snapped, in scene coordinates.
std::expected<Result, GestureDraftError> resize(const TextElement& text, const ElementGeometry& geometry,
                                                SelectionBoxHandleKind handle, GestureModifiers modifiers,
                                                Point pointer);

// Rewrapping at the width the pointer proposes (at least the minimum wrap width), laid out by the engine.
std::expected<Result, GestureDraftError> rewrap(const TextElement& text, const ElementGeometry& geometry,
                                                SelectionBoxHandleKind handle, GestureModifiers modifiers,
                                                Point pointer, const TextLayoutProducing& engine);

} // namespace StandaloneTextResize

} // namespace vantiro
