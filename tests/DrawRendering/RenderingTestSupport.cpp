/*
 * Supplies layout requests with the less interesting arguments filled in, one text engine for the
 * process, a font source that counts lookups and can hide names, and temporary folders. A static
 * initialiser first points the bundle lookup at the source tree, so code that finds the bundle
 * through the environment reads those files.
 */
#include "RenderingTestSupport.hpp"

#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <cstdlib>
#include <random>

namespace vantiro::RenderingTest {
namespace {

// Before any test runs: the bundle lookup reads the source tree's resources through the environment.
const bool bundleFromSource = [] {
    // The final 0 keeps a value that is already in the environment, so a run can be given another
    // bundle from outside.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

} // namespace

std::filesystem::path sourceBundle() {
    return VANTIRO_RENDERING_BUNDLE_SOURCE;
}

const TextLayoutEngine& sharedEngine() {
    // Built on the first call and shared from then on; C++ makes this initialisation happen once
    // even when threads race to it.
    static const TextLayoutEngine engine(TextFontCatalog::shared());
    return engine;
}

TextLayoutRequest intrinsic(std::string source, OpenInteger family, double size, double lineHeight,
                            std::string_view horizontal) {
    return TextLayoutRequest::intrinsic(std::move(source), family, size, lineHeight,
                                        TextAlign::fromRawString(horizontal), VerticalAlign::Kind::top);
}

TextLayoutRequest constrained(double width, std::string source, OpenInteger family, double size) {
    return TextLayoutRequest::constrained(width, std::move(source), family, size, 1.25, TextAlign::Kind::left,
                                          VerticalAlign::Kind::top);
}

TextLayoutRequest storedFrame(std::string source, Rect frame, double storedBaseline,
                              std::string_view vertical, OpenInteger family, double size, double lineHeight) {
    return TextLayoutRequest::storedFrame(std::move(source), frame, family, size, lineHeight, storedBaseline,
                                          TextAlign::Kind::left, VerticalAlign::fromRawString(vertical));
}

RecordingFontResources::RecordingFontResources(std::set<std::string> hidden, std::filesystem::path bundle)
    : bundled_(std::move(bundle)), hidden_(std::move(hidden)) {}

std::optional<std::filesystem::path> RecordingFontResources::fontURL(std::string_view name) const {
    // Counted before the hidden check, so asking for a hidden name counts as well. That lets a
    // test show that a missing file is asked for only once.
    ++fontLookups_;
    if (hidden_.contains(std::string(name)))
        return std::nullopt;
    return bundled_.fontURL(name);
}

std::optional<std::filesystem::path> RecordingFontResources::licenseURL(std::string_view name) const {
    ++licenseLookups_;
    if (hidden_.contains(std::string(name)))
        return std::nullopt;
    return bundled_.licenseURL(name);
}

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    // The random number keeps the folders of tests running side by side apart.
    path_ = std::filesystem::temp_directory_path() / ("vantiro-rendering-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // Passing an error code keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace vantiro::RenderingTest
