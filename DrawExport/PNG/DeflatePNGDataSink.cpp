#include "DrawExport/PNG/DeflatePNGDataSink.hpp"

#include "DrawExport/PNG/PNGRowFilter.hpp"

#include <zlib.h>

#include <array>
#include <limits>
#include <string_view>
#include <vector>

namespace vantiro {

namespace detail {

namespace {

// A chunk's length field stops at 2^31 - 1; a piece longer than this is split over several IDAT chunks.
constexpr std::size_t largestChunkData = std::size_t{1} << 30;

void appendWord(std::string& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

void appendChunk(std::string& out, std::string_view type, std::string_view data) {
    appendWord(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.append(type);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeStart);
    appendWord(
        out, static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), checked, type.size() + data.size())));
}

// The two bytes that open a zlib stream of a 32 KiB window at the level, as zlib itself writes them.
std::string zlibHeader(int level) {
    const unsigned levelFlags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    return {static_cast<char>(header >> 8), static_cast<char>(header & 0xff)};
}

std::optional<std::string> deflatePiece(const std::vector<std::uint8_t>& input, int level, bool last) {
    z_stream stream{};
    // Raw deflate: the sink writes the stream's header and trailer once around every band's piece.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return std::nullopt;
    std::string out;
    bool ok = true;
    try {
        // The flush's empty stored block and the stream's end fit in the slack.
        out.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        for (;;) {
            const int status = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            // A flush is complete once it leaves room; the last piece once the stream has ended.
            if (last ? status == Z_STREAM_END : stream.avail_out > 0)
                break;
            const std::size_t used = stream.total_out;
            out.resize(out.size() * 2);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            stream.avail_out = static_cast<uInt>(out.size() - used);
        }
        out.resize(stream.total_out);
    } catch (...) {
        ok = false;
    }
    deflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    return out;
}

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
        appendChunk(bytes_, "IHDR", header);
        appendChunk(bytes_, "sRGB", std::string(1, '\0'));
        std::string resolution;
        appendWord(resolution, static_cast<std::uint32_t>(pixelsPerMetre));
        appendWord(resolution, static_cast<std::uint32_t>(pixelsPerMetre));
        resolution.push_back(1); // per metre
        appendChunk(bytes_, "pHYs", resolution);
        usable_ = true;
        return true;
    }

    std::optional<PNGEncodedBand> encode(const PNGBandImage& image) const override {
        const PNGBand& band = image.band;
        if (image.width != width_ || band.rows < 1 || band.top < 0 || band.top + band.rows > height_ ||
            image.pixels.size() != static_cast<std::size_t>(image.width * 4 * band.rows))
            return std::nullopt;
        std::vector<std::uint8_t> filtered;
        try {
            PNGRowFilter::filterBand(image.pixels.data(), image.width, band.rows, filtered);
        } catch (...) {
            return std::nullopt;
        }
        std::optional<std::string> deflated = deflatePiece(filtered, level_, band.top + band.rows == height_);
        if (!deflated)
            return std::nullopt;
        const auto checksum =
            static_cast<std::uint32_t>(adler32_z(adler32_z(0, nullptr, 0), filtered.data(), filtered.size()));
        return PNGEncodedBand{band, std::move(*deflated), checksum,
                              static_cast<std::int64_t>(filtered.size())};
    }

    bool write(const PNGEncodedBand& piece) override {
        if (!usable_ || piece.band.top != rowsWritten_ || piece.band.rows < 1 ||
            piece.band.top + piece.band.rows > height_)
            return usable_ = false;
        try {
            std::string data;
            if (rowsWritten_ == 0)
                data = zlibHeader(level_);
            data += piece.bytes;
            checksum_ = adler32_combine(checksum_, piece.checksum, static_cast<z_off_t>(piece.length));
            rowsWritten_ += piece.band.rows;
            if (rowsWritten_ == height_)
                appendWord(data, static_cast<std::uint32_t>(checksum_));
            for (std::size_t at = 0; at < data.size(); at += largestChunkData)
                appendChunk(bytes_, "IDAT", std::string_view(data).substr(at, largestChunkData));
        } catch (...) {
            usable_ = false;
        }
        return usable_;
    }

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
