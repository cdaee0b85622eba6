#include "DrawEditor/Handles/SelectedElementStates.hpp"

#include "DrawEditor/Selection/SelectionOutlines.hpp"

#include <unordered_map>

namespace vantiro {

namespace SelectedElementStates {

std::vector<Element> of(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                        const std::optional<GesturePreview>& preview) {
    std::vector<Element> elements;
    if (selection.empty())
        return elements;
    const std::vector<SelectionOutline> outlines = selectionOutlines(selection, snapshot, preview);
    std::unordered_map<ElementID, const Element*> previewed;
    if (preview)
        for (const ElementState& state : preview->states)
            if (!state.element.common().isDeleted && selection.contains(state.element.id()))
                previewed.insert_or_assign(state.element.id(), &state.element);
    std::unordered_map<ElementID, const Element*> committed;
    committed.reserve(outlines.size());
    for (const Element& element : snapshot.elements)
        if (!element.common().isDeleted && selection.contains(element.id()))
            committed.try_emplace(element.id(), &element);
    elements.reserve(outlines.size());
    for (const SelectionOutline& outline : outlines) {
        if (const auto moved = previewed.find(outline.id); moved != previewed.end())
            elements.push_back(*moved->second);
        else if (const auto found = committed.find(outline.id); found != committed.end())
            elements.push_back(*found->second);
    }
    return elements;
}

std::optional<Element> single(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                              const std::optional<GesturePreview>& preview) {
    if (selection.size() != 1)
        return std::nullopt;
    std::vector<Element> elements = of(snapshot, selection, preview);
    if (elements.size() != 1)
        return std::nullopt;
    return std::move(elements.front());
}

} // namespace SelectedElementStates

} // namespace vantiro
