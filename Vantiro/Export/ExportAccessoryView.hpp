// The block of controls below the export dialog's file browser: format, content, background, padding, the
// chosen format's settings and the status line saying whether and how big the export will be. Every control
// writes the sheet model at once and every change of the model is shown again, so the view keeps no state
// of its own. Object names carry the accessibility identifiers ("export.format", "export.status", ...).
#pragma once

#include "Vantiro/Export/ExportSheetModel.hpp"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QGraphicsOpacityEffect;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace vantiro {

class ExportSegmentedPicker;

class ExportAccessoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 400;

    explicit ExportAccessoryView(std::shared_ptr<ExportSheetModel> model, QWidget* parent = nullptr);
    ~ExportAccessoryView() override;

    const std::shared_ptr<ExportSheetModel>& model() const { return model_; }

    // A preset's title: a whole number as an integer ("2×"), else the shortest decimal that reads back as
    // the number ("1.5×"), with a point whatever the locale.
    static std::string scaleLabel(double preset);

private:
    struct SettingRow;

    void addSettingRows(const ExportFormatDescriptor& descriptor, int& row);
    void showModel();
    void showSettingRow(SettingRow& row);
    void showStatus();

    std::shared_ptr<ExportSheetModel> model_;
    QGridLayout* grid_;
    QComboBox* format_;
    ExportSegmentedPicker* scope_;
    ExportSegmentedPicker* background_;
    QLineEdit* padding_;
    std::vector<std::unique_ptr<SettingRow>> settingRows_;
    QLabel* status_;
};

// The accessory for a sheet, sized to what it needs.
std::unique_ptr<QWidget> makeExportAccessoryView(std::shared_ptr<ExportSheetModel> model);

} // namespace vantiro
