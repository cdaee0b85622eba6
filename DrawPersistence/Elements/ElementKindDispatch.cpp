/*
 * Chooses an element's kind from its stored type and gathers what goes with it: the payload, the
 * keys left for the element itself, a replacement geometry and a forced deletion. Kinds whose
 * payload keeps unknown keys return empty extras, so that no key is held twice. Type names are
 * compared exactly, and whatever matches no branch ends in unsupported.
 */
#include "DrawPersistence/Elements/ElementKindDispatch.hpp"

#include "DrawPersistence/Elements/ExcalidrawFreeDrawElementCodec.hpp"
#include "DrawPersistence/Elements/LinearFieldsReader.hpp"
#include "DrawPersistence/Elements/TextFields.hpp"
#include "DrawPersistence/Elements/TriangleRecognition.hpp"

#include <span>
#include <vector>

namespace vantiro {

namespace {

// Not a repair: an element of a type this system does not draw travels through whole.
// The stored object is kept in a block of its own: the reader may have placed it beside its neighbours,
// which are let go once read.
KindDispatch unsupported(const StoredCommonFields& stored, const ExcalidrawFieldReader& element) {
    // Copies every member, known keys included, since the raw object is the lowest layer when the
    // element is written again. The extras stay empty for the same reason.
    const std::span<const JSONObject::Member> members = element.holder().members();
    JSONObject kept(std::vector<JSONObject::Member>(members.begin(), members.end()));
    return KindDispatch{ElementKind::unsupported(
                            UnsupportedElement{stored.type, std::move(kept), stored.common.geometry.frame}),
                        JSONObject(), std::nullopt, false};
}

KindDispatch linear(LinearElementType type, const StoredCommonFields& stored,
                    const ExcalidrawFieldReader& element, const ExcalidrawRestoreLimits& limits) {
    RestoredLinearElement restored = LinearFieldsReader::read(type, element, stored.pointGeometry, limits);
    // Only a line that was read without a replaced geometry or a forced deletion may become a
    // triangle. Otherwise the triangle result, which passes false for deletion, would lose that
    // outcome.
    if (type == LinearElementType::line && !restored.geometryOverride && !restored.forceDeleted) {
        if (const std::optional<ElementGeometry> triangle = TriangleRecognition::recognize(
                stored.common.customData, restored.payload.points(), stored.pointGeometry)) {
            JSONObject extras = restored.payload.extraProperties();
            extras.setValue(std::nullopt, "polygon");
            return KindDispatch{ElementKind::triangle(), std::move(extras), *triangle, false};
        }
    }
    // A geometry is returned in every case: the one the linear reader replaced, or else the point
    // geometry, so the frame geometry in the common fields is not used for lines and arrows.
    return KindDispatch{ElementKind::linear(std::move(restored.payload)), JSONObject(),
                        restored.geometryOverride.value_or(stored.pointGeometry), restored.forceDeleted};
}

} // namespace

namespace ElementKindDispatch {

KindDispatch dispatch(const StoredCommonFields& stored, const ExcalidrawFieldReader& element,
                      const ExcalidrawRestoreLimits& limits) {
    const std::string& type = stored.type;
    if (type == "rectangle" || type == "ellipse" || type == "diamond") {
        ElementKind kind = type == "rectangle" ? ElementKind::rectangle()
                           : type == "ellipse" ? ElementKind::ellipse()
                                               : ElementKind::diamond();
        // Shapes have no payload to hold keys, so only the common ones are taken out. A rectangle
        // that stores "points" keeps it here as an extra property.
        return KindDispatch{std::move(kind), element.extraProperties({&ElementKeySet::common()}),
                            std::nullopt, false};
    }
    if (type == "line")
        return linear(LinearElementType::line, stored, element, limits);
    if (type == "arrow")
        return linear(LinearElementType::arrow, stored, element, limits);
    if (type == "text")
        return KindDispatch{ElementKind::text(TextFields::read(element, limits)), JSONObject(), std::nullopt,
                            false};
    // When the codec yields no stroke, control leaves this block and the element is kept whole as
    // unsupported instead of being dropped.
    if (type == "freedraw") {
        if (std::optional<FreeDrawElement> freeDraw = ExcalidrawFreeDrawElementCodec{limits}.read(element))
            return KindDispatch{ElementKind::freeDraw(std::move(*freeDraw)), JSONObject(),
                                stored.pointGeometry, false};
    }
    return unsupported(stored, element);
}

} // namespace ElementKindDispatch

} // namespace vantiro
