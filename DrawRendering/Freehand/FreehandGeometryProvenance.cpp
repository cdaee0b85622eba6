/*
 * Supplies one fixed provenance value and a hash that covers the same five fields the defaulted
 * equality compares, so equal values hash alike.
 */
#include "DrawRendering/Freehand/FreehandGeometryProvenance.hpp"

#include "DrawGeometry/GeometryHash.hpp"

namespace vantiro {

const FreehandGeometryProvenance& FreehandGeometryProvenance::current() {
    // Initialisation of a function-local static runs once even when several threads make the first
    // call.
    static const FreehandGeometryProvenance provenance{
        .excalidrawCommit = "5cf547650b700b35507e83773695098150b810d2",
        .perfectFreehandVersion = "1.2.0",
        .laserPointerVersion = "1.3.1",
        .sourceFiles = {"packages/element/src/shape.ts", "node_modules/perfect-freehand/dist/esm/index.js",
                        "packages/laser-pointer/src/state.ts", "packages/laser-pointer/src/math.ts"},
        .records = {"PROVENANCE.md", "LICENSE-perfect-freehand.txt", "LICENSE-excalidraw-laser-pointer.txt"},
    };
    return provenance;
}

} // namespace vantiro

std::size_t std::hash<vantiro::FreehandGeometryProvenance>::operator()(
    const vantiro::FreehandGeometryProvenance& provenance) const {
    const std::hash<std::string> text;
    std::size_t seed = text(provenance.excalidrawCommit);
    vantiro::GeometryHash::combine(seed, text(provenance.perfectFreehandVersion));
    vantiro::GeometryHash::combine(seed, text(provenance.laserPointerVersion));
    for (const auto* list : {&provenance.sourceFiles, &provenance.records}) {
        // Folding each list's length in marks where it ends: without it, moving the last source
        // file to the front of the records would give the same hash.
        vantiro::GeometryHash::combine(seed, list->size());
        for (const std::string& entry : *list)
            vantiro::GeometryHash::combine(seed, text(entry));
    }
    return seed;
}
