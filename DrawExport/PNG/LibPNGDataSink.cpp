/*
 * Makes a PNG file in memory by streaming rows through libpng. The factory first has the header
 * written, then each write passes a band's rows on from the top down, and finish closes the file
 * and gives up its bytes. Whatever libpng puts out on the way reaches append, which collects it in
 * one string. A failed step makes the sink unusable, and the count of rows still owed decides
 * whether the file may be closed.
 */
#include "DrawExport/PNG/LibPNGDataSink.hpp"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace vantiro {

namespace detail {

namespace {

// libpng reports errors by a long jump back to the setjmp of the call that failed. Each call therefore
// sits in a function of its own whose locals are all trivial, so that the jump skips no destructor.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) {
    // The 1 comes back as setjmp's result, so the function that armed the jump takes its false
    // branch.
    png_longjmp(png, 1);
}

// libpng's own handler would print to stderr; a warning does not stop the file.
void pngWarning(png_structp, png_const_charp) {}

bool pngWriteHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                    png_uint_32 pixelsPerMetre, int level) {
    // The jump target is valid only while this function runs, so the row and end functions each
    // arm their own.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    return true;
}

bool pngWriteRows(png_structp png, png_bytepp rows, png_uint_32 count) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_rows(png, rows, count);
    return true;
}

bool pngWriteEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

class LibPNGDataSink final : public PNGDataSink {
public:
    LibPNGDataSink() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngFailed, &pngWarning);
        if (png_ != nullptr)
            info_ = png_create_info_struct(png_);
    }
    LibPNGDataSink(const LibPNGDataSink&) = delete;
    LibPNGDataSink& operator=(const LibPNGDataSink&) = delete;
    ~LibPNGDataSink() override { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }

    bool start(const PNGPixelPlan& plan, int level) {
        if (png_ == nullptr || info_ == nullptr)
            return false;
        // Comes before the header, whose bytes already go through append. libpng keeps this as a
        // plain pointer, so the sink must stay at its address.
        png_set_write_fn(png_, this, &LibPNGDataSink::append, nullptr);
        usable_ = pngWriteHeader(png_, info_, static_cast<png_uint_32>(plan.pixelWidth),
                                 static_cast<png_uint_32>(plan.pixelHeight),
                                 static_cast<png_uint_32>(plan.pixelsPerMetre()), level);
        width_ = plan.pixelWidth;
        rowsLeft_ = plan.pixelHeight;
        return usable_;
    }

    bool write(const PNGBandImage& image) override {
        // libpng reads width * 4 bytes per row without knowing the buffer's size, so a mismatch
        // must stop here: 100 pixels by 10 rows needs exactly 4000 bytes.
        if (!usable_ || image.width != width_ || image.band.rows > rowsLeft_ ||
            image.pixels.size() != static_cast<std::size_t>(image.width * 4 * image.band.rows))
            return usable_ = false;
        rows_.resize(static_cast<std::size_t>(image.band.rows));
        for (std::size_t row = 0; row < rows_.size(); ++row)
            rows_[row] =
                const_cast<png_bytep>(image.pixels.data() + row * static_cast<std::size_t>(width_) * 4);
        usable_ = pngWriteRows(png_, rows_.data(), static_cast<png_uint_32>(rows_.size()));
        rowsLeft_ -= image.band.rows;
        return usable_;
    }

    std::optional<std::string> finish() override {
        if (!usable_ || rowsLeft_ != 0 || !pngWriteEnd(png_, info_))
            return std::nullopt;
        // The bytes are moved out below, so a second call must give nothing.
        usable_ = false;
        return std::move(bytes_);
    }

private:
    static void append(png_structp png, png_bytep data, png_size_t length) {
        auto* sink = static_cast<LibPNGDataSink*>(png_get_io_ptr(png));
        bool appended = true;
        // A C++ exception must not pass through libpng's C frames, so it is caught here, and
        // png_error jumps only once the handler has ended.
        try {
            sink->bytes_.append(reinterpret_cast<const char*>(data), length);
        } catch (...) {
            appended = false;
        }
        if (!appended)
            png_error(png, "out of memory");
    }

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool usable_ = false;
    std::int64_t width_ = 0;
    std::int64_t rowsLeft_ = 0;
    std::vector<png_bytep> rows_;
    std::string bytes_;
};

} // namespace

std::unique_ptr<PNGDataSink> makeLibPNGDataSink(const PNGPixelPlan& plan, int compressionLevel) {
    auto sink = std::make_unique<LibPNGDataSink>();
    if (!sink->start(plan, compressionLevel))
        return nullptr;
    return sink;
}

} // namespace detail

} // namespace vantiro
