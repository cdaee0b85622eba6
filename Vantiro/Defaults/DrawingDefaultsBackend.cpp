/*
 * Builds the pair of functions that load and store the bytes of the drawing defaults, and chooses
 * from the launch arguments what stands behind them. Without the suite argument it is the
 * application's own settings, with a usable name after it that suite. An unusable or missing name
 * gives the inert pair, which loads nothing and drops what it is given, so the application's own
 * defaults stay untouched.
 */
#include "Vantiro/Defaults/DrawingDefaultsBackend.hpp"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace vantiro {

DrawingDefaultsBackend DrawingDefaultsBackend::inert() {
    return {[] { return std::optional<std::string>(); }, [](const std::string&) {}};
}

DrawingDefaultsBackend DrawingDefaultsBackend::settings(std::optional<std::string> suite) {
    // One settings object for the backend's life: its writes reach the file from the event loop and when
    // it goes, as QSettings does.
    const auto store =
        std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QString::fromUtf8(organization.data(), organization.size()),
                                    suite ? QString::fromStdString(*suite)
                                          : QString::fromUtf8(standardDomain.data(), standardDomain.size()));
    const QString key = QString::fromUtf8(settingsKey.data(), settingsKey.size());
    // Both functions share the one store, which lives until the last copy of either is gone.
    return {
        [store, key]() -> std::optional<std::string> {
            const QVariant value = store->value(key);
            // A value of another type under the key counts as nothing stored and is not converted.
            if (value.typeId() != QMetaType::QByteArray)
                return std::nullopt;
            return value.toByteArray().toStdString();
        },
        [store, key](const std::string& bytes) {
            store->setValue(key, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        },
    };
}

bool DrawingDefaultsBackend::isUsableSuiteName(std::string_view suite) {
    return !suite.empty() && suite.find('/') == std::string_view::npos &&
           suite.find("..") == std::string_view::npos;
}

DrawingDefaultsBackend makeDrawingDefaultsBackend(std::span<const std::string> arguments) {
    // The first occurrence decides, and the argument right after it is the name.
    const auto found = std::ranges::find(arguments, DrawingDefaultsBackend::suiteArgument);
    if (found == arguments.end())
        return DrawingDefaultsBackend::settings(std::nullopt);
    const auto suite = std::next(found);
    // A name with "/" or ".." would reach a file outside the settings folder.
    if (suite == arguments.end() || !DrawingDefaultsBackend::isUsableSuiteName(*suite))
        return DrawingDefaultsBackend::inert();
    return DrawingDefaultsBackend::settings(*suite);
}

} // namespace vantiro
