// The two scans that refuse a parsed document or clipboard payload for breaking a count or length limit,
// run over the raw JSON tree before any element is built: every string and key against the string limit,
// then the element, point and pressure counts. Each reports the first violation with its kind, the
// limit, the value found and where it was found.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawPersistence/Codec/DocumentLocation.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"
#include "DrawPersistence/Document/DocumentTreeFacts.hpp"

#include <expected>
#include <vector>

namespace vantiro {

namespace ExcalidrawRestoreLimitScans {

// Depth first: a string longer than maximumStringBytes fails at its own location; an object's keys are
// checked in ascending order, each before its value, and an overlong key fails at the object's location.
// Polls the cancellation once per array and once per object.
std::expected<void, ExcalidrawCodecError> scanStrings(const ExcalidrawRestoreLimits& limits,
                                                      const JSONValue& value,
                                                      const DocumentLocation& location,
                                                      const RestoreCancellation& cancellation);

// The number of "elements" entries, then per element object its "points" and "pressures" entries and
// the running totals of both. Anything that is not an array, or an entry that is not an object, counts
// nothing: the envelope reader reports those. Polls the cancellation first and once per entry.
std::expected<void, ExcalidrawCodecError> scanCounts(const ExcalidrawRestoreLimits& limits,
                                                     const JSONObject& root,
                                                     const RestoreCancellation& cancellation);

// The "points" and "pressures" entries of one element object, as the reader counts them (an entry that is
// not an array counts none).
ElementEntryCounts entryCountsOf(const JSONObject& element);

// The count scan over the entries of "elements" as the parse or a read of the tree counted them: the
// number of entries, then per object entry its points and pressures and their running totals. Polls the
// cancellation first and once per entry.
std::expected<void, ExcalidrawCodecError> scanEntryCounts(const ExcalidrawRestoreLimits& limits,
                                                          const std::vector<ElementEntryCounts>& entries,
                                                          const RestoreCancellation& cancellation);

// Both scans of a document's root as scanStrings and scanCounts would run them, with the same result
// and the same polls, taken from what the parse learnt where that describes the tree exactly.
std::expected<void, ExcalidrawCodecError> scanDocument(const ExcalidrawRestoreLimits& limits,
                                                       const JSONValue& root, const DocumentTreeFacts& facts,
                                                       const RestoreCancellation& cancellation);

} // namespace ExcalidrawRestoreLimitScans

} // namespace vantiro
