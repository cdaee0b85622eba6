/*
 * Writes a copied selection as clipboard JSON and reads such JSON back into a fragment ready for
 * transfer. Reading has two stages: parse turns bytes into a JSON object under the size and depth
 * limits, and decodeParsed checks and restores what that object holds. They are separate so that a
 * caller can look at the payload type between them without a second parse. The first failed check
 * ends a read, and the errors of the element codec and of the fragment are narrowed to clipboard
 * reasons by the reasonFor overloads. Both directions pick the files that travel through
 * referencedFiles.
 */
#include "DrawPersistence/Clipboard/ExcalidrawClipboardCodec.hpp"

#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "Platform/Expected.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

// The violation is dereferenced only under restoreLimitExceeded, the kind that carries one. Kinds
// not listed, such as elementNotObject, fall to invalidStructure, so a new kind lands there too
// unless it gets its own case.
ClipboardDecodeFailureReason reasonFor(const ExcalidrawCodecError& error) {
    switch (error.kind()) {
    case ExcalidrawCodecError::Kind::malformedJSON:
        return ClipboardDecodeFailureReason::malformedJSON();
    case ExcalidrawCodecError::Kind::restoreLimitExceeded:
        return ClipboardDecodeFailureReason::restoreLimitExceeded(error.violation()->kind);
    case ExcalidrawCodecError::Kind::elementInvariantViolation:
    case ExcalidrawCodecError::Kind::unsupportedElementKind:
        return ClipboardDecodeFailureReason::unrepresentableElement();
    default:
        return ClipboardDecodeFailureReason::invalidStructure();
    }
}

// decodeParsed refuses repeated usable ids and deleted elements before a fragment is built, but an
// empty "elements" array passes both of its loops, so the emptyFragment reason can come only from
// here.
ClipboardDecodeFailureReason reasonFor(const SceneTransferError& error) {
    switch (error.kind) {
    case SceneTransferError::Case::duplicateMember:
        return ClipboardDecodeFailureReason::duplicateSourceIdentity();
    case SceneTransferError::Case::deletedMember:
        return ClipboardDecodeFailureReason::deletedMember();
    case SceneTransferError::Case::emptyFragment:
        return ClipboardDecodeFailureReason::emptyFragment();
    default:
        return ClipboardDecodeFailureReason::invalidStructure();
    }
}

// The referenced entries of `files`, in ascending identifier order.
JSONObject referencedFiles(std::span<const Element> elements, const JSONObject& files) {
    std::vector<JSONObject::Member> kept;
    // The set yields each identifier once and in order, so two images sharing a file produce one
    // entry. An identifier without an entry in `files` is skipped without an error, and its
    // element still travels.
    for (const std::string& id : ExcalidrawClipboardCodec::referencedFileIDs(elements))
        if (const JSONValue* entry = files[id])
            kept.push_back({id, *entry});
    return JSONObject(std::move(kept));
}

} // namespace

std::set<std::string> ExcalidrawClipboardCodec::referencedFileIDs(std::span<const Element> elements) {
    std::set<std::string> ids;
    for (const Element& element : elements) {
        const UnsupportedElement* unsupported = element.kind().asUnsupported();
        // Where "fileId" is kept depends on how the element was restored, so the lookup has to
        // choose the holder first. Reading only the extra properties would lose the files of
        // images.
        const JSONObject& holder =
            unsupported != nullptr ? unsupported->rawObject : element.extraProperties();
        if (const JSONValue* fileID = holder["fileId"])
            if (const std::optional<std::string_view> text = fileID->asString(); text && !text->empty())
                ids.emplace(*text);
    }
    return ids;
}

