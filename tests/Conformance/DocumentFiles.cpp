/*
 * Turns bytes into a scene and a snapshot back into bytes, with a codec built for each call, so no
 * state passes from one load or save to the next.
 */
#include "DocumentFiles.hpp"

#include "ErrorText.hpp"

#include "DrawPersistence/Codec/DocumentRestoreResult.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"

namespace vantiro {

namespace Conformance::DocumentFiles {

std::expected<Loaded, std::string> load(std::string_view bytes, const ElementProviders& providers) {
    const ExcalidrawCodec codec;
    auto result = codec.decode(bytes, providers);
    if (!result)
        return std::unexpected(errorText(result.error()));
    // The scene is moved out of the result; of the diagnostics only their number is kept.
    return Loaded{std::move(result->scene), result->diagnostics.size()};
}

std::expected<std::string, ExcalidrawCodecError> save(const SceneSnapshot& snapshot) {
    return ExcalidrawCodec().encode(snapshot);
}

} // namespace Conformance::DocumentFiles

} // namespace vantiro
