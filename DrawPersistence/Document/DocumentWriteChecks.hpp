// The checks a document save runs on what it writes, shared by the writer that writes the elements in
// turn and the one that writes them on several threads (ParallelElementsWrite).
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Document/ReadBackGeometry.hpp"
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"
#include "Platform/JSON/JSONWriter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

namespace DocumentWriteChecks {

constexpr int documentDepth = 64;

// Why the text cannot be written, once known. The whole document is always looked at: an error of the
// element writer anywhere outranks a value nested too deep anywhere, which outranks a string that is not
// UTF-8, the order in which building the whole tree first and serialising it afterwards would find them.
struct Failures {
    std::optional<ExcalidrawCodecError> element;
    bool tooDeep = false;
    bool invalid = false;

    bool writing() const { return !element && !tooDeep && !invalid; }

    // What comes to light in the values written after these: a value too deep anywhere is found whether
    // the writing has stopped or not, and the first that is not UTF-8 while it has not, so the flags of
    // separately written stretches of values join as they are.
    void adopt(const Failures& later) {
        tooDeep = tooDeep || later.tooDeep;
        invalid = invalid || later.invalid;
    }

    void note(const JSONValueError& error) {
        if (error.kind == JSONValueError::Kind::nestingLimitExceeded)
            tooDeep = true;
        else
            invalid = true;
    }
};

// What the reader, under its default limits, would refuse in the document being written: the violation
// it would report first (size, then strings in the order of the text, then the element count, then points
// and pressures element by element), so that a save never reports success for a file that cannot be
// opened again. After all of those, the first live element the reader would repair for its coordinates
// or delete for its extent: a save must not succeed for a file that reopens without it either.
class ReaderLimits {
public:
    // A root key, or a whole value under the root key `key` (for "elements", one element object at
    // `index`), in the order they are written.
    void checkKey(std::string_view key) {
        if (!string_ && tooLong(key.size()))
            string_ = ExcalidrawRestoreLimitViolation{
                ExcalidrawRestoreLimitKind::stringBytes, limits_.maximumStringBytes(),
                static_cast<std::int64_t>(key.size()), DocumentLocation()};
    }
    void checkStrings(const JSONValue& value, const DocumentLocation& location) {
        if (string_ || !tooLong(longestString(value)))
            return;
        const std::expected<void, ExcalidrawCodecError> scanned =
            ExcalidrawRestoreLimitScans::scanStrings(limits_, value, location, RestoreCancellation::never());
        if (!scanned)
            string_ = scanned.error().violation();
    }
    void checkElementCount(std::size_t count) {
        if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(limits_.maximumElements()))
            elementCount_ = ExcalidrawRestoreLimitViolation{
                ExcalidrawRestoreLimitKind::elementCount, limits_.maximumElements(),
                static_cast<std::int64_t>(count),
                DocumentLocation{DocumentLocation::Component::field("elements")}};
    }
    // Element by element in order (ExcalidrawRestoreLimitScans::entryCountsOf): the limits hold running
    // totals.
    void checkCounts(const ElementEntryCounts& counts, std::size_t index) {
        if (count_)
            return;
        count(counts.points, index, "points", limits_.maximumPointsPerElement(), limits_.maximumTotalPoints(),
              totalPoints_, ExcalidrawRestoreLimitKind::pointsPerElement,
              ExcalidrawRestoreLimitKind::totalPoints);
        if (count_)
            return;
        count(counts.pressures, index, "pressures", limits_.maximumPressuresPerElement(),
              limits_.maximumTotalPressures(), totalPressures_,
              ExcalidrawRestoreLimitKind::pressuresPerElement, ExcalidrawRestoreLimitKind::totalPressures);
    }

    // The values of one written element object that would not read back (see ReadBackGeometry).
    void checkGeometry(const JSONObject& element, std::size_t index) {
        if (!geometry_)
            geometry_ = ReadBackGeometry::firstLoss(element, index, limits_);
    }

    // Takes the first string violation and the first geometry loss of `later`, which checked the values
    // written after all that these limits checked, when these found none.
    void adoptFirsts(const ReaderLimits& later) {
        if (!string_)
            string_ = later.string_;
        if (!geometry_)
            geometry_ = later.geometry_;
    }

