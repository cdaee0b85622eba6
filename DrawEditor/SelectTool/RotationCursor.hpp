// The cursor the canvas shows while the pointer rests on or drags a rotation handle: two arcs with
// arrowheads around the hot spot, turning counter-clockwise (the upper arrow points left, the lower right),
// black with a white outline, drawn with Cairo once per process into a 32 by 32 point image at 1x and 2x. The
// canvas turns the pixels into its platform cursor; an image that could not be drawn is absent, and the
// canvas then shows the arrow cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace vantiro {

struct RotationCursorBitmap {
    // Device pixels per point: 1 or 2.
    int scale = 1;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int bytesPerRow = 0;
    // Cairo's ARGB32: premultiplied, one native-endian 32-bit word per pixel (QImage's
    // Format_ARGB32_Premultiplied).
    std::vector<std::uint8_t> pixels;

    bool operator==(const RotationCursorBitmap&) const = default;
};

struct RotationCursorImage {
    static constexpr int pointSize = 32;
    static constexpr double hotSpotX = 16.0;
    static constexpr double hotSpotY = 16.0;

    // 1x first, then 2x.
    std::vector<RotationCursorBitmap> representations;

    bool operator==(const RotationCursorImage&) const = default;
};

// Drawn on first use and kept for the life of the process, a failure included; the same object on every
// call.
const std::optional<RotationCursorImage>& rotationCursor();

// The two arrowed arcs as the current path of the context, in cursor points.
void addRotationCursorPath(cairo_t* context);
// Strokes the path in white 4 wide, then black 2 wide, at the scale over device space.
void drawRotationCursor(cairo_t* context, double scale);

} // namespace vantiro
