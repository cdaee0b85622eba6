// The relationships of a scene worked out afresh from the stored fields alone, without the system's own
// relationship code: which text labels which container, which arrow end is validly bound to which target,
// who belongs to a group, and which links are stored on one side only. The conformance checks hold the
// system's answers against these.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

namespace Conformance {

class LinkOracle {
public:
    explicit LinkOracle(const SceneSnapshot& snapshot);

    // The first element with the identifier, in list order.
    const Element* find(const ElementID& id) const;

    static bool isContainerKind(const Element& element);
    static bool isShape(const Element& element);
    static bool isLiveArrow(const Element& element);
    static bool namesArrow(const Element& element, const ElementID& arrow);

    // The label of a container and the container of a label; symmetric by construction.
    const Element* boundText(const Element& container) const;
    const Element* container(const Element& text) const;
    bool isBoundLabel(const Element& element) const { return container(element) != nullptr; }

    // Not deleted, not locked, a shape or a text that labels nothing.
    bool isBindableTarget(const Element& element) const;
    // The target of a validly bound arrow end, judged from the arrow's side.
    const Element* boundTarget(const Element& arrow, bool start) const;
    // The arrow ends validly bound to the target, judged from the target's side: (arrow, start?) pairs.
    std::vector<std::pair<ElementID, bool>> terminalsBoundTo(const Element& target) const;

    // The members of a group as the commit-time repair counts them, and its carriers.
    std::size_t memberCount(const std::string& group) const;
    std::size_t carrierCount(const std::string& group) const;
    // The group set an element contributes to the touched groups of a change: empty when it is deleted or
    // a bound label.
    std::set<std::string> groupSet(const Element& element) const;

    // A link stored on one side only. It is keyed by the pair of elements and the side that holds it, which
    // stays the same whatever becomes of the elements' deletion, lock or label status; `live` says whether
    // it matters now (both ends live and usable, so that the system reads it as a broken link).
    struct OneSidedLink {
        std::string text;
        bool live = false;
        ElementID from;
        ElementID to;
    };
    std::map<std::string, OneSidedLink> oneSidedLinks() const;
    // The elements at either end of any such link, live or not.
    std::set<ElementID> oneSidedParticipants() const;

    const SceneSnapshot& snapshot() const { return snapshot_; }

private:
    SceneSnapshot snapshot_;
    std::unordered_map<ElementID, std::size_t> firstPosition_;
};

} // namespace Conformance

} // namespace vantiro
