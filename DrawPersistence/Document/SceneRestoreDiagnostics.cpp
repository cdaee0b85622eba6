/*
 * Turns the repairs a scene restore made into document diagnostics, each with a code, a path into
 * "elements" and details. A finding holds one of several repair kinds in a variant; a visitor
 * picks the diagnostic for the kind it finds, and the append function runs that conversion over a
 * whole list, adding to diagnostics the caller already has.
 */
#include "DrawPersistence/Document/SceneRestoreDiagnostics.hpp"

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace vantiro {

namespace {
// The position must not be negative: the cast to an unsigned index would turn -1 into a huge one.
DocumentLocation elementField(std::int64_t position, std::string_view key) {
    return DocumentLocation{DocumentLocation::Component::field("elements"),
                            DocumentLocation::Component::index(static_cast<std::size_t>(position)),
                            DocumentLocation::Component::field(std::string(key))};
}
} // namespace

DocumentDiagnostic documentDiagnostic(const SceneRestoreDiagnostic& finding) {
    return std::visit(
        [](const auto& repair) -> DocumentDiagnostic {
            using Repair = std::decay_t<decltype(repair)>;
            // The else branch takes every other kind, so a new repair kind that also has a
            // position and an id would compile and be reported as a replaced order key.
            if constexpr (std::is_same_v<Repair, SceneRestoreDiagnostic::DuplicateIDReassigned>)
                return {DocumentDiagnosticCode::duplicateElementIDReassigned,
                        elementField(repair.position, "id"),
                        DocumentDiagnosticDetails::duplicateElementIDReassigned(repair.originalID,
                                                                                repair.assigned)};
            else
                return {DocumentDiagnosticCode::fractionalIndexRepaired,
                        elementField(repair.position, "index"),
                        DocumentDiagnosticDetails::fractionalIndexRepaired(repair.id)};
        },
        finding.value);
}

void appendSceneRestoreDiagnostics(std::span<const SceneRestoreDiagnostic> findings,
                                   std::vector<DocumentDiagnostic>& diagnostics) {
    // Makes room for both lists, so the loop does not reallocate.
    diagnostics.reserve(diagnostics.size() + findings.size());
    for (const SceneRestoreDiagnostic& finding : findings)
        diagnostics.push_back(documentDiagnostic(finding));
}

} // namespace vantiro
