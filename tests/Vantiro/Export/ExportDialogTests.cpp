/*
 * Tests the export flow through its real widgets: a save panel over a QFileDialog, the accessory
 * with its settings, and the message boxes on the dialog or window. The fixture wires controller,
 * presenter and preferences to a shown window and finds widgets by object name, sending key and
 * mouse events for most edits. Preparation and export job wait in a held queue, so a test can look
 * at the dialog before the size is known and at the window while a job is pending. Expected texts
 * depend on the default locale, which has to be set before the fixture is built.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "Vantiro/Export/ExportAccessoryView.hpp"
#include "Vantiro/Export/ExportController.hpp"
#include "Vantiro/Export/ExportNumberFormat.hpp"
#include "Vantiro/Export/ExportSavePanel.hpp"
#include "Vantiro/Export/ExportSavePanelPresenter.hpp"
#include "Vantiro/Export/ExportSegmentedPicker.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace vantiro;

namespace {

// The export flow of one document window as the application wires it, with the real dialog and accessory;
// only the background work waits until the test runs it, and the preferences live in a settings suite of
// the test's own.
struct DialogFixture {
    // Kept across restart, like the selection, the drawing and the finished list, so those outlive
    // a simulated new run while the controller, presenter and preferences do not.
    ExportAppTest::HeldBackground background;
    std::unique_ptr<QWidget> window;
    std::string suite;
    std::unique_ptr<SharedExportPreferencesStore> preferences;
    // Weak, so that the fixture does not keep a closed panel alive: panel() turning null shows
    // that the presenter has let go of it.
    std::weak_ptr<ExportSavePanel> lastPanel;
    std::unique_ptr<ExportSavePanelPresenter> presenter;
    // Handed out through a callback, so a change made here is seen by the next presentExport.
    SceneSnapshot drawing = ExportAppTest::smallDrawing();
    std::unordered_set<ElementID> selection;
    std::vector<std::optional<ExportFailure>> finished;
    std::unique_ptr<ExportController> controller;

    explicit DialogFixture(std::string suiteName) : suite(std::move(suiteName)) {
        // Comes first because a QWidget cannot be created before the application object exists.
        ExportAppTest::prepareApplication();
        window = std::make_unique<QWidget>();
        // The [*] is Qt's placeholder for the modified mark. The content source gives no document
        // file, so this title is what carries the name "Plan" that the first test expects in the
        // name field.
        window->setWindowTitle("Plan.excalidraw[*]");
        window->resize(900, 760);
        window->show();
        restart();
    }
    // The controller goes first because it uses the presenter, and the window last because dialogs
    // are its children. No event loop runs between tests, so pending deleteLater calls are flushed
    // here instead of reaching into the next test.
    ~DialogFixture() {
        controller.reset();
        presenter.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new run of the program: the preferences read again from their settings, a new controller.
    void restart() {
        // The controller works with the presenter and the preferences, so it has to be gone before
        // either is replaced.
        controller.reset();
        presenter.reset();
        // Opens the same suite again, so whatever a new dialog shows has made the trip through the
        // stored settings and not just through memory.
        preferences = std::make_unique<SharedExportPreferencesStore>(
            ExportPreferencesBackend::settings(suite), ExportFormatRegistry::standard());
        presenter = std::make_unique<ExportSavePanelPresenter>(
            [this] {
                // The fixture notes the panel in passing and returns the strong pointer, which
                // leaves ownership with the presenter.
                auto panel = std::make_shared<ExportSavePanel>();
                lastPanel = panel;
                return panel;
            },
            makeExportAccessoryView);
        controller = std::make_unique<ExportController>(
            ExportContentSource{[this] { return drawing; }, [this] { return selection; }, {}}, *preferences,
            ExportFormatRegistry::standard(), *presenter, ExportRuntime::live(nullptr),
            ExportMessages::live(), background.start());
        controller->setWindow(window.get());
        // Connected anew on each restart, since the connection belonged to the old controller and
        // went with it.
        QObject::connect(controller.get(), &ExportController::exportFinished,
                         [this](const std::optional<ExportFailure>& f) { finished.push_back(f); });
    }
    // Call it before presentExport: a sheet takes its starting values from the preferences when it
    // opens.
    void remember(const ExportPreferences& remembered) { preferences->update(remembered); }

    // Runs one held item, preparation or job, and delivers its result to the controller. A full
    // export therefore needs two calls, one before saving and one after.
    void runBackground() {
        background.runNext();
        ExportAppTest::deliverQueuedCalls();
    }

    std::shared_ptr<ExportSavePanel> panel() const { return lastPanel.lock(); }
    // Looks inside the open panel's dialog. With no panel open, or no widget of that name and
    // type, it records a test failure naming the identifier and returns null.
    template <class Widget = QWidget> Widget* find(const char* identifier) const {
        Widget* found = panel() ? panel()->dialog()->findChild<Widget*>(identifier) : nullptr;
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    QString status() const {
        const QLabel* line = find<QLabel>("export.status");
        return line ? line->text() : QString();
    }
    QColor statusColor() const {
        return find<QLabel>("export.status")->palette().color(QPalette::WindowText);
    }
    // "fileNameEdit" is the object name of the line edit in Qt's own file dialog, so this finds
    // the field only while the browser is the widget version and not the platform's native dialog.
    QLineEdit* nameField() const { return panel()->browser()->findChild<QLineEdit*>("fileNameEdit"); }
    bool saveEnabled() const { return panel()->saveButton()->isEnabled(); }
    QAbstractButton* segment(const char* identifier, const char* title) const {
        QAbstractButton* button = find<ExportSegmentedPicker>(identifier)->button(title);
        EXPECT_NE(button, nullptr) << title;
        return button;
    }
    void type(const char* identifier, const char* text) const {
        // Selecting everything first makes the typed text replace the old value. Key events are
        // used rather than setText, because a QLineEdit emits textEdited for typing but not for
        // setText.
        QLineEdit* field = find<QLineEdit>(identifier);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Steps the format menu as the arrow keys do, to the entry with the title.
    void chooseFormat(const QString& title) const {
        auto* format = find<QComboBox>("export.format");
        const int target = format->findText(title);
        // findText gives -1 for an unknown title. The current index could never reach that by
        // arrow keys, so without this check the loop below would not end.
        ASSERT_GE(target, 0);
        while (format->currentIndex() != target)
            QTest::keyClick(format, format->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    void screenshot(const char* name, QWidget* widget = nullptr) const {
        QDir().mkpath(VANTIRO_SCREENSHOT_FOLDER);
        // Lets pending layout and painting finish before the widget is grabbed. The picture is
        // saved for people to look at; no test compares it.
        QCoreApplication::processEvents();
        (widget ? widget : panel()->dialog())
            ->grab()
            .save(QString(VANTIRO_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    // Saves into the folder under the name typed; the dialog's own checks run as for a click on Save.
    void save(const std::filesystem::path& folder, const char* name) const {
        panel()->browser()->setDirectory(QString::fromStdString(folder.string()));
        nameField()->setText(name);
        // A click on a disabled button does nothing, so a sheet that cannot be saved is reported
        // here and not as a puzzling failure further on.
        ASSERT_TRUE(saveEnabled());
        QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    }
    QMessageBox* alert(QWidget* on, const char* identifier = nullptr) const {
        // The search goes through all descendants, so asking the window also finds a box that sits
        // on its dialog. A dismissed box can still exist as a child, hence the test for
        // visibility. With no identifier, the first visible box is returned.
        for (QMessageBox* box : on->findChildren<QMessageBox*>())
            if (box->isVisible() && (identifier == nullptr || box->objectName() == identifier))
                return box;
        return nullptr;
    }
    static void press(QMessageBox* box, const QString& title) {
        // Button texts may contain & to mark the shortcut key, as in "&Replace", so it is removed
        // before the titles are compared.
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove('&') == title)
                return button->click();
        ADD_FAILURE() << "no button " << title.toStdString();
    }
};

// Starts from the defaults, so nothing but the format, padding and PNG scale differs from a first
// run.
ExportPreferences pngAtScale(double scale, double padding = 16) {
    ExportPreferences preferences = ExportPreferences::defaults(ExportFormatRegistry::standard());
    preferences.lastFormat = PNGExportBackend::formatID();
    preferences.padding = padding;
    preferences.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
        ExportSettingValue::number(scale);
    return preferences;
}

// Sets the locale that newly created QLocale objects and widgets pick up. It is declared ahead of
// the fixture where it is used, so that the widgets are built under it and destroyed before it
// ends. The end always returns to US English, not to whatever was set before.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST(ExportDialog, OpensOnTheWindowWithTheAccessoryAndShowsTheSizeOnceTheDrawingIsPrepared) {
    struct Case {
        const char* label;
        QLocale locale;
        const char* sizeLine;
        const char* customScale;
        const char* screenshot;
    };
    // The scale of 10.5 makes both sizes need a thousands separator: the box alone is 200 × 10.5 =
    // 2100 wide and 100 × 10.5 = 1050 high. It also has a fraction, so the custom field shows the
    // decimal mark. English gives "10.5" and German "10,5", with the separators of the size line
    // swapped in the same way.
    const Case cases[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates),
         R"(^\d,\d{3} × \d,\d{3} px — \d+\.\d MiB bitmap$)", "10.5", "export-dialog-png-size"},
        {"German", QLocale(QLocale::German, QLocale::Germany),
         R"(^\d\.\d{3} × \d\.\d{3} px — \d+,\d MiB bitmap$)", "10,5", "export-dialog-png-size-german"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DefaultLocale locale(c.locale);
        // A suite for each case, so that neither starts from the other's stored preferences.
        DialogFixture fixture(std::string("export-dialog-opens-") + c.label);
        fixture.remember(pngAtScale(10.5));
        fixture.controller->presentExport();
        ASSERT_NE(fixture.panel(), nullptr);
        QDialog* dialog = fixture.panel()->dialog();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), fixture.window.get());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(fixture.nameField()->text(), "Plan.png");
        EXPECT_EQ(fixture.panel()->allowedContentTypes(), std::vector<std::string>{"image/png"});
        for (const char* identifier :
             {"export.format", "export.scope", "export.background", "export.padding",
              "export.setting.png.scale", "export.setting.png.scale.custom", "export.status"})
            EXPECT_NE(dialog->findChild<QWidget*>(identifier), nullptr) << identifier;
        auto* format = fixture.find<QComboBox>("export.format");
        EXPECT_EQ(format->count(), 2);
        EXPECT_EQ(format->itemText(0), "SVG");
        EXPECT_EQ(format->currentText(), "PNG");
        EXPECT_EQ(fixture.find<QLineEdit>("export.setting.png.scale.custom")->text(), c.customScale);

        // Nothing selected: the whole drawing, and the content cannot be changed.
        auto* scope = fixture.find<ExportSegmentedPicker>("export.scope");
        EXPECT_FALSE(scope->isEnabled());
        EXPECT_TRUE(fixture.segment("export.scope", "Entire Drawing")->isChecked());
        EXPECT_EQ(scope->toolTip(), "Nothing is selected, so the whole drawing is exported.");

        // The preparation is still in the held queue, so the size is unknown and saving is
        // blocked.
        EXPECT_EQ(fixture.status(), "Calculating size…");
        EXPECT_FALSE(fixture.saveEnabled());
        if (c.locale.language() == QLocale::English)
            fixture.screenshot("export-dialog-calculating");
        // Return, or anything else that confirms, is refused while the size is being calculated.
        dialog->accept();
        // Calling accept directly goes past the disabled Save button, so the dialog needs its own
        // check. The refusal repeats the status line as its reason.
        QMessageBox* refusal = fixture.alert(dialog, "export.refusal");
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->text(), "These export settings cannot produce a file.");
        EXPECT_EQ(refusal->informativeText(), "Calculating size…");
        refusal->accept();
        // Dismissing the refusal must leave the dialog open, so that the user can go on once the
        // size is there.
        EXPECT_TRUE(dialog->isVisible());

        fixture.runBackground();
        EXPECT_TRUE(QRegularExpression(c.sizeLine).match(fixture.status()).hasMatch())
            << fixture.status().toStdString();
        EXPECT_TRUE(fixture.saveEnabled());
        fixture.screenshot(c.screenshot);
    }
}

// Walks one open dialog through a series of edits. Each step starts from the state the previous
// one left, so the order of the blocks matters.
TEST(ExportDialog, EditsReachTheSheetAndKeepTheDialogInStep) {
    const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    DialogFixture fixture("export-dialog-edits");
    fixture.selection = {*ElementID::fromRawValue("box")};
    fixture.remember(pngAtScale(2));
    fixture.controller->presentExport();
    fixture.runBackground();
    EXPECT_TRUE(fixture.find<ExportSegmentedPicker>("export.scope")->isEnabled());
    EXPECT_TRUE(fixture.segment("export.scope", "Selection")->isChecked());
    ASSERT_TRUE(fixture.saveEnabled());
    // The colour of the status line while the sheet is valid, kept to compare with the error
    // colour and to see it come back.
    const QColor secondary = fixture.statusColor();

    fixture.type("export.padding", "-1");
    EXPECT_EQ(fixture.status(), "Enter a padding of 0 or more.");
    EXPECT_NE(fixture.statusColor(), secondary);
    // Asks for a strong red part without fixing the exact shade, which may follow the palette.
    EXPECT_GT(fixture.statusColor().red(), 150);
    EXPECT_FALSE(fixture.saveEnabled());
    fixture.screenshot("export-dialog-invalid-padding");
    fixture.panel()->dialog()->accept();
    QMessageBox* refusal = fixture.alert(fixture.panel()->dialog(), "export.refusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(), "Enter a padding of 0 or more.");
    refusal->accept();
    fixture.type("export.padding", "8");
    EXPECT_TRUE(fixture.saveEnabled());
    EXPECT_EQ(fixture.statusColor(), secondary);

    // A custom scale: its field comes alive, and text that is no number makes the sheet invalid.
    auto* custom = fixture.find<QLineEdit>("export.setting.png.scale.custom");
    // The custom field is faded by an opacity effect in addition to being disabled, and the two
    // have to change together: 0.4 while a preset scale is chosen, 1.0 while Custom is.
    auto* dimming = qobject_cast<QGraphicsOpacityEffect*>(custom->graphicsEffect());
    ASSERT_NE(dimming, nullptr);
    EXPECT_FALSE(custom->isEnabled());
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.4);
    QTest::mouseClick(fixture.segment("export.setting.png.scale", "Custom"), Qt::LeftButton);
    EXPECT_TRUE(custom->isEnabled());
    EXPECT_DOUBLE_EQ(dimming->opacity(), 1.0);
    // The field lets letters through, so the error has to come from checking the sheet and not
    // from the input being blocked.
    fixture.type("export.setting.png.scale.custom", "abc");
    EXPECT_EQ(fixture.status(), "Enter a valid value for this format's settings.");
    EXPECT_FALSE(fixture.saveEnabled());
    QTest::mouseClick(fixture.segment("export.setting.png.scale", "1×"), Qt::LeftButton);
    EXPECT_FALSE(custom->isEnabled());
    // The unusable text stays in the field but no longer counts: with the 1× preset chosen, the
    // sheet is valid again.
    EXPECT_EQ(custom->text(), "abc");
    EXPECT_TRUE(fixture.saveEnabled());

    // Another format: the name's extension, the file type and the rows follow; SVG gives no size.
    fixture.chooseFormat("SVG");
    EXPECT_EQ(fixture.nameField()->text(), "Plan.svg");
    EXPECT_EQ(fixture.panel()->allowedContentTypes(), std::vector<std::string>{"image/svg+xml"});
    // The PNG rows are hidden, not removed. The lookup still finds them, and the 1× choice is
    // there again when the format returns to PNG at the end.
    EXPECT_FALSE(fixture.find<QWidget>("export.setting.png.scale")->isVisible());
    auto* fonts = fixture.find<QCheckBox>("export.setting.svg.embedFonts");
    EXPECT_TRUE(fonts->isVisible());
    EXPECT_TRUE(fonts->isChecked());
    // With no size to show, the status is a single space, not an empty text.
    EXPECT_EQ(fixture.status(), " ");
    EXPECT_TRUE(fixture.saveEnabled());
    fixture.screenshot("export-dialog-svg");
    // A name whose extension belongs to no format is the user's and stays.
    fixture.nameField()->setText("Plan.backup");
    fixture.chooseFormat("PNG");
    EXPECT_EQ(fixture.nameField()->text(), "Plan.backup");
    EXPECT_TRUE(fixture.segment("export.setting.png.scale", "1×")->isChecked());
}

std::string fileBytes(const std::filesystem::path& path) {
    return VantiroTest::readFile(path.string());
}

// Exports the same drawing once through the dialog and once by the steps of the command line tool,
// then compares the bytes. Between saving and running the job it also checks that no second export
// can be started.
TEST(ExportDialog, WritesWhatTheCommandLineToolWritesAndIsUnavailableMeanwhile) {
    struct Case {
        const char* label;
        const char* format;
        const char* padding;
        const char* background;
        const char* file;
        ExportSettingID setting;
        ExportSettingDraftValue toolValue;
    };
    // The dialog part does not touch the setting named here, while the tool gets it explicitly.
    // Equal bytes therefore also show that the dialog's starting value is a scale of 2 for PNG and
    // embedded fonts for SVG.
    const Case cases[] = {
        {"PNG at 2×, transparent", "PNG", "8", "Transparent", "Plan.png", PNGExportBackend::scaleSettingID(),
         ExportSettingDraftValue::number(2)},
        {"SVG with its fonts", "SVG", "4", "Document", "Plan.svg", SVGExportBackend::embedFontsSettingID(),
         ExportSettingDraftValue::boolean(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
        const VantiroTest::TemporaryFolder folder;
        // Named after the format, because a successful export stores its choices and the second
        // case would otherwise begin with those of the first.
        DialogFixture fixture(std::string("export-dialog-bytes-") + c.format);
        fixture.controller->presentExport();
        fixture.runBackground();
        fixture.chooseFormat(c.format);
        fixture.type("export.padding", c.padding);
        QTest::mouseClick(fixture.segment("export.background", c.background), Qt::LeftButton);
        fixture.save(folder.path(), "Plan");
        EXPECT_EQ(fixture.controller->state(), ExportController::State::exporting);
        // The panel is released as soon as a destination is accepted, while the job is still
        // waiting in the queue.
        EXPECT_EQ(fixture.panel(), nullptr);
        EXPECT_FALSE(fixture.controller->isExportAvailable());
        // Asking again while the job is pending must be ignored, so there is still no panel
        // afterwards.
        fixture.controller->presentExport();
        EXPECT_EQ(fixture.panel(), nullptr);

        fixture.runBackground();
        EXPECT_EQ(fixture.controller->state(), ExportController::State::idle);
        EXPECT_EQ(fixture.finished, (std::vector<std::optional<ExportFailure>>{std::nullopt}));
        ExportSettingDraft changes;
        changes.setValue(c.toolValue, c.setting);
        const std::string expected = ExportAppTest::commandLineExportBytes(
            fixture.drawing, ExportFormatRegistry::standard(),
            ExportFormatRegistry::standard().formatID(c.format == std::string("PNG") ? "png" : "svg").value(),
            ExportCommonOptions{ExportContentScope::entireDrawing, *parseExportNumber(c.padding, QLocale()),
                                c.background == std::string("Transparent") ? ExportBackgroundMode::transparent
                                                                           : ExportBackgroundMode::document},
            changes);
        // The helper returns an empty string when one of its steps fails; without this check, an
        // empty exported file would count as a match.
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both files in full when they
        // differ.
        EXPECT_TRUE(fileBytes(folder.path() / c.file) == expected);
        // A single entry means that no temporary file was left beside the export.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

TEST(ExportDialog, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const VantiroTest::TemporaryFolder folder;
    // Placed under the final name. The test types "Plan", so the question about replacing has to
    // be asked for the name with its extension added.
    VantiroTest::writeFile(folder.file("Plan.png"), "old");
    DialogFixture fixture("export-dialog-replace");
    fixture.remember(pngAtScale(1));
    fixture.controller->presentExport();
    fixture.runBackground();
    QDialog* dialog = fixture.panel()->dialog();

    fixture.save(folder.path(), "Plan");
    QMessageBox* prompt = fixture.alert(dialog, "export.replace");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), "“Plan.png” already exists. Do you want to replace it?");
    fixture.screenshot("export-dialog-replace", prompt);
    // Cancel answers the question and not the dialog: the export is still choosing its
    // destination, and the name typed is kept for the second click.
    DialogFixture::press(prompt, "Cancel");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(fixture.controller->state(), ExportController::State::choosingDestination);

    QTest::mouseClick(fixture.panel()->saveButton(), Qt::LeftButton);
    prompt = fixture.alert(dialog, "export.replace");
    ASSERT_NE(prompt, nullptr);
    DialogFixture::press(prompt, "Replace");
    fixture.runBackground();
    EXPECT_EQ(fixture.finished, (std::vector<std::optional<ExportFailure>>{std::nullopt}));
    // A PNG file starts with one non-text byte followed by the letters PNG, so characters 1 to 3
    // identify it. The old content would give "ld" here.
    EXPECT_EQ(fileBytes(folder.path() / "Plan.png").substr(1, 3), "PNG");
}

// Covers both messages shown on the window once the dialog is gone: one for a job that failed, and
// one for a job that succeeded but skipped an element. The same controller serves both, so the
// failure must not block the next export.
TEST(ExportDialog, AWriteFailureAndLeftOutElementsAreToldOnTheWindow) {
    const VantiroTest::TemporaryFolder folder;
    DialogFixture fixture("export-dialog-failures");
    fixture.remember(pngAtScale(1));
    fixture.controller->presentExport();
    fixture.runBackground();
    // A folder that cannot be written into, whoever runs the test: one that is not there.
    fixture.save(folder.path(), "missing/Plan");
    fixture.runBackground();
    ASSERT_EQ(fixture.finished.size(), 1u);
    // The system's error number is kept in the failure, and the alert adds its description as a
    // second line.
    EXPECT_EQ(fixture.finished[0], ExportFailure::destinationWrite(ENOENT));
    QMessageBox* failure = fixture.alert(fixture.window.get());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text(), "The file could not be written.");
    EXPECT_EQ(failure->informativeText(),
              "Any file already at that destination was left unchanged.\nNo such file or directory");
    EXPECT_EQ(failure->windowModality(), Qt::WindowModal);
    // Closed here so that the later search for a visible box on this window finds the notices and
    // not this alert.
    failure->accept();
    // Neither the missing folder nor a partial file may be created by the failed attempt.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // An element of a type this program cannot draw is left out, and the user hears of it.
    std::vector<Element> elements(fixture.drawing.elements.begin(), fixture.drawing.elements.end());
    // Copies the first element and changes its kind, which leaves the original in the list.
    Element magic = elements.front().withKind(
        ElementKind::unsupported(UnsupportedElement{"magic", JSONObject{}, std::nullopt}));
    ElementCommon common = magic.common();
    // The copy still has the id of the element it was made from, so it gets its own before it is
    // added.
    common.id = *ElementID::fromRawValue("magic");
    elements.push_back(magic.withCommon(std::move(common)));
    // The controller asks for the drawing at the next presentExport, so replacing it here is
    // enough for the added element to be seen.
    fixture.drawing.elements = ElementList(std::move(elements));
    fixture.controller->presentExport();
    fixture.runBackground();
    fixture.save(folder.path(), "Plan");
    fixture.runBackground();
    QMessageBox* notices = fixture.alert(fixture.window.get());
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->text(), "The file was exported with some content left out.");
    EXPECT_EQ(notices->informativeText(), "1 element could not be drawn and were left out.");
    notices->accept();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Plan.png"));
}

// Format, padding, background and scale are expected to survive a new run through the settings,
// while the scope is worked out afresh for each dialog.
TEST(ExportDialog, TheNextDialogRemembersTheChoicesButNotTheContentAcrossARestart) {
    const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const VantiroTest::TemporaryFolder folder;
    DialogFixture fixture("export-dialog-remembers");
    fixture.selection = {*ElementID::fromRawValue("box")};
    fixture.controller->presentExport();
    fixture.runBackground();
    fixture.chooseFormat("PNG");
    fixture.type("export.padding", "2.5");
    QTest::mouseClick(fixture.segment("export.background", "Transparent"), Qt::LeftButton);
    QTest::mouseClick(fixture.segment("export.setting.png.scale", "Custom"), Qt::LeftButton);
    // A value this small is often written as 1e-05 when a number is turned into text. After the
    // restart the field has to show the plain decimals that were typed. At this scale the box is
    // 200 × 0.00001 = 0.002 pixels wide, and the export still has to succeed.
    fixture.type("export.setting.png.scale.custom", "0.00001");
    ASSERT_TRUE(fixture.saveEnabled());
    fixture.save(folder.path(), "Plan");
    fixture.runBackground();
    ASSERT_EQ(fixture.finished, (std::vector<std::optional<ExportFailure>>{std::nullopt}));

    // A different element from the one exported, but still a selection, so the scope should be
    // Selection again.
    fixture.selection = {*ElementID::fromRawValue("round")};
    fixture.restart();
    fixture.controller->presentExport();
    EXPECT_EQ(fixture.find<QComboBox>("export.format")->currentText(), "PNG");
    EXPECT_EQ(fixture.find<QLineEdit>("export.padding")->text(), "2.5");
    EXPECT_TRUE(fixture.segment("export.background", "Transparent")->isChecked());
    EXPECT_TRUE(fixture.segment("export.setting.png.scale", "Custom")->isChecked());
    EXPECT_EQ(fixture.find<QLineEdit>("export.setting.png.scale.custom")->text(), "0.00001");
    // The content is the selection of this moment, never a remembered one.
    EXPECT_TRUE(fixture.segment("export.scope", "Selection")->isChecked());
    fixture.selection.clear();
    // An open dialog makes presentExport do nothing, so it has to be dismissed before the next one
    // can show the cleared selection.
    fixture.panel()->dialog()->reject();
    fixture.controller->presentExport();
    EXPECT_TRUE(fixture.segment("export.scope", "Entire Drawing")->isChecked());
}

// Goes through the ways a dialog can end without an export: the Cancel button, Escape, and the
// window being destroyed. Each has to bring the controller back to idle, with no entry in
// finished.
TEST(ExportDialog, CancellingReturnsToIdleAndAStalePreparationIsDropped) {
    DialogFixture fixture("export-dialog-cancel");
    fixture.controller->presentExport();
    // Held weakly so that the test can check later that the cancelled sheet is really released.
    const std::weak_ptr<ExportSheetModel> first = fixture.presenter->activeModel();
    QTest::mouseClick(
        fixture.panel()->dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
        Qt::LeftButton);
    EXPECT_EQ(fixture.controller->state(), ExportController::State::idle);
    EXPECT_TRUE(fixture.controller->isExportAvailable());
    EXPECT_EQ(fixture.presenter->activeModel(), nullptr);
    EXPECT_EQ(fixture.presenter->activePanel(), nullptr);
    EXPECT_TRUE(fixture.finished.empty());

    fixture.controller->presentExport();
    ASSERT_EQ(fixture.background.pending.size(), 2u);
    fixture.runBackground(); // the cancelled attempt's preparation: dropped
    // The dropped result must leave the second dialog still calculating, even though both attempts
    // concern the same drawing.
    EXPECT_EQ(fixture.status(), "Calculating size…");
    EXPECT_FALSE(fixture.saveEnabled());
    fixture.runBackground();
    EXPECT_NE(fixture.status(), "Calculating size…");
    EXPECT_TRUE(fixture.saveEnabled());
    // Escape in the file browser cancels as the button does.
    QTest::keyClick(fixture.nameField(), Qt::Key_Escape);
    EXPECT_EQ(fixture.controller->state(), ExportController::State::idle);
    // The closed dialog may still be waiting for deleteLater. It is flushed so that whatever still
    // refers to the first model is gone before the next check. That attempt's held work has
    // already run and been removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.expired());

    // A window closed under the open dialog takes it along, and the export ends as a cancellation.
    fixture.controller->presentExport();
    // The dialog is a child of the window and is destroyed with it, so no button is pressed and no
    // key arrives. The presenter has to notice the loss and complete the export as cancelled, or
    // the controller would stay in choosingDestination.
    fixture.window.reset();
    EXPECT_EQ(fixture.controller->state(), ExportController::State::idle);
    EXPECT_EQ(fixture.presenter->activePanel(), nullptr);
    EXPECT_TRUE(fixture.finished.empty());
}

} // namespace
