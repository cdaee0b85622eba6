// A set of keys of a stored object that one reader understands, compared exactly (case-sensitive). Every
// key outside the sets a reader knows is kept with its value so that it survives a load and save.
#pragma once

#include "DrawPersistence/Elements/ElementKeys.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vantiro {

class ElementKeySet {
public:
    // A small set of the keys of a nested record (a binding, a roundness, stroke options).
    ElementKeySet(std::initializer_list<std::string_view> keys) : keys_(keys) {}

    bool contains(std::string_view key) const {
        if (elementSets_ != 0)
            return (ElementKeys::setsOf(key) & elementSets_) != 0;
        for (std::string_view known : keys_)
            if (known == key)
                return true;
        return false;
    }

    // The element key sets this set stands for; 0 for a set of a nested record's keys.
    std::uint8_t elementSets() const { return elementSets_; }

    // Built once on first use and shared.
    // The 27 keys every element has: identity, order key, geometry, style, stamps and relationships.
    static const ElementKeySet& common();
    // "points", "startArrowhead", "endArrowhead", "startBinding", "endBinding", "polygon", "elbowed".
    static const ElementKeySet& linear();
    // "points", "pressures", "simulatePressure", "strokeOptions".
    static const ElementKeySet& freeDraw();
    // The ten keys of a text element.
    static const ElementKeySet& text();
    // "elementId", "focus", "gap", "fixedPoint", "mode".
    static const ElementKeySet& binding();
    // "variability", "streamline".
    static const ElementKeySet& strokeOptions();

private:
    explicit ElementKeySet(ElementKeys::Set elementSet) : elementSets_(elementSet) {}

    // Non-zero for the sets of element keys, which share one table.
    std::uint8_t elementSets_ = 0;
    std::vector<std::string_view> keys_;
};

} // namespace vantiro
