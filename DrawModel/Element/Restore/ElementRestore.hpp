// The one gate through which elements read from a document or from clipboard JSON enter the system. The
// codec decodes one stored element object into typed fields; restore checks what a single element must
// satisfy, brings lines, arrows and ink into frame-relative form, gives a triangle its marker, and builds
// the element. It never calls a provider: identity, seed, version, nonce and time are taken as stored.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/BoundElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Element/Restore/ElementRestoreError.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/JSON/JSONObject.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// The stored fields of one element as the codec typed them. Points of lines and samples of ink are
// relative to the frame origin given, which for them is the stored x and y exactly as written, whatever
// the sign of the stored width and height; that size need not match the points and is replaced by theirs.
struct ElementRestoreFields {
    ElementID id;
    // Unchecked here; the scene restore repairs missing and invalid keys.
    std::optional<FractionalIndex> index;
    ElementGeometry geometry;
    ElementStyle style;
    std::int64_t seed = 0;
    std::int64_t version = 1;
    std::int64_t versionNonce = 0;
    std::int64_t updated = 0;
    std::vector<GroupID> groupIDs;
    std::optional<ElementID> frameID;
    std::optional<std::vector<BoundElement>> boundElements;
    std::optional<JSONObject> customData;
    std::optional<std::string> link;
    bool locked = false;
    bool isDeleted = false;
    ElementKind kind;
    JSONObject extraProperties;
};

namespace ElementRestore {

std::expected<Element, ElementRestoreError> restoring(ElementRestoreFields fields);

} // namespace ElementRestore

} // namespace vantiro