    // The first violation, once the whole document is written and `bytes` long.
    std::optional<ExcalidrawRestoreLimitViolation> first(std::size_t bytes) const {
        if (static_cast<std::uint64_t>(bytes) > static_cast<std::uint64_t>(limits_.maximumDocumentBytes()))
            return ExcalidrawRestoreLimitViolation{ExcalidrawRestoreLimitKind::documentBytes,
                                                   limits_.maximumDocumentBytes(),
                                                   static_cast<std::int64_t>(bytes), std::nullopt};
        if (string_)
            return string_;
        if (elementCount_)
            return elementCount_;
        if (count_)
            return count_;
        return geometry_;
    }

private:
    bool tooLong(std::size_t length) const {
        return static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(limits_.maximumStringBytes());
    }

    // The byte length of the longest string or key in the value; the scan that locates it runs only when
    // one is too long.
    static std::size_t longestString(const JSONValue& value) {
        switch (value.kind()) {
        case JSONValue::Kind::string:
            return value.asString()->size();
        case JSONValue::Kind::array: {
            std::size_t longest = 0;
            for (const JSONValue& entry : *value.asArray())
                if (entry.kind() == JSONValue::Kind::string || entry.kind() == JSONValue::Kind::array ||
                    entry.kind() == JSONValue::Kind::object)
                    longest = std::max(longest, longestString(entry));
            return longest;
        }
        case JSONValue::Kind::object: {
            std::size_t longest = 0;
            for (const JSONObject::Member& member : value.asObject()->members())
                longest = std::max({longest, member.key.size(), longestString(member.value)});
            return longest;
        }
        case JSONValue::Kind::boolean:
        case JSONValue::Kind::number:
        case JSONValue::Kind::null:
            return 0;
        }
        return 0;
    }

    void count(std::int64_t entryCount, std::size_t index, std::string_view key, std::int64_t perElement,
               std::int64_t total, std::int64_t& running, ExcalidrawRestoreLimitKind perElementKind,
               ExcalidrawRestoreLimitKind totalKind) {
        const auto location = [&] {
            return DocumentLocation{DocumentLocation::Component::field("elements"),
                                    DocumentLocation::Component::index(index),
                                    DocumentLocation::Component::field(std::string(key))};
        };
        if (entryCount > perElement) {
            count_ = ExcalidrawRestoreLimitViolation{perElementKind, perElement, entryCount, location()};
            return;
        }
        running += entryCount;
        if (running > total)
            count_ = ExcalidrawRestoreLimitViolation{totalKind, total, running, location()};
    }

    const ExcalidrawRestoreLimits limits_ = ExcalidrawRestoreLimits::defaults();
    std::optional<ExcalidrawRestoreLimitViolation> string_;
    std::optional<ExcalidrawRestoreLimitViolation> elementCount_;
    std::optional<ExcalidrawRestoreLimitViolation> count_;
    std::optional<ExcalidrawRestoreLimitViolation> geometry_;
    std::int64_t totalPoints_ = 0;
    std::int64_t totalPressures_ = 0;
};

// Writes one value at `depth` in the document (the root's members at 2), or, once writing has stopped,
// only checks its depth.
inline void writeValue(const JSONValue& value, int depth, JSON::Writer& writer, Failures& failures) {
    const JSONValue::Limits limits =
        VANTIRO_MUST(JSONValue::Limits::fromMaximumDepth(documentDepth - depth + 1));
    if (!failures.writing()) {
        if (!JSONValue::validateDepth(value, limits))
            failures.tooDeep = true;
        return;
    }
    if (const std::expected<void, JSONValueError> written = value.encode(writer, limits); !written)
        failures.note(written.error());
}

// The entry of "elements" at `index` (`location` being that of "elements"): encoded, checked for the
// strings and geometry the reader would refuse (into `firsts`) and written at depth 3. Its counts of points
// and pressures, which the caller checks in element order for the running totals; or the element writer's
// error, with nothing written.
inline std::expected<ElementEntryCounts, ExcalidrawCodecError>
writeElement(const ExcalidrawElementCodec& codec, const Element& element, std::size_t index,
             const DocumentLocation& location, ReaderLimits& firsts, JSON::Writer& writer,
             Failures& failures) {
    std::expected<JSONObject, ExcalidrawCodecError> written = codec.encodeElement(element, index);
    if (!written)
        return std::unexpected(std::move(written.error()));
    const ElementEntryCounts counts = ExcalidrawRestoreLimitScans::entryCountsOf(*written);
    firsts.checkGeometry(*written, index);
    const JSONValue value = JSONValue::object(std::move(*written));
    firsts.checkStrings(value, location.appendingIndex(index));
    writeValue(value, 3, writer, failures);
    return counts;
}

} // namespace DocumentWriteChecks

} // namespace vantiro
