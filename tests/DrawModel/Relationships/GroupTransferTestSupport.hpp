// Builders shared by the group, resize and transfer tests: providers that write down every call (so a
// test can check which provider was asked, in what order), short spellings for identifiers and plane
// values, elements with groups, labels and bindings, and snapshots over a list of elements.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "tests/DrawModel/Element/CommonRecordTestSupport.hpp"
#include "tests/DrawModel/Values/RecordingProvidersTestSupport.hpp"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace GroupTransferTest {

// Identifiers "new-1", "new-2", ...
struct RecordingProviders : TestProviders::RecordingProviders {
    // The base has the same name in another namespace, hence the qualified spelling. Tests using
    // this namespace get the fixed prefix without passing it.
    RecordingProviders() : TestProviders::RecordingProviders("new-") {}
};

// Like the other short spellings below, this dereferences the result of the factory unchecked.
// Pass only values that the factory accepts; a rejected one is not reported as a test failure.
inline ElementID id(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}
inline GroupID group(const std::string& raw) {
    return *GroupID::fromRawValue(raw);
}
inline Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}
inline Point point(double x, double y) {
    return *Point::make(x, y);
}
inline Angle angle(double radians) {
    return *Angle::make(radians);
}
inline Scalar scalar(double value) {
    return *Scalar::make(value);
}

// Repeated identifiers collapse into one and the order is lost. Use it for queries and selections,
// not for expected sequences.
inline std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws) {
    std::unordered_set<ElementID> set;
    for (const char* raw : raws)
        set.insert(id(raw));
    return set;
}

// Keeps order and duplicates as written, so a test can build an element that lists a group twice,
// such as b, a, b.
inline std::vector<GroupID> groups(std::initializer_list<const char*> raws) {
    std::vector<GroupID> list;
    for (const char* raw : raws)
        list.push_back(group(raw));
    return list;
}

// The defaults place elements on the same 10 by 10 frame at the origin, without rotation. Tests
// about geometry have to pass their own frame.
inline ElementCommon common(const std::string& identifier, Rect frame = rect(0, 0, 10, 10),
                            double radians = 0.0) {
    return TestRecords::common(id(identifier), frame, angle(radians));
}

// Groups come before the frame because most callers care about membership alone and can leave the
// frame out.
inline Element rectangle(const std::string& identifier, std::vector<GroupID> groupIDs = {},
                         Rect frame = rect(0, 0, 10, 10)) {
    ElementCommon fields = common(identifier, frame);
    fields.relationships.groupIDs = std::move(groupIDs);
    return Element(std::move(fields), ElementKind::rectangle(), JSONObject());
}

// Without a container the text stands alone. Naming one here sets just the text's half of the
// link.
inline TextElement textPayload(std::optional<ElementID> containerID = std::nullopt, double fontSize = 20,
                               double baseline = 18) {
    return *TextElement::make("label", "label", scalar(fontSize), OpenInteger{1}, TextAlign::Kind::left,
                              VerticalAlign::Kind::top, Scalar::constant(1.25), std::move(containerID),
                              scalar(baseline), false, JSONObject());
}

// A text naming the container; the container must list it to make it its label (see labelled).
inline Element text(const std::string& identifier, std::optional<std::string> container = std::nullopt,
                    std::vector<GroupID> groupIDs = {}) {
    ElementCommon fields = common(identifier, rect(0, 0, 40, 25));
    fields.relationships.groupIDs = std::move(groupIDs);
    // Converted only when a container is given, since an absent name must stay absent and not
    // become an identifier.
    std::optional<ElementID> containerID;
    if (container)
        containerID = id(*container);
    return Element(std::move(fields), ElementKind::text(textPayload(std::move(containerID))), JSONObject());
}

// The optional bounds belong to the unsupported payload and are separate from the frame in the
// common fields, which stays at its default.
inline Element unsupported(const std::string& identifier, std::vector<GroupID> groupIDs = {},
                           std::optional<Rect> bounds = std::nullopt) {
    ElementCommon fields = common(identifier);
    fields.relationships.groupIDs = std::move(groupIDs);
    return Element(std::move(fields), ElementKind::unsupported(UnsupportedElement{"magicWand", {}, bounds}),
                   JSONObject());
}

// The type is an open string, so a test can also write one that the code under test does not
// recognise.
inline BoundElement bound(const std::string& identifier, const std::string& type) {
    return BoundElement{id(identifier), OpenString{type}, JSONObject()};
}

// The element with these back-references.
inline Element boundTo(const Element& element, std::vector<BoundElement> entries) {
    // Works on a copy of the common fields, so the element passed in is unchanged. The entries
    // replace the whole earlier list and are not added to it.
    ElementCommon fields = element.common();
    fields.relationships.boundElements = std::move(entries);
    return element.withCommon(std::move(fields));
}

// The container listing the label as its "text" back-reference.
inline Element labelled(const Element& container, const std::string& label) {
    // Because the list is replaced, this drops any arrows bound earlier. For a container with both
    // a label and arrows, pass all the entries to boundTo at once.
    return boundTo(container, {bound(label, "text")});
}

inline Element locked(const Element& element) {
    ElementCommon fields = element.common();
    fields.locked = true;
    return element.withCommon(std::move(fields));
}

// Sets just the flag. Groups, version and key stay as they were, so the result is a deleted
// element that still carries its groups.
inline Element deleted(const Element& element) {
    ElementCommon fields = element.common();
    fields.isDeleted = true;
    return element.withCommon(std::move(fields));
}

// Swaps the whole list and leaves the version alone; a test that expects a new version must get it
// from the code under test.
inline Element withGroups(const Element& element, std::vector<GroupID> groupIDs) {
    ElementCommon fields = element.common();
    fields.relationships.groupIDs = std::move(groupIDs);
    return element.withCommon(std::move(fields));
}

// Changes the key but not the position. The caller has to list elements in the same order as their
// keys.
inline Element withKey(const Element& element, const std::string& key) {
    ElementCommon fields = element.common();
    fields.index = FractionalIndex::make(key);
    return element.withCommon(std::move(fields));
}

// Takes the elements in bottom to top order, with default document settings. It does not add keys,
// so a snapshot meant for a committed scene needs withKey on its elements first.
inline SceneSnapshot snapshot(std::vector<Element> elements, JSONObject files = {}) {
    return SceneSnapshot{
        ElementList(std::move(elements)), DocumentSettings::defaults(), std::move(files), {}};
}

inline std::vector<std::string> idsOf(const std::vector<Element>& elements) {
    std::vector<std::string> raws;
    for (const Element& element : elements)
        raws.push_back(element.id().rawValue());
    return raws;
}

// A template so that it takes both an element's group list and a set of groups. The result follows
// the iteration order, so sort it when the source is a set.
template <class Groups> std::vector<std::string> rawGroups(const Groups& list) {
    std::vector<std::string> raws;
    for (const GroupID& entry : list)
        raws.push_back(entry.rawValue());
    return raws;
}

} // namespace GroupTransferTest

} // namespace vantiro
