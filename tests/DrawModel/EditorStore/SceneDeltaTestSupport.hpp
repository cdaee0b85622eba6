// Small scenes for the store's tests: shapes with order keys, scenes built from them, providers whose
// calls can be told apart, and the undo and redo round trip the store runs over a recorded delta.
#pragma once

#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace StoreTestSupport {

using ElementTestValues::elementID;
using ElementTestValues::groupID;
using ElementTestValues::rect;

inline FractionalIndex key(const std::string& text) {
    return *FractionalIndex::make(text);
}

// Built out of line (SceneDeltaTestSupport.cpp): inlined into a test body, the move of the kind variant
// draws a false maybe-uninitialized warning from GCC 12.
// A rectangle with the key, at (x, y), 10 by 10, version 1.
Element shape(const std::string& id, const std::string& orderKey, double x = 0, double y = 0);
// An element of a type the system does not model, with the key and version.
Element unsupported(const std::string& id, const std::string& orderKey, std::int64_t version);
// An arrow from `from` to `to` in scene coordinates, its start bound to the centre of `target`.
Element boundArrow(const std::string& id, const std::string& orderKey, Point from, Point to,
                   const std::string& target);

inline Element withCommon(const Element& element, auto edit) {
    ElementCommon common = element.common();
    edit(common);
    return element.withCommon(std::move(common));
}

inline Element withGroups(const Element& element, std::vector<std::string> groups) {
    return withCommon(element, [&](ElementCommon& common) {
        common.relationships.groupIDs.clear();
        for (std::string& group : groups)
            common.relationships.groupIDs.push_back(groupID(std::move(group)));
    });
}

inline Element movedTo(const Element& element, double x, double y) {
    return withCommon(element, [&](ElementCommon& common) {
        common.geometry.frame =
            rect(x, y, common.geometry.frame.width().value(), common.geometry.frame.height().value());
    });
}

inline Element rekeyed(const Element& element, const std::string& orderKey) {
    return withCommon(element, [&](ElementCommon& common) { common.index = key(orderKey); });
}

inline Element stamped(const Element& element, std::int64_t version, std::int64_t nonce,
                       std::int64_t updated) {
    return withCommon(element, [&](ElementCommon& common) {
        common.version = version;
        common.versionNonce = nonce;
        common.updated = updated;
    });
}

inline Scene sceneOf(std::vector<Element> elements) {
    return *Scene::fromSnapshot(SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(),
                                              JSONObject(), JSONObject()});
}

inline std::vector<std::string> idsOf(const Scene& scene) {
    std::vector<std::string> ids;
    for (const Element& element : scene.snapshot().elements)
        ids.push_back(element.id().rawValue());
    return ids;
}

inline std::vector<std::string> idsOf(const SceneDelta& delta) {
    std::vector<std::string> ids;
    for (const ElementID& id : delta.elementIDs())
        ids.push_back(id.rawValue());
    return ids;
}

inline const Element& elementIn(const Scene& scene, const std::string& id) {
    return scene.snapshot().elements[*scene.position(elementID(id))];
}

// One counter behind the clock and the random source, so that the order of their calls shows in the
// values: every call answers the next number, the clock's offset by a million.
inline ElementProviders sequencedProviders() {
    auto calls = std::make_shared<std::int64_t>(0);
    return ElementProviders{
        FixedProviders::countingIDs("new-"),
        ClockProvider([calls] { return 1'000'000 + ++*calls; }),
        RandomProvider([calls] { return ++*calls; }),
    };
}

// What the store does on undo: replays the inverse, and keeps what happened turned around for redo.
inline SceneDelta undo(Scene& scene, const SceneDelta& recorded, const ElementProviders& providers) {
    auto applied = recorded.inverted().apply(scene, SceneDeltaApplicationMode::historyReplay, providers,
                                             AppliedDeltaOrientation::reversed);
    EXPECT_TRUE(applied.has_value());
    if (!applied)
        return recorded;
    scene = applied->scene;
    return applied->appliedDelta;
}

// What the store does on redo: replays the delta and keeps what happened for the next undo.
inline SceneDelta redo(Scene& scene, const SceneDelta& recorded, const ElementProviders& providers) {
    auto applied = recorded.apply(scene, SceneDeltaApplicationMode::historyReplay, providers);
    EXPECT_TRUE(applied.has_value());
    if (!applied)
        return recorded;
    scene = applied->scene;
    return applied->appliedDelta;
}

} // namespace StoreTestSupport

} // namespace vantiro
