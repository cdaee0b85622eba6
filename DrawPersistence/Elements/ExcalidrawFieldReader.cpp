/*
 * Reads typed fields of one stored object and reports values it cannot use as diagnostics at their
 * location. Most getters pass a conversion to read that returns nothing for an unusable value; the
 * optional getters look the key up themselves, because there a missing or null value is normal and
 * stays unreported. The extraProperties functions return what remains of an object once the
 * understood keys are taken out.
 */
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"

#include <cmath>
#include <limits>

namespace vantiro {

// Accepts a number only if it is whole and within 2^53 - 1 either way: 3.0 gives 3, while 3.5 and
// 9007199254740992 give nothing. Beyond that range neighbouring integers share one double, so the
// stored value could stand for another integer.
std::optional<std::int64_t> exactInteger(const JSONValue& value) {
    const std::optional<JSONNumber> number = value.asNumber();
    if (!number)
        return std::nullopt;
    const double stored = number->value();
    constexpr double largest = 9007199254740991.0; // 2^53 - 1
    // NaN fails the first test because it differs from itself. Infinity passes that one and is
    // stopped by the range, which also keeps the cast below defined.
    if (std::trunc(stored) != stored || stored < -largest || stored > largest)
        return std::nullopt;
    return static_cast<std::int64_t>(stored);
}

JSONObject extraProperties(const JSONObject& object, std::initializer_list<const ElementKeySet*> excluding) {
    // The element key sets share one table, so one lookup answers for all of them.
    std::uint8_t elementSets = 0;
    // Nested record sets add 0 here and are searched by name further down. For common and linear
    // the mask is 1 | 2 = 3; "points" has 2 | 4 = 6, and 6 & 3 is not 0, so it is excluded. With
    // common alone, 6 & 1 is 0 and "points" is kept.
    for (const ElementKeySet* keys : excluding)
        elementSets |= keys->elementSets();
    const auto known = [&](std::string_view key) {
        if (elementSets != 0 && (ElementKeys::setsOf(key) & elementSets) != 0)
            return true;
        for (const ElementKeySet* keys : excluding)
            if (keys->elementSets() == 0 && keys->contains(key))
                return true;
        return false;
    };
    // Counting first allows an early return when no key is excluded and an exact reservation
    // otherwise, at the cost of testing each key twice.
    std::size_t kept = 0;
    for (const JSONObject::Member& member : object.members())
        kept += known(member.key) ? 0 : 1;
    if (kept == object.size())
        return object;
    std::vector<JSONObject::Member> members;
    members.reserve(kept);
    for (const JSONObject::Member& member : object.members())
        if (!known(member.key))
            members.push_back(member);
    return JSONObject(std::move(members));
}

// Gives the same result as the free function, but uses the index of the fields when there is one.
JSONObject
ExcalidrawFieldReader::extraProperties(std::initializer_list<const ElementKeySet*> excluding) const {
    std::uint8_t elementSets = 0;
    bool onlyElementSets = true;
    for (const ElementKeySet* keys : excluding) {
        elementSets |= keys->elementSets();
        // One nested record set is enough to rule out the index: its mask is 0, so its keys would
        // be left in the result unnoticed.
        onlyElementSets = onlyElementSets && keys->elementSets() != 0;
    }
    if (fields_ != nullptr && onlyElementSets)
        return fields_->extraProperties(elementSets);
    return vantiro::extraProperties(holder_, excluding);
}

void ExcalidrawFieldReader::report(DocumentDiagnosticCode code, const LocationPath& location) const {
    // The method can be const because it changes the caller's list of diagnostics, not the reader.
    diagnostics_.push_back(DocumentDiagnostic{code, location.materialized(), std::nullopt});
}

void ExcalidrawFieldReader::report(DocumentDiagnosticCode code, std::string_view key) const {
    report(code, location_.field(key));
}

void ExcalidrawFieldReader::report(DocumentDiagnosticCode code, std::string_view key,
                                   std::size_t position) const {
    report(code, location_.field(key).index(position));
}

void ExcalidrawFieldReader::reportHere(DocumentDiagnosticCode code) const {
    report(code, location_);
}

std::optional<std::string> ExcalidrawFieldReader::string(std::string_view key) const {
    return read(key, [](const JSONValue& value) -> std::optional<std::string> {
        // Copies the text, so the result does not depend on the lifetime of the stored object.
        if (const std::optional<std::string_view> text = value.asString())
            return std::string(*text);
        return std::nullopt;
    });
}

std::optional<std::string> ExcalidrawFieldReader::nonEmptyString(std::string_view key) const {
    return read(key, [](const JSONValue& value) -> std::optional<std::string> {
        const std::optional<std::string_view> text = value.asString();
        // An empty string is treated like a value of the wrong type, unlike in string above.
        if (!text || text->empty())
            return std::nullopt;
        return std::string(*text);
    });
}

std::optional<std::int64_t> ExcalidrawFieldReader::integer(std::string_view key) const {
    return read(key, [](const JSONValue& value) { return exactInteger(value); });
}

std::optional<std::int64_t> ExcalidrawFieldReader::positiveInteger(std::string_view key,
                                                                   std::int64_t maximum) const {
    return read(key, [maximum](const JSONValue& value) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> integer = exactInteger(value);
        // Both bounds are inclusive. With a maximum of 10, 1 and 10 are accepted, while 0, 11 and
        // 2.5 are not.
        if (!integer || *integer < 1 || *integer > maximum)
            return std::nullopt;
        return integer;
    });
}

