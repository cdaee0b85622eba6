/*
 * Builds the two element kinds the scene tests use, a rectangle and an unsupported one, from the
 * shared common() fields, the kind and an empty JSON object.
 */
#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

namespace vantiro {

namespace SceneTestSupport {

Element rectangle(const std::string& identifier, const std::string& orderKey, bool deleted) {
    return Element(common(identifier, orderKey, deleted), ElementKind::rectangle(), JSONObject());
}

Element unsupported(const std::string& identifier, const std::string& orderKey) {
    return Element(common(identifier, orderKey),
                   ElementKind::unsupported(UnsupportedElement{"frame", {}, {}}), JSONObject());
}

} // namespace SceneTestSupport

} // namespace vantiro
