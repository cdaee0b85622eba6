/*
 * Follows a scene on its way to a PNG file: a plan fixes the pixel size, memory and placement, the
 * encoder draws the scene in horizontal bands, and the file is read back with libpng and judged by
 * its pixels. Most picture tests go through the backend by way of exportPNG. The band tests drive
 * PNGImageEncoder directly, because they set the rows per band, the executor or the data step, and
 * they share one difficult scene and one comparison. The last test covers the settings and the
 * report the backend adds around the encoder.
 */
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"
#include "tests/DrawExport/ExportTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using namespace vantiro;
using namespace vantiro::ExportTest;

namespace {

using Kind = ExportFailure::Kind;
using Pixel = DecodedPNG::Pixel;

// Without a number the draft still holds the scale setting, only with no value in it; that is a
// different case from an empty draft, and both are tried further down.
ExportSettingDraft pngScale(std::optional<double> scale) {
    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::number(scale), PNGExportBackend::scaleSettingID());
    return draft;
}

// Uses EXPECT with early returns because ASSERT cannot stand in a function that returns a value.
// After a failure the caller gets an image of size 0, whose at() answers -1 in each channel, so
// its own checks fail without reading out of range.
DecodedPNG exportPNG(const PreparedExportDocument& document, double scale, PNGExportBackend backend = {}) {
    const auto plan = backend.makePlan(pngScale(scale), document);
    EXPECT_TRUE(plan.has_value());
    if (!plan)
        return {};
    const auto artifact = backend.makeArtifact(document, *plan);
    EXPECT_TRUE(artifact.has_value());
    if (!artifact)
        return {};
    const std::optional<DecodedPNG> decoded = decodePNG(artifact->data);
    EXPECT_TRUE(decoded.has_value());
    return decoded.value_or(DecodedPNG{});
}

