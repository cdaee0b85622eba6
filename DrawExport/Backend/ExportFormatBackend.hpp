// What every export format implements, and the wrapper the format registry keeps it in so that the
// application can evaluate a draft and make a job without knowing the format.
#pragma once

#include "DrawExport/Contracts/ExportFormatDescriptor.hpp"
#include "DrawExport/Contracts/ExportJob.hpp"
#include "DrawExport/Preparation/ExportPreparation.hpp"

#include <any>
#include <concepts>
#include <expected>
#include <functional>
#include <type_traits>
#include <variant>

namespace vantiro {

// A backend: its settings read and checked against one document (`Plan`), made by `makePlan` as a
// std::expected whose error is as a rule an ExportFailure; the size it predicts for a plan, if it can;
// and the job that makes the file, which does not fail itself: producing the file fails when it runs.
template <class Backend>
concept ExportFormatBackend = requires(const Backend& backend, const ExportSettingDraft& draft,
                                       const PreparedExportDocument& document,
                                       const typename Backend::Plan& plan) {
    { backend.descriptor() } -> std::convertible_to<const ExportFormatDescriptor&>;
    { backend.makePlan(draft, document).value() } -> std::convertible_to<typename Backend::Plan>;
    { backend.estimate(plan) } -> std::same_as<std::optional<ExportOutputEstimate>>;
    { backend.makeJob(plan, document) } -> std::same_as<ExportJob>;
};

// A plan step's error as it crossed the wrapper: an ExportFailure, or the backend's own error unchanged.
struct ExportBackendError {
    std::variant<ExportFailure, std::any> error;

    const ExportFailure* failure() const { return std::get_if<ExportFailure>(&error); }
    const std::any* other() const { return std::get_if<std::any>(&error); }
};

class AnyExportFormatBackend {
public:
    // Each closure owns its own copy of the backend.
    template <ExportFormatBackend Backend>
    explicit AnyExportFormatBackend(Backend backend)
        : descriptor_(backend.descriptor()),
          evaluate_([backend](const ExportSettingDraft& draft, const PreparedExportDocument& document) {
              auto plan = backend.makePlan(draft, document);
              if (!plan)
                  return ExportDraftEvaluation::invalid(failureOf(plan.error()));
              return ExportDraftEvaluation::ready(backend.estimate(*plan));
          }),
          makeJob_([backend](const ExportSettingDraft& draft, const PreparedExportDocument& document)
                       -> std::expected<ExportJob, ExportBackendError> {
              auto plan = backend.makePlan(draft, document);
              if (!plan)
                  return std::unexpected(errorOf(std::move(plan.error())));
              return backend.makeJob(*plan, document);
          }) {}

    const ExportFormatDescriptor& descriptor() const { return descriptor_; }
    // Ready with the backend's estimate when a plan can be made; invalid with the plan's failure, or
    // invalidOptions for an error of another kind.
    ExportDraftEvaluation evaluate(const ExportSettingDraft& draft,
                                   const PreparedExportDocument& document) const {
        return evaluate_(draft, document);
    }
    // The job, or the plan step's error unchanged.
    std::expected<ExportJob, ExportBackendError> makeJob(const ExportSettingDraft& draft,
                                                         const PreparedExportDocument& document) const {
        return makeJob_(draft, document);
    }

private:
    template <class Error> static ExportFailure failureOf(const Error& error) {
        if constexpr (std::is_same_v<Error, ExportFailure>)
            return error;
        else
            return ExportFailure::of(ExportFailure::Kind::invalidOptions);
    }
    template <class Error> static ExportBackendError errorOf(Error error) {
        if constexpr (std::is_same_v<Error, ExportFailure>)
            return ExportBackendError{std::move(error)};
        else
            return ExportBackendError{std::any(std::move(error))};
    }

    ExportFormatDescriptor descriptor_;
    std::function<ExportDraftEvaluation(const ExportSettingDraft&, const PreparedExportDocument&)> evaluate_;
    std::function<std::expected<ExportJob, ExportBackendError>(const ExportSettingDraft&,
                                                               const PreparedExportDocument&)>
        makeJob_;
};

} // namespace vantiro
