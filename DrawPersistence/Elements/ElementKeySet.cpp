#include "DrawPersistence/Elements/ElementKeySet.hpp"

const ElementKeySet& ElementKeySet::common() {
    static const ElementKeySet keys{
        "id",
        "type",
        "index",
        "x",
        "y",
        "width",
        "height",
        "angle",
        "strokeColor",
        "backgroundColor",
        "fillStyle",
        "strokeWidth",
        "strokeStyle",
        "roughness",
        "roundness",
        "opacity",
        "seed",
        "version",
        "versionNonce",
        "updated",
        "groupIds",
        "frameId",
        "boundElements",
        "customData",
        "link",
        "locked",
        "isDeleted",
    };
    return keys;
}

const ElementKeySet& ElementKeySet::linear() {
    static const ElementKeySet keys{"points",     "startArrowhead", "endArrowhead", "startBinding",
                                    "endBinding", "polygon",        "elbowed"};
    return keys;
}

const ElementKeySet& ElementKeySet::binding() {
    static const ElementKeySet keys{"elementId", "focus", "gap", "fixedPoint", "mode"};
    return keys;
}

const ElementKeySet& ElementKeySet::freeDraw() {
    static const ElementKeySet keys{"points", "pressures", "simulatePressure", "strokeOptions"};
    return keys;
}

const ElementKeySet& ElementKeySet::strokeOptions() {
    static const ElementKeySet keys{"variability", "streamline"};
    return keys;
}

const ElementKeySet& ElementKeySet::text() {
    static const ElementKeySet keys{"text",          "originalText", "fontSize",    "fontFamily", "textAlign",
                                    "verticalAlign", "lineHeight",   "containerId", "autoResize", "baseline"};
    return keys;
}
