// Asks where to export through the export dialog: shows a new dialog for each sheet with the accessory,
// keeps its file type, name extension and Save button in step with the sheet while the user edits it, and
// refuses a destination while the sheet cannot produce a file. The dialog and the accessory come from
// factories, so that tests can put scripted ones in their place. Main thread only.
#pragma once

#include "DrawExport/Contracts/ExportFormatDescriptor.hpp"
#include "Vantiro/Export/ExportDestinationPresenter.hpp"
#include "Vantiro/Export/ExportSavePanelSurface.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"

#include <QObject>

#include <functional>
#include <memory>

namespace vantiro {

class ExportSavePanelPresenter final : public QObject,
                                       public ExportDestinationPresenter,
                                       public ExportSavePanelDelegate {
    Q_OBJECT

public:
    using PanelFactory = std::function<std::shared_ptr<ExportSavePanelSurface>()>;
    using AccessoryFactory = std::function<std::unique_ptr<QWidget>(std::shared_ptr<ExportSheetModel>)>;

    ExportSavePanelPresenter(PanelFactory makePanel, AccessoryFactory makeAccessory,
                             QObject* parent = nullptr);
    // The dialog and the accessory of the application: makeSystemSavePanel, makeExportAccessoryView.
    static std::unique_ptr<ExportSavePanelPresenter> live(QObject* parent = nullptr);
    ~ExportSavePanelPresenter() override;

    void present(std::shared_ptr<ExportSheetModel> model, QWidget* window,
                 std::function<void(std::optional<std::string>)> completion) override;
    std::expected<void, ExportSavePanelRefusal> validate(const std::string& path) override;

    static void refreshPanel(const ExportSheetModel& model, ExportSavePanelSurface& panel);
    void refreshActivePanel();
    void clearActiveSession();

    const std::shared_ptr<ExportSheetModel>& activeModel() const { return activeModel_; }
    const std::shared_ptr<ExportSavePanelSurface>& activePanel() const { return activePanel_; }

    static constexpr const char* refusalDescription = "These export settings cannot produce a file.";

private:
    PanelFactory makePanel_;
    AccessoryFactory makeAccessory_;
    std::shared_ptr<ExportSheetModel> activeModel_;
    std::shared_ptr<ExportSavePanelSurface> activePanel_;
    // The active sheet's changes; ends with the session or with the presenter.
    QMetaObject::Connection modelObservation_;
};

// The MIME type a format writes: the registered type of its extension, else generic data.
std::string exportContentType(const ExportFormatDescriptor& descriptor);

} // namespace vantiro