TEST(PNGPixelPlan, FixesSizeMemoryPlacementAndResolutionOrRefusesBeforeAnything) {
    // The sum 2 * huge is still a finite double, so such bounds are refused for their size, while
    // 1e308 * 10 overflows to infinity and counts as invalid bounds.
    const double huge = 1e300, inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Successful rows leave the failure empty and give the expected size; for refused rows the
        // size stays 0 and is not looked at.
        const char* label;
        double x, y, width, height, scale;
        std::optional<Kind> failure;
        std::int64_t pixelWidth = 0, pixelHeight = 0;
    };
    // The memory limit is inclusive: 8192 * 8192 * 4 = 268435456 bytes pass, and one more column
    // adds 32768 bytes and fails. The rows also fix the order of the checks. A scale of 0 is
    // reported even when the bounds have no width, and a side of 40000 is refused as a dimension
    // although its single row would need only 160000 bytes.
    const Case cases[] = {
        {"200 x 100 at scale 2", 10, 20, 200, 100, 2, {}, 400, 200},
        {"scale 1", 0, 0, 200, 100, 1, {}, 200, 100},
        {"a fraction rounds up", 0, 0, 100.25, 50, 1, {}, 101, 50},
        {"exactly the memory limit", 0, 0, 8192, 8192, 1, {}, 8192, 8192},
        {"one column past the memory limit", 0, 0, 8193, 8192, 1, Kind::bitmapMemoryLimitExceeded},
        {"the widest side with too many rows", 0, 0, 16384, 8192, 2, Kind::bitmapMemoryLimitExceeded},
        {"the widest side", 0, 0, 32768, 1, 1, {}, 32768, 1},
        {"too wide, before memory", 0, 0, 40000, 1, 1, Kind::dimensionLimitExceeded},
        {"a huge padding", -huge, -huge, 2 * huge, 2 * huge, 1, Kind::dimensionLimitExceeded},
        {"scaled past any double", 0, 0, 1e308, 1, 10, Kind::invalidBounds},
        {"no width", 0, 0, 0, 10, 1, Kind::invalidBounds},
        {"scale 0 wins over the bounds", 0, 0, 0, 10, 0, Kind::invalidSetting},
        {"negative scale", 0, 0, 10, 10, -1, Kind::invalidSetting},
        {"infinite scale", 0, 0, 10, 10, inf, Kind::invalidSetting},
        {"not-a-number scale", 0, 0, 10, 10, std::nan(""), Kind::invalidSetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto plan = PNGPixelPlan::make(rect(c.x, c.y, c.width, c.height), c.scale);
        if (c.failure) {
            ASSERT_FALSE(plan.has_value());
            EXPECT_EQ(plan.error().kind, *c.failure);
            continue;
        }
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->pixelWidth, c.pixelWidth);
        EXPECT_EQ(plan->pixelHeight, c.pixelHeight);
        // Rows are packed with no padding: four bytes a pixel, so the bitmap is exactly row bytes
        // times height.
        EXPECT_EQ(plan->bytesPerRow, 4 * c.pixelWidth);
        EXPECT_EQ(plan->bitmapByteCount, 4 * c.pixelWidth * c.pixelHeight);
    }
    const PNGPixelPlan plan = *PNGPixelPlan::make(rect(10, 20, 200, 100), 2);
    EXPECT_EQ(plan.bitmapByteCount, 320000);
    // The shift takes the corner of the bounds to the origin after scaling: 2 * 10 - 20 = 0 and 2
    // * 20 - 40 = 0. No centring is added here because 400 x 200 is already whole.
    EXPECT_EQ(plan.sceneToOutput, *AffineTransform2D::make(2, 0, 0, 2, -20, -40));
    EXPECT_EQ(plan.dotsPerInch, 144);
    // PNG stores pixels per metre as a whole number, so the value is rounded to the nearest: 144 /
    // 0.0254 = 5669.3 gives 5669, and 72 / 0.0254 = 2834.6 gives 2835.
    EXPECT_EQ(plan.pixelsPerMetre(), 5669);
    EXPECT_EQ(PNGPixelPlan::make(rect(0, 0, 200, 100), 1)->pixelsPerMetre(), 2835);
    // A width of 100.25 takes 101 columns, and the spare 0.75 is split between both sides: 0.75 /
    // 2 = 0.375.
    EXPECT_EQ(PNGPixelPlan::make(rect(0, 0, 100.25, 50), 1)->sceneToOutput.tx.value(), 0.375);
    EXPECT_EQ(PNGPixelPlan::make(rect(0, 0, 1, 1), 0).error(), ExportFailure::invalidSetting({"png.scale"}));
}

TEST(PNGExport, WritesStraightAlphaSRGBAndTheScaledResolution) {
    RenderScene scene;
    scene.elements.push_back(solidBox("half-red", rect(0, 0, 200, 100), RenderColor{1, 0, 0, 0.5}));
    const DecodedPNG image =
        exportPNG(document(scene, rect(0, 0, 200, 100), ExportBackgroundMode::transparent), 2);
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 200);
    EXPECT_TRUE(image.hasSRGB);
    EXPECT_EQ(image.pixelsPerMetreX, 5669);
    EXPECT_EQ(image.pixelsPerMetreY, 5669);
    // Red stays at 255 beside an alpha of 0.5 * 255 = 127.5, rounded to 128. Premultiplied values
    // would show about 128 in red as well.
    EXPECT_EQ(image.at(200, 100), (Pixel{255, 0, 0, 128}));

    const DecodedPNG once =
        exportPNG(document(scene, rect(0, 0, 200, 100), ExportBackgroundMode::transparent), 1);
    EXPECT_EQ(once.pixelsPerMetreX, 2835);
}

