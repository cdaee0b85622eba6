/*
 * Builds the elements that the store's tests put into scenes and deltas. `shape` makes a
 * rectangle, and the other two builders take over its id, order key and common fields, then change
 * what differs and attach their own kind.
 */
#include "tests/DrawModel/EditorStore/SceneDeltaTestSupport.hpp"

namespace vantiro {

namespace StoreTestSupport {

Element shape(const std::string& id, const std::string& orderKey, double x, double y) {
    ElementCommon common = ElementTestValues::common(id);
    common.index = key(orderKey);
    common.geometry = ElementGeometry{rect(x, y, 10, 10), Angle::zero()};
    common.version = 1;
    return ElementTestValues::rectangle(id).withCommon(std::move(common));
}

Element unsupported(const std::string& id, const std::string& orderKey, std::int64_t version) {
    ElementCommon common = shape(id, orderKey).common();
    common.version = version;
    return Element(std::move(common),
                   ElementKind::unsupported(UnsupportedElement{"magic", JSONObject(), std::nullopt}),
                   JSONObject());
}

Element boundArrow(const std::string& id, const std::string& orderKey, Point from, Point to,
                   const std::string& target) {
    ElementCommon common = shape(id, orderKey).common();
    // The differences keep their sign: an arrow from x 10 to x 4 gets the width -6, not 6 from a
    // shifted origin.
    const double width = to.x.value() - from.x.value();
    const double height = to.y.value() - from.y.value();
    common.geometry.frame = rect(from.x.value(), from.y.value(), width, height);
    const ElementBinding binding{elementID(target), std::nullopt,
                                 std::nullopt,      ElementTestValues::point(0.5, 0.5),
                                 std::nullopt,      JSONObject()};
    // The points count from the frame's origin: an arrow from (10, 20) to (40, 60) has its frame
    // at (10, 20) and the points (0, 0) and (30, 40).
    LinearElement payload = *LinearElement::make(
        LinearElementType::arrow, {ElementTestValues::point(0, 0), ElementTestValues::point(width, height)},
        std::nullopt, Arrowhead(Arrowhead::Kind::arrow), binding, std::nullopt, std::nullopt, JSONObject());
    return Element(std::move(common), ElementKind::linear(std::move(payload)), JSONObject());
}

} // namespace StoreTestSupport

} // namespace vantiro
