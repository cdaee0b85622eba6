// Turns the stored "type" of an element into its kind with payload, after the common fields: the four
// shapes, lines and arrows (a marked closed line being a triangle), text, freehand ink, and anything else
// kept whole as an unsupported element. Also decides which stored keys the element itself keeps.
#pragma once

#include "DrawModel/Element/ElementKind.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "DrawPersistence/Elements/StoredCommonFields.hpp"

#include <optional>

namespace vantiro {

struct KindDispatch {
    ElementKind kind;
    // Becomes the element's own extra properties.
    JSONObject extras;
    // Replaces the geometry read with the common fields.
    std::optional<ElementGeometry> geometryOverride;
    // ORed into the element's deleted flag.
    bool forceDeleted = false;
};

namespace ElementKindDispatch {

// `element` reads the stored element object at ["elements", i]; `stored` is what the common fields gave.
KindDispatch dispatch(const StoredCommonFields& stored, const ExcalidrawFieldReader& element,
                      const ExcalidrawRestoreLimits& limits);

} // namespace ElementKindDispatch

} // namespace vantiro