TEST(PNGExport, CentresTheScaledBoundsInTheWholePixelGrid) {
    RenderScene scene;
    scene.elements.push_back(solidBox("left", rect(0, 0, 50, 50), RenderColor{0, 0, 1, 1}));
    const DecodedPNG image =
        exportPNG(document(scene, rect(0, 0, 100.25, 50), ExportBackgroundMode::transparent), 1);
    ASSERT_EQ(image.width, 101);
    // The box ends at 50.375: column 50 is three eighths covered.
    EXPECT_EQ(image.at(49, 25).alpha, 255);
    // The tolerance leaves room for how the renderer rounds coverage; 0.375 * 255 is about 95.6.
    EXPECT_NEAR(image.at(50, 25).alpha, 0.375 * 255, 1.5);
    EXPECT_EQ(image.at(51, 25).alpha, 0);
    // The same shift uncovers three eighths of column 0, so the alphas of the first and last
    // touched columns add up to 255, give or take one.
    EXPECT_NEAR(image.at(0, 25).alpha, 255 - image.at(50, 25).alpha, 1);
}

TEST(PNGExport, BackgroundIsTheCanvasColourWhiteWhenItFellBackOrNothing) {
    RenderScene scene;
    scene.elements.push_back(solidBox("dot", rect(40, 40, 20, 20), RenderColor{0, 0, 0, 1}));
    const Rect bounds = rect(0, 0, 100, 100);

    const DecodedPNG painted =
        exportPNG(document(scene, bounds, ExportBackgroundMode::document, RenderColor{0.2, 0.4, 0.6, 1}), 1);
    // The canvas channels are plain multiples of 255: 0.2, 0.4 and 0.6 become 51, 102 and 153.
    EXPECT_EQ(painted.at(5, 5), (Pixel{51, 102, 153, 255}));
    EXPECT_EQ(painted.at(50, 50), (Pixel{0, 0, 0, 255}));

    const DecodedPNG clear = exportPNG(document(scene, bounds, ExportBackgroundMode::transparent), 1);
    // The box covers columns 40 to 59, so 39 and 60 are its nearest neighbours on either side and
    // would show any spill.
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 99}, {39, 50}, {60, 50}})
        EXPECT_EQ(clear.at(x, y).alpha, 0) << x << ", " << y;
    EXPECT_EQ(clear.at(50, 50), (Pixel{0, 0, 0, 255}));

    // Without a background an outlined arrowhead's interior is clear, the line beneath it erased; with
    // one it is the canvas colour.
    const std::vector<Element> arrow{BuildTest::linear(
        "a", {BuildTest::point(0, 0), BuildTest::point(200, 0)}, std::nullopt, "circle_outline")};
    // Built by the real element builder instead of by hand, so that the erasing interior of the
    // head comes from the code that makes it for drawings.
    const RenderScene headed = ElementRenderBuilder::buildScene(std::span<const Element>(arrow));
    ASSERT_EQ(headed.elements.size(), 1u);
    const Rect around = rect(0, -20, 220, 40);
    const DecodedPNG clearHead = exportPNG(document(headed, around, ExportBackgroundMode::transparent), 1);
    // The head is a circle of radius 7.5 about (192.5, 0); the line runs along y = 0.
    EXPECT_EQ(clearHead.at(100, 20).alpha, 255);
    // The bounds start at y = -20, so scene y = 0 falls on row 20. This pixel lies on the line's
    // path and is clear only because the head erased it. Row 23 is still inside the ring, and row
    // 12 holds the top of the ring at y = -7.5.
    EXPECT_EQ(clearHead.at(192, 20).alpha, 0);
    EXPECT_EQ(clearHead.at(192, 23).alpha, 0);
    EXPECT_EQ(clearHead.at(192, 12).alpha, 255);
    const DecodedPNG paintedHead =
        exportPNG(document(headed, around, ExportBackgroundMode::document, RenderColor{0.2, 0.4, 0.6, 1}), 1);
    // The same interior pixel takes the canvas colour when there is a background, so erasing must
    // not punch a hole through it.
    EXPECT_EQ(paintedHead.at(192, 20), (Pixel{51, 102, 153, 255}));

    ExportPreparationRequest request;
    // The fallback is settled during preparation, which answers with opaque white and a notice;
    // the backend merely paints the canvas colour it is handed.
    request.snapshot.settings.viewBackgroundColor.rawValue = "cornflowerblue";
    const PreparedExportSource source = ExportPreparation::prepareSource(request);
    EXPECT_EQ(source.canvasColor, (RenderColor{1, 1, 1, 1}));
    EXPECT_EQ(source.entireDrawing.notices, std::vector{ExportNotice::canvasColorFallback()});
    const DecodedPNG fallback =
        exportPNG(document(scene, bounds, ExportBackgroundMode::document, source.canvasColor), 1);
    EXPECT_EQ(fallback.at(5, 5), (Pixel{255, 255, 255, 255}));
}

