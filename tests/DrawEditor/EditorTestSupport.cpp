/*
 * Builds the elements, scenes and stores that the editor tests start from. The element builders
 * take their common data from supportCommon, with ShapeOptions supplying angle, groups, lock and
 * deletion. snapshotOf inserts the elements into a real Scene, and storeOf wraps such a scene in
 * an EditorStore. The value helpers dereference the factories' results at once, so arguments must
 * be ones those factories accept.
 */
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Payloads/UnsupportedElement.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

namespace {
// Seed, versions and time are constants, so elements built from the same arguments carry equal
// common data. The angle is in radians, as in turned(π / 2) for a quarter turn.
ElementCommon supportCommon(const std::string& identifier, Rect frame, const ShapeOptions& options) {
    std::vector<GroupID> groups;
    for (const std::string& raw : options.groups)
        groups.push_back(group(raw));
    ElementRelationships relationships = ElementRelationships::empty();
    relationships.groupIDs = std::move(groups);
    return TestElements::common(id(identifier),
                                {.geometry = ElementGeometry{frame, *Angle::make(options.angle)},
                                 .seed = 7,
                                 .version = 1,
                                 .versionNonce = 0,
                                 .updated = 0,
                                 .relationships = std::move(relationships),
                                 .locked = options.locked,
                                 .isDeleted = options.deleted});
}

// Fixed ids, clock and counter make a run repeatable. Ids made here start with "new-", which sets
// them apart from the names a test chooses.
ElementProviders supportProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// An empty container makes free-standing text; an id makes a label that belongs to that element.
TextElement supportText(const std::optional<ElementID>& container) {
    return *TextElement::make("Label", "Label", *Scalar::make(20), OpenInteger{5},
                              TextAlign(TextAlign::Kind::center), VerticalAlign(VerticalAlign::Kind::middle),
                              *Scalar::make(1.25), container, *Scalar::make(18), false, JSONObject());
}
} // namespace

ElementID id(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

// Repeated names collapse into one entry, and the set keeps no order.
std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws) {
    std::unordered_set<ElementID> set;
    for (const char* raw : raws)
        set.insert(id(raw));
    return set;
}

GroupID group(const std::string& raw) {
    return *GroupID::fromRawValue(raw);
}

ShapeOptions turned(double angle) {
    ShapeOptions options;
    options.angle = angle;
    return options;
}

ShapeOptions grouped(std::vector<std::string> groups, double angle) {
    ShapeOptions options;
    options.groups = std::move(groups);
    options.angle = angle;
    return options;
}

ShapeOptions lockedShape() {
    ShapeOptions options;
    options.locked = true;
    return options;
}

ShapeOptions deletedShape() {
    ShapeOptions options;
    options.deleted = true;
    return options;
}

// The index picks from fills, so it must not be negative. Index 5 gives crossHatch (5 % 4 = 1),
// the odd colour #ffc9c9, width 1 + 5 % 3 = 3 and a solid stroke. The combination repeats every
// 12.
Element variedStyle(const Element& shape, int index) {
    static constexpr FillStyle::Kind fills[] = {FillStyle::Kind::hachure, FillStyle::Kind::crossHatch,
                                                FillStyle::Kind::zigzag, FillStyle::Kind::solid};
    ElementCommon common = shape.common();
    common.style = *ElementStyle::make(
        ColorString{"#1971c2"}, ColorString{index % 2 ? "#ffc9c9" : "#b2f2bb"}, FillStyle(fills[index % 4]),
        *Scalar::make(1.0 + index % 3),
        StrokeStyle(index % 3 == 0 ? StrokeStyle::Kind::dashed : StrokeStyle::Kind::solid), OpenInteger{1},
        std::nullopt, Opacity::defaults());
    return shape.withCommon(std::move(common));
}

Element rectangle(const std::string& identifier, double x, double y, double width, double height,
                  const ShapeOptions& options) {
    static const ElementKind kind = ElementKind::rectangle();
    return Element(supportCommon(identifier, *Rect::make(x, y, width, height), options), kind, JSONObject());
}

// Writes only the label's side of the link; the container needs naming() to point back. The frame
// stays at (10, 10) to (50, 30) wherever the container lies.
Element label(const std::string& identifier, const std::string& container, const ShapeOptions& options) {
    return Element(supportCommon(identifier, *Rect::make(10, 10, 40, 20), options),
                   ElementKind::text(supportText(id(container))), JSONObject());
}

Element text(const std::string& identifier, double x, double y) {
    return Element(supportCommon(identifier, *Rect::make(x, y, 40, 20), {}),
                   ElementKind::text(supportText({})), JSONObject());
}

Element unsupported(const std::string& identifier) {
    return Element(supportCommon(identifier, *Rect::make(0, 0, 10, 10), {}),
                   ElementKind::unsupported(UnsupportedElement{"frame", {}, {}}), JSONObject());
}

// Works on a copy and adds to the bound elements already there, so calls can be chained and the
// element passed in keeps its old list.
Element naming(const Element& container, const std::string& labelIdentifier) {
    ElementCommon changed = container.common();
    std::vector<BoundElement> bound =
        changed.relationships.boundElements.value_or(std::vector<BoundElement>{});
    bound.push_back(BoundElement{id(labelIdentifier), OpenString{"text"}, JSONObject()});
    changed.relationships.boundElements = std::move(bound);
    return container.withCommon(std::move(changed));
}

SceneSnapshot snapshotOf(const std::vector<Element>& elements) {
    Scene scene(DocumentSettings::defaults());
    const ElementProviders setup = supportProviders();
    // Elements go in one by one in the given order. A refusal throws, since a scene lacking an
    // element could let a test pass or fail for the wrong reason.
    for (const Element& element : elements)
        if (!scene.insert(element, std::nullopt, setup))
            throw std::logic_error("test scene refused an element");
    return scene.snapshot();
}

// The store gets providers from a separate call, not the ones used to set up the scene.
std::shared_ptr<EditorStore> storeOf(const std::vector<Element>& elements) {
    return std::make_shared<EditorStore>(*Scene::fromSnapshot(snapshotOf(elements)), supportProviders(),
                                         HistoryLimits::defaults());
}

Viewport viewport(double x, double y, double zoom) {
    return *Viewport::make(point(x, y), zoom);
}

CanvasMetrics metrics(double x, double y, double width, double height, double backingScale) {
    return *CanvasMetrics::make(*Rect::make(x, y, width, height), backingScale);
}

Point point(double x, double y) {
    return *Point::make(x, y);
}

} // namespace EditorTest

} // namespace vantiro
