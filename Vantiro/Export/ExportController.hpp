// The per-window owner of the export flow: the export command starts an attempt that builds a sheet from
// the remembered preferences, has the presenter ask for a destination while the drawing is prepared in the
// background, then runs the job in the background, remembers the choices and reports failures and notices.
// Every attempt is numbered; a background result that comes back for another number is dropped. Main
// thread only.
#pragma once

#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawExport/Registry/ExportFormatRegistry.hpp"
#include "Vantiro/Export/ExportContentSource.hpp"
#include "Vantiro/Export/ExportDestinationPresenter.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportRuntime.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"
#include "Vantiro/Export/SharedExportPreferencesStore.hpp"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vantiro {

class ExportController : public QObject, public CanvasExportActions {
    Q_OBJECT

public:
    enum class State { idle, choosingDestination, exporting };

    struct Outcome {
        std::variant<ExportReport, ExportFailure> value;

        // A failure of the engine as it is; any other error of the runner is an encoding failure.
        static Outcome of(std::expected<ExportReport, ExportJobError> result);
        const ExportReport* report() const { return std::get_if<ExportReport>(&value); }
        const ExportFailure* failure() const { return std::get_if<ExportFailure>(&value); }
    };

    // Runs work off the main thread, in the order given: the window passes a poster of a serial queue of
    // the application's executor (SerialQueue::poster), which the controller then keeps.
    using BackgroundStart = std::function<void(std::function<void()>)>;

    // The preferences, registry and presenter must outlive the controller.
    ExportController(ExportContentSource content, SharedExportPreferencesStore& preferences,
                     const ExportFormatRegistry& registry, ExportDestinationPresenter& presenter,
                     ExportRuntime runtime, ExportMessages messages, BackgroundStart background);
    ~ExportController() override;

    // The parent of the dialog and the alerts, as the window's wiring learns it (none: free-standing).
    void setWindow(QWidget* window) { window_ = window; }
    QWidget* window() const { return window_.data(); }

    State state() const { return state_; }
    std::int64_t invocation() const { return invocation_; }

    bool isExportAvailable() const override;
    void presentExport() override;

    static bool isSelectionAvailable(const SceneSnapshot& snapshot,
                                     const std::unordered_set<ElementID>& selectedIDs);
    // The current preferences with the confirmation's padding, background, format and that format's
    // settings; never the scope.
    ExportPreferences rememberedPreferences(const ExportSheetConfirmation& confirmation) const;

signals:
    void stateChanged(vantiro::ExportController::State state);
    // Once per finished export: the failure, or none on success.
    void exportFinished(const std::optional<vantiro::ExportFailure>& failure);
    // A preparation result has reached the sheet.
    void preparationFinished();

private:
    void setState(State state);
    void nextInvocation();
    void handleDestination(const std::optional<std::string>& destination,
                           const std::shared_ptr<ExportSheetModel>& model);
    void startExport(const std::string& destination, const ExportSheetModel& model);
    void finishExport(const Outcome& outcome, const ExportSheetConfirmation& confirmation,
                      std::int64_t invocation);
    void resetToIdle();
    void reportFailure(const ExportFailure& failure);
    void inBackground(std::function<void()> work);

    ExportContentSource content_;
    SharedExportPreferencesStore* preferences_;
    const ExportFormatRegistry* registry_;
    ExportDestinationPresenter* presenter_;
    ExportRuntime runtime_;
    ExportMessages messages_;
    QPointer<QWidget> window_;
    State state_ = State::idle;
    std::int64_t invocation_ = 0;
    // Last: destroyed first, so that work still queued finishes while everything it reaches exists.
    BackgroundStart background_;
};

} // namespace vantiro
