/*
 * Provides a text layout with predictable numbers for the bound-text tests and sets up the
 * environment for tests that use the real engine. The layout splits the source into lines and
 * derives sizes and baselines from the line count and the longest line. A request with a
 * constrained mode is treated as the measuring pass; any other is the drawing pass, which keeps
 * the frame it was given. Each pass has its own failure flag.
 */
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

namespace {

// Before any test runs: the tests that use the real engine lay text out in the source tree's bundled fonts.
const bool fixedAdvanceBundleFromSource = [] {
    // The final 0 keeps a value that is already set, so a run can choose another bundle through
    // its environment.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

// Wraps greedily within each paragraph; runs of blanks shrink to one space. An empty paragraph
// gives an empty line, and an empty source still gives one line.
std::vector<std::string> fixedAdvanceLines(const std::string& source, double maximumWidth, double advance) {
    std::vector<std::string> lines;
    std::string paragraph;
    std::istringstream paragraphs(source);
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word wider than the limit is placed alone and does not push out an empty line
            // first. The strict comparison lets an exact fit stay: nine characters of 10 in 90.
            if (!line.empty() && static_cast<double>(candidate.size()) * advance > maximumWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace

TextLayout FixedAdvanceTextLayout::layout(const TextLayoutRequest& request) const {
    const bool measuring = request.mode.constrainedMode() != nullptr;
    if ((measuring && failsMeasuring) || (!measuring && failsPresentation))
        return TextLayout::failed(request, TextLayoutStatus::failed(TextLayoutFailure::unusableShapingResult),
                                  TextFontResolution{});
    const double advance = request.fontSize * 0.5;
    const double lineAdvance = request.fontSize * request.lineHeight;
    // The drawing pass must not wrap again, so its width is practically unlimited and only the
    // breaks in the source count.
    const double width = measuring ? request.mode.constrainedMode()->width : 1e300;
    const std::vector<std::string> lines = fixedAdvanceLines(request.source, width, advance);
    TextLayout layout;
    layout.request = request;
    double widest = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        widest = std::max(widest, static_cast<double>(lines[index].size()) * advance);
        layout.displayText += (index == 0 ? "" : "\n") + lines[index];
    }
    const double height = lineAdvance * static_cast<double>(lines.size());
    layout.frame = measuring ? *Rect::make(0, 0, widest, height) : request.frame;
    layout.lineAdvance = lineAdvance;
    layout.firstBaseline = request.fontSize;
    // Two lines at font size 20 and line height 1.25 give 25 + 20 = 45. There is at least one
    // line, so the unsigned subtraction cannot wrap around.
    layout.finalBaseline = lineAdvance * static_cast<double>(lines.size() - 1) + request.fontSize;
    layout.measuredWidth = measuresNegativeWidth ? -1.0 : widest;
    layout.measuredHeight = height;
    return layout;
}

std::shared_ptr<FixedAdvanceTextLayout> fixedAdvanceLayout() {
    return std::make_shared<FixedAdvanceTextLayout>();
}

} // namespace EditorTest

} // namespace vantiro
