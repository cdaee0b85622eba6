/*
 * Builds the drawings that the SVG tests export, and brings both exports of a document down to the
 * same decoded pixels for comparison. Scene elements become a render scene, a prepared document
 * goes to the SVG writer or the PNG backend, and SVG text is drawn by an rsvg-convert process
 * whose PNG is read back. Helpers that return a value record problems with EXPECT and hand back an
 * empty result, so a caller carries on after a failure and must cope with an empty document or
 * image. The font bundle's location is set in the environment during static initialisation, ahead
 * of the shared font catalog's use in the tests.
 */
#include "tests/DrawExport/SVGTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <gtest/gtest.h>

#include <expat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// POSIX leaves this declaration to the program. It is passed on so that the child process inherits
// the environment of the tests.
extern char** environ;

namespace vantiro::SVGTest {

namespace {

// Before any test runs: text and fonts come from the source tree's resources.
const bool svgBundleFromSource = [] {
    // The final 0 means no overwrite: a bundle location already set in the environment wins over
    // the source tree.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

} // namespace

Element sceneElement(std::string id, ElementKind kind, Rect frame, const Styling& styling, double angle) {
    return BuildTest::element(std::move(id), std::move(kind), frame, styling, angle);
}

Element sceneArrow(std::string id, Point origin, std::vector<Point> points,
                   std::optional<std::string_view> start, std::optional<std::string_view> end,
                   const Styling& styling) {
    std::optional<Arrowhead> startHead, endHead;
    if (start)
        startHead = Arrowhead::fromRawString(*start);
    if (end)
        endHead = Arrowhead::fromRawString(*end);
    // Measured before the points are moved into the payload below. The points must yield a box,
    // since it is dereferenced without a check.
    const std::optional<Rect> box = Rect::boundingPoints(points);
    LinearElement payload =
        *LinearElement::make(LinearElementType::arrow, std::move(points), startHead, endHead, std::nullopt,
                             std::nullopt, std::nullopt, JSONObject{});
    // Only the size of the box is used, not its corner, so the points should have their smallest x
    // and y at 0 for the frame to enclose them. Origin (60, 95) with points (0, 0) and (200, 60)
    // gives a frame at 60, 95 of size 200 by 60.
    const Rect frame =
        *Rect::make(origin.x.value(), origin.y.value(), box->width().value(), box->height().value());
    return sceneElement(std::move(id), ElementKind::linear(std::move(payload)), frame, styling);
}

RenderScene renderScene(const std::vector<Element>& elements) {
    return ElementRenderBuilder::buildScene(std::span<const Element>(elements));
}

// The rectangle, the colour and the final 1 are fixed, whatever the content, origin or advance, so
// a test must not expect bounds that fit the text.
RenderTextPrimitive textPrimitive(std::string content, std::string postScriptName, Point origin,
                                  double advanceWidth, double pointSize, TextFontCategory category) {
    auto layout = std::make_shared<TextLayout>();
    layout->font.postScriptName = std::move(postScriptName);
    layout->font.category = category;
    layout->font.pointSize = pointSize;
    TextLine line;
    line.content = std::move(content);
    line.origin = origin;
    line.advanceWidth = advanceWidth;
    layout->lines.push_back(std::move(line));
    layout->status = TextLayoutStatus::laidOut();
    return RenderTextPrimitive{std::move(layout), *Rect::make(0, 0, 100, 30), RenderColor{0, 0.2, 0.4, 1}, 1};
}

// The frame serves both as the unrotated transform's frame and as the visual bounds. Primitives
// that reach beyond it do not widen the bounds.
RenderElement elementWith(std::string id, std::vector<RenderPrimitive> primitives, Rect frame) {
    RenderElement element{*ElementID::fromRawValue(std::move(id)),
                          1,
                          1,
                          *ElementTransform::make(frame, Angle::zero()),
                          {},
                          std::nullopt,
                          {}};
    element.primitives = std::move(primitives);
    element.visualBounds = frame;
    return element;
}

SVGDocument writeSVG(const PreparedSVGExport& prepared) {
    std::expected<SVGDocument, SVGExportError> document =
        SVGWriter::write(prepared, *TextFontAssetCatalog::shared());
    EXPECT_TRUE(document.has_value());
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty document returned.
    if (!document)
        return {};
    EXPECT_EQ(xmlError(document->data), std::nullopt);
    return std::move(*document);
}

std::optional<std::string> xmlError(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    // The whole text goes in as one final chunk, so an element left open, or an empty text, is
    // reported as an error too.
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    std::optional<std::string> error;
    // The code and the line number live in the parser and have to be read before it is freed.
    if (status != XML_STATUS_OK)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return error;
}

// Line feeds are dropped and a trailing one adds no empty line: "a\nb\n" gives two lines, and an
// empty text none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        found.push_back(line);
    return found;
}

std::filesystem::path bundledFont(std::string_view fileName) {
    return std::filesystem::path(VANTIRO_RENDERING_BUNDLE_SOURCE) / "Fonts" / fileName;
}

// A file that cannot be opened yields an empty string, not an error.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each character adds six bits, and a byte is taken from the top as soon as eight are waiting. For
// "YW", 24 and 22 make 1558 in twelve bits; shifted right by four that is 97, the letter a, with
// four bits left over. Bits left at the end are dropped. A character outside the alphabet, line
// breaks included, returns the marker text instead.
std::string base64Decoded(std::string_view text) {
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const std::size_t value = alphabet.find(c);
        if (value == std::string_view::npos)
            return "<not base64>";
        buffer = buffer << 6 | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return out;
}

std::optional<ExportTest::DecodedPNG> rsvgRendered(const std::string& svg, double zoom) {
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id keeps test processes running side by side apart, and the counter keeps calls
    // within one process apart.
    const std::string stem = "vantiro-svg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const std::filesystem::path in = folder / (stem + ".svg"), out = folder / (stem + ".png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child reads it.
    std::ofstream(in, std::ios::binary) << svg;
    const std::string zoomText = std::to_string(zoom);
    std::vector<std::string> arguments{"rsvg-convert", "-z", zoomText,     "-f",
                                       "png",          "-o", out.string(), in.string()};
    // These pointers borrow the strings in the arguments vector, which must stay unchanged until
    // the spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = -1;
    // The order matters: the child is waited for only if it was started, and the status is
    // examined only after a successful wait. An exit code other than 0 counts as a failure.
    const bool ran = posix_spawnp(&child, "rsvg-convert", nullptr, nullptr, argv.data(), environ) == 0 &&
                     ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Stays empty unless the tool succeeded and its PNG could also be read.
    std::optional<ExportTest::DecodedPNG> decoded;
    // rsvg-convert writes RGB without alpha for an opaque picture: Cairo's reader takes either.
    if (auto image = Graphics::ImageSurface::readPNG(out.string()); ran && image) {
        decoded = ExportTest::DecodedPNG{};
        decoded->width = image->width();
        decoded->height = image->height();
        decoded->pixels.reserve(static_cast<std::size_t>(decoded->width * decoded->height * 4));
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                const Graphics::Pixel pixel = image->pixel(x, y);
                decoded->pixels.insert(decoded->pixels.end(),
                                       {pixel.red, pixel.green, pixel.blue, pixel.alpha});
            }
    }
    // With an error code passed in, a removal that fails does not throw and the result is still
    // returned.
    std::error_code ignored;
    std::filesystem::remove(in, ignored);
    std::filesystem::remove(out, ignored);
    return decoded;
}

ExportTest::DecodedPNG pngRendered(const PreparedExportDocument& document, double scale) {
    const PNGExportBackend backend;
    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::number(scale), PNGExportBackend::scaleSettingID());
    const auto plan = backend.makePlan(draft, document);
    EXPECT_TRUE(plan.has_value());
    // A failed plan passes its error on as the artifact's, so the steps below report failures and
    // end in an empty image without dereferencing a missing plan.
    const auto artifact = plan ? backend.makeArtifact(document, *plan)
                               : std::expected<ExportArtifact, ExportFailure>(std::unexpected(plan.error()));
    EXPECT_TRUE(artifact.has_value());
    std::optional<ExportTest::DecodedPNG> decoded =
        artifact ? ExportTest::decodePNG(artifact->data) : std::nullopt;
    EXPECT_TRUE(decoded.has_value());
    return decoded.value_or(ExportTest::DecodedPNG{});
}

} // namespace vantiro::SVGTest
