/*
 * Supplies the export tests with inputs and with an independent check on PNG output. box and
 * document build a scene and wrap it for export, libPNGReferenceSink writes a file through libpng,
 * and decodePNG reads one back into RGBA bytes. libpng reports errors by long jump, so its reading
 * and writing calls sit in small functions that set a jump point and turn an error into false.
 */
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
    // The path is in the element's own coordinates, starting at (0, 0); the frame's position comes
    // in through the transform.
    const double w = spec.frame.width().value(), h = spec.frame.height().value();
    RenderPathPrimitive primitive;
    primitive.path.commands = {PathCommand::move(*Point::make(0, 0)), PathCommand::line(*Point::make(w, 0)),
                               PathCommand::line(*Point::make(w, h)), PathCommand::line(*Point::make(0, h)),
                               PathCommand::close()};
    primitive.fill = RenderFill{spec.paint, spec.pattern, 1};
    primitive.stroke = spec.stroke;
    element.primitives = {std::move(primitive)};
    // Half the stroke lies outside the outline, so a width of 4 grows the visual bounds by 2 on
    // each side. Without a stroke they equal the frame.
    const double half = spec.stroke ? spec.stroke->width / 2 : 0;
    element.visualBounds = *spec.frame.expanded(*Scalar::make(half));
    return element;
}

PreparedExportDocument document(RenderScene scene, Rect exportBounds, ExportBackgroundMode background,
                                RenderColor canvas) {
    // The same rectangle serves as content bounds and export bounds, which agrees with the padding
    // of 0.
    PreparedExportDocument prepared{ExportCommonOptions{ExportContentScope::entireDrawing, 0, background},
                                    std::make_shared<const RenderScene>(std::move(scene)),
                                    canvas,
                                    exportBounds,
                                    exportBounds,
                                    {}};
    return prepared;
}

namespace {

// Borrows the string, which must outlive the read, and tracks how far libpng has got.
struct PNGReadSource {
    const std::string* bytes;
    std::size_t offset;
};

void readFromString(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PNGReadSource*>(png_get_io_ptr(png));
    // png_error doesn't return, so the copy below never runs past the end. With 10 bytes and
    // offset 8, a request for 4 is refused.
    if (source->offset + length > source->bytes->size())
        png_error(png, "short");
    std::memcpy(out, source->bytes->data() + source->offset, length);
    source->offset += length;
}

bool readPNG(png_structp png, png_infop info, DecodedPNG* decoded) {
    // An error in any libpng call below comes back here with a nonzero value. The caller keeps
    // ownership of both structs and frees them either way.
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
    // A density in an unknown unit is ignored, leaving both fields as they were.
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        decoded->pixelsPerMetreX = x;
        decoded->pixelsPerMetreY = y;
    }
    decoded->pixels.resize(static_cast<std::size_t>(decoded->width * decoded->height * 4));
    for (std::int64_t row = 0; row < decoded->height; ++row)
        png_read_row(png, decoded->pixels.data() + row * decoded->width * 4, nullptr);
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    return true;
}

// libpng requires that an error handler not return. The jump lands in whichever function below
// last called setjmp.
[[noreturn]] void referenceFailed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void referenceAppend(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Each libpng call in a function of its own whose locals are trivial, so that its long jump skips no
// destructor.
bool referenceHeader(png_structp png, png_infop info, const PNGPixelPlan& plan) {
    // Each of these functions sets the jump point anew, because jumping into one that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(plan.pixelWidth),
                 static_cast<png_uint_32>(plan.pixelHeight), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    const auto perMetre = static_cast<png_uint_32>(plan.pixelsPerMetre());
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    return true;
}

bool referenceRows(png_structp png, png_bytepp rows, png_uint_32 count) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_rows(png, rows, count);
    return true;
}

bool referenceEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

// The band's pixels travel uncompressed from encode to write.
class LibPNGReferenceSink final : public PNGDataSink {
public:
    // Either creation can give null; start checks for that, since a constructor has no result to
    // report it with.
    LibPNGReferenceSink() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &referenceFailed, nullptr);
        if (png_ != nullptr)
            info_ = png_create_info_struct(png_);
    }
    // The object owns the libpng structs, and libpng keeps the address of bytes_, so a copy would
    // free them twice and write into the wrong string.
    LibPNGReferenceSink(const LibPNGReferenceSink&) = delete;
    LibPNGReferenceSink& operator=(const LibPNGReferenceSink&) = delete;
    ~LibPNGReferenceSink() override { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }

    // Must succeed before the first write: it connects the output to bytes_ and writes the header.
    bool start(const PNGPixelPlan& plan) {
        if (png_ == nullptr || info_ == nullptr)
            return false;
        png_set_write_fn(png_, &bytes_, &referenceAppend, nullptr);
        width_ = plan.pixelWidth;
        return usable_ = referenceHeader(png_, info_, plan);
    }

    std::optional<PNGEncodedBand> encode(const PNGBandImage& image) const override {
        return PNGEncodedBand{image.band, std::string(image.pixels.begin(), image.pixels.end()), 0,
                              static_cast<std::int64_t>(image.pixels.size())};
    }

    bool write(const PNGEncodedBand& band) override {
        // A band of two rows, four pixels wide, must hold 2 * 4 * 4 = 32 bytes. The band's top
        // isn't looked at, so the caller has to write in row order.
        if (!usable_ || band.bytes.size() != static_cast<std::size_t>(band.band.rows * width_ * 4))
            return usable_ = false;
        std::vector<png_bytep> rows;
        // png_write_rows takes non-const pointers but doesn't change the rows, hence the
        // const_cast.
        for (std::int64_t row = 0; row < band.band.rows; ++row)
            rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(band.bytes.data())) +
                           row * width_ * 4);
        return usable_ = referenceRows(png_, rows.data(), static_cast<png_uint_32>(rows.size()));
    }

    std::optional<std::string> finish() override {
        if (!usable_ || !referenceEnd(png_, info_))
            return std::nullopt;
        // Moves the file out, so finish is good for one call.
        return std::move(bytes_);
    }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    // True only while start and every write so far have succeeded; once a write fails, no file
    // comes out.
    bool usable_ = false;
    std::int64_t width_ = 0;
    std::string bytes_;
};

} // namespace

std::unique_ptr<PNGDataSink> libPNGReferenceSink(const PNGPixelPlan& plan) {
    auto sink = std::make_unique<LibPNGReferenceSink>();
    if (!sink->start(plan))
        return nullptr;
    return sink;
}

std::optional<DecodedPNG> decodePNG(const std::string& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PNGReadSource source{&bytes, 0};
    png_set_read_fn(png, &source, &readFromString);
    // Lives here and not in readPNG, so a long jump there can't skip its destructor.
    DecodedPNG decoded;
    const bool read = readPNG(png, info, &decoded);
    // Reached after success and failure alike, because the jump point lies inside readPNG.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read || decoded.bitDepth != 8 || decoded.colorType != PNG_COLOR_TYPE_RGBA)
        return std::nullopt;
    return decoded;
}

} // namespace vantiro::ExportTest
