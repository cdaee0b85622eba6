// Builders for the editor store, gesture and restore tests: shapes, bound arrows and labels written by
// identifier and frame, scenes built through the scene's own insertion (so order keys are valid), repeatable
// providers, and an observer that writes every event down in a short readable form.
#pragma once

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreEvent.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantiro {

namespace StoreTest {

ElementID id(const std::string& raw);
std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws);

// Identifiers "new-1", "new-2", ..., time 5000, random numbers 1, 2, 3, ...
ElementProviders providers();

// Version 1, no order key, no relationships.
Element rectangle(const std::string& identifier, double x, double y, double width, double height);
// A two-point arrow in scene coordinates; a bound end is anchored at the target's centre (fixed point 0.5,
// 0.5) and routed around its outline.
Element arrow(const std::string& identifier, double x1, double y1, double x2, double y2,
              const std::optional<std::string>& startTarget = std::nullopt,
              const std::optional<std::string>& endTarget = std::nullopt);
// An unbound arrow through the scene points, as many as given.
Element polylineArrow(const std::string& identifier, const std::vector<Point>& points);
// A centred text bound to the container (the container must list it too: see naming).
Element label(const std::string& identifier, const std::string& container, double x, double y, double width,
              double height);

// The element with back-references appended: {identifier, type} each.
Element naming(const Element& element, const std::vector<std::pair<std::string, std::string>>& entries);
// Moved by (dx, dy) through the element edit (new version, nonce and time from the providers).
Element moved(const Element& element, double dx, double dy, const ElementProviders& providers = providers());
Element withVersion(const Element& element, std::int64_t version);
// With the order key ("-" for none), without touching the edit stamps.
Element withKey(const Element& element, const std::string& key);
// The frame moved to (x, y) without touching the edit stamps.
Element reframed(const Element& element, double x, double y);

// The elements inserted bottom to top into an empty scene with default settings, at revision 0.
Scene sceneOf(const std::vector<Element>& elements);

// The element of the snapshot with that identifier and its position.
ElementState stateOf(const EditorStore& store, const std::string& identifier);
std::optional<ElementState> findState(const std::vector<ElementState>& states, const std::string& identifier);
// Identifiers in list order: "A B C".
std::string order(const std::vector<ElementState>& states);
std::string order(const SceneSnapshot& snapshot);

// The scene position of an arrow's start or end point.
Point startPoint(const Element& arrow);
Point endPoint(const Element& arrow);

// "committed 1", "preview 2", "durable 1 Move", "history committed 3 Move undo 1 redo 0 affected 2 pruned 0",
// "reset".
std::string describe(const EditorStoreEvent& event);

// Registers itself and writes down every event it hears.
struct EventLog {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();

    EditorStoreObserverID attach(EditorStore& store) const;
    std::vector<std::string> take() const { return std::exchange(*lines, {}); }
};

} // namespace StoreTest

} // namespace vantiro
