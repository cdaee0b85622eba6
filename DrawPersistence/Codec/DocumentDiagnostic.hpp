// One repair made while reading a document or clipboard payload: what kind of repair, where, and for
// repairs that changed an identifier, which identifiers. Loads never fail for what they can repair; they
// return these beside the result, in the order the repairs were made.
#pragma once

#include "DrawModel/Values/ElementID.hpp"
#include "DrawPersistence/Codec/DocumentLocation.hpp"

#include <optional>

namespace vantiro {

// In this order.
enum class DocumentDiagnosticCode {
    // A field was absent and its default was used.
    missingFieldDefaulted,
    // A field was present but null, of the wrong type or out of range, and was replaced or dropped.
    invalidFieldRepaired,
    // An element's geometry broke a safety limit and was replaced.
    unsafeGeometryRepaired,
    // An element had no usable identifier and received a new one.
    generatedElementID,
    // An element repeated an earlier element's identifier and received a new one.
    duplicateElementIDReassigned,
    // An element's order key was missing, invalid or out of order and was replaced.
    fractionalIndexRepaired,
};

class DocumentDiagnosticDetails {
public:
    // In this order.
    enum class Kind { generatedElementID, duplicateElementIDReassigned, fractionalIndexRepaired };

    // The identifier given to an element that had no usable one.
    static DocumentDiagnosticDetails generatedElementID(ElementID id) {
        return DocumentDiagnosticDetails(Kind::generatedElementID, std::move(id), std::nullopt);
    }
    static DocumentDiagnosticDetails duplicateElementIDReassigned(ElementID originalID, ElementID assigned) {
        return DocumentDiagnosticDetails(Kind::duplicateElementIDReassigned, std::move(originalID),
                                         std::move(assigned));
    }
    // The element whose order key was replaced.
    static DocumentDiagnosticDetails fractionalIndexRepaired(ElementID id) {
        return DocumentDiagnosticDetails(Kind::fractionalIndexRepaired, std::move(id), std::nullopt);
    }

    Kind kind() const { return kind_; }
    // The generated identifier, the repeated original one, or the element whose key was repaired.
    const ElementID& id() const { return id_; }
    // The new identifier of a reassigned duplicate; nothing for the other kinds.
    const std::optional<ElementID>& assigned() const { return assigned_; }

    bool operator==(const DocumentDiagnosticDetails&) const = default;

private:
    DocumentDiagnosticDetails(Kind kind, ElementID id, std::optional<ElementID> assigned)
        : kind_(kind), id_(std::move(id)), assigned_(std::move(assigned)) {}

    Kind kind_;
    ElementID id_;
    std::optional<ElementID> assigned_;
};

struct DocumentDiagnostic {
    DocumentDiagnosticCode code;
    DocumentLocation location;
    // Absent for the first three codes.
    std::optional<DocumentDiagnosticDetails> details;

    bool operator==(const DocumentDiagnostic&) const = default;
};

} // namespace vantiro