TEST(PNGExport, EachReplaceableStepKeepsItsFailure) {
    RenderScene scene;
    scene.elements.push_back(solidBox("a", rect(0, 0, 10, 10), RenderColor{0, 0, 0, 1}));
    // The bounds are taller than the box so that there are many rows to cut: 300 rows in bands of
    // 7 make 43 bands, the last with 6 rows.
    const PreparedExportDocument prepared = document(scene, rect(0, 0, 10, 300));
    const PNGPixelPlan plan = *PNGPixelPlan::make(prepared.exportBounds, 1);
    struct Case {
        const char* label;
        PNGImageEncoder encoder;
        Kind failure;
    };
    // Each of these encoders fails in a single step, and each step has its own kind of failure, so
    // a caller can tell an allocation that failed from a drawing or an encoding that did.
    for (const Case& c : {Case{"context", PNGImageEncoder::failingContext(), Kind::allocationFailed},
                          Case{"image", PNGImageEncoder::failingImage(), Kind::renderFailed},
                          Case{"data", PNGImageEncoder::failingData(), Kind::encodingFailed}}) {
        SCOPED_TRACE(c.label);
        // Rows of 0 leave the cut to the encoder. Running both cuts shows that the failure kind
        // does not depend on how many bands there are.
        for (const std::int64_t rows : {0, 7}) {
            // The case is const and used for both row counts, so the encoder is copied before its
            // band height is changed.
            PNGImageEncoder encoder = c.encoder;
            encoder.bandRows = rows;
            const auto rendered = encoder.render(prepared, plan);
            ASSERT_FALSE(rendered.has_value());
            EXPECT_EQ(rendered.error().kind, c.failure);
        }
    }
}

TEST(PNGExport, ASideOfThirtyTwoThousandSevenHundredSixtyEightPixelsExports) {
    RenderScene scene;
    scene.elements.push_back(solidBox("line", rect(0, 0, 32768, 1), RenderColor{0, 0.5, 0, 1}));
    const DecodedPNG image = exportPNG(document(scene, rect(0, 0, 32768, 1)), 1);
    EXPECT_EQ(image.width, 32768);
    EXPECT_EQ(image.height, 1);
    // Both ends and the two columns around the middle are read, so a line that is cut short or
    // split in its width would be noticed.
    for (const int x : {0, 16383, 16384, 32767})
        EXPECT_EQ(image.at(x, 0), (Pixel{0, 128, 0, 255})) << x;
}

