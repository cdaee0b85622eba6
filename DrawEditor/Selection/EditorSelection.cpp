/*
 * Builds selections on a shared constant identifier set, where those without identifiers use one
 * static set instead of allocating their own.
 */
#include "DrawEditor/Selection/EditorSelection.hpp"

namespace vantiro {

namespace {
// ids() dereferences the pointer unchecked, so an empty selection holds this set and not null.
const std::shared_ptr<const EditorSelection::IDs>& noSelectedIDs() {
    static const auto none = std::make_shared<const EditorSelection::IDs>();
    return none;
}
} // namespace

EditorSelection::EditorSelection() : ids_(noSelectedIDs()) {}

EditorSelection::EditorSelection(IDs ids, std::optional<MultiSelectionFrameBasis> frameBasis,
                                 std::optional<GroupID> focusedGroup)
    : ids_(ids.empty() ? noSelectedIDs() : std::make_shared<const IDs>(std::move(ids))),
      frameBasis_(std::move(frameBasis)), focusedGroup_(std::move(focusedGroup)) {}

const EditorSelection& EditorSelection::empty() {
    static const EditorSelection selection;
    return selection;
}

} // namespace vantiro
