// Whole documents for the store run: a scene saved to bytes and bytes loaded into a scene, through the
// document codec as the application saves and opens files.
#pragma once

#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

namespace Conformance::DocumentFiles {

struct Loaded {
    Scene scene;
    // How many repairs the load reported.
    std::size_t repairs = 0;
};

// The message names the codec's error.
std::expected<Loaded, std::string> load(std::string_view bytes, const ElementProviders& providers);
std::expected<std::string, ExcalidrawCodecError> save(const SceneSnapshot& snapshot);

} // namespace Conformance::DocumentFiles

} // namespace vantiro
