/*
 * Carries setting values between their remembered form and the draft being edited, and turns the
 * scope and background choices into strings and back. Going into a draft is forgiving: each
 * declared setting gets an entry, with the default standing in for a value that does not fit.
 * Coming out is strict: one bad entry voids the whole result. Both directions walk the
 * descriptor's settings, not the incoming keys, which is how undeclared keys drop out.
 */
#include "DrawExport/Contracts/ExportFormatDescriptor.hpp"
#include "DrawExport/Contracts/ExportOptions.hpp"
#include "DrawExport/Contracts/ExportSettings.hpp"

#include <cmath>

namespace vantiro {

namespace {

// NaN would already fail the comparison; the finite test is what stops positive infinity.
bool isUsableScale(double x) {
    return std::isfinite(x) && x > 0;
}

} // namespace

ExportSettingDraftValue ExportSettingDraftValue::from(const ExportSettingValue& resolved) {
    if (const bool* b = resolved.asBoolean())
        return boolean(*b);
    // The variant has only two alternatives, so a value that is not a boolean must hold a number
    // and the pointer is not null.
    return number(*resolved.asNumber());
}

// An entry whose number is absent still comes back as a present draft value, whereas `numberValue`
// reports it the same way as a missing entry.
std::optional<ExportSettingDraftValue> ExportSettingDraft::value(const ExportSettingID& id) const {
    const auto found = values.find(id);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

void ExportSettingDraft::setValue(ExportSettingDraftValue value, const ExportSettingID& id) {
    values.insert_or_assign(id, std::move(value));
}

std::optional<bool> ExportSettingDraft::booleanValue(const ExportSettingID& id) const {
    const auto found = values.find(id);
    if (found == values.end())
        return std::nullopt;
    // Null when the entry holds a number, so a wrong type reads like a missing key.
    const bool* b = std::get_if<bool>(&found->second.value);
    return b != nullptr ? std::optional(*b) : std::nullopt;
}

std::optional<double> ExportSettingDraft::numberValue(const ExportSettingID& id) const {
    const auto found = values.find(id);
    if (found == values.end())
        return std::nullopt;
    const auto* x = std::get_if<std::optional<double>>(&found->second.value);
    if (x == nullptr || !*x || !std::isfinite(**x))
        return std::nullopt;
    return **x;
}

ExportSettingValue ExportSettingDescriptor::defaultValue() const {
    if (const auto* b = std::get_if<ExportSettingKind::Boolean>(&kind.value))
        return ExportSettingValue::boolean(b->defaultValue);
    // A scale's default must itself be finite and above 0: `resolvedValues` puts it in the draft
    // unchecked, and `validatedValues` would then refuse it.
    return ExportSettingValue::number(std::get<ExportSettingKind::Scale>(kind.value).defaultValue);
}

std::optional<ExportSettingValue>
ExportSettingDescriptor::validatedValue(const ExportSettingValue& value) const {
    if (std::holds_alternative<ExportSettingKind::Boolean>(kind.value))
        return value.asBoolean() != nullptr ? std::optional(value) : std::nullopt;
    const double* x = value.asNumber();
    // Presets are not consulted: with presets 1, 2 and 3, a value of 2.5 passes unchanged.
    return x != nullptr && isUsableScale(*x) ? std::optional(value) : std::nullopt;
}

// The pointer refers into `settings`, so it lasts only until that vector is changed or destroyed.
const ExportSettingDescriptor* ExportFormatDescriptor::setting(const ExportSettingID& id) const {
    for (const ExportSettingDescriptor& descriptor : settings)
        if (descriptor.id == id)
            return &descriptor;
    return nullptr;
}

ExportSettingDraft ExportFormatDescriptor::resolvedValues(const ExportSettingValues& remembered) const {
    ExportSettingDraft draft;
    for (const ExportSettingDescriptor& descriptor : settings) {
        const auto found = remembered.find(descriptor.id);
        // A remembered scale of -1 fails validation and becomes empty, so the default is used
        // below, just as for a key never remembered.
        const std::optional<ExportSettingValue> value =
            found != remembered.end() ? descriptor.validatedValue(found->second) : std::nullopt;
        draft.setValue(ExportSettingDraftValue::from(value.value_or(descriptor.defaultValue())),
                       descriptor.id);
    }
    return draft;
}

std::optional<ExportSettingValues>
ExportFormatDescriptor::validatedValues(const ExportSettingDraft& draft) const {
    ExportSettingValues values;
    for (const ExportSettingDescriptor& descriptor : settings) {
        const auto found = draft.values.find(descriptor.id);
        if (found == draft.values.end())
            return std::nullopt;
        if (std::holds_alternative<ExportSettingKind::Boolean>(descriptor.kind.value)) {
            const bool* b = std::get_if<bool>(&found->second.value);
            if (b == nullptr)
                return std::nullopt;
            values.insert_or_assign(descriptor.id, ExportSettingValue::boolean(*b));
        } else {
            const auto* x = std::get_if<std::optional<double>>(&found->second.value);
            // Stricter than `numberValue`: a draft scale of 0 can be read there but ends the
            // validation here.
            if (x == nullptr || !*x || !isUsableScale(**x))
                return std::nullopt;
            values.insert_or_assign(descriptor.id, ExportSettingValue::number(**x));
        }
    }
    return values;
}

namespace ExportContentScopes {

std::string_view rawValue(ExportContentScope scope) {
    return scope == ExportContentScope::selection ? "selection" : "entireDrawing";
}

std::optional<ExportContentScope> fromRawValue(std::string_view text) {
    // Comparing through `rawValue` keeps both directions in step; the match is exact, so
    // "Selection" gives nothing. A new scope needs its own string there and a place in `all`.
    for (ExportContentScope scope : all)
        if (rawValue(scope) == text)
            return scope;
    return std::nullopt;
}

} // namespace ExportContentScopes

namespace ExportBackgroundModes {

std::string_view rawValue(ExportBackgroundMode mode) {
    // Any mode other than transparent is written as "document", so a further mode would need its
    // own case to survive the round trip.
    return mode == ExportBackgroundMode::transparent ? "transparent" : "document";
}

std::optional<ExportBackgroundMode> fromRawValue(std::string_view text) {
    for (ExportBackgroundMode mode : all)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

} // namespace ExportBackgroundModes

} // namespace vantiro
