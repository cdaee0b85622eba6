#include "tests/DrawExport/ExportTestSupport.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace vantiro::ExportTest {

RenderElement box(const FilledBox& spec) {
    RenderElement element{*ElementID::fromRawValue(spec.id),
                          1,
                          1,
                          *ElementTransform::make(spec.frame, Angle::zero()),
                          {},
                          std::nullopt,
                          {}};
    const double w = spec.frame.width().value(), h = spec.frame.height().value();
    RenderPathPrimitive primitive;
    primitive.path.commands = {PathCommand::move(*Point::make(0, 0)), PathCommand::line(*Point::make(w, 0)),
                               PathCommand::line(*Point::make(w, h)), PathCommand::line(*Point::make(0, h)),
                               PathCommand::close()};
    primitive.fill = RenderFill{spec.paint, spec.pattern, 1};
    primitive.stroke = spec.stroke;
    element.primitives = {std::move(primitive)};
    const double half = spec.stroke ? spec.stroke->width / 2 : 0;
    element.visualBounds = *spec.frame.expanded(*Scalar::make(half));
    return element;
}

PreparedExportDocument document(RenderScene scene, Rect exportBounds, ExportBackgroundMode background,
                                RenderColor canvas) {
    PreparedExportDocument prepared{ExportCommonOptions{ExportContentScope::entireDrawing, 0, background},
                                    std::make_shared<const RenderScene>(std::move(scene)),
                                    canvas,
                                    exportBounds,
                                    exportBounds,
                                    {}};
    return prepared;
}

namespace {

struct PNGReadSource {
    const std::string* bytes;
    std::size_t offset;
};

void readFromString(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PNGReadSource*>(png_get_io_ptr(png));
    if (source->offset + length > source->bytes->size())
        png_error(png, "short");
    std::memcpy(out, source->bytes->data() + source->offset, length);
    source->offset += length;
}

bool readPNG(png_structp png, png_infop info, DecodedPNG* decoded) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    decoded->width = png_get_image_width(png, info);
    decoded->height = png_get_image_height(png, info);
    decoded->bitDepth = png_get_bit_depth(png, info);
    decoded->colorType = png_get_color_type(png, info);
    int intent = 0;
    decoded->hasSRGB = png_get_sRGB(png, info, &intent) != 0;
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        decoded->pixelsPerMetreX = x;
        decoded->pixelsPerMetreY = y;
    }
    decoded->pixels.resize(static_cast<std::size_t>(decoded->width * decoded->height * 4));
    for (std::int64_t row = 0; row < decoded->height; ++row)
        png_read_row(png, decoded->pixels.data() + row * decoded->width * 4, nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::optional<DecodedPNG> decodePNG(const std::string& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PNGReadSource source{&bytes, 0};
    png_set_read_fn(png, &source, &readFromString);
    DecodedPNG decoded;
    const bool read = readPNG(png, info, &decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read || decoded.bitDepth != 8 || decoded.colorType != PNG_COLOR_TYPE_RGBA)
        return std::nullopt;
    return decoded;
}

} // namespace vantiro::ExportTest
