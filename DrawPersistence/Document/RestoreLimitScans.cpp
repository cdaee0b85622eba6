/*
 * Checks a parsed JSON tree against the string, element, point and pressure limits and returns the
 * first breach, or a cancellation, as an error. scanDocument runs the string check before the
 * count check, so a string breach wins when a document has both. It takes both from the facts
 * gathered by the parse where they are exact, and otherwise walks the tree through scanStrings and
 * scanCounts. Either way the counts end up in one scanEntryCounts, which keeps the running totals.
 * The number and order of cancellation polls are part of the result and have to match on both
 * routes.
 */
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "Platform/Expected.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vantiro {

namespace ExcalidrawRestoreLimitScans {

namespace {

// The path to the value being scanned, kept as views into the tree; a DocumentLocation is built only for
// a violation.
class StringScan {
public:
    // Keeps references to all three arguments, so they have to outlive the scan; scanStrings uses
    // the object within a single call.
    StringScan(const ExcalidrawRestoreLimits& limits, const DocumentLocation& start,
               const RestoreCancellation& cancellation)
        : limits_(limits), start_(start), cancellation_(cancellation) {}

    // Recursion is bounded by the nesting depth the parser has already enforced. Scalars inside a
    // container are checked in place, so the many numbers of point lists cost no call and no path step.
    std::expected<void, ExcalidrawCodecError> scan(const JSONValue& value) {
        switch (value.kind()) {
        case JSONValue::Kind::string:
            // The length is in bytes, not characters, and a string exactly at the limit passes.
            if (const std::size_t length = value.asString()->size(); tooLong(length))
                return std::unexpected(violation(length));
            return {};
        case JSONValue::Kind::array: {
            // One poll per container, before its entries are looked at. scanDocument imitates
            // these polls by count, so adding or removing one here means changing it there too.
            if (cancellation_.isCancelled())
                return std::unexpected(ExcalidrawCodecError::cancelled());
            const JSONValue::Elements& elements = *value.asArray();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (isPlainScalar(elements[i]))
                    continue;
                // The step is pushed only around the recursive call, so path_ always leads from
                // the start to the value being scanned.
                path_.emplace_back(i);
                const auto scanned = scan(elements[i]);
                // Popping before the result is looked at is harmless: a violation has already
                // copied the path into its own location.
                path_.pop_back();
                if (!scanned)
                    return scanned;
            }
            return {};
        }
        case JSONValue::Kind::object: {
            if (cancellation_.isCancelled())
                return std::unexpected(ExcalidrawCodecError::cancelled());
            // Members are kept in ascending key order, the order of sortedKeys.
            for (const JSONObject::Member& member : value.asObject()->members()) {
                // Tested before the member's step is pushed, which places an overlong key at the
                // object that holds it.
                if (tooLong(member.key.size()))
                    return std::unexpected(violation(member.key.size()));
                // Comes after the key test, because a number or null can still sit under an
                // overlong key.
                if (isPlainScalar(member.value))
                    continue;
                // Only a view of the key is stored; it stays valid because the tree is not changed
                // during the scan.
                path_.emplace_back(std::string_view(member.key));
                const auto scanned = scan(member.value);
                path_.pop_back();
                if (!scanned)
                    return scanned;
            }
            return {};
        }
        case JSONValue::Kind::boolean:
        case JSONValue::Kind::number:
        case JSONValue::Kind::null:
            return {};
        }
        return {};
    }

private:
    using Step = std::variant<std::size_t, std::string_view>;

    // These kinds hold no text and no children, so there is nothing in them to measure. Strings
    // are left out on purpose and go through scan, which needs their step on the path.
    static bool isPlainScalar(const JSONValue& value) {
        const JSONValue::Kind kind = value.kind();
        return kind == JSONValue::Kind::number || kind == JSONValue::Kind::boolean ||
               kind == JSONValue::Kind::null;
    }

    bool tooLong(std::size_t length) const {
        return length > static_cast<std::uint64_t>(limits_.maximumStringBytes());
    }

