// Decides which representation of a paste to decode and how: each decoder in turn gets the first present
// representation of the types it declares, in its own order of preference; failing that, plain text is
// offered to each decoder in case it holds a payload; plain text nobody claims comes back as text. Also
// tells the application which pasteboard types to ask for. Immutable; may be shared between threads.
#pragma once

#include "DrawPersistence/Clipboard/ClipboardImportDecoder.hpp"
#include "DrawPersistence/Clipboard/ClipboardImportError.hpp"
#include "DrawPersistence/Clipboard/ClipboardImportResult.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vantiro {

class ClipboardImportRegistry {
public:
    using Decoders = std::vector<std::shared_ptr<const ClipboardImportDecoder>>;

    // The default decoders: one Excalidraw clipboard decoder under these limits.
    explicit ClipboardImportRegistry(ExcalidrawRestoreLimits limits);
    // Decoders in order of trial.
    ClipboardImportRegistry(Decoders decoders, ExcalidrawRestoreLimits limits)
        : decoders_(std::move(decoders)), limits_(std::move(limits)) {}

    const Decoders& decoders() const { return decoders_; }
    const ExcalidrawRestoreLimits& limits() const { return limits_; }

    // Every decoder's accepted identifiers, decoder by decoder (repeats kept), then
    // "public.utf8-plain-text".
    std::vector<std::string> readableIdentifiers() const;

    // Where an identifier occurs more than once, only its first representation counts. Fails with
    // recognizedPayloadInvalid when the representation that decides the import cannot be used, and
    // with noSupportedRepresentation when nothing usable was offered.
    std::expected<ClipboardImportResult, ClipboardImportError>
    importContents(std::span<const ClipboardRepresentation> representations,
                   const ElementProviders& providers) const;

private:
    Decoders decoders_;
    ExcalidrawRestoreLimits limits_;
};

} // namespace vantiro
