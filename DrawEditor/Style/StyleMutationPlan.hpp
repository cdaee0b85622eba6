// What one style change writes: the rewritten elements in the order they are to be replaced, and new
// drawing defaults when they differ from the current ones; with the change and its undo name.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawModel/Element/Element.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantiro {

struct StyleMutationEffect {
    // Each keeps the identifier of an element of the snapshot.
    std::vector<Element> replacements;
    std::optional<DrawingDefaults> defaults;

    // No replacements, no defaults.
    static const StyleMutationEffect& none();
    bool isEmpty() const { return replacements.empty() && !defaults; }

    bool operator==(const StyleMutationEffect&) const = default;
};

struct StyleMutationPlan {
    StyleCommandInvocation invocation;
    std::string label;
    StyleMutationEffect effect;

    std::size_t replacementCount() const { return effect.replacements.size(); }

    bool operator==(const StyleMutationPlan&) const = default;
};

} // namespace vantiro