// Shapes across many bands: solid and patterned fills, a stroke, an erasing fill, an invalid stroke and a
// hatch whose lines exceed the limit over the whole picture though not over any one band.
RenderScene bandingScene() {
    RenderScene scene;
    const RenderStroke outline{RenderColor{0.1, 0.2, 0.3, 0.8}, 3, std::nullopt, StrokeCap::round};
    for (int i = 0; i < 12; ++i) {
        // Each shape starts 13 lower than the one before and is 45.5 high, so neighbours overlap
        // and many band edges run through several translucent shapes at once. There the drawing
        // order shows in the colours. The first shape starts at y = -4, above the origin.
        const double y = 13.0 * i - 4, x = 7.0 * i;
        // Chosen by i % 4, so each of the four patterns is used by three of the twelve shapes.
        const RenderFillPattern patterns[] = {RenderFillPattern::solid(), RenderFillPattern::hachure(4, -0.7),
                                              RenderFillPattern::crossHatch(5, 0.3),
                                              RenderFillPattern::zigzag(6, 0.9, 2)};
        scene.elements.push_back(box(FilledBox{"shape" + std::to_string(i), rect(x, y, 60 + i, 45.5),
                                               RenderColor{0.9, 0.3, 0.1, 0.6}, patterns[i % 4], outline,
                                               RenderPaint::color(RenderColor{0.9, 0.3, 0.1, 0.6})}));
    }
    // Comes after the shapes because it has to cut into what is already drawn: to nothing without
    // a background, to the canvas colour with one.
    scene.elements.push_back(box(FilledBox{"eraser",
                                           rect(20, 30, 40, 60),
                                           {},
                                           RenderFillPattern::hachure(3, 0.5),
                                           std::nullopt,
                                           RenderPaint::canvasBackground()}));
    // The refusal has to be decided from the whole element. If each band judged its own part,
    // narrow bands would draw this hatch while a single band leaves it out.
    scene.elements.push_back(box(FilledBox{"dense",
                                           rect(110, 0, 50, 170),
                                           {},
                                           RenderFillPattern::hachure(0.04, 0),
                                           std::nullopt,
                                           RenderPaint::color(RenderColor{0, 0, 1, 1})}));
    // Both the hatch value of -1 and the stroke's -2 are unusable, yet the band test expects one
    // entry for them, with the pattern's reason.
    scene.elements.push_back(
        box(FilledBox{"bad-stroke",
                      rect(5, 100, 30, 30),
                      {},
                      RenderFillPattern::hachure(-1, 0),
                      RenderStroke{RenderColor{0, 0, 0, 1}, -2, std::nullopt, StrokeCap::butt},
                      RenderPaint::color(RenderColor{0, 0, 0, 1})}));
    return scene;
}

// Empty when the images are the same; else how many pixels differ, and the first.
std::string bandingDifference(const DecodedPNG& image, const DecodedPNG& reference) {
    // The walk below uses the size of the first image alone, so differing sizes have to be
    // answered before it.
    if (image.width != reference.width || image.height != reference.height)
        return "sizes differ";
    std::int64_t count = 0;
    std::string first;
    // The counter stands behind the && and is raised only for pixels that differ; its old value is
    // 0 just once, so the text describes the first difference in row order while the count goes
    // on.
    for (std::int64_t y = 0; y < image.height; ++y)
        for (std::int64_t x = 0; x < image.width; ++x)
            if (image.at(x, y) != reference.at(x, y) && count++ == 0) {
                const Pixel a = image.at(x, y), b = reference.at(x, y);
                first = " first at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                        std::to_string(a.red) + " " + std::to_string(a.green) + " " + std::to_string(a.blue) +
                        " " + std::to_string(a.alpha) + " against " + std::to_string(b.red) + " " +
                        std::to_string(b.green) + " " + std::to_string(b.blue) + " " +
                        std::to_string(b.alpha);
            }
    // A result reads like "3 pixels differ, first at 10, 4: 255 0 0 255 against 254 0 0 255",
    // channels in the order red, green, blue, alpha.
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

TEST(PNGExport, BandsChangeNeitherThePixelsNorTheReport) {
    const PreparedExportScope scope = [] {
        PreparedExportScope made;
        made.scene = std::make_shared<const RenderScene>(bandingScene());
        made.hasBoundedRecord = true;
        made.contentBounds = RenderBounds::contentBounds(*made.scene);
        return made;
    }();
    for (const ExportBackgroundMode background :
         {ExportBackgroundMode::document, ExportBackgroundMode::transparent}) {
        const PreparedExportDocument prepared = document(*scope.scene, *scope.contentBounds, background);
        const PNGPixelPlan plan = *PNGPixelPlan::make(prepared.exportBounds, 1.5);
        PNGImageEncoder whole = PNGImageEncoder::live();
        // One band as high as the picture is the reference: nothing is cut, so any difference in a
        // banded run comes from the cutting.
        whole.bandRows = plan.pixelHeight;
        ASSERT_EQ(whole.bands(plan).size(), 1u);
        const auto single = whole.render(prepared, plan);
        ASSERT_TRUE(single.has_value());
        const std::int64_t elements = static_cast<std::int64_t>(prepared.scene->elements.size());
        // Each element counts once, either as drawn or as skipped, whether or not parts of it were
        // refused.
        EXPECT_EQ(single->report.drawnElements + single->report.skippedElements, elements);
        ASSERT_EQ(single->report.issues.size(), 2u);
        EXPECT_EQ(single->report.issues[0].elementID.rawValue(), "dense");
        EXPECT_EQ(single->report.issues[0].reason, RenderReport::IssueReason::excessivePattern);
        EXPECT_EQ(single->report.issues[1].reason, RenderReport::IssueReason::invalidPattern);
        const DecodedPNG reference = *decodePNG(single->data);

        // Covers bands of a single row, bands that do not line up with the shapes, a run with no
        // executor and the encoder's own cut.
        for (const auto& [rows, threads] : {std::pair<std::int64_t, int>{1, 3}, {7, 4}, {16, 1}, {0, 0}}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(threads) + " threads");
            PNGImageEncoder banded = PNGImageEncoder::live();
            banded.bandRows = rows;
            // The encoder keeps only a pointer, so the executor is held out here where it outlives
            // the render call. One thread means no executor at all.
            std::optional<Executor> executor;
            banded.executor = threads == 1 ? nullptr : &executor.emplace(threads);
            const auto result = banded.render(prepared, plan);
            ASSERT_TRUE(result.has_value());
            // An element crossing many bands is met once in each of them; the merged report still
            // has to count it, and list its issue, a single time.
            EXPECT_EQ(result->report, single->report);
            const DecodedPNG image = *decodePNG(result->data);
            // Pixels are compared, not file bytes, because another cut gives other bytes for the
            // same picture.
            EXPECT_EQ(bandingDifference(image, reference), "")
                << (background == ExportBackgroundMode::document ? "document" : "transparent");
        }
    }
}

