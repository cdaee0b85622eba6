/*
 * Converts the export preferences to and from their stored JSON. Reading goes from bytes to JSON
 * to a record of optional fields, where a missing or mistyped key simply stays empty; whether a
 * value makes sense for a format is not judged here. Writing goes from preferences to a record in
 * the current version and then to compact text, which is given up as a whole if one part can't be
 * written. The settings keep their type in both directions by using either the "boolean" or the
 * "number" field.
 */
#include "Vantiro/Export/ExportPreferencesRecord.hpp"

#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/JSON/JSONWriter.hpp"
#include "Vantiro/Export/ExportPreferences.hpp"

#include <cmath>
#include <expected>

namespace vantiro {

namespace {

// Like its siblings below, gives nothing both for a missing key and for a value of another type,
// so callers can't tell the two apart.
std::optional<double> numberIn(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object[key];
    const std::optional<JSONNumber> number = value ? value->asNumber() : std::nullopt;
    return number ? std::optional(number->value()) : std::nullopt;
}

std::optional<bool> booleanIn(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object[key];
    return value ? value->asBoolean() : std::nullopt;
}

std::optional<std::string> stringIn(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object[key];
    const std::optional<std::string_view> text = value ? value->asString() : std::nullopt;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// A whole number; 2.0 is 2, 2.5 is mistyped.
std::optional<std::int64_t> integerIn(const JSONObject& object, std::string_view key) {
    const std::optional<double> number = numberIn(object, key);
    // The limit comes before the cast because converting a double outside the range of int64 is
    // undefined. 9.0e15 also lies below 2 to the power 53, where doubles still hold each whole
    // number exactly. NaN fails the comparison with its truncation, infinity the limit.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

std::optional<StoredFormats> formatsIn(const JSONObject& object) {
    const JSONValue* value = object["formats"];
    const JSONObject* formats = value ? value->asObject() : nullptr;
    // Nothing here means that "formats" is absent or not an object; an empty object gives a
    // StoredFormats without entries.
    if (formats == nullptr)
        return std::nullopt;
    StoredFormats stored;
    for (const JSONObject::Member& format : formats->members()) {
        const JSONObject* settings = format.value.asObject();
        // A format that is not an object is skipped alone, and its neighbours are still read.
        if (settings == nullptr)
            continue;
        StoredFormatSettings values;
        for (const JSONObject::Member& setting : settings->members()) {
            const JSONObject* fields = setting.value.asObject();
            // An object with neither field is still stored, with both optionals empty; it is
            // dropped later, when the preferences are built.
            if (fields != nullptr)
                values.values.insert_or_assign(setting.key, StoredSettingValue{booleanIn(*fields, "boolean"),
                                                                               numberIn(*fields, "number")});
        }
        stored.formats.insert_or_assign(format.key, std::move(values));
    }
    return stored;
}

} // namespace

ExportPreferencesRecord decodeExportPreferencesRecord(const std::optional<std::string_view>& data) {
    if (!data)
        return {};
    const std::expected<JSONValue, JSONValueError> value =
        JSONValue::decode(*data, JSONValue::Limits::defaults());
    // Text that doesn't decode and JSON that isn't an object both end as a null pointer here.
    const JSONObject* object = value ? value->asObject() : nullptr;
    if (object == nullptr)
        return {};
    ExportPreferencesRecord record;
    record.version = integerIn(*object, "version");
    // An absent version differs from both numbers too, so a record without one is dropped before
    // its other fields are read.
    if (record.version != 1 && record.version != 2)
        return {};
    record.padding = numberIn(*object, "padding");
    record.background = stringIn(*object, "background");
    record.lastFormat = stringIn(*object, "lastFormat");
    record.formats = formatsIn(*object);
    // Read whatever the version is; the conversion to preferences looks at it only for version 1.
    record.embedFonts = booleanIn(*object, "embedFonts");
    return record;
}

ExportPreferencesRecord ExportPreferencesRecord::fromPreferences(const ExportPreferences& preferences) {
    ExportPreferencesRecord record;
    record.version = currentVersion;
    record.padding = preferences.padding;
    record.background = std::string(ExportBackgroundModes::rawValue(preferences.background));
    record.lastFormat = preferences.lastFormat.rawValue;
    StoredFormats formats;
    for (const auto& [format, values] : preferences.formatSettings) {
        // The lookup creates the entry, so a format without settings is also recorded, as an empty
        // object.
        StoredFormatSettings& stored = formats.formats[format.rawValue];
        for (const auto& [setting, value] : values) {
            const double* number = value.asNumber();
            // Exactly one of the two fields is filled, which is what reading the preferences back
            // requires.
            stored.values.insert_or_assign(setting.rawValue,
                                           number ? StoredSettingValue{std::nullopt, *number}
                                                  : StoredSettingValue{*value.asBoolean(), std::nullopt});
        }
    }
    record.formats = std::move(formats);
    return record;
}

std::optional<std::string> ExportPreferencesRecord::encoded() const {
    JSON::Writer writer(JSON::Layout::compact);
    // Collects the failures of the whole run. In each update the writer's call stands left of the
    // &&, so it runs even after an earlier failure; the other way round it would be skipped, and
    // keys and values would no longer pair up.
    bool written = true;
    writer.beginObject();
    if (version) {
        writer.key("version");
        written = writer.number(static_cast<double>(*version)) && written;
    }
    if (padding) {
        writer.key("padding");
        written = writer.number(*padding) && written;
    }
    if (background) {
        writer.key("background");
        written = writer.string(*background) && written;
    }
    if (lastFormat) {
        writer.key("lastFormat");
        written = writer.string(*lastFormat) && written;
    }
    if (formats) {
        writer.key("formats");
        writer.beginObject();
        for (const auto& [format, settings] : formats->formats) {
            // Format and setting identifiers are data, so writing them as keys can fail and is
            // checked, unlike the fixed key names.
            written = writer.key(format) && written;
            writer.beginObject();
            for (const auto& [setting, value] : settings.values) {
                written = writer.key(setting) && written;
                writer.beginObject();
                if (value.boolean) {
                    writer.key("boolean");
                    writer.boolean(*value.boolean);
                }
                if (value.number) {
                    writer.key("number");
                    written = writer.number(*value.number) && written;
                }
                writer.endObject();
            }
            writer.endObject();
        }
        writer.endObject();
    }
    if (embedFonts) {
        writer.key("embedFonts");
        writer.boolean(*embedFonts);
    }
    writer.endObject();
    // One failed value discards the complete text, so a partial record is never returned.
    if (!written)
        return std::nullopt;
    return writer.take();
}

} // namespace vantiro
