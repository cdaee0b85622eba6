#include "DrawEditor/Handles/SelectedElementStates.hpp"

#include <algorithm>
#include <unordered_map>

namespace vantiro {

namespace SelectedElementStates {

namespace {

struct LiveState {
    const Element* element;
    bool placed = false;
};
using PreviewedStates = std::unordered_map<ElementID, LiveState>;

// The last live preview state of each selected identifier.
PreviewedStates previewedStates(const std::unordered_set<ElementID>& selection,
                                const std::optional<GesturePreview>& preview) {
    PreviewedStates previewed;
    if (preview)
        for (const ElementState& state : preview->states)
            if (!state.element.common().isDeleted && selection.contains(state.element.id()))
                previewed.insert_or_assign(state.element.id(), LiveState{&state.element});
    return previewed;
}

// The committed element, or its live preview state when the preview holds one.
void pushLiveState(std::vector<Element>& elements, const Element& committed, PreviewedStates& previewed) {
    if (const auto moved = previewed.find(committed.id()); moved != previewed.end()) {
        elements.push_back(*moved->second.element);
        moved->second.placed = true;
    } else {
        elements.push_back(committed);
    }
}

// The selected identifiers only the preview holds live, in the order of their first state.
void pushPreviewOnly(std::vector<Element>& elements, const std::optional<GesturePreview>& preview,
                     PreviewedStates& previewed) {
    if (!preview || previewed.empty())
        return;
    for (const ElementState& state : preview->states) {
        const auto only = previewed.find(state.element.id());
        if (only == previewed.end() || only->second.placed)
            continue;
        elements.push_back(*only->second.element);
        only->second.placed = true;
    }
}

} // namespace

// One pass over the snapshot in the order selectionOutlines gives: the selected committed elements that
// are not deleted, each replaced by the last live preview state of its identifier, then the selected
// identifiers only the preview holds live, in the order of their first state.
std::vector<Element> of(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                        const std::optional<GesturePreview>& preview) {
    std::vector<Element> elements;
    if (selection.empty())
        return elements;
    PreviewedStates previewed = previewedStates(selection, preview);
    elements.reserve(std::min(selection.size(), snapshot.elements.size() + previewed.size()));
    // Once every selected identifier is found (identifiers are unique), the rest of the scene is skipped.
    std::size_t remaining = selection.size();
    for (const Element& element : snapshot.elements) {
        if (remaining == 0)
            break;
        const ElementCommon& common = element.common();
        if (common.isDeleted || !selection.contains(common.id))
            continue;
        --remaining;
        pushLiveState(elements, element, previewed);
    }
    pushPreviewOnly(elements, preview, previewed);
    return elements;
}

std::vector<Element> of(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                        const std::optional<GesturePreview>& preview,
                        const CommittedPosition& committedPosition) {
    std::vector<Element> elements;
    if (selection.empty())
        return elements;
    PreviewedStates previewed = previewedStates(selection, preview);
    // The selected committed elements that are not deleted, in scene order.
    std::vector<std::pair<std::size_t, const Element*>> committed;
    committed.reserve(selection.size());
    for (const ElementID& id : selection)
        if (const std::optional<std::size_t> position = committedPosition(id)) {
            const Element& element = snapshot.elements[*position];
            if (!element.common().isDeleted)
                committed.emplace_back(*position, &element);
        }
    std::sort(committed.begin(), committed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    elements.reserve(committed.size() + previewed.size());
    for (const auto& [position, element] : committed) {
        pushLiveState(elements, *element, previewed);
    }
    pushPreviewOnly(elements, preview, previewed);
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
