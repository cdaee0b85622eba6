/*
 * Adapts the clipboard codec to the registry's three outcomes: decoded, recognized but invalid,
 * and not recognized. Typed data goes straight to a full read, while plain text must first prove
 * to be a payload.
 */
#include "DrawPersistence/Clipboard/ExcalidrawClipboardDecoder.hpp"

namespace vantiro {

namespace {
ClipboardDecodeOutcome
outcome(std::expected<DecodedClipboardFragment, ClipboardDecodeFailureReason> decoded) {
    if (!decoded)
        return ClipboardDecodeOutcome::recognizedInvalid(decoded.error());
    return ClipboardDecodeOutcome::decoded(std::move(*decoded));
}
} // namespace

// The order is the order of preference. The list is static, so the returned reference outlives the
// decoder.
const std::vector<std::string>& ExcalidrawClipboardDecoder::acceptedIdentifiers() const {
    static const std::vector<std::string> identifiers{
        std::string(ClipboardRepresentation::sceneFragmentIdentifier),
        std::string(ExcalidrawClipboardCodec::pasteboardType)};
    return identifiers;
}

ClipboardDecodeOutcome ExcalidrawClipboardDecoder::decode(const ClipboardRepresentation& representation,
                                                          const ElementProviders& providers) const {
    return outcome(codec_.decode(representation.data, providers));
}

ClipboardDecodeOutcome ExcalidrawClipboardDecoder::decodeText(std::string_view text,
                                                              const ElementProviders& providers) const {
    // One parse serves both the recognition and the read.
    const std::expected<JSONValue, ClipboardDecodeFailureReason> root = codec_.parse(text);
    // The parse error is dropped on purpose: "hello" is just text. Once the type matches, a
    // failure is reported as recognizedInvalid instead.
    if (!root || !ExcalidrawClipboardCodec::hasPayloadType(*root))
        return ClipboardDecodeOutcome::notRecognized();
    return outcome(codec_.decodeParsed(*root, providers));
}

} // namespace vantiro
