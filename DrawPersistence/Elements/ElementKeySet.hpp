// The keys of a stored element object that one reader understands, compared exactly (case-sensitive).
// Every key outside the sets a reader knows is kept with its value so that it survives a load and save.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

class ElementKeySet {
public:
    ElementKeySet(std::initializer_list<std::string_view> keys) : keys_(keys) {
        std::sort(keys_.begin(), keys_.end());
    }

    bool contains(std::string_view key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }
    const std::vector<std::string_view>& keys() const { return keys_; }

    // Built once on first use and shared.
    // The 27 keys every element has: identity, order key, geometry, style, stamps and relationships.
    static const ElementKeySet& common();
    // "points", "startArrowhead", "endArrowhead", "startBinding", "endBinding", "polygon", "elbowed".
    static const ElementKeySet& linear();
    // "elementId", "focus", "gap", "fixedPoint", "mode".
    static const ElementKeySet& binding();
    // "points", "pressures", "simulatePressure", "strokeOptions".
    static const ElementKeySet& freeDraw();
    // "variability", "streamline".
    static const ElementKeySet& strokeOptions();
    // The ten keys of a text element.
    static const ElementKeySet& text();

private:
    std::vector<std::string_view> keys_;
};
