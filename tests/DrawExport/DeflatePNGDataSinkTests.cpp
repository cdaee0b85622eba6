/*
 * Cuts a bitmap into horizontal bands, compresses each one with the sink's encode, hands the
 * results to write in row order and takes the file from finish. The first test varies the cut and
 * the compression order, then decodes the file and compares it with the source pixels. The second
 * test shows which sequences of write and finish yield no file.
 */
#include "DrawExport/PNG/DeflatePNGDataSink.hpp"
#include "tests/DrawExport/ExportTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vantiro;
using namespace vantiro::ExportTest;

namespace {

// The file of `pixels` cut into bands of the given heights, the bands compressed in the order given
// (as threads finish them) and written in row order.
std::optional<std::string> encodeInBands(const PNGPixelPlan& plan, const std::vector<std::uint8_t>& pixels,
                                         const std::vector<std::int64_t>& heights, bool lastFirst) {
    std::unique_ptr<PNGDataSink> sink =
        detail::makeDeflatePNGDataSink(plan, PNGImageEncoder::compressionLevel);
    if (!sink)
        return std::nullopt;
    std::vector<PNGBandImage> images;
    std::int64_t top = 0;
    for (const std::int64_t rows : heights) {
        // The heights must add up to no more than the bitmap's rows, or this range runs past the
        // end of the pixels.
        const auto begin = pixels.begin() + top * plan.bytesPerRow;
        images.push_back({{top, rows, 0, plan.pixelWidth},
                          plan.pixelWidth,
                          PNGPixelBuffer(begin, begin + rows * plan.bytesPerRow)});
        top += rows;
    }
    // One slot per band, indexed by position from the top, so the order of compression can't
    // change the order of writing.
    std::vector<std::optional<PNGEncodedBand>> encoded(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // With eight bands and lastFirst set, i = 0 compresses band 7 and i = 7 compresses band 0.
        const std::size_t band = lastFirst ? images.size() - 1 - i : i;
        encoded[band] = sink->encode(images[band]);
    }
    for (const std::optional<PNGEncodedBand>& band : encoded)
        if (!band || !sink->write(*band))
            return std::nullopt;
    return sink->finish();
}

} // namespace

// Noise, gradients, repeated rows and patterns reach every filter; each cut must give back every byte.
TEST(DeflatePNGDataSink, GivesBackEveryByteWhateverTheCutAndTheOrderBandsAreCompressedIn) {
    const PNGPixelPlan plan = *PNGPixelPlan::make(*Rect::make(0, 0, 37, 50), 1);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(plan.bitmapByteCount));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t row = i / static_cast<std::size_t>(plan.bytesPerRow);
        const std::size_t column = i % static_cast<std::size_t>(plan.bytesPerRow);
        // Rows 0 to 14 are noise. Rows 15 to 24 rise by 3 per row, row 15 starting 45, 46, 47, 48.
        // Rows 25 to 39 depend on the column alone and so are identical. The rest follow the byte
        // index.
        pixels[i] = row < 15   ? static_cast<std::uint8_t>(random())
                    : row < 25 ? static_cast<std::uint8_t>(row * 3 + i % 4)
                    : row < 40 ? static_cast<std::uint8_t>(column * 5 % 7 + 200)
                               : static_cast<std::uint8_t>((i * 7 / 5) % 251);
    }
    struct Case {
        const char* label;
        std::vector<std::int64_t> heights;
    };
    // Each list adds up to the 50 rows of the bitmap; the last is 7 * 7 + 1.
    const Case cases[] = {
        {"one band", {50}},
        {"rows one by one", std::vector<std::int64_t>(50, 1)},
        {"uneven bands", {7, 7, 7, 7, 7, 7, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<std::string> inOrder = encodeInBands(plan, pixels, c.heights, false);
        const std::optional<std::string> lastFirst = encodeInBands(plan, pixels, c.heights, true);
        ASSERT_TRUE(inOrder.has_value());
        ASSERT_TRUE(lastFirst.has_value());
        // Since both files are equal, decoding one of them below covers both orders.
        EXPECT_TRUE(*inOrder == *lastFirst);
        const std::optional<DecodedPNG> decoded = decodePNG(*inOrder);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 37);
        EXPECT_EQ(decoded->height, 50);
        EXPECT_TRUE(decoded->pixels == pixels);
    }
}

// A band out of row order, or rows missing at the end, makes no file.
TEST(DeflatePNGDataSink, RefusesBandsOutOfOrderAndAnUnfinishedBitmap) {
    const PNGPixelPlan plan = *PNGPixelPlan::make(*Rect::make(0, 0, 4, 4), 1);
    // Two rows of four pixels at 4 bytes each make the 32 bytes, all set to 9.
    const auto band = [&](std::int64_t top) {
        return PNGBandImage{{top, 2, 0, 4}, 4, PNGPixelBuffer(32, 9)};
    };
    std::unique_ptr<PNGDataSink> skipping = detail::makeDeflatePNGDataSink(plan, 1);
    ASSERT_TRUE(skipping);
    // Encoding doesn't depend on earlier bands, so the band at row 2 compresses; only write
    // notices that rows 0 and 1 haven't come.
    const std::optional<PNGEncodedBand> second = skipping->encode(band(2));
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(skipping->write(*second));
    EXPECT_FALSE(skipping->finish().has_value());

    std::unique_ptr<PNGDataSink> unfinished = detail::makeDeflatePNGDataSink(plan, 1);
    ASSERT_TRUE(unfinished);
    // This band is in order and accepted, but covers rows 0 and 1 of four, so finish has to
    // refuse.
    const std::optional<PNGEncodedBand> first = unfinished->encode(band(0));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(unfinished->write(*first));
    EXPECT_FALSE(unfinished->finish().has_value());
}
