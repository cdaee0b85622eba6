/*
 * Turns launch arguments into a pair of functions that read and write one record's bytes under a
 * settings key. The arguments choose between the standard settings file, a named suite's file and
 * a storage that keeps nothing; the suite name is checked before settings is called with it. Both
 * functions share one QSettings object, so copies of the storage work on the same settings.
 */
#include "Vantiro/Defaults/SettingsRecordStorage.hpp"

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

SettingsRecordStorage SettingsRecordStorage::inert() {
    return {[] { return std::optional<std::string>(); }, [](const std::string&) {}};
}

SettingsRecordStorage SettingsRecordStorage::settings(const std::optional<std::string>& suite,
                                                      std::string_view key) {
    // One settings object for the storage's life: its writes reach the file from the event loop and when
    // it goes, as QSettings does.
    const auto store =
        std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope, qString(organization),
                                    suite ? QString::fromStdString(*suite) : qString(standardDomain));
    const QString settingsKey = qString(key);
    return {
        [store, settingsKey]() -> std::optional<std::string> {
            const QVariant value = store->value(settingsKey);
            // A missing key gives an invalid variant, and an entry kept as plain text comes back
            // as a string; both count as no record.
            if (value.typeId() != QMetaType::QByteArray)
                return std::nullopt;
            return value.toByteArray().toStdString();
        },
        [store, settingsKey](const std::string& bytes) {
            store->setValue(settingsKey, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        },
    };
}

bool SettingsRecordStorage::isUsableSuiteName(std::string_view suite) {
    // Two dots are refused anywhere in the name, so "a..b" fails as ".." does, while "a.b" passes.
    return !suite.empty() && suite.find('/') == std::string_view::npos &&
           suite.find("..") == std::string_view::npos;
}

SettingsRecordStorage SettingsRecordStorage::fromLaunchArguments(std::span<const std::string> arguments,
                                                                 std::string_view suiteArgument,
                                                                 std::string_view key) {
    const auto found = std::ranges::find(arguments, suiteArgument);
    if (found == arguments.end())
        return settings(std::nullopt, key);
    // When the argument comes last this is the end iterator, so the end test must stay ahead of
    // the dereference below.
    const auto suite = std::next(found);
    // The suite name becomes a file name: "/" or ".." would reach a file outside the settings folder.
    if (suite == arguments.end() || !isUsableSuiteName(*suite))
        return inert();
    return settings(*suite, key);
}

} // namespace vantiro
