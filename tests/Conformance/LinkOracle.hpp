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

    // Links stored on one side only between live elements, each described in one line. A link to a deleted,
    // locked or otherwise unusable element is no link at all and is not listed.
    std::set<std::string> oneSidedLinks() const;
    // The elements at either end of those links.
    std::set<ElementID> oneSidedParticipants() const;

    const SceneSnapshot& snapshot() const { return snapshot_; }

private:
    void collectOneSided(std::set<std::string>& links, std::set<ElementID>* participants) const;

    SceneSnapshot snapshot_;
    std::unordered_map<ElementID, std::size_t> firstPosition_;
};

} // namespace Conformance
