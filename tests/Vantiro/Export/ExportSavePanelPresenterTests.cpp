/*
 * Drives the save panel presenter against a scripted panel, without opening a real dialog.
 * present() has the factory make a panel, fills it from the sheet model and begins it; from then
 * on model changes update the name, the type and the Save button. Calling the stored completion
 * ends the session, which delivers one result and detaches the presenter from the model. The whole
 * sequence runs once for each way the dialog can end.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"

#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "Vantiro/Export/ExportSavePanelPresenter.hpp"

#include <gtest/gtest.h>

using namespace vantiro;

namespace {

// The dialog as a record of what the presenter set, ended when the test says.
struct ScriptedPanel final : ExportSavePanelSurface {
    std::vector<std::string> types;
    std::string name;
    std::unique_ptr<QWidget> accessory;
    bool directories = false;
    ExportSavePanelDelegate* panelDelegate = nullptr;
    // Starts enabled, so finding it disabled later proves that the presenter turned it off.
    bool defaultButton = true;
    std::optional<std::string> chosen;
    // A marker that is never dereferenced. It differs from nullptr, so a null value afterwards
    // proves that begin() was called without a window.
    QWidget* beganOn = reinterpret_cast<QWidget*>(1);
    std::function<void(bool)> completion;

    std::vector<std::string> allowedContentTypes() const override { return types; }
    void setAllowedContentTypes(std::vector<std::string> t) override { types = std::move(t); }
    std::string nameFieldStringValue() const override { return name; }
    void setNameFieldStringValue(const std::string& n) override { name = n; }
    QWidget* accessoryView() const override { return accessory.get(); }
    void setAccessoryView(std::unique_ptr<QWidget> view) override { accessory = std::move(view); }
    bool canCreateDirectories() const override { return directories; }
    void setCanCreateDirectories(bool can) override { directories = can; }
    ExportSavePanelDelegate* delegate() const override { return panelDelegate; }
    void setDelegate(ExportSavePanelDelegate* d) override { panelDelegate = d; }
    bool isDefaultButtonEnabled() const override { return defaultButton; }
    void setDefaultButtonEnabled(bool enabled) override { defaultButton = enabled; }
    std::optional<std::string> url() const override { return chosen; }
    void begin(QWidget* window, std::function<void(bool)> done) override {
        beganOn = window;
        // Returns at once and keeps the callback, which lets the test change the model while the
        // panel counts as open.
        completion = std::move(done);
    }
};

TEST(ExportSavePanelPresenter, KeepsAFreeStandingPanelInStepAndEndsOnce) {
    ExportAppTest::prepareApplication();
    struct Case {
        const char* label;
        bool confirmed;
        std::optional<std::string> url;
        std::optional<std::string> delivered;
    };
    // The cancelled row still has a location in the panel, which must not be delivered. Confirming
    // without a location gives the same empty result as cancelling.
    const Case cases[] = {
        {"cancelled", false, "/somewhere/Untitled.svg", std::nullopt},
        {"confirmed without a location", true, std::nullopt, std::nullopt},
        {"confirmed", true, "/somewhere/Untitled.png", "/somewhere/Untitled.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The factory fills this from inside present(). Sharing ownership lets the test inspect
        // the panel after the presenter has let go of it.
        std::shared_ptr<ScriptedPanel> panel;
        ExportSavePanelPresenter presenter(
            [&] {
                panel = std::make_shared<ScriptedPanel>();
                return panel;
            },
            [](std::shared_ptr<ExportSheetModel>) { return std::make_unique<QWidget>(); });
        auto model =
            std::make_shared<ExportSheetModel>(ExportFormatRegistry::standard(), false,
                                               ExportPreferences::defaults(ExportFormatRegistry::standard()),
                                               QLocale(QLocale::English, QLocale::UnitedStates));
        // Collects the calls instead of keeping the last value, so a second delivery would show as
        // an extra element.
        std::vector<std::optional<std::string>> delivered;
        presenter.present(model, nullptr, [&](std::optional<std::string> url) { delivered.push_back(url); });

        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->beganOn, nullptr);
        EXPECT_EQ(panel->name, "Untitled.svg");
        EXPECT_EQ(panel->types, std::vector<std::string>{"image/svg+xml"});
        EXPECT_TRUE(panel->directories);
        EXPECT_NE(panel->accessory, nullptr);
        EXPECT_EQ(panel->panelDelegate, &presenter);
        EXPECT_FALSE(panel->defaultButton);
        // The model has no preparation yet, so validation refuses whatever the path, with the
        // sheet's own status as the reason.
        EXPECT_EQ(
            presenter.validate("/anywhere.svg").error(),
            (ExportSavePanelRefusal{"These export settings cannot produce a file.", "Calculating size…"}));

        // The preparation arriving turns Save on by itself; the format takes the name's extension along.
        model->setPreparation(ExportPreparation::prepareSource({ExportAppTest::smallDrawing(), {}, nullptr}));
        EXPECT_TRUE(panel->defaultButton);
        EXPECT_TRUE(presenter.validate("/anywhere.svg").has_value());
        model->setFormatID(PNGExportBackend::formatID());
        EXPECT_EQ(panel->name, "Untitled.png");
        EXPECT_EQ(panel->types, std::vector<std::string>{"image/png"});
        // An emptied name must stay empty when the format changes, and not turn into a bare
        // ".svg".
        panel->name.clear();
        model->setFormatID(ExportFormatID{"svg"});
        EXPECT_EQ(panel->name, "");

        panel->chosen = c.url;
        // Moves the callback out of the panel before calling it, so the panel no longer holds it
        // while the session is torn down and it cannot run twice.
        std::exchange(panel->completion, {})(c.confirmed);
        EXPECT_EQ(delivered, std::vector<std::optional<std::string>>{c.delivered});
        EXPECT_EQ(presenter.activeModel(), nullptr);
        EXPECT_EQ(presenter.activePanel(), nullptr);
        // The ended session no longer follows the sheet.
        panel->name = "Kept.svg";
        model->setFormatID(PNGExportBackend::formatID());
        EXPECT_EQ(panel->name, "Kept.svg");
        // With no active model left, validate() still has to answer, and it accepts the location.
        EXPECT_TRUE(presenter.validate("/anywhere.svg").has_value());
    }
}

} // namespace
