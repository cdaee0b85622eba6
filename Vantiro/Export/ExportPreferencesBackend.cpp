#include "Vantiro/Export/ExportPreferencesBackend.hpp"

#include "Vantiro/Defaults/DrawingDefaultsBackend.hpp"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace vantiro {

namespace {

QString qString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ExportPreferencesBackend ExportPreferencesBackend::inert() {
    return {[] { return std::optional<std::string>(); }, [](const std::string&) {}};
}

ExportPreferencesBackend ExportPreferencesBackend::settings(const std::optional<std::string>& suite) {
    // One settings object for the backend's life: QSettings writes its file from the event loop and when
    // it is destroyed.
    const auto store = std::make_shared<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope, qString(DrawingDefaultsBackend::organization),
        suite ? QString::fromStdString(*suite) : qString(DrawingDefaultsBackend::standardDomain));
    const QString key = qString(settingsKey);
    return {
        [store, key]() -> std::optional<std::string> {
            const QVariant value = store->value(key);
            if (value.typeId() != QMetaType::QByteArray)
                return std::nullopt;
            return value.toByteArray().toStdString();
        },
        [store, key](const std::string& bytes) {
            store->setValue(key, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        },
    };
}

ExportPreferencesBackend makeExportPreferencesBackend(std::span<const std::string> arguments) {
    const auto found = std::ranges::find(arguments, ExportPreferencesBackend::suiteArgument);
    if (found == arguments.end())
        return ExportPreferencesBackend::settings(std::nullopt);
    const auto suite = std::next(found);
    // The suite name becomes a file name: "/" or ".." would reach a file outside the settings folder.
    if (suite == arguments.end() || !DrawingDefaultsBackend::isUsableSuiteName(*suite))
        return ExportPreferencesBackend::inert();
    return ExportPreferencesBackend::settings(*suite);
}

} // namespace vantiro
