// Shared by the SVG export tests: drawings put together from scene elements or render primitives, text
// primitives with a hand-made layout, the XML well-formedness check (expat), and an SVG rendered to pixels
// by librsvg's rsvg-convert.
#pragma once

#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "DrawModel/Element/Element.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"
#include "tests/DrawExport/ExportTestSupport.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantiro::SVGTest {

using Styling = BuildTest::Styling;

Element sceneElement(std::string id, ElementKind kind, Rect frame, const Styling& styling = {},
                     double angle = 0);
// An arrow whose frame starts at `origin`, with the points relative to it.
Element sceneArrow(std::string id, Point origin, std::vector<Point> points,
                   std::optional<std::string_view> start, std::optional<std::string_view> end,
                   const Styling& styling = {});
RenderScene renderScene(const std::vector<Element>& elements);

// One line of laid-out text in the named face, at the baseline origin, with the given advance.
RenderTextPrimitive textPrimitive(std::string content, std::string postScriptName, Point origin,
                                  double advanceWidth = 40, double pointSize = 20,
                                  TextFontCategory category = TextFontCategory::sans);
RenderElement elementWith(std::string id, std::vector<RenderPrimitive> primitives, Rect frame);

// The SVG writer over the process's font files.
SVGDocument writeSVG(const PreparedSVGExport& prepared);
// Nothing when the text is well-formed XML, else expat's message and line.
std::optional<std::string> xmlError(const std::string& text);
std::vector<std::string> lines(const std::string& text);
std::filesystem::path bundledFont(std::string_view fileName);
std::string readBytes(const std::filesystem::path& path);
std::string base64Decoded(std::string_view text);

// The SVG rendered by rsvg-convert at the zoom; nothing when the tool is missing or fails.
std::optional<ExportTest::DecodedPNG> rsvgRendered(const std::string& svg, double zoom);
// The PNG export of the same document at the scale.
ExportTest::DecodedPNG pngRendered(const PreparedExportDocument& document, double scale);

} // namespace vantiro::SVGTest
