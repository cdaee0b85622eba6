// The export dialog as its presenter drives it: the allowed file type, the name field, the accessory, the
// delegate that may refuse a destination, the Save button, the chosen path and the beginning, as a sheet on
// the document window or free-standing. A scripted panel stands in for the real one in tests.
#pragma once

#include <QWidget>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// Why a confirmed destination was refused; the dialog shows it and stays open.
struct ExportSavePanelRefusal {
    static constexpr const char* domain = "com.vantiro.mac.export";
    static constexpr int code = 1;
    std::string localizedDescription;
    std::string localizedRecoverySuggestion;

    bool operator==(const ExportSavePanelRefusal&) const = default;
};

class ExportSavePanelDelegate {
public:
    virtual ~ExportSavePanelDelegate() = default;
    // Asked for the path the user confirms, before the dialog ends.
    virtual std::expected<void, ExportSavePanelRefusal> validate(const std::string& path) = 0;
};

class ExportSavePanelSurface {
public:
    virtual ~ExportSavePanelSurface() = default;

    // MIME type names; the name field's extension follows the first.
    virtual std::vector<std::string> allowedContentTypes() const = 0;
    virtual void setAllowedContentTypes(std::vector<std::string> types) = 0;
    virtual std::string nameFieldStringValue() const = 0;
    virtual void setNameFieldStringValue(const std::string& name) = 0;
    virtual QWidget* accessoryView() const = 0;
    // The panel takes the view.
    virtual void setAccessoryView(std::unique_ptr<QWidget> view) = 0;
    virtual bool canCreateDirectories() const = 0;
    virtual void setCanCreateDirectories(bool can) = 0;
    // The folder the panel shows.
    virtual std::string directory() const = 0;
    virtual void setDirectory(const std::string& folder) = 0;
    // Not owned; cleared by whoever goes first.
    virtual ExportSavePanelDelegate* delegate() const = 0;
    virtual void setDelegate(ExportSavePanelDelegate* delegate) = 0;
    virtual bool isDefaultButtonEnabled() const = 0;
    virtual void setDefaultButtonEnabled(bool enabled) = 0;
    virtual std::optional<std::string> url() const = 0;
    // Returns at once; the completion runs once, on the main thread, with true exactly when the user
    // confirmed a destination.
    virtual void begin(QWidget* window, std::function<void(bool confirmed)> completion) = 0;
};

} // namespace vantiro
