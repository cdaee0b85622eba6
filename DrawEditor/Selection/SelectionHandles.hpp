// The handle vocabulary the editor host shares with the select tool: the eight box handles, what a handle
// acts on (one element or the box around several), and the handle a running transform drags.
#pragma once

#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <variant>

namespace vantiro {

// Clockwise round the box from its top-left corner, named after the box's own sides before rotation.
enum class SelectionBoxHandleKind { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

inline constexpr std::array<SelectionBoxHandleKind, 8> allSelectionBoxHandleKinds{
    SelectionBoxHandleKind::topLeft,    SelectionBoxHandleKind::top,         SelectionBoxHandleKind::topRight,
    SelectionBoxHandleKind::right,      SelectionBoxHandleKind::bottomRight, SelectionBoxHandleKind::bottom,
    SelectionBoxHandleKind::bottomLeft, SelectionBoxHandleKind::left};

class SelectionHandleTarget {
public:
    static SelectionHandleTarget element(ElementID id) { return SelectionHandleTarget(std::move(id)); }
    static SelectionHandleTarget selection(std::unordered_set<ElementID> ids) {
        return SelectionHandleTarget(std::move(ids));
    }

    // The identifier of an element target; none for a selection.
    std::optional<ElementID> elementID() const;
    // The selection's set, or the one-element set of an element target.
    std::unordered_set<ElementID> ids() const;

    bool operator==(const SelectionHandleTarget&) const = default;
    // Equal targets hash alike: a selection's hash does not depend on the order of its set.
    std::size_t hash() const;

private:
    explicit SelectionHandleTarget(std::variant<ElementID, std::unordered_set<ElementID>> value)
        : value_(std::move(value)) {}

    std::variant<ElementID, std::unordered_set<ElementID>> value_;
};

// The handle a drag started on: a box handle, a line endpoint, or the rotation handle.
class SelectionPressedHandle {
public:
    struct Rotation {
        bool operator==(const Rotation&) const = default;
    };

    static SelectionPressedHandle box(SelectionBoxHandleKind kind) { return SelectionPressedHandle(kind); }
    static SelectionPressedHandle endpoint(LinearEndpoint endpoint) {
        return SelectionPressedHandle(endpoint);
    }
    static SelectionPressedHandle rotation() { return SelectionPressedHandle(Rotation{}); }

    std::optional<SelectionBoxHandleKind> boxKind() const;
    std::optional<LinearEndpoint> linearEndpoint() const;
    bool isRotation() const { return std::holds_alternative<Rotation>(value_); }

    bool operator==(const SelectionPressedHandle&) const = default;

private:
    explicit SelectionPressedHandle(std::variant<SelectionBoxHandleKind, LinearEndpoint, Rotation> value)
        : value_(value) {}

    std::variant<SelectionBoxHandleKind, LinearEndpoint, Rotation> value_;
};

// The handle a running transform drags, published by the canvas to its projection and drawn by the
// interaction layer.
struct ActiveTransformAffordance {
    SelectionHandleTarget target;
    SelectionPressedHandle handle;

    bool operator==(const ActiveTransformAffordance&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::SelectionHandleTarget> {
    std::size_t operator()(const vantiro::SelectionHandleTarget& target) const { return target.hash(); }
};