// The file's bytes depend on the band cut alone, and decode to the pixels libpng's own writer stores for
// the same bitmap, whatever the cut and the threads.
TEST(PNGExport, BytesAreTheSameOnAnyThreadsAndDecodeToTheReferencePixels) {
    const PreparedExportScope scope = [] {
        PreparedExportScope made;
        made.scene = std::make_shared<const RenderScene>(bandingScene());
        made.hasBoundedRecord = true;
        made.contentBounds = RenderBounds::contentBounds(*made.scene);
        return made;
    }();
    for (const ExportBackgroundMode background :
         {ExportBackgroundMode::document, ExportBackgroundMode::transparent}) {
        SCOPED_TRACE(background == ExportBackgroundMode::document ? "document" : "transparent");
        const PreparedExportDocument prepared = document(*scope.scene, *scope.contentBounds, background);
        // The larger scale makes the picture tall enough for the encoder's own cut to give more
        // than four bands, which is asserted below; with a single band the thread counts would
        // prove nothing.
        const PNGPixelPlan plan = *PNGPixelPlan::make(prepared.exportBounds, 4);
        PNGImageEncoder reference = PNGImageEncoder::live();
        // Only the data step is replaced, so the reference goes through the same drawing and
        // differs in how the rows are packed into a file.
        reference.makeData = &libPNGReferenceSink;
        const auto referenceFile = reference.render(prepared, plan);
        ASSERT_TRUE(referenceFile.has_value());
        const std::optional<DecodedPNG> referencePixels = decodePNG(referenceFile->data);
        ASSERT_TRUE(referencePixels.has_value());
        ASSERT_GT(PNGImageEncoder::live().bands(plan).size(), 4u);

        std::optional<std::string> cutByDefault;
        // The three runs with 0 rows share the default cut and differ in threads alone, so their
        // bytes can be compared. The other cuts are held to the pixels only.
        for (const auto& [rows, threads] :
             {std::pair<std::int64_t, int>{0, 1}, {0, 2}, {0, 8}, {1, 3}, {7, 4}, {plan.pixelHeight, 1}}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(threads) + " threads");
            PNGImageEncoder encoder = PNGImageEncoder::live();
            encoder.bandRows = rows;
            std::optional<Executor> executor;
            encoder.executor = threads == 1 ? nullptr : &executor.emplace(threads);
            const auto file = encoder.render(prepared, plan);
            ASSERT_TRUE(file.has_value());
            const std::optional<DecodedPNG> decoded = decodePNG(file->data);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(bandingDifference(*decoded, *referencePixels), "");
            EXPECT_TRUE(decoded->hasSRGB);
            EXPECT_EQ(decoded->pixelsPerMetreX, referencePixels->pixelsPerMetreX);
            if (rows == 0) {
                // The first run with the default cut, on one thread, becomes the yardstick for the
                // runs on 2 and 8 threads.
                if (!cutByDefault)
                    cutByDefault = file->data;
                EXPECT_TRUE(file->data == *cutByDefault);
            }
        }
    }
}

