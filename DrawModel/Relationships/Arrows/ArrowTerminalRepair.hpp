// One arrow whose bound ends must be put back where their bindings say, with the valid terminal of each
// bound end. Collected over one state of the linkage, then applied by the binding repair.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/ArrowTerminal.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <functional>
#include <optional>

namespace vantiro {

struct ArrowTerminalRepair {
    Element arrow;
    // Absent when that end is not validly bound.
    std::optional<ArrowTerminal> start;
    std::optional<ArrowTerminal> end;

    using Lookup = std::function<std::optional<Element>(const ElementID&)>;

    // The arrow and each terminal's target replaced by the lookup's current element of the same
    // identifier; an element the lookup does not know, or knows under another identifier, stays as it was.
    ArrowTerminalRepair refreshed(const Lookup& using_) const;

    bool operator==(const ArrowTerminalRepair&) const = default;
};

} // namespace vantiro
