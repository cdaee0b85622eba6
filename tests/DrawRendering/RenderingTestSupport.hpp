// Shared by the rendering tests: the bundled fonts read from the source tree, requests in a few words, a
// font source that hides files and counts lookups, and throwaway folders.
#pragma once

#include "DrawRendering/Fonts/BundledTextFontResources.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace vantiro::RenderingTest {

// The rendering resource folder of the source tree (the tests point the bundle lookup at it).
std::filesystem::path sourceBundle();

// An engine over the process's shared catalog.
const TextLayoutEngine& sharedEngine();

// Bundled family numbers used by the tests.
inline constexpr OpenInteger handDrawn{1};
inline constexpr OpenInteger cascadiaCode{3};
inline constexpr OpenInteger liberationSans{9};

TextLayoutRequest intrinsic(std::string source, OpenInteger family = liberationSans, double size = 20,
                            double lineHeight = 1.25, std::string_view horizontal = "left");
TextLayoutRequest constrained(double width, std::string source, OpenInteger family = cascadiaCode,
                              double size = 20);
TextLayoutRequest storedFrame(std::string source, Rect frame, double storedBaseline,
                              std::string_view vertical, OpenInteger family = liberationSans,
                              double size = 20, double lineHeight = 1.25);

// The bundled fonts, with some files hidden as though missing; counts the lookups of each kind.
class RecordingFontResources : public TextFontResourceLoading {
public:
    explicit RecordingFontResources(std::set<std::string> hidden = {},
                                    std::filesystem::path bundle = sourceBundle());

    std::optional<std::filesystem::path> fontURL(std::string_view name) const override;
    std::optional<std::filesystem::path> licenseURL(std::string_view name) const override;

    int fontLookups() const { return fontLookups_; }
    int licenseLookups() const { return licenseLookups_; }

private:
    BundledTextFontResources bundled_;
    std::set<std::string> hidden_;
    mutable std::atomic<int> fontLookups_ = 0;
    mutable std::atomic<int> licenseLookups_ = 0;
};

// A fresh empty folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace vantiro::RenderingTest
