// scenetool: loads a scene document and reports what the codec made of it, or loads one and writes it
// back with the document writer. A developer's tool for looking at documents and their repairs.
#include "DrawExport/PNG/PNGPixelPlan.hpp"
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Codec/CodecCaseNames.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Telemetry/RestoreTelemetry.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tools/scenetool/SceneToolExport.hpp"
#include "tools/scenetool/SceneToolFiles.hpp"
#include "tools/scenetool/SceneToolText.hpp"

#include <array>
#include <cairo.h>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace {

// Returns the exit code for bad usage, so a caller can print the text and leave in one statement.
// The text goes to stderr, apart from the results on stdout.
int usage() {
    std::fputs("usage: scenetool load [--quiet] FILE\n       scenetool roundtrip IN OUT\n"
               "       scenetool render IN OUT.png [--scale S]\n"
               "       scenetool export IN OUT.png [--scale S] [--transparent] [--padding P]\n"
               "       scenetool export IN OUT.svg [--no-fonts] [--transparent] [--padding P]\n",
               stderr);
    return 2;
}

// Prints the messages recorded under the restore telemetry's subsystem and category, and skips
// records of another kind.
void printTelemetry(const Log::TestSink& sink) {
    for (const Log::Record& record : sink.records(RestoreTelemetry::subsystem, RestoreTelemetry::category))
        if (record.kind == Log::Record::Kind::message)
            std::printf("telemetry: %s\n", record.message.c_str());
}

// --quiet: the counts alone (elements, diagnostics by code, outcome), so that timing the command times the
// load rather than the printing.
enum class LoadReport { everything, countsOnly };

// Counts by using each code as an index, then prints the codes that occurred, in enum order. Codes
// 2, 5 and 2 give two lines, with counts 2 and 1.
void printDiagnosticCounts(const std::vector<DocumentDiagnostic>& diagnostics) {
    // The array ends at fractionalIndexRepaired, so that must stay the last code of the enum: the
    // index below is unchecked, and a code after it would write past the end.
    constexpr std::size_t codes =
        static_cast<std::size_t>(DocumentDiagnosticCode::fractionalIndexRepaired) + 1;
    std::array<std::size_t, codes> counts{};
    for (const DocumentDiagnostic& diagnostic : diagnostics)
        ++counts[static_cast<std::size_t>(diagnostic.code)];
    for (std::size_t code = 0; code < codes; ++code)
        if (counts[code] != 0)
            std::printf("  %s: %zu\n",
                        std::string(CodecCaseNames::name(static_cast<DocumentDiagnosticCode>(code))).c_str(),
                        counts[code]);
}

// The codec every command loads and saves with, on the tool's threads.
ExcalidrawCodec toolCodec(Executor& executor) {
    ExcalidrawCodec codec;
    codec.executor = &executor;
    return codec;
}

// Prints results and the outcome on stdout and the reason for a failure on stderr. A file that
// cannot be read ends the command before there is an outcome to print, while a document the codec
// refuses still gets its outcome line.
int load(const std::string& path, LoadReport report, Executor& executor) {
    const ExcalidrawCodec codec = toolCodec(executor);
    std::expected<std::string, std::string> bytes = SceneToolFiles::readDocument(path, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }

    // The restore telemetry's own line is printed, read back through a sink of our own. The text is let
    // go once parsed.
    const auto sink = std::make_shared<Log::TestSink>();
    // The lambda keeps the scoped sink in place for the decoding alone and lets the result be
    // const. The bytes are moved into the codec, so they must not be used afterwards.
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> result = [&] {
        const Log::ScopedSink guard(sink);
        return codec.decodeTakingBytes(std::move(*bytes), LiveProviders::all());
    }();
    if (!result) {
        if (report == LoadReport::everything)
            printTelemetry(*sink);
        std::printf("outcome: %s\n",
                    std::string(RestoreOutcome::rawValue(RestoreOutcome::category(result.error()))).c_str());
        std::fprintf(stderr, "error: %s\n", SceneToolText::error(result.error()).c_str());
        return 1;
    }
    std::printf("elements: %zu\n", result->scene.snapshot().elements.size());
    std::printf("diagnostics: %zu\n", result->diagnostics.size());
    // The quiet report shares the two totals above with the full one, then returns before the line
    // per diagnostic and the telemetry.
    if (report == LoadReport::countsOnly) {
        printDiagnosticCounts(result->diagnostics);
        std::printf("outcome: success\n");
        return 0;
    }
    for (const DocumentDiagnostic& diagnostic : result->diagnostics)
        std::printf("  %s\n", SceneToolText::diagnostic(diagnostic).c_str());
    std::printf("outcome: success\n");
    printTelemetry(*sink);
    return 0;
}

