// The selected elements of a window, with the rotation baselines of a multi-selection and the group the
// user has entered. The identifier set is immutable and shared: copying or republishing a selection costs
// the same for ten thousand identifiers as for ten.
#pragma once

#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <memory>
#include <optional>
#include <unordered_set>

namespace vantiro {

class EditorSelection {
public:
    using IDs = std::unordered_set<ElementID>;

    // No identifiers, no basis, no focused group.
    EditorSelection();
    EditorSelection(IDs ids, std::optional<MultiSelectionFrameBasis> frameBasis,
                    std::optional<GroupID> focusedGroup);
    static const EditorSelection& empty();

    const IDs& ids() const { return *ids_; }
    const std::optional<MultiSelectionFrameBasis>& frameBasis() const { return frameBasis_; }
    const std::optional<GroupID>& focusedGroup() const { return focusedGroup_; }

    // Equal sets, bases both absent or with equal tables, equal focused groups.
    friend bool operator==(const EditorSelection& a, const EditorSelection& b) {
        return (a.ids_ == b.ids_ || *a.ids_ == *b.ids_) && a.frameBasis_ == b.frameBasis_ &&
               a.focusedGroup_ == b.focusedGroup_;
    }

private:
    std::shared_ptr<const IDs> ids_;
    std::optional<MultiSelectionFrameBasis> frameBasis_;
    std::optional<GroupID> focusedGroup_;
};

} // namespace vantiro
