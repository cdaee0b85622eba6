/*
 * Builds each shared key set once, on first use, and hands out references that stay valid until
 * the program ends. The element sets carry only their bit and are looked up in the ElementKeys
 * table, while binding and strokeOptions hold their names and are searched one by one.
 */
#include "DrawPersistence/Elements/ElementKeySet.hpp"

namespace vantiro {

const ElementKeySet& ElementKeySet::common() {
    static const ElementKeySet keys(ElementKeys::common);
    return keys;
}

const ElementKeySet& ElementKeySet::linear() {
    static const ElementKeySet keys(ElementKeys::linear);
    return keys;
}

const ElementKeySet& ElementKeySet::freeDraw() {
    static const ElementKeySet keys(ElementKeys::freeDraw);
    return keys;
}

const ElementKeySet& ElementKeySet::text() {
    static const ElementKeySet keys(ElementKeys::text);
    return keys;
}

const ElementKeySet& ElementKeySet::binding() {
    static const ElementKeySet keys{"elementId", "focus", "gap", "fixedPoint", "mode"};
    return keys;
}

const ElementKeySet& ElementKeySet::strokeOptions() {
    static const ElementKeySet keys{"variability", "streamline"};
    return keys;
}

} // namespace vantiro