// Saves the scene as the codec restored it, not the bytes that were read, so the output shows the
// document after its repairs. The words "load:" and "save:" in the errors tell which half refused.
int roundtrip(const std::string& in, const std::string& out, Executor& executor) {
    const ExcalidrawCodec codec = toolCodec(executor);
    std::expected<std::string, std::string> bytes = SceneToolFiles::readDocument(in, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        codec.decodeTakingBytes(std::move(*bytes), LiveProviders::all());
    if (!loaded) {
        std::fprintf(stderr, "error: load: %s\n", SceneToolText::error(loaded.error()).c_str());
        return 1;
    }
    const std::expected<std::string, ExcalidrawCodecError> saved = codec.encode(loaded->scene.snapshot());
    if (!saved) {
        std::fprintf(stderr, "error: save: %s\n", SceneToolText::error(saved.error()).c_str());
        return 1;
    }
    // Written beside the destination and renamed over it: a failed write leaves OUT as it was, so OUT
    // may be IN itself.
    if (const std::expected<void, FileWriteError> written = AtomicFileWriter::write(out, *saved); !written) {
        std::fprintf(stderr, "error: cannot write %s: %s; it is unchanged\n", out.c_str(),
                     std::strerror(written.error().systemError));
        return 1;
    }
    // The byte count is that of the encoded document, which may differ from the size of the input.
    std::printf("elements: %zu\ndiagnostics: %zu\nbytes: %zu\n", loaded->scene.snapshot().elements.size(),
                loaded->diagnostics.size(), saved->size());
    return 0;
}

// The largest scale the tool renders at; the image is limited by Cairo's largest surface besides.
constexpr double maximumRenderScale = 32;

// Takes the whole text as one number above 0 and up to the maximum, which is itself allowed. The
// finite test is what refuses "nan", since both comparisons with it are false.
std::optional<double> parseScale(std::string_view text) {
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(scale) || scale <= 0 ||
        scale > maximumRenderScale)
        return std::nullopt;
    return scale;
}

