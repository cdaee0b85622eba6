// The Excalidraw clipboard codec offered to the clipboard import registry: it takes the system's own
// scene-fragment type and the Excalidraw clipboard type, and plain text that holds a payload.
#pragma once

#include "DrawPersistence/Clipboard/ClipboardImportDecoder.hpp"
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"

namespace vantiro {

class ExcalidrawClipboardDecoder final : public ClipboardImportDecoder {
public:
    explicit ExcalidrawClipboardDecoder(ExcalidrawClipboardCodec codec) : codec_(std::move(codec)) {}

    const ExcalidrawClipboardCodec& codec() const { return codec_; }

    // "com.vantiro.mac.scene-fragment", then "application/vnd.excalidraw.clipboard+json".
    const std::vector<std::string>& acceptedIdentifiers() const override;
    // The representation's identifier is not looked at. Never notRecognized.
    ClipboardDecodeOutcome decode(const ClipboardRepresentation& representation,
                                  const ElementProviders& providers) const override;
    // notRecognized unless the codec recognises the text's bytes; then as decode on them.
    ClipboardDecodeOutcome decodeText(std::string_view text,
                                      const ElementProviders& providers) const override;

private:
    ExcalidrawClipboardCodec codec_;
};

} // namespace vantiro
