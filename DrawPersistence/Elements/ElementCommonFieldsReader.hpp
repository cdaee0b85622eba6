// Reads the 27 common keys of a stored element in their fixed order, so that the repairs appear in that
// order: identity, type, order key, geometry, style, stamps, relationships, custom data, link and flags.
// The providers are asked only for repairs: a new identifier, a seed, a version nonce, a time.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "DrawPersistence/Elements/StoredCommonFields.hpp"

namespace vantiro {

namespace ElementCommonFieldsReader {

// `element` reads the stored element object at ["elements", i].
StoredCommonFields read(const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits,
                        const ElementProviders& providers);

} // namespace ElementCommonFieldsReader

} // namespace vantiro
