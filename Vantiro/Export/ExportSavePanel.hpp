// The export dialog: a dialog of our own holding a non-native file browser (QFileDialog embedded as a
// widget: portal and native dialogs cannot hold our controls), the export accessory below it and the Save
// and Cancel buttons. It keeps the name's extension to the allowed type's, asks its delegate before it asks
// about replacing a file, and opens as a window-modal sheet on the document window.
#pragma once

#include "Vantiro/Export/ExportSavePanelSurface.hpp"

#include <QPointer>

class QDialog;
class QFileDialog;
class QPushButton;

namespace vantiro {

class ExportSavePanel final : public ExportSavePanelSurface {
public:
    ExportSavePanel();
    ~ExportSavePanel() override;
    ExportSavePanel(const ExportSavePanel&) = delete;
    ExportSavePanel& operator=(const ExportSavePanel&) = delete;

    std::vector<std::string> allowedContentTypes() const override { return allowedContentTypes_; }
    void setAllowedContentTypes(std::vector<std::string> types) override;
    std::string nameFieldStringValue() const override;
    void setNameFieldStringValue(const std::string& name) override;
    QWidget* accessoryView() const override { return accessory_; }
    void setAccessoryView(std::unique_ptr<QWidget> view) override;
    bool canCreateDirectories() const override;
    void setCanCreateDirectories(bool can) override;
    std::string directory() const override;
    void setDirectory(const std::string& folder) override;
    ExportSavePanelDelegate* delegate() const override { return delegate_; }
    void setDelegate(ExportSavePanelDelegate* delegate) override { delegate_ = delegate; }
    bool isDefaultButtonEnabled() const override;
    void setDefaultButtonEnabled(bool enabled) override;
    std::optional<std::string> url() const override { return url_; }
    void begin(QWidget* window, std::function<void(bool confirmed)> completion) override;

    // The widgets, for the window's tests; gone once the dialog has been closed and released.
    QDialog* dialog() const;
    QFileDialog* browser() const;
    QPushButton* saveButton() const;

private:
    void chosen(const std::string& typed);
    void finish(const std::string& destination);
    void ended(bool confirmed);

    QPointer<QDialog> dialog_;
    QPointer<QWidget> accessory_;
    std::vector<std::string> allowedContentTypes_;
    ExportSavePanelDelegate* delegate_ = nullptr;
    std::optional<std::string> url_;
    std::function<void(bool)> completion_;
};

// A new export dialog, as the window's presenter makes one for each export.
std::shared_ptr<ExportSavePanelSurface> makeSystemSavePanel();

} // namespace vantiro
