// The one application-wide holder of the remembered export choices, shared by every window: read once at
// start-up from its backend and sanitised against the format registry, replaced after each successful
// export and written back as a version 2 record. Main thread only.
#pragma once

#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "Vantiro/Export/ExportPreferences.hpp"
#include "Vantiro/Export/ExportPreferencesBackend.hpp"

#include <QObject>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vantiro {

class SharedExportPreferencesStore : public QObject {
    Q_OBJECT

public:
    // Reads the backend; writes nothing. The registry must outlive the store.
    SharedExportPreferencesStore(ExportPreferencesBackend backend, const ExportFormatRegistry& registry,
                                 QObject* parent = nullptr);
    // Over the backend the process arguments select (the program's path first) and the standard registry.
    static std::unique_ptr<SharedExportPreferencesStore>
    makeFromLaunchArguments(std::span<const std::string> arguments);

    const ExportPreferences& exportPreferences() const { return exportPreferences_; }
    const ExportFormatRegistry& registry() const { return *registry_; }

    // An equal value changes nothing and writes nothing; a record that cannot be encoded is not written,
    // the new value stays.
    void update(const ExportPreferences& preferences);

    // The folder of the program's last export from any window, for the run only; none before the first.
    const std::optional<std::string>& lastExportFolder() const { return lastExportFolder_; }
    void setLastExportFolder(std::string folder) { lastExportFolder_ = std::move(folder); }

signals:
    // Before a new value takes effect, then with it.
    void exportPreferencesWillChange();
    void exportPreferencesChanged(const vantiro::ExportPreferences& preferences);

private:
    ExportPreferencesBackend backend_;
    const ExportFormatRegistry* registry_;
    ExportPreferences exportPreferences_;
    std::optional<std::string> lastExportFolder_;
};

} // namespace vantiro
