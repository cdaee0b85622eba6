#include "DrawExport/PNG/DeflatePNGDataSink.hpp"

#include "DrawExport/PNG/PNGRowFilter.hpp"

#include <zlib.h>

#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace vantiro {

namespace detail {

namespace {

// A chunk's length field stops at 2^31 - 1. A band's piece stays far below (the plan bounds the whole
// bitmap to 256 MiB and deflate barely grows what it cannot pack), so each piece is one IDAT chunk.
constexpr std::size_t largestChunkData = std::numeric_limits<std::int32_t>::max() - 8;

void appendWord(std::string& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// The chunk of the type holding the parts one after the other.
void appendChunk(std::string& out, std::string_view type, std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (const std::string_view part : parts)
        length += part.size();
    appendWord(out, static_cast<std::uint32_t>(length));
    const std::size_t typeStart = out.size();
    out.append(type);
    for (const std::string_view part : parts)
        out.append(part);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeStart);
    appendWord(out,
               static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), checked, type.size() + length)));
}

// The two bytes that open a zlib stream of a 32 KiB window at the level, as zlib itself writes them.
std::string zlibHeader(int level) {
    const unsigned levelFlags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    return {static_cast<char>(header >> 8), static_cast<char>(header & 0xff)};
}

// A band's piece of the stream: its rows filtered one at a time and fed to a raw deflate (the sink writes
// the stream's header and trailer once around every band's piece), with the Adler-32 of the filtered bytes.
// Nothing of the band's size is held besides its pixels.
class BandDeflater {
public:
    explicit BandDeflater(int level) {
        started_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_FILTERED) == Z_OK;
    }
    BandDeflater(const BandDeflater&) = delete;
    BandDeflater& operator=(const BandDeflater&) = delete;
    ~BandDeflater() {
        if (started_)
            deflateEnd(&stream_);
    }

    std::optional<PNGEncodedBand> encode(const PNGBandImage& image, bool last) {
        if (!started_)
            return std::nullopt;
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
        std::vector<std::uint8_t> filtered(rowBytes + 1);
        uLong checksum = adler32_z(0, nullptr, 0);
        for (std::int64_t y = 0; y < image.band.rows; ++y) {
            const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * rowBytes;
            if (PNGRowFilter::filterRow(row, y == 0 ? nullptr : row - rowBytes, image.width,
                                        filtered.data())) {
                // The type byte, then zeros: a run of n zeros has the checksum 1 + 65536 × n.
                checksum = adler32_z(checksum, filtered.data(), 1);
                checksum =
                    adler32_combine(checksum, 1 + ((rowBytes % 65521) << 16), static_cast<z_off_t>(rowBytes));
            } else {
                checksum = adler32_z(checksum, filtered.data(), filtered.size());
            }
            if (!feed(filtered.data(), filtered.size(), Z_NO_FLUSH))
                return std::nullopt;
        }
        // A full flush ends the piece on a byte boundary with nothing carried into the next; the last
        // band ends the stream.
        if (!feed(nullptr, 0, last ? Z_FINISH : Z_FULL_FLUSH))
            return std::nullopt;
        return PNGEncodedBand{image.band, std::move(out_), static_cast<std::uint32_t>(checksum),
                              static_cast<std::int64_t>(filtered.size()) * image.band.rows};
    }

private:
    bool feed(const std::uint8_t* data, std::size_t length, int flush) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(length);
        for (;;) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            out_.append(reinterpret_cast<const char*>(buffer_.data()), buffer_.size() - stream_.avail_out);
            // Done once deflate leaves room: it has taken the input and, for a flush, written all of it;
            // the stream's end is done when deflate says so.
            if (flush == Z_FINISH ? status == Z_STREAM_END : stream_.avail_out > 0)
                return true;
        }
    }

    z_stream stream_{};
    bool started_ = false;
    std::array<Bytef, 64 * 1024> buffer_{};
    std::string out_;
};

class DeflatePNGDataSink final : public PNGDataSink {
public:
    DeflatePNGDataSink(const PNGPixelPlan& plan, int level)
        : width_(plan.pixelWidth), height_(plan.pixelHeight), level_(level) {}

    bool start(const PNGPixelPlan& plan) {
        constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
        const std::int64_t pixelsPerMetre = plan.pixelsPerMetre();
        if (width_ < 1 || height_ < 1 || width_ > largest || height_ > largest || pixelsPerMetre < 0 ||
            pixelsPerMetre > std::numeric_limits<std::uint32_t>::max())
            return false;
        bytes_.append("\x89PNG\r\n\x1a\n", 8);
        std::string header;
        appendWord(header, static_cast<std::uint32_t>(width_));
        appendWord(header, static_cast<std::uint32_t>(height_));
        // 8 bits, RGBA, deflate, adaptive filtering, no interlacing.
        header.append({8, 6, 0, 0, 0});
        appendChunk(bytes_, "IHDR", {header});
        appendChunk(bytes_, "sRGB", {std::string_view("\0", 1)});
        std::string resolution;
        appendWord(resolution, static_cast<std::uint32_t>(pixelsPerMetre));
        appendWord(resolution, static_cast<std::uint32_t>(pixelsPerMetre));
        resolution.push_back(1); // per metre
        appendChunk(bytes_, "pHYs", {resolution});
        usable_ = true;
        return true;
    }

    std::optional<PNGEncodedBand> encode(const PNGBandImage& image) const override {
        const PNGBand& band = image.band;
        if (image.width != width_ || band.rows < 1 || band.top < 0 || band.top + band.rows > height_ ||
            image.pixels.size() != static_cast<std::size_t>(image.width * 4 * band.rows))
            return std::nullopt;
        try {
            return std::make_unique<BandDeflater>(level_)->encode(image, band.top + band.rows == height_);
        } catch (...) {
            return std::nullopt;
        }
    }

    bool write(const PNGEncodedBand& piece) override {
        if (!usable_ || piece.band.top != rowsWritten_ || piece.band.rows < 1 ||
            piece.band.top + piece.band.rows > height_)
            return usable_ = false;
        if (piece.bytes.size() > largestChunkData)
            return usable_ = false;
        try {
            const std::string header = rowsWritten_ == 0 ? zlibHeader(level_) : std::string();
            checksum_ = adler32_combine(checksum_, piece.checksum, static_cast<z_off_t>(piece.length));
            rowsWritten_ += piece.band.rows;
            std::string trailer;
            if (rowsWritten_ == height_)
                appendWord(trailer, static_cast<std::uint32_t>(checksum_));
            appendChunk(bytes_, "IDAT", {header, piece.bytes, trailer});
        } catch (...) {
            usable_ = false;
        }
        return usable_;
    }

    std::string takeReady() override { return std::exchange(bytes_, std::string()); }

    std::optional<std::string> finish() override {
        if (!usable_ || rowsWritten_ != height_)
            return std::nullopt;
        usable_ = false;
        try {
            appendChunk(bytes_, "IEND", {});
        } catch (...) {
            return std::nullopt;
        }
        return std::move(bytes_);
    }

private:
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    int level_ = 1;
    bool usable_ = false;
    std::int64_t rowsWritten_ = 0;
    uLong checksum_ = adler32_z(0, nullptr, 0);
    std::string bytes_;
};

} // namespace

std::unique_ptr<PNGDataSink> makeDeflatePNGDataSink(const PNGPixelPlan& plan, int compressionLevel) {
    auto sink = std::make_unique<DeflatePNGDataSink>(plan, compressionLevel);
    if (!sink->start(plan))
        return nullptr;
    return sink;
}

} // namespace detail

} // namespace vantiro