std::expected<std::string, ExcalidrawCodecError>
ExcalidrawClipboardCodec::encode(const SceneTransferFragment& fragment) const {
    const std::vector<Element>& elements = fragment.elements();
    const JSONObject files = referencedFiles(elements, fragment.files());

    const ExcalidrawElementCodec elementCodec{limits};
    JSONValue::Array written;
    written.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Stops at the first element that cannot be written, so a selection is encoded whole or
        // not at all. The index tells the element codec which position it is working on.
        written.push_back(JSONValue::object(VANTIRO_TRY(elementCodec.encodeElement(elements[i], i))));
    }

    const JSONValue payload = JSONValue::object(JSONObject{
        {"type", JSONValue::string(payloadType)},
        {"elements", JSONValue::array(std::move(written))},
        {"files", JSONValue::object(files)},
    });
    // The output is held to JSONValue's default limits here; the codec's own `limits` reach only
    // the element codec in this method.
    std::expected<std::string, JSONValueError> text =
        payload.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults());
    if (!text)
        return std::unexpected(ExcalidrawCodecError::invalidOutputJSON(text.error()));
    return std::move(*text);
}

std::expected<JSONValue, ClipboardDecodeFailureReason>
ExcalidrawClipboardCodec::parse(std::string_view bytes) const {
    // Checked before parsing, so an oversized paste costs no parse. A payload of exactly the
    // maximum size is still accepted.
    if (static_cast<std::uint64_t>(bytes.size()) > static_cast<std::uint64_t>(limits.maximumDocumentBytes()))
        return std::unexpected(
            ClipboardDecodeFailureReason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::documentBytes));
    // The limits keep the depth at least 1; beyond int it could never be reached anyway.
    const std::int64_t depth = std::min<std::int64_t>(limits.maximumNestingDepth(), 1 << 30);
    // The clamp keeps the narrowing to int exact: a limit of 5,000,000,000 becomes 1,073,741,824,
    // which an int holds.
    std::expected<JSONValue, JSONValueError> parsed =
        JSONValue::decode(bytes, VANTIRO_MUST(JSONValue::Limits::fromMaximumDepth(static_cast<int>(depth))));
    if (!parsed) {
        // Depth is told apart from other parse errors because it is a limit of this codec and not
        // a fault in the JSON text.
        if (parsed.error().kind == JSONValueError::Kind::nestingLimitExceeded)
            return std::unexpected(
                ClipboardDecodeFailureReason::restoreLimitExceeded(ExcalidrawRestoreLimitKind::nestingDepth));
        return std::unexpected(ClipboardDecodeFailureReason::malformedJSON());
    }
    if (parsed->asObject() == nullptr)
        return std::unexpected(ClipboardDecodeFailureReason::invalidStructure());
    return std::move(*parsed);
}

bool ExcalidrawClipboardCodec::hasPayloadType(const JSONValue& root) {
    const JSONObject* object = root.asObject();
    if (object == nullptr)
        return false;
    const JSONValue* type = (*object)["type"];
    // A "type" that is not a string yields no value and so compares unequal. The match is exact,
    // including case.
    return type != nullptr && type->asString() == payloadType;
}

bool ExcalidrawClipboardCodec::recognizes(std::string_view bytes) const {
    // Recognition promises less than a successful read: {"type": "excalidraw/clipboard"} is
    // recognized, yet decode fails on it with invalidStructure because "elements" is absent.
    const std::expected<JSONValue, ClipboardDecodeFailureReason> root = parse(bytes);
    return root && hasPayloadType(*root);
}

std::expected<DecodedClipboardFragment, ClipboardDecodeFailureReason>
ExcalidrawClipboardCodec::decode(std::string_view bytes, const ElementProviders& providers) const {
    const JSONValue root = VANTIRO_TRY(parse(bytes));
    return decodeParsed(root, providers);
}

