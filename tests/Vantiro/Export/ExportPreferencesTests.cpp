/*
 * Checks how export preferences survive being stored: JSON text is decoded to a record, the record
 * is filtered through the format registry into preferences, and preferences are encoded back to
 * text. What the registry or the value rules do not accept falls back to a default instead of
 * failing the load. The later tests put a store on top, chosen by a launch argument that names a
 * settings suite, and check that it remembers across instances and that unusable suite names store
 * nothing. Those tests call prepareApplication() before they touch the settings folder.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "Vantiro/Export/ExportPreferencesRecord.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"
#include "Vantiro/Export/SharedExportPreferencesStore.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace vantiro;

namespace {

const ExportFormatRegistry& preferencesRegistry() {
    return ExportFormatRegistry::standard();
}

// Takes the same two steps as a real load, decoding first and then filtering by the registry, so
// the result holds defaults wherever the text gave nothing usable.
ExportPreferences fromText(const char* text) {
    return ExportPreferences::fromRecord(decodeExportPreferencesRecord(std::string_view(text)),
                                         preferencesRegistry());
}

// Dereferences without a check, so it relies on fromRecord filling in the png scale even when the
// stored text has none or a rejected one.
double pngScale(const ExportPreferences& preferences) {
    return *preferences.formatSettings.at(PNGExportBackend::formatID())
                .at(PNGExportBackend::scaleSettingID())
                .asNumber();
}

bool embedsFonts(const ExportPreferences& preferences) {
    return *preferences.formatSettings.at(ExportFormatID{"svg"})
                .at(SVGExportBackend::embedFontsSettingID())
                .asBoolean();
}

TEST(ExportPreferencesRecord, StoredValuesPassOnlyAsTheRegistryAllows) {
    struct Case {
        const char* label;
        // No value means nothing was ever stored, which is a different input from text that fails
        // to parse, though both must end in the defaults.
        std::optional<const char*> text;
        double padding;
        ExportBackgroundMode background;
        const char* lastFormat;
        double scale;
        bool embedFonts;
    };
    using enum ExportBackgroundMode;
    // The defaults are padding 16, document, svg, scale 2 and embedded fonts, so a differing
    // column shows what a row let through. Version 1 takes embedFonts from the top level and
    // ignores "formats", so its scale of 3 still reads as 2. Version 2 does the reverse, and 2.0
    // counts as version 2. A setting that carries both a boolean and a number is dropped, even
    // though the number 1 alone would be a usable scale.
    const Case cases[] = {
        {"nothing stored", std::nullopt, 16, document, "svg", 2, true},
        {"not JSON", "{padding", 16, document, "svg", 2, true},
        {"a foreign version is ignored whole", R"({"version":3,"padding":4})", 16, document, "svg", 2, true},
        {"no version is ignored whole", R"({"padding":4})", 16, document, "svg", 2, true},
        {"a negative padding", R"({"version":2,"padding":-1})", 16, document, "svg", 2, true},
        {"a mistyped key costs only itself",
         R"({"version":2,"padding":"4","background":"transparent","lastFormat":"png"})", 16, transparent,
         "png", 2, true},
        {"background words are exact", R"({"version":2,"background":"Transparent"})", 16, document, "svg", 2,
         true},
        {"an unknown format", R"({"version":2,"lastFormat":"tiff","padding":0})", 0, document, "svg", 2,
         true},
        {"version 1 embedFonts",
         R"({"version":1,"embedFonts":false,"formats":{"png":{"png.scale":{"number":3}}}})", 16, document,
         "svg", 2, false},
        {"a custom scale", R"({"version":2.0,"formats":{"png":{"png.scale":{"number":3}}}})", 16, document,
         "svg", 3, true},
        {"a zero scale", R"({"version":2,"formats":{"png":{"png.scale":{"number":0}}}})", 16, document, "svg",
         2, true},
        {"a negative scale", R"({"version":2,"formats":{"png":{"png.scale":{"number":-2}}}})", 16, document,
         "svg", 2, true},
        {"a boolean scale", R"({"version":2,"formats":{"png":{"png.scale":{"boolean":true}}}})", 16, document,
         "svg", 2, true},
        {"both kinds at once", R"({"version":2,"formats":{"png":{"png.scale":{"boolean":true,"number":1}}}})",
         16, document, "svg", 2, true},
        {"version 2 ignores embedFonts", R"({"version":2,"embedFonts":false})", 16, document, "svg", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ExportPreferences preferences = ExportPreferences::fromRecord(
            decodeExportPreferencesRecord(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt),
            preferencesRegistry());
        EXPECT_EQ(preferences.padding, c.padding);
        EXPECT_EQ(preferences.background, c.background);
        EXPECT_EQ(preferences.lastFormat.rawValue, c.lastFormat);
        EXPECT_EQ(pngScale(preferences), c.scale);
        EXPECT_EQ(embedsFonts(preferences), c.embedFonts);
    }
}

TEST(ExportPreferencesRecord, UnknownFormatsAndSettingsLeaveTheNextRecord) {
    const ExportPreferences preferences = fromText(
        R"({"version":2,"formats":{"tiff":{"tiff.depth":{"number":16}},"png":{"png.dpi":{"number":3}}}})");
    // The unknown format tiff and the unknown setting png.dpi are both dropped on load, so nothing
    // of the input is left and the preferences equal the defaults.
    EXPECT_EQ(preferences, ExportPreferences::defaults(preferencesRegistry()));
    const std::optional<std::string> written =
        ExportPreferencesRecord::fromPreferences(preferences).encoded();
    ASSERT_TRUE(written.has_value());
    // Compared as text, so the order of the keys and the form of the numbers are fixed as well: 16
    // is written without a decimal point, and png comes before svg.
    EXPECT_EQ(*written, R"({"version":2,"padding":16,"background":"document","lastFormat":"svg","formats":)"
                        R"({"png":{"png.scale":{"number":2}},"svg":{"svg.embedFonts":{"boolean":true}}}})");
    EXPECT_EQ(fromText(written->c_str()), preferences);
}

TEST(ExportPreferences, BothZeroPaddingsAreOneValue) {
    ExportPreferences positive = ExportPreferences::defaults(preferencesRegistry());
    positive.padding = 0.0;
    ExportPreferences negative = positive;
    negative.padding = -0.0;
    EXPECT_EQ(positive, negative);
    // 0.0 and -0.0 compare equal but differ in their sign bit, so a hash over the raw bits would
    // give equal preferences different hashes and break lookups in hashed containers.
    EXPECT_EQ(std::hash<ExportPreferences>{}(positive), std::hash<ExportPreferences>{}(negative));
    // Shows that -0.0 is not rejected as a negative padding, which would give the default 16. The
    // comparison itself holds for either sign of zero.
    EXPECT_EQ(fromText(R"({"version":2,"padding":-0.0})").padding, 0.0);
}

struct SuiteFiles {
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        // Walks subfolders too, so a file written into a nested folder is noticed. The folder has
        // to exist, because this iterator constructor throws otherwise.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(ExportAppTest::settingsFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST(SharedExportPreferencesStore, RemembersAcrossTwoStoresOfOneSuite) {
    ExportAppTest::prepareApplication();
    const std::vector<std::string> arguments{"vantiro", "-VantiroExportPreferencesSuite", "export-remembers"};
    ExportPreferences chosen = ExportPreferences::defaults(preferencesRegistry());
    chosen.padding = 4.5;
    chosen.background = ExportBackgroundMode::transparent;
    chosen.lastFormat = PNGExportBackend::formatID();
    // Far below the usual scales on purpose: rounded to four decimals it would become 0, which is
    // not a valid scale.
    chosen.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
        ExportSettingValue::number(0.00001);
    {
        // The inner block ends the first store before the second is made, so the second can get
        // the values only from what was stored under the suite name.
        const auto first = SharedExportPreferencesStore::makeFromLaunchArguments(arguments);
        int told = 0;
        QObject::connect(first.get(), &SharedExportPreferencesStore::exportPreferencesChanged,
                         [&] { ++told; });
        first->update(chosen);
        first->update(chosen); // equal: nothing told, nothing written
        EXPECT_EQ(told, 1);
    }
    const auto second = SharedExportPreferencesStore::makeFromLaunchArguments(arguments);
    // Covers all the changed values at once, including 0.00001, which must come back as exactly
    // the same double.
    EXPECT_EQ(second->exportPreferences(), chosen);

    // The remembered custom scale reopens as itself, not as the 4-digit "0" that would make the sheet
    // invalid.
    const ExportSheetModel model(preferencesRegistry(), false, second->exportPreferences(),
                                 QLocale(QLocale::English));
    const std::optional<ExportSettingField> scale = model.field(PNGExportBackend::scaleSettingID());
    ASSERT_TRUE(scale && scale->asScale());
    EXPECT_TRUE(scale->asScale()->isCustom);
    EXPECT_EQ(scale->asScale()->customText, "0.00001");
    // The draft must hold the number as well as the text, since the text alone could look right
    // while the value was lost.
    EXPECT_EQ(
        model.settingDraft(PNGExportBackend::formatID()).numberValue(PNGExportBackend::scaleSettingID()),
        0.00001);
}

TEST(SharedExportPreferencesStore, RefusedSuiteNamesKeepNothing) {
    ExportAppTest::prepareApplication();
    // In turn: a flag with no value, an empty name, a climb to the parent folder, a path
    // separator, and a repeated flag. In the last row a later good name does not make up for the
    // earlier "..".
    const std::vector<std::vector<std::string>> refused{
        {"vantiro", "-VantiroExportPreferencesSuite"},
        {"vantiro", "-VantiroExportPreferencesSuite", ""},
        {"vantiro", "-VantiroExportPreferencesSuite", "../escaped"},
        {"vantiro", "-VantiroExportPreferencesSuite", "nested/suite"},
        {"-VantiroExportPreferencesSuite", "..", "-VantiroExportPreferencesSuite", "export-fine"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments.back());
        const std::vector<std::string> before = SuiteFiles{}.names();
        const ExportPreferencesBackend backend = makeExportPreferencesBackend(arguments);
        backend.write(R"({"version":2,"padding":3})");
        // The write is dropped without an error, and reading gives nothing back even within the
        // same backend.
        EXPECT_EQ(backend.read(), std::nullopt);
        SharedExportPreferencesStore store(backend, preferencesRegistry());
        EXPECT_EQ(store.exportPreferences(), ExportPreferences::defaults(preferencesRegistry()));
        EXPECT_EQ(SuiteFiles{}.names(), before);
    }
    // This is where "../escaped" would land if it were joined to the settings folder. It lies
    // outside the folder that SuiteFiles walks, so it needs its own check.
    EXPECT_FALSE(std::filesystem::exists(ExportAppTest::settingsFolder().parent_path() / "escaped.conf"));
}

} // namespace
