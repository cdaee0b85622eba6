/*
 * Hands out identifiers for SVG definitions and keeps the definitions in order of creation. Equal
 * patterns and equal clip frames share one entry through the maps, while masks are added each
 * time.
 */
#include "DrawExport/SVG/SVGDefinitionTable.hpp"

namespace vantiro {

std::string SVGDefinitionTable::nextID() {
    // One counter serves all three kinds, so a pattern d1 may be followed by a clip d2, never
    // another d1.
    ++counter_;
    std::string id = "d";
    id += std::to_string(counter_);
    return id;
}

std::string SVGDefinitionTable::patternID(const SVGPatternKey& key) {
    if (const auto found = patternIDs_.find(key); found != patternIDs_.end())
        return found->second;
    std::string id = nextID();
    patternIDs_.emplace(key, id);
    ordered_.emplace_back(Pattern{id, key});
    return id;
}

std::string SVGDefinitionTable::clipID(const Rect& frame) {
    if (const auto found = clipIDs_.find(frame); found != clipIDs_.end())
        return found->second;
    std::string id = nextID();
    clipIDs_.emplace(frame, id);
    ordered_.emplace_back(Clip{id, frame});
    return id;
}

std::string SVGDefinitionTable::addMask(Rect region, std::vector<GeometryPath> subtracting) {
    std::string id = nextID();
    ordered_.emplace_back(Mask{id, region, std::move(subtracting)});
    return id;
}

} // namespace vantiro