std::expected<DecodedClipboardFragment, ClipboardDecodeFailureReason>
ExcalidrawClipboardCodec::decodeParsed(const JSONValue& root, const ElementProviders& providers) const {
    // The type is tested here because parse does not look at it, and decode comes straight from
    // parse.
    const JSONObject* object = root.asObject();
    if (object == nullptr || !hasPayloadType(root))
        return std::unexpected(ClipboardDecodeFailureReason::invalidStructure());

    // Both scans cover the payload before any element is restored, so the work below runs on input
    // already within the limits. Strings come first, so a payload that breaks a string limit and a
    // count limit reports the string one. Neither scan can be cancelled.
    if (auto scanned = ExcalidrawRestoreLimitScans::scanStrings(limits, root, DocumentLocation(),
                                                                RestoreCancellation::never());
        !scanned)
        return std::unexpected(reasonFor(scanned.error()));
    if (auto scanned = ExcalidrawRestoreLimitScans::scanCounts(limits, *object, RestoreCancellation::never());
        !scanned)
        return std::unexpected(reasonFor(scanned.error()));

    // "elements" is required and must be an array, whereas "files" below may be absent or null,
    // which means no files.
    const JSONValue* elementsValue = (*object)["elements"];
    const JSONValue::Elements* entries = elementsValue == nullptr ? nullptr : elementsValue->asArray();
    if (entries == nullptr)
        return std::unexpected(ClipboardDecodeFailureReason::invalidStructure());

    JSONObject files;
    if (const JSONValue* filesValue = (*object)["files"]; filesValue != nullptr && !filesValue->isNull()) {
        const JSONObject* filesObject = filesValue->asObject();
        if (filesObject == nullptr)
            return std::unexpected(ClipboardDecodeFailureReason::invalidStructure());
        files = *filesObject;
    }

    // Repeated identities are refused before any element is read; entries without a usable "id" would be
    // given fresh ones and are not compared. Identities are the same when canonically equivalent, as
    // everywhere else.
    std::unordered_set<std::string_view, Unicode::CanonicalHash, Unicode::CanonicalEqual> seen;
    seen.reserve(entries->size());
    // The set holds views into `root`, which outlives it, so no identifier is copied. With ids
    // "a", 7, "" and "a", the second and third are passed over and the fourth is refused.
    for (const JSONValue& entry : *entries) {
        const JSONObject* element = entry.asObject();
        // This check also makes the unconditional asObject() dereference in the restoring loop
        // valid, so the loop over all entries must stay ahead of it.
        if (element == nullptr)
            return std::unexpected(ClipboardDecodeFailureReason::invalidStructure());
        const JSONValue* id = (*element)["id"];
        const std::optional<std::string_view> text = id == nullptr ? std::nullopt : id->asString();
        if (text && !text->empty() && !seen.insert(*text).second)
            return std::unexpected(ClipboardDecodeFailureReason::duplicateSourceIdentity());
    }

    const ExcalidrawElementCodec elementCodec{limits};
    std::vector<DocumentDiagnostic> diagnostics;
    std::vector<Element> elements;
    elements.reserve(entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // Repairs from every element gather in the one `diagnostics` list, in element order, while
        // an error drops the whole payload.
        std::expected<Element, ExcalidrawCodecError> element =
            elementCodec.decodeElement(*(*entries)[i].asObject(), i, providers, diagnostics);
        if (!element)
            return std::unexpected(reasonFor(element.error()));
        // Tested on the restored element and not on the raw JSON, so it follows the element
        // codec's reading of the field.
        if (element->common().isDeleted)
            return std::unexpected(ClipboardDecodeFailureReason::deletedMember());
        elements.push_back(std::move(*element));
    }

    // Must be a statement of its own before the next one: it reads the elements that are then
    // moved away.
    JSONObject kept = referencedFiles(elements, files);
    std::expected<SceneTransferFragment, SceneTransferError> fragment =
        SceneTransferFragment::make(std::move(elements), std::move(kept));
    if (!fragment)
        return std::unexpected(reasonFor(fragment.error()));
    return DecodedClipboardFragment{std::move(*fragment), std::move(diagnostics)};
}

} // namespace vantiro
