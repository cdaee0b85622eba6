// The state of one export sheet: the chosen format, content, background, padding text and every format's
// setting values, and the prepared drawing once the background preparation has finished. From these it
// derives the status the sheet shows, whether Save may be pressed, and on confirmation the export to run.
// Created per export by the controller; main thread only; nothing is cached, every read derives afresh.
#pragma once

#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "Vantiro/Export/ExportPreferences.hpp"
#include "Vantiro/Export/ExportSettingField.hpp"
#include "Vantiro/Export/ExportSheetConfirmation.hpp"

#include <QLocale>
#include <QObject>

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace vantiro {

class ExportSheetModel : public QObject {
    Q_OBJECT

public:
    // Ready with the prepared drawing, or still pending (no value).
    using PreparationState = std::optional<PreparedExportSource>;
    using Fields = std::map<ExportFormatID, std::map<ExportSettingID, ExportSettingField>>;

    struct Validation {
        struct Pending {
            bool operator==(const Pending&) const = default;
        };
        // Ready, with an estimate when the format gives one (PNG), or invalid for a reason.
        std::variant<Pending, std::optional<ExportOutputEstimate>, ExportFailure> value;

        static Validation pending() { return {Pending{}}; }
        static Validation ready(std::optional<ExportOutputEstimate> estimate) { return {estimate}; }
        static Validation invalid(ExportFailure failure) { return {std::move(failure)}; }
        bool isPending() const { return value.index() == 0; }
        bool isReady() const { return value.index() == 1; }
        const std::optional<ExportOutputEstimate>* estimate() const { return std::get_if<1>(&value); }
        const ExportFailure* failure() const { return std::get_if<2>(&value); }

        bool operator==(const Validation&) const = default;
    };

    // The registry must outlive the model. Starts from the remembered preferences: their format when
    // registered, the selection when one is available, their background, padding and settings; pending.
    ExportSheetModel(const ExportFormatRegistry& registry, bool isSelectionAvailable,
                     const ExportPreferences& preferences, QLocale locale);

    const ExportFormatRegistry& registry() const { return *registry_; }
    bool isSelectionAvailable() const { return isSelectionAvailable_; }
    const QLocale& locale() const { return locale_; }

    const ExportFormatID& formatID() const { return formatID_; }
    ExportContentScope scope() const { return scope_; }
    ExportBackgroundMode background() const { return background_; }
    const std::string& paddingText() const { return paddingText_; }
    const Fields& fields() const { return fields_; }
    const PreparationState& preparation() const { return preparation_; }

    void setFormatID(ExportFormatID formatID);
    void setScope(ExportContentScope scope);
    void setBackground(ExportBackgroundMode background);
    void setPaddingText(std::string text);
    void setPreparation(PreparationState preparation);

    // The chosen format's descriptor; the registry's first when the format is not registered.
    const ExportFormatDescriptor& currentDescriptor() const;
    // The chosen background when the format supports it, else its first supported one.
    ExportBackgroundMode effectiveBackground() const;
    std::optional<ExportSettingField> field(const ExportSettingID& id) const;
    // Stores into the chosen format's map (made when missing), then announces the change.
    void setField(ExportSettingField field, const ExportSettingID& id);
    ExportSettingDraft settingDraft(const ExportFormatID& formatID) const;
    // Nothing when the padding text is not a number of 0 or more.
    std::optional<ExportCommonOptions> commonOptions() const;
    Validation validation() const;
    std::expected<ExportSheetConfirmation, ExportFailure> confirm() const;

    static Fields makeFields(const ExportFormatRegistry& registry,
                             const std::map<ExportFormatID, ExportSettingValues>& formatSettings,
                             const QLocale& locale);

signals:
    // After every change of the sheet, once the new value is in place.
    void changed();

private:
    void published();

    const ExportFormatRegistry* registry_;
    bool isSelectionAvailable_;
    QLocale locale_;
    ExportFormatID formatID_;
    ExportContentScope scope_;
    ExportBackgroundMode background_;
    std::string paddingText_;
    Fields fields_;
    PreparationState preparation_;
};

} // namespace vantiro
