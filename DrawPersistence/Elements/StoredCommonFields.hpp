// The common fields of one stored element as the reader repaired them, before the kind is known: what
// the kind dispatch needs (type, frame, custom data) and what restore receives.
#pragma once

#include "DrawModel/Element/Records/BoundElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/JSON/JSONObject.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

struct StoredCommonFields {
    ElementID id;
    // Non-empty; "unknown" when missing or unusable.
    std::string type;
    std::optional<FractionalIndex> index;
    // The frame a shape covers: a negative stored size extends it from the stored x and y towards lower
    // coordinates.
    ElementGeometry geometry;
    // The same size and angle with the frame at the stored x and y themselves: where point (0, 0) of a
    // line, an arrow or a stroke sits, whatever the sign of the stored size.
    ElementGeometry pointGeometry;
    ElementStyle style = ElementStyle::defaults();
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
};

} // namespace vantiro
