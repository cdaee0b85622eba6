// The one order in which relationship repairs visit what they collected: ascending identifier text,
// compared by Unicode scalar values of the composed forms (byte order for ASCII identifiers), so that
// results never depend on hash or scene order.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantiro {

namespace IdentifierOrder {

// The values of a map keyed by identifier, in ascending order of their keys.
template <class Value> std::vector<Value> valuesInOrder(std::unordered_map<ElementID, Value> byID) {
    std::vector<std::pair<ElementID, Value>> entries;
    entries.reserve(byID.size());
    for (auto& entry : byID)
        entries.emplace_back(entry.first, std::move(entry.second));
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> values;
    values.reserve(entries.size());
    for (auto& entry : entries)
        values.push_back(std::move(entry.second));
    return values;
}

} // namespace IdentifierOrder

} // namespace vantiro
