// The shared rules by which every reader of a stored object takes one field: an absent field takes its
// default with missingFieldDefaulted, a present but unusable one (null included) its default with
// invalidFieldRepaired, each diagnostic located at the holder's location plus the key. The optional
// readers treat absent and null alike, without diagnostic.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "DrawPersistence/Codec/DocumentLocation.hpp"
#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "DrawPersistence/Elements/ElementKeys.hpp"
#include "DrawPersistence/Elements/LocationPath.hpp"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

// A JSON number that is integral and lies within ±(2^53 - 1) (-0 is 0; 1.5, 1e20 and 2^53 are not).
// Numbers are read as doubles, so beyond that range the stored integer may already have been rounded to
// its neighbour: it is refused rather than taken for what the file said.
std::optional<std::int64_t> exactInteger(const JSONValue& value);

// The largest element version a load keeps. Every edit raises a version by one and a save writes it as an
// exact double, so a loaded version must leave room for as many edits as anyone could make.
constexpr std::int64_t largestStoredVersion = std::int64_t{1} << 52;

// The object without the keys of the sets; the kept members keep their values unchanged.
JSONObject extraProperties(const JSONObject& object, std::initializer_list<const ElementKeySet*> excluding);

class ExcalidrawFieldReader {
public:
    // `fields` indexes the holder when it is an element object; nested records are small and searched.
    ExcalidrawFieldReader(const JSONObject& holder, const LocationPath& location,
                          std::vector<DocumentDiagnostic>& diagnostics,
                          const ElementKeys::StoredElementFields* fields = nullptr)
        : holder_(holder), location_(location), diagnostics_(diagnostics), fields_(fields) {}

    const JSONObject& holder() const { return holder_; }
    const LocationPath& location() const { return location_; }
    std::vector<DocumentDiagnostic>& diagnostics() const { return diagnostics_; }

    // The holder's value under the key, or null.
    const JSONValue* find(std::string_view key) const {
        return fields_ != nullptr ? fields_->find(key) : holder_[key];
    }

    // The holder without the keys of the sets.
    JSONObject extraProperties(std::initializer_list<const ElementKeySet*> excluding) const;

    // One diagnostic at the holder's location plus the key.
    void report(DocumentDiagnosticCode code, std::string_view key) const;
    // One diagnostic at the holder's location plus the key and an array position.
    void report(DocumentDiagnosticCode code, std::string_view key, std::size_t position) const;
    // One diagnostic at the holder's location itself.
    void reportHere(DocumentDiagnosticCode code) const;
    // One diagnostic anywhere.
    void report(DocumentDiagnosticCode code, const LocationPath& location) const;

    // The accepted value, or nothing after reporting why the caller's default is taken. `accept` maps a
    // present JSON value to the field's value or to nothing.
    template <typename Accept>
    auto read(std::string_view key, Accept accept) const
        -> decltype(accept(std::declval<const JSONValue&>())) {
        const JSONValue* value = find(key);
        if (value == nullptr) {
            report(DocumentDiagnosticCode::missingFieldDefaulted, key);
            return std::nullopt;
        }
        auto accepted = accept(*value);
        if (!accepted)
            report(DocumentDiagnosticCode::invalidFieldRepaired, key);
        return accepted;
    }

    // Any string, the empty one included.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::string> nonEmptyString(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::int64_t>
    positiveInteger(std::string_view key,
                    std::int64_t maximum = std::numeric_limits<std::int64_t>::max()) const;
    std::optional<bool> boolean(std::string_view key) const;
    // Numbers accepted when at least `minimum` and at most `maximum`.
    std::optional<double> number(std::string_view key, double minimum, double maximum) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<double> nonNegativeNumber(std::string_view key) const;
    // In [0, 100].
    std::optional<double> opacityNumber(std::string_view key) const;
    // Above 0.
    std::optional<double> positiveNumber(std::string_view key) const;
    // In [0, 1].
    std::optional<double> unitNumber(std::string_view key) const;
    // Null when the default is taken; the object lives as long as the holder.
    const JSONObject* object(std::string_view key) const;

    // Absent and null give nothing without diagnostic; another kind of value gives nothing with
    // invalidFieldRepaired.
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<std::string> optionalString(std::string_view key) const;

private:
    const JSONObject& holder_;
    const LocationPath& location_;
    std::vector<DocumentDiagnostic>& diagnostics_;
    const ElementKeys::StoredElementFields* fields_;
};

} // namespace vantiro
