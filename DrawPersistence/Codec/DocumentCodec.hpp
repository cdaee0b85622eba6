// How the application loads and saves a drawing without knowing the file format: bytes in, a restored
// scene and its repairs out; a snapshot in, bytes out. The application holds its codec through this
// interface.
#pragma once

#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/DocumentRestoreResult.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/RestoreCancellation.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace vantiro {

class DocumentCodec {
public:
    virtual ~DocumentCodec() = default;

    // The providers mint identifiers, times and random seeds for repairs; the cancellation is polled
    // along the way.
    virtual std::expected<DocumentRestoreResult, ExcalidrawCodecError>
    decode(std::string_view bytes, const ElementProviders& providers,
           const RestoreCancellation& cancellation) const = 0;

    virtual std::expected<std::string, ExcalidrawCodecError> encode(const SceneSnapshot& snapshot) const = 0;

    // A load that is never cancelled, as the application's file reading does it. (An implementation that
    // overrides decode brings this one back into view with `using DocumentCodec::decode;`.)
    std::expected<DocumentRestoreResult, ExcalidrawCodecError>
    decode(std::string_view bytes, const ElementProviders& providers) const {
        return decode(bytes, providers, RestoreCancellation::never());
    }
};

} // namespace vantiro
