// A format's settings: what each holds and its default, the resolved values remembered between exports,
// and the draft the export sheet edits (a number the user's text did not give is held as absent).
#pragma once

#include "DrawExport/Contracts/ExportIdentifiers.hpp"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantiro {

struct ExportSettingKind {
    struct Boolean {
        bool defaultValue = false;
        bool operator==(const Boolean&) const = default;
    };
    // A positive factor; the presets are the fixed choices offered beside a custom value.
    struct Scale {
        std::vector<double> presets;
        double defaultValue = 1;
        bool operator==(const Scale&) const = default;
    };
    std::variant<Boolean, Scale> value;

    bool operator==(const ExportSettingKind&) const = default;
};

struct ExportSettingValue {
    std::variant<bool, double> value;

    static ExportSettingValue boolean(bool b) { return {b}; }
    static ExportSettingValue number(double x) { return {x}; }
    const bool* asBoolean() const { return std::get_if<bool>(&value); }
    const double* asNumber() const { return std::get_if<double>(&value); }

    bool operator==(const ExportSettingValue&) const = default;
};

struct ExportSettingDraftValue {
    std::variant<bool, std::optional<double>> value;

    static ExportSettingDraftValue boolean(bool b) { return {b}; }
    static ExportSettingDraftValue number(std::optional<double> x) { return {x}; }
    static ExportSettingDraftValue from(const ExportSettingValue& resolved);

    bool operator==(const ExportSettingDraftValue&) const = default;
};

using ExportSettingValues = std::map<ExportSettingID, ExportSettingValue>;

struct ExportSettingDraft {
    // Keys no setting of the format declares are carried and ignored.
    std::map<ExportSettingID, ExportSettingDraftValue> values;

    std::optional<ExportSettingDraftValue> value(const ExportSettingID& id) const;
    void setValue(ExportSettingDraftValue value, const ExportSettingID& id);
    std::optional<bool> booleanValue(const ExportSettingID& id) const;
    // A present, finite number of any sign.
    std::optional<double> numberValue(const ExportSettingID& id) const;

    bool operator==(const ExportSettingDraft&) const = default;
};

struct ExportSettingDescriptor {
    ExportSettingID id;
    std::string title;
    ExportSettingKind kind;

    ExportSettingValue defaultValue() const;
    // The value when it fits the kind: a boolean for a boolean, a finite number above 0 for a scale.
    std::optional<ExportSettingValue> validatedValue(const ExportSettingValue& value) const;

    bool operator==(const ExportSettingDescriptor&) const = default;
};

} // namespace vantiro
