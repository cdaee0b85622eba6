/*
 * Tests for the model behind the export sheet and for the file name helpers it is used with. Each
 * model is built from the standard format registry, a flag for whether a selection exists,
 * remembered preferences and a locale. A test then feeds it padding text, fields, a format or a
 * finished preparation, and reads back the validation. That validation is pending until a
 * preparation is set, ready afterwards, and a failure whenever the typed values are unusable. No
 * sheet is shown, since the model's getters and its changed signal give all the answers.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "Vantiro/Export/ExportFileNames.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

namespace {

// Passed explicitly so that number texts such as "1.5" do not depend on the locale of the machine
// running the tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Starts from the registry's defaults and overrides the last format and the PNG scale, so a model
// built from it opens on PNG. The scale is not checked here, which lets a test hand in 0 or -2 as
// a remembered value.
ExportPreferences pngPreferences(double scale = 2) {
    ExportPreferences preferences = ExportPreferences::defaults(ExportFormatRegistry::standard());
    preferences.lastFormat = PNGExportBackend::formatID();
    preferences.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
        ExportSettingValue::number(scale);
    return preferences;
}

// Runs the preparation step to its end and returns the result that setPreparation() takes. An
// empty set means that nothing is selected.
PreparedExportSource preparedSmallDrawing(std::unordered_set<ElementID> selected = {}) {
    return ExportPreparation::prepareSource({ExportAppTest::smallDrawing(), std::move(selected), nullptr});
}

TEST(ExportSheetModel, PaddingIsCheckedFirstEvenWhileCalculating) {
    ExportAppTest::prepareApplication();
    struct Case {
        const char* label;
        const char* text;
        // Empty when the text must be refused; otherwise the number the text must be read as.
        std::optional<double> padding;
    };
    // "1,000" is refused even though the comma is the English grouping sign, while blanks and tabs
    // around a number are dropped, so " \t12 " gives 12.
    const Case cases[] = {
        {"minus one", "-1", std::nullopt}, {"empty", "", std::nullopt},
        {"letters", "abc", std::nullopt},  {"grouped", "1,000", std::nullopt},
        {"blanks around", " \t12 ", 12.0}, {"zero", "0", 0.0},
        {"a fraction", "2.5", 2.5},
    };
    // No preparation is ever set on this model, so a valid padding can get no further than
    // pending.
    ExportSheetModel model(ExportFormatRegistry::standard(), false, pngPreferences(), english);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        model.setPaddingText(c.text);
        const ExportSheetModel::Validation validation = model.validation();
        if (c.padding) {
            ASSERT_TRUE(model.commonOptions().has_value());
            EXPECT_EQ(model.commonOptions()->padding, *c.padding);
            EXPECT_TRUE(validation.isPending()); // Save stays off while the size is calculated
            // Confirming fails too while the size is missing, so a caller that ignores the
            // validation still gets no export options.
            EXPECT_EQ(model.confirm().error(), ExportFailure::of(ExportFailure::Kind::preparationPending));
        } else {
            // A bad padding must win over the pending state, or the user would see no error until
            // the calculation ended.
            ASSERT_NE(validation.failure(), nullptr);
            EXPECT_EQ(ExportMessages::sheetStatusText(*validation.failure()),
                      "Enter a padding of 0 or more.");
        }
    }
}

TEST(ExportSheetModel, ReadyWithASizeOnceThePreparationLands) {
    ExportAppTest::prepareApplication();
    ExportSheetModel model(ExportFormatRegistry::standard(), false, pngPreferences(), english);
    int changes = 0;
    // The slot is a plain lambda, so it runs inside the emitting call and the counter can be read
    // straight after each setter.
    QObject::connect(&model, &ExportSheetModel::changed, [&] { ++changes; });
    model.setPreparation(preparedSmallDrawing());
    EXPECT_EQ(changes, 1);
    const ExportSheetModel::Validation validation = model.validation();
    // Two levels follow: estimate() is a pointer that is set when the validation is ready, and the
    // optional behind it may still be empty. Both have to hold before the width is read.
    ASSERT_TRUE(validation.isReady());
    ASSERT_TRUE(validation.estimate()->has_value());
    // (10, 20)–(320, 185) with its strokes, grown by 16 on every side, at scale 2.
    EXPECT_GT((*validation.estimate())->pixelWidth, 600);
    EXPECT_TRUE(model.confirm().has_value());

    // The finished preparation does not shield the model from later input: a bad padding turns
    // ready back into a failure, with one more change signal.
    model.setPaddingText("-1");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(*model.validation().failure(), ExportFailure::of(ExportFailure::Kind::invalidOptions));
}

TEST(ExportSheetModel, ScopeIsTheWholeDrawingWithoutASelection) {
    ExportAppTest::prepareApplication();
    const ExportSheetModel none(ExportFormatRegistry::standard(), false, pngPreferences(), english);
    EXPECT_EQ(none.scope(), ExportContentScope::entireDrawing);
    ExportSheetModel some(ExportFormatRegistry::standard(), true, pngPreferences(), english);
    EXPECT_EQ(some.scope(), ExportContentScope::selection);
    // The identifier has to name an element of the small drawing and parse as an ID, because the
    // result is dereferenced directly.
    some.setPreparation(preparedSmallDrawing({*ElementID::fromRawValue("box")}));
    ASSERT_TRUE(some.commonOptions().has_value());
    EXPECT_EQ(some.commonOptions()->scope, ExportContentScope::selection);
    // A model told no selection is available exports the whole drawing whatever its scope holds.
    ExportSheetModel forced(ExportFormatRegistry::standard(), false, pngPreferences(), english);
    // setScope() takes the value without complaint; the correction happens when the options are
    // read.
    forced.setScope(ExportContentScope::selection);
    EXPECT_EQ(forced.commonOptions()->scope, ExportContentScope::entireDrawing);
}

TEST(ExportSheetModel, SwitchingTheFormatKeepsEachFormatsSettingsAndRenamesTheFile) {
    ExportAppTest::prepareApplication();
    const ExportFormatRegistry& registry = ExportFormatRegistry::standard();
    ExportSheetModel model(registry, false, pngPreferences(3), english);
    // 3 is not a preset, so the field is custom (true) with the text "3", and 2 is the preset it
    // holds in the meantime.
    EXPECT_EQ(model.field(PNGExportBackend::scaleSettingID()), ExportSettingField::scale(true, 2, "3"));
    std::string name = ExportFileNames::defaultExportFileName(" Plan.excalidraw ",
                                                              model.currentDescriptor().filenameExtension);
    EXPECT_EQ(name, "Plan.png");

    // The PNG field is compared again after the way back, which shows that leaving a format does
    // not drop its settings.
    model.setFormatID(ExportFormatID{"svg"});
    name =
        ExportFileNames::adjustedExportFileName(name, model.currentDescriptor().filenameExtension, registry);
    EXPECT_EQ(name, "Plan.svg");
    EXPECT_EQ(model.effectiveBackground(), ExportBackgroundMode::document);
    model.setFormatID(PNGExportBackend::formatID());
    EXPECT_EQ(model.field(PNGExportBackend::scaleSettingID()), ExportSettingField::scale(true, 2, "3"));

    // An extension is added when there is none, and replaced when it belongs to a registered
    // format, as "Plan.png" was above. An unknown one such as ".backup" counts as part of the
    // user's name and stays, and an empty name stays empty.
    EXPECT_EQ(ExportFileNames::adjustedExportFileName("Plan", "svg", registry), "Plan.svg");
    EXPECT_EQ(ExportFileNames::adjustedExportFileName("Plan.backup", "svg", registry), "Plan.backup");
    EXPECT_EQ(ExportFileNames::adjustedExportFileName("", "svg", registry), "");
    EXPECT_EQ(ExportFileNames::defaultExportFileName("", "svg"), "Untitled.svg");
}

TEST(ExportSheetModel, RememberedScalesBecomeFields) {
    ExportAppTest::prepareApplication();
    struct Case {
        const char* label;
        double remembered;
        QLocale locale;
        ExportSettingField field;
    };
    // A remembered 1 is a preset and selects it. Zero and negative values fall back to preset 2,
    // and 1.5 becomes a custom field whose text uses the decimal sign of the model's locale.
    const Case cases[] = {
        {"a preset", 1, english, ExportSettingField::scale(false, 1, "1")},
        {"zero falls back", 0, english, ExportSettingField::scale(false, 2, "2")},
        {"negative falls back", -2, english, ExportSettingField::scale(false, 2, "2")},
        {"custom in English", 1.5, english, ExportSettingField::scale(true, 2, "1.5")},
        {"custom in German", 1.5, QLocale(QLocale::German, QLocale::Germany),
         ExportSettingField::scale(true, 2, "1,5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ExportSheetModel model(ExportFormatRegistry::standard(), false, pngPreferences(c.remembered),
                                     c.locale);
        EXPECT_EQ(model.field(PNGExportBackend::scaleSettingID()), c.field);
    }
}

TEST(ExportSheetModel, AnEmptyCustomScaleIsInvalidUntilAPresetIsChosen) {
    ExportAppTest::prepareApplication();
    ExportSheetModel model(ExportFormatRegistry::standard(), false, pngPreferences(), english);
    model.setPreparation(preparedSmallDrawing());
    // Custom is on and its text is empty, so there is no scale to use; the preset 2 in the same
    // field is not taken instead.
    model.setField(ExportSettingField::scale(true, 2, ""), PNGExportBackend::scaleSettingID());
    ASSERT_NE(model.validation().failure(), nullptr);
    EXPECT_EQ(model.validation().failure()->kind, ExportFailure::Kind::invalidSetting);
    // The text is still empty, but with custom off it no longer counts. The model is ready at once
    // because it kept the earlier preparation.
    model.setField(ExportSettingField::scale(false, 1, ""), PNGExportBackend::scaleSettingID());
    EXPECT_TRUE(model.validation().isReady());
}

} // namespace