// Handed to an output, the file arrives band by band in row order, the same bytes on any threads; an
// output that refuses them fails the export as a write failure.
TEST(PNGExport, StreamsTheSameBytesBandByBandOnAnyThreads) {
    RenderScene scene = bandingScene();
    const Rect bounds = *RenderBounds::contentBounds(scene);
    const PreparedExportDocument prepared = document(scene, bounds, ExportBackgroundMode::document);
    const PNGPixelPlan plan = *PNGPixelPlan::make(prepared.exportBounds, 4);
    const auto whole = PNGImageEncoder::live().render(prepared, plan);
    ASSERT_TRUE(whole.has_value());
    // The count is filled in for a file kept in memory too, so callers can read it without knowing
    // which way the file went.
    EXPECT_EQ(whole->byteCount, static_cast<std::int64_t>(whole->data.size()));
    const std::size_t bands = PNGImageEncoder::live().bands(plan).size();
    ASSERT_GT(bands, 4u);

    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        PNGImageEncoder encoder = PNGImageEncoder::live();
        std::optional<Executor> executor;
        encoder.executor = threads == 1 ? nullptr : &executor.emplace(threads);
        std::string streamed;
        std::size_t pieces = 0;
        // The callback changes both variables without a lock, so the encoder has to call it for
        // one piece at a time and in row order even when bands are made on several threads.
        const auto file = encoder.render(prepared, plan, [&](std::string_view bytes) {
            streamed.append(bytes);
            ++pieces;
            return true;
        });
        ASSERT_TRUE(file.has_value());
        // With an output the bytes are not kept a second time: the data stays empty and only
        // byteCount tells the size.
        EXPECT_TRUE(file->data.empty());
        EXPECT_EQ(file->byteCount, static_cast<std::int64_t>(streamed.size()));
        EXPECT_TRUE(streamed == whole->data);
        // The signature and header with the first band, then one piece per band and the end.
        EXPECT_EQ(pieces, bands + 1);
        EXPECT_EQ(file->report, whole->report);

        std::size_t taken = 0;
        // Accepts two pieces and refuses the third. More than four bands make at least six pieces,
        // so others are still due, and a count that stays at 3 shows that the encoder does not
        // call again after a refusal.
        const auto refused = encoder.render(prepared, plan, [&](std::string_view) { return ++taken < 3; });
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error(), ExportFailure::of(ExportFailure::Kind::destinationWriteFailed));
        EXPECT_EQ(taken, 3u);
    }
}