    // Joins the start location and the current path. With an empty start and the steps "elements",
    // 3, "text", the location is ["elements", 3, "text"]; a scan begun deeper in a document keeps
    // its prefix.
    ExcalidrawCodecError violation(std::size_t length) const {
        std::vector<DocumentLocation::Component> components = start_.components();
        components.reserve(components.size() + path_.size());
        for (const Step& step : path_) {
            if (const std::size_t* index = std::get_if<std::size_t>(&step))
                components.push_back(DocumentLocation::Component::index(*index));
            else
                components.push_back(
                    DocumentLocation::Component::field(std::string(std::get<std::string_view>(step))));
        }
        return ExcalidrawCodecError::restoreLimitExceeded(
            {ExcalidrawRestoreLimitKind::stringBytes, limits_.maximumStringBytes(),
             static_cast<std::int64_t>(length), DocumentLocation(std::move(components))});
    }

    const ExcalidrawRestoreLimits& limits_;
    const DocumentLocation& start_;
    const RestoreCancellation& cancellation_;
    std::vector<Step> path_;
};

// A missing key and a value that is not an array both count as 0, so neither can breach a limit.
std::int64_t entryCount(const JSONObject& element, std::string_view key) {
    const JSONValue* value = element[key];
    const JSONValue::Elements* entries = value == nullptr ? nullptr : value->asArray();
    return entries == nullptr ? 0 : static_cast<std::int64_t>(entries->size());
}

DocumentLocation elementField(std::size_t index, std::string_view key) {
    return DocumentLocation{DocumentLocation::Component::field("elements"),
                            DocumentLocation::Component::index(index),
                            DocumentLocation::Component::field(std::string(key))};
}

ExcalidrawCodecError exceeded(ExcalidrawRestoreLimitKind kind, std::int64_t maximum, std::int64_t observed,
                              DocumentLocation location) {
    return ExcalidrawCodecError::restoreLimitExceeded({kind, maximum, observed, std::move(location)});
}

} // namespace

// For each entry the order is points of the element, total points, pressures of the element, total
// pressures, and the first breach ends the scan. With 100 points allowed per element and 150 in
// total, counts of 90 and 80 each pass alone, but the second brings the total to 170, which is
// reported at ["elements", 1, "points"].
std::expected<void, ExcalidrawCodecError> scanEntryCounts(const ExcalidrawRestoreLimits& limits,
                                                          const std::vector<ElementEntryCounts>& counts,
                                                          const RestoreCancellation& cancellation) {
    // Polled before the element count is compared, so a cancelled read reports the cancellation
    // even when it also holds too many elements.
    if (cancellation.isCancelled())
        return std::unexpected(ExcalidrawCodecError::cancelled());
    const auto elementCount = static_cast<std::int64_t>(counts.size());
    // Every entry counts here, also those that are not objects and are skipped below.
    if (elementCount > limits.maximumElements())
        return std::unexpected(exceeded(ExcalidrawRestoreLimitKind::elementCount, limits.maximumElements(),
                                        elementCount,
                                        DocumentLocation{DocumentLocation::Component::field("elements")}));

    // A total stops at the first count that takes it past its limit, so it never comes near overflowing.
    std::int64_t totalPoints = 0;
    std::int64_t totalPressures = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (cancellation.isCancelled())
            return std::unexpected(ExcalidrawCodecError::cancelled());
        const ElementEntryCounts& entry = counts[i];
        // The poll above has already happened for this entry, which keeps it at one per entry
        // whatever the entry is.
        if (!entry.isObject)
            continue;

        const std::int64_t points = entry.points;
        // Tested before the count joins the total, so an element that breaks both limits is
        // reported for its own count, and the total grows by no more than the per-element limit at
        // a time.
        if (points > limits.maximumPointsPerElement())
            return std::unexpected(exceeded(ExcalidrawRestoreLimitKind::pointsPerElement,
                                            limits.maximumPointsPerElement(), points,
                                            elementField(i, "points")));
        totalPoints += points;
        if (totalPoints > limits.maximumTotalPoints())
            return std::unexpected(exceeded(ExcalidrawRestoreLimitKind::totalPoints,
                                            limits.maximumTotalPoints(), totalPoints,
                                            elementField(i, "points")));

        const std::int64_t pressures = entry.pressures;
        // Reached only when the entry's points have passed, so a breach in its points hides one in
        // its pressures.
        if (pressures > limits.maximumPressuresPerElement())
            return std::unexpected(exceeded(ExcalidrawRestoreLimitKind::pressuresPerElement,
                                            limits.maximumPressuresPerElement(), pressures,
                                            elementField(i, "pressures")));
        totalPressures += pressures;
        if (totalPressures > limits.maximumTotalPressures())
            return std::unexpected(exceeded(ExcalidrawRestoreLimitKind::totalPressures,
                                            limits.maximumTotalPressures(), totalPressures,
                                            elementField(i, "pressures")));
    }
    return {};
}

