/*
 * Builds the default settings on the first call and shares them afterwards.
 */
#include "DrawModel/Scene/DocumentSettings.hpp"

namespace vantiro {

const DocumentSettings& DocumentSettings::defaults() {
    static const DocumentSettings settings{ColorString{"#ffffff"}, Scalar::constant(20), JSONObject()};
    return settings;
}

} // namespace vantiro