// Renders the document's content, at the scale, on its canvas colour, into a PNG of the content bounds.
int render(const std::string& in, const std::string& out, double scale, Executor& executor) {
    const ExcalidrawCodec codec = toolCodec(executor);
    const std::expected<std::string, std::string> bytes = SceneToolFiles::readDocument(in, codec);
    if (!bytes) {
        std::fprintf(stderr, "error: %s\n", bytes.error().c_str());
        return 1;
    }
    const std::expected<DocumentRestoreResult, ExcalidrawCodecError> loaded =
        codec.decode(*bytes, LiveProviders::all());
    if (!loaded) {
        std::fprintf(stderr, "error: load: %s\n", SceneToolText::error(loaded.error()).c_str());
        return 1;
    }
    const SceneSnapshot snapshot = loaded->scene.snapshot();
    const RenderScene scene = ElementRenderBuilder::buildScene(snapshot.elements, {.executor = &executor});
    // The bounds are empty when the scene has nothing to draw, and an image could not be sized
    // without them.
    const std::optional<Rect> bounds = RenderBounds::contentBounds(scene);
    if (!bounds) {
        std::fprintf(stderr, "error: %s has nothing to render\n", in.c_str());
        return 1;
    }
    // Sizes are rounded up so that a partly covered pixel is kept: a width of 100.2 at scale 2 is
    // 200.4 and becomes 201. The minimum of 1 gives a flat horizontal line, whose height may be 0,
    // a row to be drawn in.
    const double width = std::max(1.0, std::ceil(bounds->width().value() * scale));
    const double height = std::max(1.0, std::ceil(bounds->height().value() * scale));
    // Must come before the conversion to int below, because converting a double that is too large
    // for int is undefined.
    if (std::max(width, height) > Graphics::ImageSurface::maximumSide) {
        std::fprintf(stderr, "error: an image of %.0f x %.0f pixels cannot be made (at most %d a side)\n",
                     width, height, Graphics::ImageSurface::maximumSide);
        return 1;
    }
    // The export's bound on one bitmap, checked before the pixels are asked for.
    if (width * height * 4 > static_cast<double>(PNGPixelPlan::maximumBitmapByteCount)) {
        std::fprintf(stderr, "error: an image of %.0f x %.0f pixels would need more than 256 MiB\n", width,
                     height);
        return 1;
    }
    std::expected<Graphics::ImageSurface, Graphics::GraphicsError> surface =
        Graphics::ImageSurface::make(static_cast<int>(width), static_cast<int>(height));
    if (!surface) {
        std::fprintf(stderr, "error: out of memory\n");
        return 1;
    }
    std::expected<Graphics::GraphicsContext, Graphics::GraphicsError> context =
        Graphics::GraphicsContext::make(*surface);
    if (!context) {
        std::fprintf(stderr, "error: out of memory\n");
        return 1;
    }
    // The canvas colour is laid over the whole surface before the elements are drawn on it. The
    // same colour is given to the renderer below as its opaque background.
    const RenderColor canvas = RenderStyleResolver::canvasColor(snapshot.settings.viewBackgroundColor).value;
    context->paint(canvas.red, canvas.green, canvas.blue, canvas.alpha);
    // Scales, then shifts the top left corner of the bounds to pixel 0, 0. With a minX of 50 and a
    // scale of 2 the shift is -100, so x = 50 lands at 0 and x = 60 at 20. The shift is multiplied
    // by the scale because it applies after it.
    const std::optional<AffineTransform2D> transform = AffineTransform2D::make(
        scale, 0, 0, scale, -bounds->minX().value() * scale, -bounds->minY().value() * scale);
    if (!transform) {
        std::fprintf(stderr, "error: the content lies too far out to render\n");
        return 1;
    }
    const RenderReport report = CairoRenderer::render(scene, context->raw(), *transform,
                                                      RenderCanvasBackgroundPolicy::opaque(canvas));
    std::string png;
    // Cairo takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the closure argument. It may be called many times, and appending keeps the pieces in
    // order. The PNG is complete in memory before the output is touched.
    const cairo_status_t encoded = cairo_surface_write_to_png_stream(
        surface->raw(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    if (encoded != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "error: the PNG could not be encoded\n");
        return 1;
    }
    // Unlike roundtrip, this refuses an output that is the input file, since a PNG would take the
    // document's place.
    if (const std::expected<void, std::string> written = SceneToolFiles::writeOutput(in, out, png);
        !written) {
        std::fprintf(stderr, "error: %s\n", written.error().c_str());
        return 1;
    }
    // Reached only after the file is in place. The casts match the two counts to %lld, whatever
    // integer type the report uses.
    std::printf("elements: %zu\nomissions: %zu\ndrawn: %lld\nskipped: %lld\nissues: %zu\nsize: %d x %d\n",
                scene.elements.size(), scene.omissions.size(), static_cast<long long>(report.drawnElements),
                static_cast<long long>(report.skippedElements), report.issues.size(), surface->width(),
                surface->height());
    return 0;
}

} // namespace

} // namespace vantiro

// Chooses the command by its name together with the number of arguments, and a combination that
// matches nothing ends in the usage text. Only export takes options in varying number and order,
// so its arguments are checked in run.
int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with its own error, which the tool reports after removing
    // its temporary file, instead of the process being killed halfway through.
    std::signal(SIGXFSZ, SIG_IGN);
    // Has to come before argv[1] is read as the command.
    if (argc < 2)
        return vantiro::usage();
    const std::string_view command = argv[1];
    // The tool's threads, one per core it may run on, shared by every step that works in parallel.
    vantiro::Executor executor;
    if (command == "load" && argc == 3)
        return vantiro::load(argv[2], vantiro::LoadReport::everything, executor);
    if (command == "load" && argc == 4 && std::string_view(argv[2]) == "--quiet")
        return vantiro::load(argv[3], vantiro::LoadReport::countsOnly, executor);
    if (command == "roundtrip" && argc == 4)
        return vantiro::roundtrip(argv[2], argv[3], executor);
    if (command == "render" && (argc == 4 || (argc == 6 && std::string_view(argv[4]) == "--scale"))) {
        // Without --scale the argument count is 4 and the scale is 1. With it the count is 6 and
        // the number is in argv[5].
        const std::optional<double> scale = argc == 6 ? vantiro::parseScale(argv[5]) : std::optional(1.0);
        if (!scale) {
            // The bound of 32 is written out here and has to be changed together with
            // maximumRenderScale.
            std::fprintf(stderr, "error: the scale must be a number above 0 and at most 32\n");
            return 2;
        }
        return vantiro::render(argv[2], argv[3], *scale, executor);
    }
    if (command == "export") {
        const int exported = vantiro::SceneToolExport::run(argc, argv, executor);
        // A result of 2 means the arguments did not fit, so the usage text follows any message
        // already printed. usage returns 2 as well, so the exit code stays the same.
        return exported == 2 ? vantiro::usage() : exported;
    }
    return vantiro::usage();
}
