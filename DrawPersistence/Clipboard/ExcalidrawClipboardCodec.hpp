// Copied selections as Excalidraw clipboard JSON, {"type": "excalidraw/clipboard", "elements": [...],
// "files": {...}}, so that content moves between documents and to and from other software that speaks
// the format. Elements are read and written exactly as inside documents, under the same limits, but a
// read refuses what a document load would repair: repeated identities, deleted members and an empty
// payload. Only the files the elements reference travel.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Clipboard/ClipboardDecodeFailureReason.hpp"
#include "DrawPersistence/Clipboard/DecodedClipboardFragment.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace vantiro {

struct ExcalidrawClipboardCodec {
    ExcalidrawRestoreLimits limits;

    static constexpr std::string_view payloadType = "excalidraw/clipboard";
    static constexpr std::string_view pasteboardType = "application/vnd.excalidraw.clipboard+json";

    // Compact, keys sorted, no line feed at the end; the files object holds only the referenced entries
    // the fragment has. Fails with the element writer's error or invalidOutputJSON.
    std::expected<std::string, ExcalidrawCodecError> encode(const SceneTransferFragment& fragment) const;

    // Reads a payload strictly; no partial fragment is ever returned.
    std::expected<DecodedClipboardFragment, ClipboardDecodeFailureReason>
    decode(std::string_view bytes, const ElementProviders& providers) const;

    // Whether the bytes look like a clipboard payload: within the size and depth limits, an object whose
    // "type" is "excalidraw/clipboard". Nothing is reported.
    bool recognizes(std::string_view bytes) const;

    // The non-empty string "fileId" values of the elements: from the stored object of an unsupported
    // element (images are), otherwise from the element's extra properties. Sorted ascending.
    static std::set<std::string> referencedFileIDs(std::span<const Element> elements);

    // The bytes parsed under the size and depth limits into a root object: restoreLimitExceeded
    // (documentBytes or nestingDepth), malformedJSON, or invalidStructure for a root that is not an
    // object. Shared by recognizes and the decoders so that text offered as a payload is parsed once.
    std::expected<JSONValue, ClipboardDecodeFailureReason> parse(std::string_view bytes) const;
    // Whether a parsed root carries the payload type.
    static bool hasPayloadType(const JSONValue& root);
    // The rest of the read from a parsed root object, from the type check on.
    std::expected<DecodedClipboardFragment, ClipboardDecodeFailureReason>
    decodeParsed(const JSONValue& root, const ElementProviders& providers) const;
};

} // namespace vantiro
