/*
 * Keeps the remembered export choices in memory and in step with stored bytes. The constructor
 * reads and decodes them once; after that update() replaces the value, tells the listeners and
 * only then writes. Either function of the backend may be empty, and that direction is then
 * skipped.
 */
#include "Vantiro/Export/SharedExportPreferencesStore.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportPreferencesRecord.hpp"

namespace vantiro {

SharedExportPreferencesStore::SharedExportPreferencesStore(ExportPreferencesBackend backend,
                                                           const ExportFormatRegistry& registry,
                                                           QObject* parent)
    : QObject(parent), backend_(std::move(backend)), registry_(&registry) {
    MainThread::require("SharedExportPreferencesStore");
    // The string must stay alive until decoding is done, because the string_view passed on points
    // into it.
    const std::optional<std::string> stored = backend_.read ? backend_.read() : std::nullopt;
    exportPreferences_ = ExportPreferences::fromRecord(
        decodeExportPreferencesRecord(stored ? std::optional<std::string_view>(*stored) : std::nullopt),
        registry);
}

std::unique_ptr<SharedExportPreferencesStore>
SharedExportPreferencesStore::makeFromLaunchArguments(std::span<const std::string> arguments) {
    return std::make_unique<SharedExportPreferencesStore>(makeExportPreferencesBackend(arguments),
                                                          ExportFormatRegistry::standard());
}

void SharedExportPreferencesStore::update(const ExportPreferences& preferences) {
    MainThread::require("SharedExportPreferencesStore::update");
    if (preferences == exportPreferences_)
        return;
    // Listeners still read the old value through exportPreferences() here, and the new one from
    // the next signal on.
    emit exportPreferencesWillChange();
    exportPreferences_ = preferences;
    emit exportPreferencesChanged(exportPreferences_);
    const std::optional<std::string> bytes = ExportPreferencesRecord::fromPreferences(preferences).encoded();
    if (bytes && backend_.write)
        backend_.write(*bytes);
}

} // namespace vantiro
