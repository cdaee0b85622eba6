/*
 * Checks how a family number becomes a loaded face, how a font file and its licence become an
 * asset, and where the resource folder is looked for. The table of bundled fonts is first held
 * against the real files. The catalogs then run over a recording source, whose counts show what is
 * remembered and whose hidden names act as missing files. Expected fallback names are asked of the
 * system, as they depend on the installed fonts. The folder search uses a temporary tree or plain
 * paths, and the fatal case runs in a child process.
 */
#include "DrawRendering/Fonts/BundledTextFontDescriptors.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Fonts/TextFontAssetCatalog.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "Platform/Text/SystemFonts.hpp"
#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace vantiro {
namespace {

using RenderingTest::RecordingFontResources;
using RenderingTest::sourceBundle;
using RenderingTest::TemporaryFolder;
using Text::SystemFonts::GenericFamily;

std::string monospacedFallbackName() {
    // The name is read from the face the system returns for this request, not written down,
    // because another machine may answer with a different face.
    return Text::SystemFonts::named("Menlo-Regular", GenericFamily::monospace)->postScriptName();
}

std::string sansFallbackName() {
    return Text::SystemFonts::interfaceFace()->postScriptName();
}

std::vector<char> fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps newline translation from altering the bytes. A file that cannot be opened
    // gives an empty vector, so a check for non-empty content also fails on a missing file.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BundledTextFontDescriptors, EveryBundledFileHoldsTheFaceItsRowNames) {
    std::vector<std::int64_t> families;
    for (const BundledTextFontDescriptor& font : BundledTextFontDescriptors::all()) {
        SCOPED_TRACE(font.fileName);
        families.push_back(font.familyID.rawValue);
        // The face is opened by the row's file name and then asked for its own names, so a row
        // that points at another font's file shows up as a mismatch.
        const auto face = Text::FontFace::fromFile(sourceBundle() / "Fonts" / (font.fileName + ".ttf"));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->postScriptName(), font.postScriptName);
        EXPECT_EQ(face->familyName(), font.familyName);
        EXPECT_GT(face->ascentPerEm(), 0);
        EXPECT_FALSE(fileBytes(sourceBundle() / "Fonts" / font.licenseRecordName).empty());
        EXPECT_TRUE(font.exportFamilyAlias.starts_with("Vantiro"));
        EXPECT_EQ(font.provenance(), font.familyName + " (" + font.postScriptName + ") " + font.origin + ".");
        // Each row has to be reachable by number and by PostScript name. If two rows shared a key,
        // the lookup would return one of them and the comparison would fail for the other.
        EXPECT_EQ(BundledTextFontDescriptors::descriptor(font.familyID), font);
        EXPECT_EQ(BundledTextFontDescriptors::descriptorNamed(font.postScriptName), font);
    }
    // Compares the numbers in table order. There are no rows for 2 and 4, yet the catalog treats
    // them differently: 2 resolves to a bundled face, while 4 is an unknown family.
    EXPECT_EQ(families, (std::vector<std::int64_t>{1, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(BundledTextFontDescriptors::descriptor(OpenInteger{2}), std::nullopt);
    EXPECT_EQ(BundledTextFontDescriptors::descriptor(OpenInteger{4}), std::nullopt);
    // File names are not lookup keys.
    EXPECT_EQ(BundledTextFontDescriptors::descriptorNamed("Lilita-Regular"), std::nullopt);
}

TEST(TextFontCatalog, ResolvesFamiliesToBundledSystemAndFallbackFaces) {
    // Nothing is hidden in this source, so the only diagnostics expected below are those for
    // unknown family numbers.
    const TextFontCatalog catalog(std::make_shared<RecordingFontResources>());
    struct Case {
        const char* label;
        std::int64_t family;
        double size;
        std::string postScriptName;
        TextFontCategory category;
        double resolvedSize;
        std::vector<TextLayoutDiagnostic> diagnostics;
    };
    // An unknown family is not a failure: it still gives a usable face, in the sans category and
    // at the requested size, with a diagnostic added.
    const Case cases[] = {
        {.label = "hand-drawn family at size 0 takes size 20",
         .family = 1,
         .size = 0,
         .postScriptName = "Mali-Regular",
         .category = TextFontCategory::sans,
         .resolvedSize = 20,
         .diagnostics = {}},
        {.label = "a negative size takes 20",
         .family = 3,
         .size = -4,
         .postScriptName = "CascadiaCode-Regular",
         .category = TextFontCategory::monospaced,
         .resolvedSize = 20,
         .diagnostics = {}},
        {.label = "a NaN size takes 20",
         .family = 9,
         .size = NAN,
         .postScriptName = "LiberationSans",
         .category = TextFontCategory::sans,
         .resolvedSize = 20,
         .diagnostics = {}},
        {.label = "comic family is monospaced",
         .family = 8,
         .size = 13,
         .postScriptName = "ComicMono",
         .category = TextFontCategory::monospaced,
         .resolvedSize = 13,
         .diagnostics = {}},
        {.label = "family 2, Helvetica, is the bundled face with its widths, never the system's match",
         .family = 2,
         .size = 16,
         .postScriptName = "LiberationSans",
         .category = TextFontCategory::sans,
         .resolvedSize = 16,
         .diagnostics = {}},
        {.label = "family 4 is unknown",
         .family = 4,
         .size = 16,
         .postScriptName = sansFallbackName(),
         .category = TextFontCategory::sans,
         .resolvedSize = 16,
         .diagnostics = {TextLayoutDiagnostic::unknownFontFamily}},
        {.label = "a negative family is unknown",
         .family = -1,
         .size = 16,
         .postScriptName = sansFallbackName(),
         .category = TextFontCategory::sans,
         .resolvedSize = 16,
         .diagnostics = {TextLayoutDiagnostic::unknownFontFamily}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextFontResolution font = catalog.resolve(OpenInteger{c.family}, c.size);
        EXPECT_FALSE(font.postScriptName.empty());
        // The resolution keeps the number that was asked for, so family 2 still reports 2 although
        // its face is the one family 9 uses.
        EXPECT_EQ(font.familyID, OpenInteger{c.family});
        EXPECT_EQ(font.postScriptName, c.postScriptName);
        EXPECT_EQ(font.category, c.category);
        EXPECT_EQ(font.pointSize, c.resolvedSize);
        EXPECT_EQ(font.diagnostics, c.diagnostics);
        // Stops here when no font was loaded, since the following checks read through this
        // pointer.
        ASSERT_NE(font.font, nullptr);
        EXPECT_EQ(font.font->font.face().postScriptName(), font.postScriptName);
        // The face gives its ascent per em and the resolution scales it by the resolved size, not
        // the requested one. With 0.9 per em, a request for size 0 resolves to 20 and gives 18.
        EXPECT_DOUBLE_EQ(font.ascent, font.font->font.face().ascentPerEm() * c.resolvedSize);
        EXPECT_GT(font.descent, 0);
        // The cascade starts with the category's fallback face.
        ASSERT_FALSE(font.cascadePostScriptNames.empty());
        // When the family itself fell back, as with 4, the main face and the first cascade entry
        // carry the same name.
        EXPECT_EQ(font.cascadePostScriptNames.front(),
                  c.category == TextFontCategory::monospaced ? monospacedFallbackName() : sansFallbackName());
        EXPECT_EQ(font.cascadePostScriptNames.size(), font.font->font.cascade().size());
        // Asking again with the same family and size has to give an equal result, diagnostics
        // included.
        EXPECT_EQ(catalog.resolve(OpenInteger{c.family}, c.size), font);
    }
}

TEST(TextFontCatalog, MissingFileIsReportedAndNeverLookedForAgain) {
    auto resources = std::make_shared<RecordingFontResources>(std::set<std::string>{"CascadiaCode-Regular"});
    const TextFontCatalog catalog(resources);
    const TextFontResolution first = catalog.resolve(OpenInteger{3}, 12);
    EXPECT_EQ(first.postScriptName, monospacedFallbackName());
    EXPECT_EQ(first.category, TextFontCategory::monospaced);
    EXPECT_EQ(first.diagnostics, std::vector{TextLayoutDiagnostic::missingBundledFontResource});
    // The size changes from 12 to 30, so the failure has to be remembered for the font and not for
    // the single request. Otherwise the source would be asked again and the count below would be
    // 2.
    EXPECT_EQ(catalog.resolve(OpenInteger{3}, 30).diagnostics, first.diagnostics);
    EXPECT_EQ(resources->fontLookups(), 1);
    // Other families still load.
    EXPECT_EQ(catalog.resolve(OpenInteger{9}, 12).diagnostics, std::vector<TextLayoutDiagnostic>{});
    // One lookup for the hidden file and one for family 9 make 2.
    EXPECT_EQ(resources->fontLookups(), 2);
}

TEST(TextFontCatalog, HelveticaWithoutItsBundledFaceIsReportedMissing) {
    auto resources =
        std::make_shared<RecordingFontResources>(std::set<std::string>{"LiberationSans-Regular"});
    const TextFontCatalog catalog(resources);
    const TextFontResolution helvetica = catalog.resolve(OpenInteger{2}, 12);
    // Family 2 depends on the bundled file. Without it the result is the ordinary sans fallback
    // with a diagnostic, even on a machine that has a Helvetica of its own.
    EXPECT_EQ(helvetica.postScriptName, sansFallbackName());
    EXPECT_EQ(helvetica.diagnostics, std::vector{TextLayoutDiagnostic::missingBundledFontResource});
}

TEST(TextFontAssetCatalog, LooksUpAssetsByPostScriptNameOnly) {
    auto resources = std::make_shared<RecordingFontResources>();
    const TextFontAssetCatalog catalog(resources);
    const std::optional<TextFontAsset> lilita = catalog.asset("LilitaOne");
    ASSERT_TRUE(lilita);
    EXPECT_EQ(lilita->descriptor.fileName, "Lilita-Regular");
    EXPECT_EQ(lilita->mediaType, "font/ttf");
    const std::vector<char> bytes = fileBytes(sourceBundle() / "Fonts" / "Lilita-Regular.ttf");
    // The sizes have to match before `std::equal` runs: it is given no end for the second range,
    // and would read past a shorter one.
    ASSERT_EQ(lilita->data->size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), lilita->data->begin(),
                           [](char a, std::byte b) { return static_cast<std::byte>(a) == b; }));
    EXPECT_EQ(lilita->license.name, "OFL-1.1.txt");
    EXPECT_NE(lilita->license.text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
    EXPECT_EQ(lilita->provenance,
              "Lilita One (LilitaOne) from the npm package @expo-google-fonts/lilita-one 0.4.1 "
              "of the Google Fonts catalogue (400Regular/LilitaOne_400Regular.ttf), TrueType "
              "as published.");
    // The second request is answered from what the first one loaded, so the count stays at 1.
    EXPECT_TRUE(catalog.asset("LilitaOne"));
    EXPECT_EQ(resources->fontLookups(), 1);

    // Neither name is a bundled PostScript name: the first is a file name, and the second belongs
    // to a family without a row. Both are turned down before the source is asked for a font, which
    // the unchanged count shows.
    EXPECT_EQ(catalog.asset("Lilita-Regular"), std::nullopt);
    EXPECT_EQ(catalog.asset("Helvetica"), std::nullopt);
    EXPECT_EQ(resources->fontLookups(), 1);

    // The licence follows the font's own row, so this font brings the MIT text where the previous
    // one brought the OFL.
    const std::optional<TextFontAsset> comic = catalog.asset("ComicMono");
    ASSERT_TRUE(comic);
    EXPECT_EQ(comic->license.name, "LICENSE-ComicShanns-MIT.txt");
    EXPECT_NE(comic->license.text.find("MIT License"), std::string::npos);
}

TEST(TextFontAssetCatalog, EmptyLicenceMakesTheAssetAbsentForTheProcess) {
    TemporaryFolder bundle;
    std::filesystem::create_directories(bundle.path() / "Fonts");
    // The font file is a real copy, so the empty licence is what makes the asset absent.
    std::filesystem::copy_file(sourceBundle() / "Fonts" / "Lilita-Regular.ttf",
                               bundle.path() / "Fonts" / "Lilita-Regular.ttf");
    // Opening the stream and closing it again creates the file with no bytes in it.
    std::ofstream(bundle.path() / "Fonts" / "OFL-1.1.txt").close();
    const TextFontAssetCatalog catalog(
        std::make_shared<RecordingFontResources>(std::set<std::string>{}, bundle.path()));
    EXPECT_EQ(catalog.asset("LilitaOne"), std::nullopt);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next request. The same catalog still answers with nothing, because the first refusal is
    // remembered.
    std::ofstream(bundle.path() / "Fonts" / "OFL-1.1.txt") << "licence text";
    EXPECT_EQ(catalog.asset("LilitaOne"), std::nullopt);
}

TEST(RenderingResourceBundle, LooksInTheEnvironmentBesideTheProgramThenInTheDataFolder) {
    // Sets up all four places, then removes them from the search one by one to show the order.
    // `missing` acts as a place that is given but does not exist, `std::nullopt` as one that is
    // not given.
    TemporaryFolder root;
    const auto environment = root.path() / "environment";
    const auto executable = root.path() / "bin";
    const auto installed = root.path() / "prefix" / "share" / "vantiro";
    const auto data = root.path() / "share";
    const auto bundleName = std::string(RenderingResourceBundle::bundleName);
    // The environment path is the bundle folder itself, while the other three places are folders
    // that contain it under `bundleName`. That is why only those three have the name appended.
    for (const auto& folder :
         {environment, executable / bundleName, installed / bundleName, data / bundleName})
        std::filesystem::create_directories(folder);
    using Places = RenderingResourceBundle::SearchPlaces;
    const auto missing = root.path() / "missing";

    EXPECT_EQ(RenderingResourceBundle::locate(Places{environment, executable, installed, data}), environment);
    // An environment path that does not exist is passed over, and the search goes on beside the
    // program.
    EXPECT_EQ(RenderingResourceBundle::locate(Places{missing, executable, installed, data}),
              executable / bundleName);
    EXPECT_EQ(RenderingResourceBundle::locate(Places{std::nullopt, missing, installed, data}),
              installed / bundleName);
    EXPECT_EQ(RenderingResourceBundle::locate(Places{std::nullopt, missing, missing, data}),
              data / bundleName);
    EXPECT_EQ(RenderingResourceBundle::locate(Places{missing, missing, missing, missing}), std::nullopt);
    // A folder that holds no bundle is not one.
    EXPECT_EQ(RenderingResourceBundle::locate(Places{std::nullopt, root.path(), std::nullopt, std::nullopt}),
              std::nullopt);
}

// An install into any prefix puts the program in <prefix>/bin and the bundle in <prefix>/share/vantiro.
TEST(RenderingResourceBundle, TheInstalledDataFolderIsFoundFromTheProgramsFolder) {
    // The result follows from the path alone, as the test creates none of these folders: the last
    // part, `bin`, is replaced by `share/vantiro`.
    EXPECT_EQ(RenderingResourceBundle::installedFolderBeside("/home/user/.local/bin"),
              std::filesystem::path("/home/user/.local/share/vantiro"));
    EXPECT_EQ(RenderingResourceBundle::installedFolderBeside("/opt/moved/bin"),
              std::filesystem::path("/opt/moved/share/vantiro"));
}

TEST(RenderingResourceBundleDeathTest, StopsWhenNoBundleExists) {
    // In this style the child process runs the test program afresh instead of continuing from a
    // fork, so nothing that earlier tests left in memory reaches it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set inside the statement, so it changes only in the child and other tests
    // keep their bundle. The final 1 is needed because the shared test support has already given
    // the variable a value before the tests start, and 0 would keep that value.
    EXPECT_DEATH(
        {
            setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), "/nonexistent/bundle",
                   1);
            RenderingResourceBundle::location();
        },
        "unable to find bundle named Morvane_DrawRendering");
}

} // namespace
} // namespace vantiro