TEST(PNGExportBackend, EvaluatesTheScaleStrictlyAndReportsOmissionsThenRejections) {
    const AnyExportFormatBackend backend{PNGExportBackend{}};
    RenderScene scene;
    scene.elements.push_back(solidBox("a", rect(0, 0, 200, 100), RenderColor{0, 0, 0, 1}));
    const PreparedExportDocument prepared = document(scene, rect(0, 0, 200, 100));
    const ExportFailure scaleFailure = ExportFailure::invalidSetting({"png.scale"});

    ExportSettingDraft withBoolean;
    withBoolean.setValue(ExportSettingDraftValue::boolean(true), PNGExportBackend::scaleSettingID());
    // Every kind of unusable scale leads to the same failure, naming the setting, so the settings
    // panel can point at it whatever the reason.
    const std::pair<const char*, ExportSettingDraft> refused[] = {
        {"missing", ExportSettingDraft{}},
        {"absent number", pngScale(std::nullopt)},
        {"boolean", withBoolean},
        {"zero", pngScale(0)},
        {"negative", pngScale(-2)},
        {"infinite", pngScale(std::numeric_limits<double>::infinity())},
        {"not a number", pngScale(std::nan(""))}};
    for (const auto& [label, draft] : refused)
        EXPECT_EQ(backend.evaluate(draft, prepared), ExportDraftEvaluation::invalid(scaleFailure)) << label;
    EXPECT_TRUE(backend.evaluate(pngScale(1.5), prepared).isReady());
    // The estimate comes from the plan without drawing: 200 x 100 at scale 2 gives 400 x 200
    // pixels and 400 * 200 * 4 = 320000 bytes.
    EXPECT_EQ(backend.evaluate(pngScale(2), prepared),
              ExportDraftEvaluation::ready(ExportOutputEstimate{400, 200, 320000}));

    // Two omissions, three primitives the renderer refuses.
    RenderScene troubled = scene;
    for (const char* id : {"gone-1", "gone-2"})
        troubled.omissions.push_back(
            {*ElementID::fromRawValue(id), RenderOmission::Reason::derivedGeometryFailed()});
    // A hatch value of 0 is refused by the renderer, so each of these boxes counts as a rejected
    // primitive but still as an element of the scene.
    for (int i = 0; i < 3; ++i)
        troubled.elements.push_back(box(FilledBox{"bad" + std::to_string(i),
                                                  rect(10.0 * i, 10, 5, 5),
                                                  {},
                                                  RenderFillPattern::hachure(0, 0),
                                                  std::nullopt,
                                                  RenderPaint::color(RenderColor{0, 0, 0, 1})}));
    PreparedExportDocument noisy = document(troubled, rect(0, 0, 200, 100));
    // The omission notice is set by hand, as it belongs to the prepared document; the backend has
    // to keep it and put its own rejection notice after it.
    noisy.notices = {ExportNotice::omittedElements(2)};
    const auto job = backend.makeJob(pngScale(1), noisy);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->formatID.rawValue, "png");
    const auto artifact = job->run();
    ASSERT_TRUE(artifact.has_value());
    const ExportReport& report = artifact->report;
    // The good box and the three refused ones make 4; the two omitted elements are not in the
    // scene's list and are counted apart.
    EXPECT_EQ(report.elementCount, 4);
    EXPECT_EQ(report.omittedElementCount, 2);
    EXPECT_EQ(report.rejectedPrimitiveCount, 3);
    EXPECT_EQ(report.replacedCharacterCount, 0);
    EXPECT_EQ(report.embeddedFontCount, 0);
    EXPECT_EQ(report.byteCount, static_cast<std::int64_t>(artifact->data.size()));
    EXPECT_EQ(report.notices,
              (std::vector{ExportNotice::omittedElements(2), ExportNotice::rejectedPrimitives(3)}));

    // The untroubled document gives no notices at all, so a rejection notice appears only when
    // something was refused, never with a count of 0.
    const auto clean = backend.makeJob(pngScale(1), prepared)->run();
    EXPECT_TRUE(clean->report.notices.empty());
    // A bad scale is refused when the job is made, so there is no job to run and no pixels are
    // drawn for it.
    EXPECT_EQ(backend.makeJob(pngScale(0), prepared).error().failure()->kind, Kind::invalidSetting);
}

} // namespace