namespace {

// The count scan over the entries of "elements" (nothing when the root holds no such array).
std::expected<void, ExcalidrawCodecError>
scanEntryCounts(const ExcalidrawRestoreLimits& limits,
                const std::optional<std::vector<ElementEntryCounts>>& entries,
                const RestoreCancellation& cancellation) {
    // An empty array also goes this way and passes after the one opening poll, just as a root
    // without the array does below.
    if (entries)
        return ExcalidrawRestoreLimitScans::scanEntryCounts(limits, *entries, cancellation);
    // Keeps the opening poll for a root without an "elements" array, so a cancellation is still
    // noticed there.
    if (cancellation.isCancelled())
        return std::unexpected(ExcalidrawCodecError::cancelled());
    return {};
}

} // namespace

std::expected<void, ExcalidrawCodecError> scanStrings(const ExcalidrawRestoreLimits& limits,
                                                      const JSONValue& value,
                                                      const DocumentLocation& location,
                                                      const RestoreCancellation& cancellation) {
    // The location is where the value sits in its document; it becomes the front of any location
    // reported.
    return StringScan(limits, location, cancellation).scan(value);
}

// The leading true marks the entry as an object, without which scanEntryCounts would ignore both
// counts.
ElementEntryCounts entryCountsOf(const JSONObject& element) {
    return ElementEntryCounts{true, entryCount(element, "points"), entryCount(element, "pressures")};
}

std::expected<void, ExcalidrawCodecError> scanCounts(const ExcalidrawRestoreLimits& limits,
                                                     const JSONObject& root,
                                                     const RestoreCancellation& cancellation) {
    // Stays unset when "elements" is missing or not an array, which is different from an array
    // with no entries.
    std::optional<std::vector<ElementEntryCounts>> entries;
    const JSONValue* elementsValue = root["elements"];
    if (const JSONValue::Elements* elements = elementsValue == nullptr ? nullptr : elementsValue->asArray()) {
        entries.emplace();
        entries->reserve(elements->size());
        for (const JSONValue& entry : *elements) {
            const JSONObject* element = entry.asObject();
            // An entry that is not an object still takes a slot, so that positions in the list
            // match the array: in [{}, 5, {}] the last object stays at index 2 in a reported
            // location.
            entries->push_back(element == nullptr ? ElementEntryCounts{} : entryCountsOf(*element));
        }
    }
    return scanEntryCounts(limits, entries, cancellation);
}

std::expected<void, ExcalidrawCodecError> scanDocument(const ExcalidrawRestoreLimits& limits,
                                                       const JSONValue& root, const DocumentTreeFacts& facts,
                                                       const RestoreCancellation& cancellation) {
    const JSONObject* object = root.asObject();
    // Inexact facts cannot stand in for the tree, and a root that is not an object has no
    // "elements" to count, so the tree itself is walked here.
    if (!facts.exact || object == nullptr) {
        VANTIRO_TRY(scanStrings(limits, root, DocumentLocation(), cancellation));
        // A root of another type passes once its strings have; it is not refused here.
        return object == nullptr ? std::expected<void, ExcalidrawCodecError>()
                                 : scanCounts(limits, *object, cancellation);
    }
    // No string or key is too long, so the string scan would only have polled, once per container.
    if (facts.longestString > static_cast<std::uint64_t>(limits.maximumStringBytes())) {
        // The facts give the greatest length but not where it occurs, and the first overlong
        // string need not be the longest, so the walk is needed to find the place to report.
        VANTIRO_TRY(scanStrings(limits, root, DocumentLocation(), cancellation));
    } else {
        // Makes the polls the walk would have made: {"elements": [{}]} has three containers, the
        // root, the array and the entry, and so gets three. A cancellation that depends on the
        // number of polls thus takes effect at the same point.
        for (std::size_t i = 0; i < facts.containers; ++i)
            if (cancellation.isCancelled())
                return std::unexpected(ExcalidrawCodecError::cancelled());
    }
    // Uses the counts noted by the parse instead of collecting them again. It runs after the
    // string part, as on the other route, so the same error comes first.
    return scanEntryCounts(limits, facts.elements, cancellation);
}

} // namespace ExcalidrawRestoreLimitScans

} // namespace vantiro