std::optional<bool> ExcalidrawFieldReader::boolean(std::string_view key) const {
    return read(key, [](const JSONValue& value) { return value.asBoolean(); });
}

std::optional<double> ExcalidrawFieldReader::number(std::string_view key, double minimum,
                                                    double maximum) const {
    return read(key, [minimum, maximum](const JSONValue& value) -> std::optional<double> {
        const std::optional<JSONNumber> number = value.asNumber();
        // The range test is written as a negated conjunction so that NaN, for which every
        // comparison is false, is refused. Both bounds belong to the range.
        if (!number || !(number->value() >= minimum && number->value() <= maximum))
            return std::nullopt;
        return number->value();
    });
}

std::optional<double> ExcalidrawFieldReader::number(std::string_view key) const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Infinite bounds leave NaN as the only number the range test refuses.
    return number(key, -infinity, infinity);
}

std::optional<double> ExcalidrawFieldReader::nonNegativeNumber(std::string_view key) const {
    return number(key, 0.0, std::numeric_limits<double>::infinity());
}

std::optional<double> ExcalidrawFieldReader::opacityNumber(std::string_view key) const {
    return number(key, 0.0, 100.0);
}

std::optional<double> ExcalidrawFieldReader::positiveNumber(std::string_view key) const {
    return read(key, [](const JSONValue& value) -> std::optional<double> {
        const std::optional<JSONNumber> number = value.asNumber();
        // Zero must be refused here, which the inclusive minimum of number cannot express.
        if (!number || !(number->value() > 0.0))
            return std::nullopt;
        return number->value();
    });
}

std::optional<double> ExcalidrawFieldReader::unitNumber(std::string_view key) const {
    return number(key, 0.0, 1.0);
}

const JSONObject* ExcalidrawFieldReader::object(std::string_view key) const {
    const std::optional<const JSONObject*> found =
        read(key, [](const JSONValue& value) -> std::optional<const JSONObject*> {
            if (const JSONObject* object = value.asObject())
                return object;
            // Returns an empty optional, not a null pointer, since an optional holding null would
            // count as a value that was found.
            return std::nullopt;
        });
    return found.value_or(nullptr);
}

// Returns nothing both for an absent or null value and for one of the wrong type; only the latter
// leaves a diagnostic. Any number is passed on without a range check.
std::optional<double> ExcalidrawFieldReader::optionalNumber(std::string_view key) const {
    const JSONValue* value = find(key);
    if (value == nullptr || value->isNull())
        return std::nullopt;
    if (const std::optional<JSONNumber> number = value->asNumber())
        return number->value();
    report(DocumentDiagnosticCode::invalidFieldRepaired, key);
    return std::nullopt;
}

std::optional<std::string> ExcalidrawFieldReader::optionalString(std::string_view key) const {
    const JSONValue* value = find(key);
    if (value == nullptr || value->isNull())
        return std::nullopt;
    if (const std::optional<std::string_view> text = value->asString())
        return std::string(*text);
    // Reached only by a value that is present, not null and not a string, such as 5 or true. An
    // empty string is returned as it is.
    report(DocumentDiagnosticCode::invalidFieldRepaired, key);
    return std::nullopt;
}

} // namespace vantiro
