#include "DrawModel/Scene/DocumentSettings.hpp"

const DocumentSettings& DocumentSettings::defaults() {
    static const DocumentSettings settings{ColorString{"#ffffff"}, Scalar::constant(20), JSONObject()};
    return settings;
}
