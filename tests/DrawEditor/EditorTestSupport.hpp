// Builders for the editor host tests: shapes by identifier, frame, angle and groups; bound labels; scenes
// and stores built through the scene's own insertion; viewports and metrics from plain numbers.
#pragma once

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace EditorTest {

ElementID id(const std::string& raw);
std::unordered_set<ElementID> ids(std::initializer_list<const char*> raws);
GroupID group(const std::string& raw);

struct ShapeOptions {
    double angle = 0.0;
    // Innermost first.
    std::vector<std::string> groups;
    bool locked = false;
    bool deleted = false;
};

ShapeOptions turned(double angle);
// Innermost first.
ShapeOptions grouped(std::vector<std::string> groups, double angle = 0.0);
ShapeOptions lockedShape();
ShapeOptions deletedShape();

Element rectangle(const std::string& identifier, double x, double y, double width, double height,
                  const ShapeOptions& options = {});
// A centred text inside the container; the container must name it (see naming).
Element label(const std::string& identifier, const std::string& container, const ShapeOptions& options = {});
// A standalone text.
Element text(const std::string& identifier, double x, double y);
Element unsupported(const std::string& identifier);
// The shape in one of twelve mixes picked by `index`: hatched, cross-hatched, zig-zag or solid fills in two
// colours, strokes one to three wide, every third one dashed.
Element variedStyle(const Element& shape, int index);
// The element with a "text" back-reference to the label.
Element naming(const Element& container, const std::string& labelIdentifier);

SceneSnapshot snapshotOf(const std::vector<Element>& elements);
std::shared_ptr<EditorStore> storeOf(const std::vector<Element>& elements);

Viewport viewport(double x, double y, double zoom);
CanvasMetrics metrics(double x, double y, double width, double height, double backingScale = 2.0);
Point point(double x, double y);

} // namespace EditorTest

} // namespace vantiro
