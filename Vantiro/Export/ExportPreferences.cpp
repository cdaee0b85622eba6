/*
 * Builds export preferences from the registry's defaults and from a stored record, and hashes
 * them. Reading a record starts with a full set of defaults and replaces a field only when the
 * stored value passes its check, so a bad field costs only itself. Settings take a longer path:
 * the record's version decides where they are looked up, candidate() turns each into a typed
 * value, and the registry's descriptor accepts or refuses it.
 */
#include "Vantiro/Export/ExportPreferences.hpp"

#include "Vantiro/Export/ExportPreferencesRecord.hpp"

#include <cmath>
#include <functional>
#include <string_view>

namespace vantiro {

namespace {

// Formats and settings written by the first version of the record, which knew only this one setting.
constexpr std::string_view versionOneFormat = "svg";
constexpr std::string_view versionOneSetting = "svg.embedFonts";

ExportSettingValues defaultValues(const ExportFormatDescriptor& descriptor) {
    ExportSettingValues values;
    for (const ExportSettingDescriptor& setting : descriptor.settings)
        values.insert_or_assign(setting.id, setting.defaultValue());
    return values;
}

// A stored setting counts only when exactly one of its two fields is present: a boolean alone or a
// finite number alone. With both or neither its type is ambiguous, and the default stays.
std::optional<ExportSettingValue> candidate(const StoredSettingValue& stored) {
    if (stored.boolean && !stored.number)
        return ExportSettingValue::boolean(*stored.boolean);
    if (!stored.boolean && stored.number && std::isfinite(*stored.number))
        return ExportSettingValue::number(*stored.number);
    return std::nullopt;
}

ExportSettingValues sanitizedSettings(const ExportFormatDescriptor& descriptor, ExportSettingValues defaults,
                                      const ExportPreferencesRecord& record) {
    std::map<std::string, StoredSettingValue> stored;
    // Version 1 kept its one setting at the top level, so it is moved under its identifier and
    // then checked like the others. For formats other than "svg" nothing is stored and the
    // defaults remain. The empty record has no version and no formats and also ends with the
    // defaults.
    if (record.version == 1) {
        if (descriptor.id.rawValue == versionOneFormat && record.embedFonts)
            stored.emplace(std::string(versionOneSetting),
                           StoredSettingValue{*record.embedFonts, std::nullopt});
    } else if (record.formats) {
        const auto format = record.formats->formats.find(descriptor.id.rawValue);
        if (format != record.formats->formats.end())
            stored = format->second.values;
    }
    // The loop runs over what was stored, not over the descriptor, so an identifier the descriptor
    // lacks is passed over and a setting missing from the record keeps its default.
    for (const auto& [id, value] : stored) {
        const ExportSettingDescriptor* setting = descriptor.setting(ExportSettingID{id});
        const std::optional<ExportSettingValue> proposed = candidate(value);
        if (setting == nullptr || !proposed)
            continue;
        // What validatedValue returns is kept, not the value that was proposed.
        if (const std::optional<ExportSettingValue> accepted = setting->validatedValue(*proposed))
            defaults.insert_or_assign(setting->id, *accepted);
    }
    return defaults;
}

} // namespace

ExportPreferences ExportPreferences::defaults(const ExportFormatRegistry& registry) {
    ExportPreferences preferences;
    preferences.lastFormat = registry.defaultFormatID().value_or(ExportFormatID{});
    for (const ExportFormatDescriptor& descriptor : registry.descriptors())
        preferences.formatSettings.emplace(descriptor.id, defaultValues(descriptor));
    return preferences;
}

ExportPreferences ExportPreferences::fromRecord(const ExportPreferencesRecord& record,
                                                const ExportFormatRegistry& registry) {
    ExportPreferences preferences = defaults(registry);
    if (record.padding && ExportCommonOptions::isValidPadding(*record.padding))
        preferences.padding = *record.padding;
    // Any other text, or none, leaves the document background from the defaults.
    if (record.background == "transparent")
        preferences.background = ExportBackgroundMode::transparent;
    const std::optional<ExportFormatID> stored =
        record.lastFormat ? std::optional(ExportFormatID{*record.lastFormat}) : std::nullopt;
    // The registry decides what a missing or unknown identifier becomes; if it offers no format,
    // the identifier is empty.
    preferences.lastFormat = registry.resolvedFormatID(stored).value_or(ExportFormatID{});
    // The defaults already hold an entry per format, and emplace does not replace an existing key,
    // so without the clear the stored settings would be lost.
    preferences.formatSettings.clear();
    for (const ExportFormatDescriptor& descriptor : registry.descriptors())
        preferences.formatSettings.emplace(descriptor.id,
                                           sanitizedSettings(descriptor, defaultValues(descriptor), record));
    return preferences;
}

} // namespace vantiro

std::size_t
std::hash<vantiro::ExportPreferences>::operator()(const vantiro::ExportPreferences& preferences) const {
    // The result depends on the order of the calls. The maps iterate in key order, so equal
    // preferences feed their values in the same sequence.
    const auto mix = [](std::size_t seed, std::size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
    };
    // Both zeros are one padding.
    std::size_t seed = std::hash<double>{}(preferences.padding == 0 ? 0.0 : preferences.padding);
    seed =
        mix(seed,
            std::hash<std::string_view>{}(vantiro::ExportBackgroundModes::rawValue(preferences.background)));
    seed = mix(seed, std::hash<vantiro::ExportFormatID>{}(preferences.lastFormat));
    for (const auto& [format, values] : preferences.formatSettings) {
        seed = mix(seed, std::hash<vantiro::ExportFormatID>{}(format));
        for (const auto& [setting, value] : values) {
            seed = mix(seed, std::hash<vantiro::ExportSettingID>{}(setting));
            const double* number = value.asNumber();
            // The added 1 keeps false from hashing like the number 0 where both hash to 0. A value
            // that is not a number is taken to be a boolean.
            seed = mix(seed, number ? std::hash<double>{}(*number == 0 ? 0.0 : *number)
                                    : std::hash<bool>{}(*value.asBoolean()) + 1);
        }
    }
    return seed;
}
