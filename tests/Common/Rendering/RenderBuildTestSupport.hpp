// Shared by the render building tests: elements put together field by field (unchecked, as a file could
// hold them), in a few words.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantiro::BuildTest {

struct Styling {
    std::string stroke = "#1e1e1e";
    std::string background = "transparent";
    std::string fill = "solid";
    double width = 2;
    std::string strokeStyle = "solid";
    std::optional<std::int64_t> roundness = std::nullopt;
    double opacity = 100;
};

ElementStyle styled(const Styling& styling);
Rect rect(double x, double y, double width, double height);
Point point(double x, double y);
Element element(std::string id, ElementKind kind, Rect frame, const Styling& styling = {}, double angle = 0);
Element shape(ElementKind kind, const Styling& styling = {}, Rect frame = rect(10, 20, 100, 50));
Element text(std::string id, std::string content, Rect frame, std::int64_t family = 9,
             const Styling& styling = {}, std::optional<ElementID> container = std::nullopt,
             double fontSize = 20);
// A line (arrowheads absent) or arrow whose frame starts at the origin.
Element linear(std::string id, std::vector<Point> points, std::optional<std::string_view> start,
               std::optional<std::string_view> end, const Styling& styling = {},
               Rect frame = rect(0, 0, 200, 0));
Element ink(std::string id, std::vector<Point> points, std::string_view variability = "variable",
            const Styling& styling = {}, bool simulatePressure = true);
Element unsupported(std::string id, std::string type, std::optional<Rect> bounds);
Element deleted(const Element& element);
Element boundTo(const Element& container, const std::string& labelID);

// `copies` times, with ids and places of their own: every kind, a line cut around its bound label, a
// colour that falls back, an element without bounds (an omission) and a deleted one.
std::vector<Element> mixedScene(int copies);

ElementID idOf(std::string_view id);
const RenderElement& rendered(const RenderElementOutcome& outcome);
const RenderPathPrimitive& pathAt(const RenderElement& element, std::size_t index);

} // namespace vantiro::BuildTest
