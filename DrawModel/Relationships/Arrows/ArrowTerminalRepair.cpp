/*
 * Brings a collected repair up to date before it is applied: the arrow is looked up once, and both
 * ends are then rebuilt around that same copy. Endpoints and bindings are carried over from the
 * collected terminals and not read again.
 */
#include "DrawModel/Relationships/Arrows/ArrowTerminalRepair.hpp"

namespace vantiro {

namespace {

Element current(const Element& element, const ArrowTerminalRepair::Lookup& lookup) {
    std::optional<Element> found = lookup(element.id());
    // An answer under another identifier is ignored, so a lookup cannot swap in a different
    // element.
    if (found && found->id() == element.id())
        return std::move(*found);
    return element;
}

std::optional<ArrowTerminal> refreshedTerminal(const std::optional<ArrowTerminal>& terminal,
                                               const Element& arrow,
                                               const ArrowTerminalRepair::Lookup& lookup) {
    if (!terminal)
        return std::nullopt;
    return ArrowTerminal{arrow, terminal->endpoint, current(terminal->target, lookup), terminal->binding};
}

} // namespace

ArrowTerminalRepair ArrowTerminalRepair::refreshed(const Lookup& using_) const {
    Element refreshedArrow = current(arrow, using_);
    std::optional<ArrowTerminal> refreshedStart = refreshedTerminal(start, refreshedArrow, using_);
    std::optional<ArrowTerminal> refreshedEnd = refreshedTerminal(end, refreshedArrow, using_);
    // The arrow is moved out last because both terminals copy from it first.
    return ArrowTerminalRepair{std::move(refreshedArrow), std::move(refreshedStart), std::move(refreshedEnd)};
}

} // namespace vantiro
