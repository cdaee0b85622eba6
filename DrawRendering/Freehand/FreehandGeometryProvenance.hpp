// Which published works the two freehand outline methods follow, and the record files that name them and
// their licences. The records are resources in the bundle's Freehand folder (BundledFreehandRecords).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vantiro {

struct FreehandGeometryProvenance {
    std::string excalidrawCommit;
    std::string perfectFreehandVersion;
    std::string laserPointerVersion;
    std::vector<std::string> sourceFiles;
    std::vector<std::string> records; // file names in the bundle's Freehand folder

    // The provenance of this program's outlines, made once on first use.
    static const FreehandGeometryProvenance& current();

    bool operator==(const FreehandGeometryProvenance&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::FreehandGeometryProvenance> {
    std::size_t operator()(const vantiro::FreehandGeometryProvenance& provenance) const;
};
