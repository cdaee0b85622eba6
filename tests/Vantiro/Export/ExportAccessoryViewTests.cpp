/*
 * Clicks and types in the export dialog's accessory view and checks that the shared sheet model
 * holds the result. The edits run in sequence on one view and one model, so each step starts from
 * the values the step before it left. A counter on the model's change signal shows that each edit
 * is announced exactly once.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "Vantiro/Export/ExportAccessoryView.hpp"
#include "Vantiro/Export/ExportSegmentedPicker.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace vantiro;

namespace {

TEST(ExportAccessoryView, ScaleLabelsAreWholeNumbersOrTheShortestDecimal) {
    struct Case {
        double preset;
        const char* label;
    };
    // Whole numbers carry no decimal point and fractions no trailing zeros, so 1.5 gives "1.5×"
    // and 12 gives "12×".
    for (const Case& c :
         {Case{1, "1×"}, Case{2, "2×"}, Case{1.5, "1.5×"}, Case{0.1, "0.1×"}, Case{12, "12×"}})
        EXPECT_EQ(ExportAccessoryView::scaleLabel(c.preset), c.label);
}

// Every control stores into the sheet at once, and each edit is one change the dialog hears of.
TEST(ExportAccessoryView, EachEditIsOneChangeOfTheSheet) {
    ExportAppTest::prepareApplication();
    ExportPreferences preferences = ExportPreferences::defaults(ExportFormatRegistry::standard());
    // The sheet starts on the format used last, so the PNG scale controls are there for the first
    // cases. The fixed locale below keeps the numbers' text independent of the machine.
    preferences.lastFormat = PNGExportBackend::formatID();
    auto model = std::make_shared<ExportSheetModel>(ExportFormatRegistry::standard(), true, preferences,
                                                    QLocale(QLocale::English, QLocale::UnitedStates));
    model->setPreparation(ExportPreparation::prepareSource({ExportAppTest::smallDrawing(), {}, nullptr}));
    ExportAccessoryView view(model);
    view.show();
    int changes = 0;
    // Connected after the preparation is set, so the setup does not count as an edit.
    QObject::connect(model.get(), &ExportSheetModel::changed, [&] { ++changes; });
    // Looks the picker up by object name at each call and keeps no pointer, since changing the
    // format can change which setting controls the view has.
    const auto segment = [&](const char* picker, const char* title) {
        return view.findChild<ExportSegmentedPicker*>(picker)->button(title);
    };
    struct Case {
        const char* label;
        std::function<void()> edit;
        std::function<bool()> stored;
    };
    // The order matters. Padding starts at "16" and the typed 5 makes "165"; the preset click
    // leaves the custom text "2" alone, Custom then switches to it, and the next 5 makes "25". The
    // toggle belongs to SVG, so it comes after the step that selects that format.
    const Case cases[] = {
        {"content", [&] { QTest::mouseClick(segment("export.scope", "Entire Drawing"), Qt::LeftButton); },
         [&] { return model->scope() == ExportContentScope::entireDrawing; }},
        {"background",
         [&] { QTest::mouseClick(segment("export.background", "Transparent"), Qt::LeftButton); },
         [&] { return model->background() == ExportBackgroundMode::transparent; }},
        {"padding", [&] { QTest::keyClick(view.findChild<QLineEdit*>("export.padding"), Qt::Key_5); },
         [&] { return model->paddingText() == "165"; }},
        {"scale preset",
         [&] { QTest::mouseClick(segment("export.setting.png.scale", "1×"), Qt::LeftButton); },
         [&] {
             return model->field(PNGExportBackend::scaleSettingID()) ==
                    ExportSettingField::scale(false, 1, "2");
         }},
        {"custom scale",
         [&] { QTest::mouseClick(segment("export.setting.png.scale", "Custom"), Qt::LeftButton); },
         [&] {
             return model->field(PNGExportBackend::scaleSettingID()) ==
                    ExportSettingField::scale(true, 1, "2");
         }},
        {"custom text",
         [&] { QTest::keyClick(view.findChild<QLineEdit*>("export.setting.png.scale.custom"), Qt::Key_5); },
         [&] {
             return model->field(PNGExportBackend::scaleSettingID()) ==
                    ExportSettingField::scale(true, 1, "25");
         }},
        {"format", [&] { QTest::keyClick(view.findChild<QComboBox*>("export.format"), Qt::Key_Up); },
         [&] { return model->formatID() == ExportFormatID{"svg"}; }},
        {"toggle",
         [&] {
             QTest::mouseClick(view.findChild<QCheckBox*>("export.setting.svg.embedFonts"), Qt::LeftButton);
         },
         [&] {
             return model->field(ExportSettingID{"svg.embedFonts"}) == ExportSettingField::boolean(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        changes = 0;
        c.edit();
        // Zero would mean the edit never reached the model, and two that the view's own refresh
        // was stored as another edit.
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(c.stored());
    }
    // Back on PNG the scale row shows the values left there.
    QTest::keyClick(view.findChild<QComboBox*>("export.format"), Qt::Key_Down);
    EXPECT_TRUE(segment("export.setting.png.scale", "Custom")->isChecked());
    EXPECT_EQ(view.findChild<QLineEdit*>("export.setting.png.scale.custom")->text(), "25");
}

} // namespace
