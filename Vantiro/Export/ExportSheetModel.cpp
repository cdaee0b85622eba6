/*
 * Holds what has been entered in an export sheet and derives a status or an export job from it on
 * each read. The setters replace one value and emit changed(), after which a reader calls
 * validation() again. Data runs from the raw texts and fields through commonOptions() and
 * settingDraft() into a prepared document, which the format's backend evaluates for validation()
 * or turns into a job for confirm(). Neither can succeed until setPreparation() has delivered the
 * prepared drawing.
 */
#include "Vantiro/Export/ExportSheetModel.hpp"

#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Export/ExportNumberFormat.hpp"

#include <algorithm>

namespace vantiro {

namespace {

ExportFailure failure(ExportFailure::Kind kind) {
    return ExportFailure::of(kind);
}

// Turns a resolved value into what the sheet edits. With presets 1, 2 and 3, a value of 2 gives
// the preset 2 with custom mode off, while 1.5 turns custom mode on, becomes the custom text and
// leaves the default as the preset.
ExportSettingField initialField(const ExportSettingDescriptor& setting, const ExportSettingDraft& resolved,
                                const QLocale& locale) {
    if (const auto* boolean = std::get_if<ExportSettingKind::Boolean>(&setting.kind.value))
        return ExportSettingField::boolean(resolved.booleanValue(setting.id).value_or(boolean->defaultValue));
    // Any kind but Boolean is taken to be Scale; std::get throws on another one, so a new kind
    // needs its own branch before this line.
    const auto& scale = std::get<ExportSettingKind::Scale>(setting.kind.value);
    const double value = resolved.numberValue(setting.id).value_or(scale.defaultValue);
    // The comparison is exact, so a value that differs from a preset only by rounding counts as
    // custom.
    const bool isPreset = std::ranges::find(scale.presets, value) != scale.presets.end();
    return ExportSettingField::scale(!isPreset, isPreset ? value : scale.defaultValue,
                                     formatExportNumberExactly(value, locale));
}

} // namespace

// Members initialise in their declared order, where locale_ comes before paddingText_ and fields_.
// Those two read the member because the parameter has been moved from by then.
ExportSheetModel::ExportSheetModel(const ExportFormatRegistry& registry, bool isSelectionAvailable,
                                   const ExportPreferences& preferences, QLocale locale)
    : registry_(&registry), isSelectionAvailable_(isSelectionAvailable), locale_(std::move(locale)),
      formatID_(registry.resolvedFormatID(preferences.lastFormat).value_or(preferences.lastFormat)),
      scope_(isSelectionAvailable ? ExportContentScope::selection : ExportContentScope::entireDrawing),
      background_(preferences.background), paddingText_(formatExportNumber(preferences.padding, locale_)),
      fields_(makeFields(registry, preferences.formatSettings, locale_)) {}

void ExportSheetModel::published() {
    emit changed();
}

void ExportSheetModel::setFormatID(ExportFormatID formatID) {
    MainThread::require("ExportSheetModel::setFormatID");
    formatID_ = std::move(formatID);
    published();
}

void ExportSheetModel::setScope(ExportContentScope scope) {
    MainThread::require("ExportSheetModel::setScope");
    scope_ = scope;
    published();
}

void ExportSheetModel::setBackground(ExportBackgroundMode background) {
    MainThread::require("ExportSheetModel::setBackground");
    background_ = background;
    published();
}

void ExportSheetModel::setPaddingText(std::string text) {
    MainThread::require("ExportSheetModel::setPaddingText");
    paddingText_ = std::move(text);
    published();
}

void ExportSheetModel::setPreparation(PreparationState preparation) {
    MainThread::require("ExportSheetModel::setPreparation");
    preparation_ = std::move(preparation);
    published();
}

// The fallback serves only readers of a descriptor: formatID_ stays as it is, and validation() and
// confirm() look the backend up themselves and answer invalidOptions when there is none. The empty
// descriptor is static because a reference to it is returned.
const ExportFormatDescriptor& ExportSheetModel::currentDescriptor() const {
    if (const AnyExportFormatBackend* backend = registry_->backend(formatID_))
        return backend->descriptor();
    // No caller builds a registry without formats; an empty descriptor keeps the sheet invalid then.
    static const ExportFormatDescriptor none;
    return registry_->backends().empty() ? none : registry_->backends().front().descriptor();
}

// background_ is left alone, so a choice the current format lacks comes back once a format that
// supports it is chosen.
ExportBackgroundMode ExportSheetModel::effectiveBackground() const {
    const std::vector<ExportBackgroundMode>& supported = currentDescriptor().supportedBackgrounds;
    if (std::ranges::find(supported, background_) != supported.end())
        return background_;
    return supported.empty() ? ExportBackgroundMode::document : supported.front();
}

std::optional<ExportSettingField> ExportSheetModel::field(const ExportSettingID& id) const {
    const auto format = fields_.find(formatID_);
    if (format == fields_.end())
        return std::nullopt;
    const auto found = format->second.find(id);
    return found == format->second.end() ? std::nullopt : std::optional(found->second);
}

void ExportSheetModel::setField(ExportSettingField field, const ExportSettingID& id) {
    MainThread::require("ExportSheetModel::setField");
    fields_[formatID_].insert_or_assign(id, std::move(field));
    published();
}

// Walks the descriptor's settings rather than the stored fields, so a stored id that the format
// does not declare stays out of the draft. An unknown format gives an empty draft.
ExportSettingDraft ExportSheetModel::settingDraft(const ExportFormatID& formatID) const {
    ExportSettingDraft draft;
    const AnyExportFormatBackend* backend = registry_->backend(formatID);
    const auto format = fields_.find(formatID);
    if (backend == nullptr || format == fields_.end())
        return draft;
    for (const ExportSettingDescriptor& setting : backend->descriptor().settings) {
        const auto found = format->second.find(setting.id);
        if (found == format->second.end())
            continue;
        // Custom text that does not parse is passed on as a number without a value, not skipped
        // like a missing field. With custom mode off the text is not parsed at all, so bad text
        // left there has no effect.
        if (const bool* boolean = found->second.asBoolean())
            draft.setValue(ExportSettingDraftValue::boolean(*boolean), setting.id);
        else if (const ExportSettingField::Scale* scale = found->second.asScale())
            draft.setValue(ExportSettingDraftValue::number(scale->isCustom
                                                               ? parseExportNumber(scale->customText, locale_)
                                                               : std::optional(scale->preset)),
                           setting.id);
    }
    return draft;
}

std::optional<ExportCommonOptions> ExportSheetModel::commonOptions() const {
    const std::optional<double> padding = parseExportNumber(paddingText_, locale_);
    if (!padding || *padding < 0)
        return std::nullopt;
    // Without a selection the scope is the entire drawing, even if setScope() was given selection,
    // and the background is the effective one, not the raw choice.
    return ExportCommonOptions{isSelectionAvailable_ ? scope_ : ExportContentScope::entireDrawing, *padding,
                               effectiveBackground()};
}

// The order of the checks decides what the sheet shows: a padding text of -1 is invalid at once,
// even while the drawing is still being prepared, and only valid common options let a missing
// preparation count as pending.
ExportSheetModel::Validation ExportSheetModel::validation() const {
    const std::optional<ExportCommonOptions> common = commonOptions();
    if (!common)
        return Validation::invalid(failure(ExportFailure::Kind::invalidOptions));
    if (!preparation_)
        return Validation::pending();
    const AnyExportFormatBackend* backend = registry_->backend(formatID_);
    if (backend == nullptr)
        return Validation::invalid(failure(ExportFailure::Kind::invalidOptions));
    const std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(*common, *preparation_);
    if (!document)
        return Validation::invalid(document.error());
    const ExportDraftEvaluation evaluation = backend->evaluate(settingDraft(formatID_), *document);
    if (const std::optional<ExportFailure> failed = evaluation.failure())
        return Validation::invalid(*failed);
    return Validation::ready(evaluation.estimate());
}

// Repeats the checks of validation() in the same order, so it does not rely on an earlier ready
// result. A missing preparation is an error here, as there is no pending outcome to return.
std::expected<ExportSheetConfirmation, ExportFailure> ExportSheetModel::confirm() const {
    const std::optional<ExportCommonOptions> common = commonOptions();
    if (!common)
        return std::unexpected(failure(ExportFailure::Kind::invalidOptions));
    if (!preparation_)
        return std::unexpected(failure(ExportFailure::Kind::preparationPending));
    const AnyExportFormatBackend* backend = registry_->backend(formatID_);
    if (backend == nullptr)
        return std::unexpected(failure(ExportFailure::Kind::invalidOptions));
    const std::expected<PreparedExportDocument, ExportFailure> document =
        ExportPreparation::prepareDocument(*common, *preparation_);
    if (!document)
        return std::unexpected(document.error());
    // One draft feeds both the job and the validated values, so what is remembered matches what is
    // exported.
    const ExportSettingDraft draft = settingDraft(formatID_);
    std::expected<ExportJob, ExportBackendError> job = backend->makeJob(draft, *document);
    if (!job) {
        // The pointer is null when the backend's error carries no ExportFailure; the caller then
        // gets invalidOptions.
        const ExportFailure* failed = job.error().failure();
        return std::unexpected(failed ? *failed : failure(ExportFailure::Kind::invalidOptions));
    }
    std::optional<ExportSettingValues> settings = backend->descriptor().validatedValues(draft);
    if (!settings)
        return std::unexpected(failure(ExportFailure::Kind::invalidOptions));
    return ExportSheetConfirmation{formatID_, *common, std::move(*settings), std::move(*job)};
}

ExportSheetModel::Fields
ExportSheetModel::makeFields(const ExportFormatRegistry& registry,
                             const std::map<ExportFormatID, ExportSettingValues>& formatSettings,
                             const QLocale& locale) {
    Fields fields;
    // Every registered format gets its fields up front, so edits to one format survive switching
    // to another and back. A format with nothing remembered is resolved from an empty set of
    // values.
    for (const AnyExportFormatBackend& backend : registry.backends()) {
        const ExportFormatDescriptor& descriptor = backend.descriptor();
        const auto remembered = formatSettings.find(descriptor.id);
        const ExportSettingDraft resolved = descriptor.resolvedValues(
            remembered == formatSettings.end() ? ExportSettingValues{} : remembered->second);
        auto& values = fields[descriptor.id];
        for (const ExportSettingDescriptor& setting : descriptor.settings)
            values.insert_or_assign(setting.id, initialField(setting, resolved, locale));
    }
    return fields;
}

} // namespace vantiro
