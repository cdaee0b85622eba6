/*
 * Turns a line, an arrow or a triangle into stored keys by appending to a member list the caller
 * owns. Lines and arrows take their values from the payload, while a triangle has its points
 * computed from the frame size and the remaining keys fixed. Missing arrowheads and bindings are
 * written as null, which the linear reader takes as none without a diagnostic.
 */
#include "DrawPersistence/Elements/LinearFieldsWriter.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

JSONValue arrowhead(const std::optional<Arrowhead>& arrowhead) {
    return arrowhead ? JSONValue::string(arrowhead->rawString()) : JSONValue::null();
}

JSONValue pointList(std::span<const Point> points) {
    JSONValue::Array stored;
    stored.reserve(points.size());
    for (const Point& point : points)
        stored.push_back(StoredJSON::point(point));
    return JSONValue::array(std::move(stored));
}

} // namespace

namespace LinearFieldsWriter {

void appendLinearKeys(StoredJSON::Members& members, const LinearElement& linear) {
    members.push_back({"points", pointList(linear.points())});
    members.push_back({"startArrowhead", arrowhead(linear.startArrowhead())});
    members.push_back({"endArrowhead", arrowhead(linear.endArrowhead())});
    members.push_back({"startBinding", binding(linear.startBinding())});
    members.push_back({"endBinding", binding(linear.endBinding())});
    const std::string_view flagKey = linear.type() == LinearElementType::arrow ? "elbowed" : "polygon";
    // The reader leaves the flag in the extra properties, so it is fetched from there; a missing
    // key and a value that is not a boolean both give false.
    const JSONValue* flag = linear.extraProperties()[flagKey];
    const bool flagValue = flag != nullptr && flag->asBoolean().value_or(false);
    members.push_back({std::string(flagKey), JSONValue::boolean(flagValue)});
}

JSONValue binding(const std::optional<ElementBinding>& binding) {
    if (!binding)
        return JSONValue::null();
    StoredJSON::Members members;
    // Filtered by the same key set the reader uses, so that an extra property cannot bring back a
    // known key such as an unset gap.
    StoredJSON::appendKept(members, extraProperties(binding->extraProperties, {&ElementKeySet::binding()}));
    members.push_back({"elementId", JSONValue::string(binding->elementID.rawValue())});
    // Unset fields are left out instead of written as null; the reader treats both alike.
    if (binding->focus)
        members.push_back({"focus", StoredJSON::number(*binding->focus)});
    if (binding->gap)
        members.push_back({"gap", StoredJSON::number(*binding->gap)});
    if (binding->fixedPoint)
        members.push_back({"fixedPoint", StoredJSON::point(*binding->fixedPoint)});
    if (binding->mode)
        members.push_back({"mode", JSONValue::string(binding->mode->rawValue)});
    return JSONValue::object(std::move(members).build());
}

void appendTriangleKeys(StoredJSON::Members& members, Size frameSize) {
    // The vertices of finite sizes are always finite.
    const std::array<Point, 3> vertices =
        VANTIRO_MUST(ElementBounds::triangleVertices(frameSize.width(), frameSize.height()));
    // Four points for three vertices, since the first is repeated to close the line. A frame of
    // 100 by 60 gives (50, 0), (100, 60), (0, 60), (50, 0).
    const Point outline[] = {vertices[0], vertices[1], vertices[2], vertices[0]};
    members.push_back({"points", pointList(outline)});
    members.push_back({"startArrowhead", JSONValue::null()});
    members.push_back({"endArrowhead", JSONValue::null()});
    members.push_back({"startBinding", JSONValue::null()});
    members.push_back({"endBinding", JSONValue::null()});
    members.push_back({"polygon", JSONValue::boolean(true)});
}

} // namespace LinearFieldsWriter

} // namespace vantiro
