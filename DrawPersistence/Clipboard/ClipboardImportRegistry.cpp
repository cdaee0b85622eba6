/*
 * Turns the offered clipboard representations into one import result or one error. Typed
 * representations are tried first, in decoder order and then in each decoder's order of
 * preference, and the first one present settles the outcome. Only when none is present does plain
 * text get its turn: it is offered to each decoder and, if all decline, imported as ordinary text.
 */
#include "DrawPersistence/Clipboard/ClipboardImportRegistry.hpp"

#include "DrawPersistence/Clipboard/ExcalidrawClipboardDecoder.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstdint>
#include <unordered_map>

namespace vantiro {

// The codec copies limits before limits_ moves from it. This relies on decoders_ being declared
// before limits_, since members are initialised in declaration order.
ClipboardImportRegistry::ClipboardImportRegistry(ExcalidrawRestoreLimits limits)
    : decoders_{std::make_shared<const ExcalidrawClipboardDecoder>(ExcalidrawClipboardCodec{limits})},
      limits_(std::move(limits)) {}

std::vector<std::string> ClipboardImportRegistry::readableIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& decoder : decoders_)
        for (const std::string& identifier : decoder->acceptedIdentifiers())
            identifiers.push_back(identifier);
    // Last, matching importContents, which turns to plain text after the typed representations.
    identifiers.emplace_back(ClipboardRepresentation::plainTextIdentifier);
    return identifiers;
}

std::expected<ClipboardImportResult, ClipboardImportError>
ClipboardImportRegistry::importContents(std::span<const ClipboardRepresentation> representations,
                                        const ElementProviders& providers) const {
    // The table points into the caller's representations and copies none of their data. emplace
    // keeps the first entry when an identifier occurs twice.
    std::unordered_map<std::string_view, const ClipboardRepresentation*> byIdentifier;
    for (const ClipboardRepresentation& representation : representations)
        byIdentifier.emplace(representation.identifier, &representation);

    for (const auto& decoder : decoders_) {
        for (const std::string& identifier : decoder->acceptedIdentifiers()) {
            const auto found = byIdentifier.find(identifier);
            if (found == byIdentifier.end())
                continue;
            ClipboardDecodeOutcome outcome = decoder->decode(*found->second, providers);
            switch (outcome.kind()) {
            case ClipboardDecodeOutcome::Kind::decoded:
                return ClipboardImportResult::fragment(std::move(outcome).takeFragment(), identifier);
            case ClipboardDecodeOutcome::Kind::recognizedInvalid:
                return std::unexpected(
                    ClipboardImportError::recognizedPayloadInvalid(identifier, *outcome.reason()));
            // The declared type already claimed this format, so unrecognised content is an error
            // here; for plain text below it merely passes the turn to the next decoder.
            case ClipboardDecodeOutcome::Kind::notRecognized:
                return std::unexpected(ClipboardImportError::recognizedPayloadInvalid(
                    identifier, ClipboardDecodeFailureReason::invalidStructure()));
            }
        }
    }

    const std::string plainText(ClipboardRepresentation::plainTextIdentifier);
    const auto found = byIdentifier.find(plainText);
    // Invalid UTF-8 is treated like absent text, so decodeText is only handed valid text.
    if (found == byIdentifier.end() || !Unicode::isValidUtf8(found->second->data))
        return std::unexpected(ClipboardImportError::noSupportedRepresentation());
    const std::string& text = found->second->data;

    for (const auto& decoder : decoders_) {
        ClipboardDecodeOutcome outcome = decoder->decodeText(text, providers);
        switch (outcome.kind()) {
        case ClipboardDecodeOutcome::Kind::decoded:
            return ClipboardImportResult::fragment(std::move(outcome).takeFragment(), plainText);
        case ClipboardDecodeOutcome::Kind::recognizedInvalid:
            return std::unexpected(
                ClipboardImportError::recognizedPayloadInvalid(plainText, *outcome.reason()));
        case ClipboardDecodeOutcome::Kind::notRecognized:
            break;
        }
    }

    // Reached only after every decoder has declined. Text of exactly the maximum size still
    // passes.
    if (static_cast<std::uint64_t>(text.size()) > static_cast<std::uint64_t>(limits_.maximumStringBytes()))
        return std::unexpected(ClipboardImportError::recognizedPayloadInvalid(
            plainText,
            ClipboardDecodeFailureReason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::stringBytes)));
    return ClipboardImportResult::text(text);
}

} // namespace vantiro
