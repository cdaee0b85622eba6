/*
 * Converts between a stored element object and a model element. Decoding reads the common fields
 * first, lets the type choose the kind, merges the kind's geometry and deletion into the common
 * part and asks the model to accept the result. Encoding appends members in layers, lowest first,
 * and builds the object at the end, so the order of the append calls decides which value wins for
 * a repeated key.
 */
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include "DrawModel/Element/Restore/ElementRestore.hpp"
#include "DrawPersistence/Elements/ElementCommonFieldsReader.hpp"
#include "DrawPersistence/Elements/ElementCommonFieldsWriter.hpp"
#include "DrawPersistence/Elements/ElementKindDispatch.hpp"
#include "DrawPersistence/Elements/ExcalidrawFreeDrawElementCodec.hpp"
#include "DrawPersistence/Elements/LinearFieldsWriter.hpp"
#include "DrawPersistence/Elements/TextFields.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

// What the kind decides of a written element besides its keys: the stored type and the position written
// as "x" and "y".
struct KindPart {
    // A view of a literal or of the type held by an unsupported element, so it must not outlive
    // the element being written.
    std::string_view type;
    Point position;
};

} // namespace

std::expected<Element, ExcalidrawCodecError>
ExcalidrawElementCodec::decodeElement(const JSONObject& object, std::size_t index,
                                      const ElementProviders& providers,
                                      std::vector<DocumentDiagnostic>& diagnostics) const {
    const LocationPath root;
    const LocationPath elements = root.field("elements");
    const LocationPath location = elements.index(index);
    // Indexes the object's members once for all later field reads. It refers to the object and
    // holds pointers to its values, so the object must stay alive and unchanged until decoding
    // ends.
    const ElementKeys::StoredElementFields fields(object);
    const ExcalidrawFieldReader element(object, location, diagnostics, &fields);
    StoredCommonFields stored = ElementCommonFieldsReader::read(element, limits, providers);
    // Runs after the common fields, whose type, custom data and geometries it reads, and before
    // they are moved into the restored element below.
    KindDispatch dispatch = ElementKindDispatch::dispatch(stored, element, limits);
    ElementCommon& common = stored.common;
    if (dispatch.geometryOverride)
        common.geometry = *dispatch.geometryOverride;
    // Deletion can only be added here: a stored true remains true whatever the kind decides.
    common.isDeleted = common.isDeleted || dispatch.forceDeleted;
    std::expected<Element, ElementRestoreError> restored =
        ElementRestore::restoring(ElementRestoreFields{.common = std::move(common),
                                                       .kind = std::move(dispatch.kind),
                                                       .extraProperties = std::move(dispatch.extras)});
    if (!restored)
        return std::unexpected(ExcalidrawCodecError::elementInvariantViolation(index));
    return std::move(*restored);
}

std::expected<JSONObject, ExcalidrawCodecError>
ExcalidrawElementCodec::encodeElement(const Element& element, std::size_t index) const {
    const ElementKind& kind = element.kind();
    const Rect& frame = element.common().geometry.frame;
    StoredJSON::Members members;

    // Lowest layer: the kept unknown keys, the payload's over the element's; an unsupported element's
    // whole stored object instead.
    if (const UnsupportedElement* unsupported = kind.asUnsupported())
        StoredJSON::appendKept(members, unsupported->rawObject);
    else
        StoredJSON::appendKept(members, element.extraProperties());

    // Middle layer: the kind's own keys.
    KindPart part{"", frame.origin()};
    // The position starts as the frame's origin, and only free-draw replaces it.
    switch (kind.which()) {
    case ElementKind::Case::rectangle:
        part.type = "rectangle";
        break;
    case ElementKind::Case::ellipse:
        part.type = "ellipse";
        break;
    case ElementKind::Case::diamond:
        part.type = "diamond";
        break;
    case ElementKind::Case::triangle:
        // A triangle is stored as a line, so decoding reaches it through the line branch and has
        // to recognize it again from its points and custom data.
        part.type = "line";
        LinearFieldsWriter::appendTriangleKeys(members, frame.size());
        break;
    case ElementKind::Case::linear: {
        const LinearElement& linear = *kind.asLinear();
        part.type = linear.type() == LinearElementType::arrow ? "arrow" : "line";
        // Must come before the linear keys: appended after them, a kept key of the same name would
        // replace the value from the model.
        StoredJSON::appendKept(members, linear.extraProperties());
        LinearFieldsWriter::appendLinearKeys(members, linear);
        break;
    }
    case ElementKind::Case::text:
        part.type = "text";
        StoredJSON::appendKept(members, kind.asText()->extraProperties());
        TextFields::appendTextKeys(members, *kind.asText());
        break;
    case ElementKind::Case::freeDraw: {
        const FreeDrawElement& freeDraw = *kind.asFreeDraw();
        part.type = "freedraw";
        StoredJSON::appendKept(members, freeDraw.extraProperties());
        // The stroke's writer appends its keys and also returns the position to store. If it
        // fails, the members gathered so far are discarded with this local list.
        part.position =
            VANTIRO_TRY(ExcalidrawFreeDrawElementCodec{limits}.write(freeDraw, frame, index, members));
        break;
    }
    case ElementKind::Case::unsupported:
        // The raw object already supplied the other keys, so only the type is needed for the
        // common layer on top.
        part.type = kind.asUnsupported()->type;
        break;
    }

    // Top layer: the common keys; a later member replaces an earlier one of the same key.
    VANTIRO_TRY(
        ElementCommonFieldsWriter::appendCommonKeys(members, element, part.type, part.position, index));
    return std::move(members).build();
}

} // namespace vantiro
