/*
 * Checks a scene, or a step from one scene to the next, and appends what it finds wrong to the
 * caller's list of violations as a category and a readable text. The link and group checks put the
 * same question to the system and to a LinkOracle and compare the answers, while the overlay check
 * sets two of the system's own linkages against each other. Scenes larger than largeScene are
 * sampled through focus, which keeps the elements that changed and their neighbours. The version,
 * group and difference checks take states from before and after an operation and rest on
 * equivalent and differingFields. None of the checks changes a scene, and a violation does not
 * stop the check that found it.
 */
#include "SceneChecks.hpp"
#include "RepairOracle.hpp"

#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>
#include <unordered_set>

namespace vantiro {

namespace Conformance::SceneChecks {

namespace {

// An absent element becomes the text "none", as in the pointer overload below, so an optional from
// the system and a pointer from the oracle can be compared as plain strings, absence included.
std::string idText(const std::optional<Element>& element) {
    return element ? element->id().rawValue() : std::string("none");
}
std::string idText(const Element* element) {
    return element ? element->id().rawValue() : std::string("none");
}

// Gives the back-references as "id/type" pairs separated by spaces. An absent list and an empty
// one both give an empty text, so this serves messages and not comparison.
std::string entriesText(const Element& element) {
    std::string text;
    if (element.common().relationships.boundElements)
        for (const BoundElement& entry : *element.common().relationships.boundElements)
            text += (text.empty() ? "" : " ") + entry.id.rawValue() + "/" + entry.type.rawValue;
    return text;
}

// Works on a copy of the common fields and zeroes the version, its nonce and the update time. Two
// elements passed through here compare equal exactly when they differ in nothing but those three
// stamps.
Element stampless(const Element& element) {
    ElementCommon common = element.common();
    common.version = 0;
    common.versionNonce = 0;
    common.updated = 0;
    return element.withCommon(std::move(common));
}

// The set drops order and repeats, so two lists of elements compare equal when they name the same
// identifiers, in whatever order a linkage returned them.
std::set<std::string> ids(const std::vector<Element>& elements) {
    std::set<std::string> result;
    for (const Element& element : elements)
        result.insert(element.id().rawValue());
    return result;
}

std::string keyText(const Element& element) {
    return element.common().index ? element.common().index->rawValue() : std::string("(none)");
}

} // namespace

// Walks the scene once. Identifiers must be unique, and the raw texts of the order keys must rise
// strictly from one element to the next, so two equal neighbouring keys are a violation as well.
void orderKeysAndIdentifiers(const SceneSnapshot& snapshot, Violations& out) {
    std::unordered_set<ElementID> seen;
    const Element* previous = nullptr;
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k) {
        const Element& element = snapshot.elements[k];
        // The first holder of an identifier passes and each later one is reported at its own
        // position: an identifier at positions 2, 5 and 9 gives two violations.
        if (!seen.insert(element.id()).second)
            out.push_back({"identifiers", "identifier " + element.id().rawValue() + " repeats at position " +
                                              std::to_string(k)});
        const auto& key = element.common().index;
        // A missing or malformed key is reported here and not compared with its predecessor, so
        // one bad key gives one violation at its own position.
        if (!key || !FractionalIndexAlgebra::isValidOrderKey(key->rawValue()))
            out.push_back({"order keys", "element " + element.id().rawValue() + " at " + std::to_string(k) +
                                             " has no valid key: " + keyText(element)});
        else if (previous != nullptr && previous->common().index &&
                 !(previous->common().index->rawValue() < key->rawValue()))
            out.push_back({"order keys", "keys do not increase at position " + std::to_string(k) + ": " +
                                             keyText(*previous) + " then " + keyText(element)});
        // This moves on even past an element without a valid key. An element after a keyless one
        // is therefore not compared at all: with keys a3, none, a1 the middle element is reported,
        // but a1 is not held against a3.
        previous = &element;
    }
}

// Holds the scene's derived lookups against the element list itself: the position index by size
// and by entry, the single lookup by identifier, and the visible order.
void sceneIndex(const Scene& scene, Violations& out) {
    const ElementList& elements = scene.snapshot().elements;
    const ScenePositionIndex index = scene.positionsByID();
    // The loop below asks just for identifiers the scene holds, so an entry left over from a
    // removed element would show nowhere but in this count.
    if (index.size() != elements.size())
        out.push_back({"scene index", "the position index holds " + std::to_string(index.size()) +
                                          " entries for " + std::to_string(elements.size()) + " elements"});
    std::vector<ElementID> visible;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const std::size_t* position = index.find(elements[k].id());
        if (position == nullptr || *position != k)
            out.push_back({"scene index", "the position index misplaces " + elements[k].id().rawValue()});
        if (scene.position(elements[k].id()) != k)
            out.push_back({"scene index", "a lookup misplaces " + elements[k].id().rawValue()});
        // Collects the elements not marked deleted in scene order. The comparison after the loop
        // is between sequences, so a visible order with the right members in the wrong order fails
        // too.
        if (!elements[k].common().isDeleted)
            visible.push_back(elements[k].id());
    }
    if (scene.visibleOrder().toVector() != visible)
        out.push_back({"scene index", "the visible order does not list the live elements in order"});
}

// Chooses the elements a large scene is asked about: an even sample of at most 16, and, when an
// earlier scene is given, the elements that are new or changed since then together with those they
// refer to. The result may hold identifiers the scene lacks, since a reference can dangle; the
// callers use it just as a filter while walking real elements.
std::unordered_set<ElementID> focus(const SceneSnapshot& snapshot, const SceneSnapshot* before) {
    std::unordered_set<ElementID> chosen;
    // The added 1 keeps the stride above zero for small scenes and the sample within 16. With 1000
    // elements the stride is 1000 / 16 + 1 = 63, which picks positions 0, 63 and so on up to 945,
    // 16 in all.
    const std::size_t stride = snapshot.elements.size() / 16 + 1;
    for (std::size_t k = 0; k < snapshot.elements.size(); k += stride)
        chosen.insert(snapshot.elements[k].id());
    if (before == nullptr)
        return chosen;
    // Keeps the first element for a repeated identifier, because try_emplace leaves an existing
    // entry alone. The pointers refer into the earlier snapshot, which outlives this map.
    std::unordered_map<ElementID, const Element*> was;
    for (const Element& element : before->elements)
        was.try_emplace(element.id(), &element);
    // Adds an element and the other ends of its links: its back-references, the targets of both
    // bindings and the container a text names. A change on one side of a link can alter the
    // answers given for the other side, although that element itself did not change.
    auto neighbours = [&](const Element& element) {
        chosen.insert(element.id());
        if (element.common().relationships.boundElements)
            for (const BoundElement& entry : *element.common().relationships.boundElements)
                chosen.insert(entry.id);
        if (const LinearElement* linear = element.kind().asLinear()) {
            if (linear->startBinding())
                chosen.insert(linear->startBinding()->elementID);
            if (linear->endBinding())
                chosen.insert(linear->endBinding()->elementID);
        }
        if (const TextElement* text = element.kind().asText(); text != nullptr && text->containerID())
            chosen.insert(*text->containerID());
    };
    for (const Element& element : snapshot.elements) {
        const auto found = was.find(element.id());
        // Both states of a changed element contribute. If an arrow's end moved from target A to
        // target B, the new state brings in B and the old one A, whose list of bound ends must
        // have lost the arrow.
        if (found == was.end() || !(*found->second == element)) {
            neighbours(element);
            if (found != was.end())
                neighbours(*found->second);
        }
    }
    return chosen;
}

// Asks for labels, containers, lookups, namers and bound ends over a linkage built on the snapshot
// and over one built on the scene index, and holds both against the oracle. Bound ends are also
// gathered from both sides during the walk and compared with each other once it is done. The
// optional earlier scene serves just to choose elements when the scene is large.
void linkQueries(const SceneSnapshot& snapshot, const LinkOracle& oracle, Violations& out,
                 const SceneSnapshot* before) {
    const SnapshotLinkage snapshotLinkage(snapshot);
    const SceneLinkage sceneLinkage(snapshot);
    const bool large = snapshot.elements.size() > largeScene;
    const std::unordered_set<ElementID> asked =
        large ? focus(snapshot, before) : std::unordered_set<ElementID>{};
    // Bound ends as the system gives them from the arrows' side and from the targets' side, per linkage:
    // (arrow, start?, target).
    using End = std::tuple<std::string, bool, std::string>;
    // Slot 0 holds the answers over the snapshot linkage and slot 1 those over the scene linkage,
    // in both arrays. The loop at the end pairs the slots by the same number.
    std::set<End> fromArrows[2];
    std::set<End> fromTargets[2];
    for (const Element& element : snapshot.elements) {
        if (large && !asked.contains(element.id()))
            continue;
        const std::string& id = element.id().rawValue();
        const Element* expectedLabel = oracle.boundText(element);
        const auto label = BoundTextLink::boundText(element, snapshotLinkage);
        const auto labelOverIndex = BoundTextLink::boundText(element, sceneLinkage);
        // The comparison goes by identifier text, so "no label" from the system matches a null
        // from the oracle, and a label found by just one side shows up as a difference against
        // "none".
        if (idText(label) != idText(expectedLabel) || idText(labelOverIndex) != idText(expectedLabel))
            out.push_back({"label links", "label of " + id + ": expected " + idText(expectedLabel) +
                                              ", snapshot linkage " + idText(label) + ", scene linkage " +
                                              idText(labelOverIndex)});
        const Element* expectedContainer = oracle.container(element);
        const auto container = BoundTextLink::container(element, snapshotLinkage);
        const auto containerOverIndex = BoundTextLink::container(element, sceneLinkage);
        if (idText(container) != idText(expectedContainer) ||
            idText(containerOverIndex) != idText(expectedContainer))
            out.push_back({"label links", "container of " + id + ": expected " + idText(expectedContainer) +
                                              ", snapshot linkage " + idText(container) + ", scene linkage " +
                                              idText(containerOverIndex)});
        // Follows the link back: whatever the system gives as the label must lead to this very
        // element when asked for its container. This needs no oracle, so it holds the system's two
        // directions against each other.
        if (label && (!BoundTextLink::container(*label, snapshotLinkage) ||
                      !(BoundTextLink::container(*label, snapshotLinkage)->id() == element.id())))
            out.push_back({"label links", "the label of " + id + " does not name it back as its container"});

        // Lookup goes by identifier, so the result is compared with the oracle's find and not with
        // the loop's own element, which may be a later holder of a repeated identifier.
        const auto found = snapshotLinkage.element(element.id());
        const auto indexed = sceneLinkage.element(element.id());
        if (!found || !indexed || !(*found == *oracle.find(element.id())) || !(*indexed == *found))
            out.push_back(
                {"linkage lookup", "the linkages do not find " + id + " as the scene holds it first"});
        // The expected namers come from a walk over the whole scene for this one element, which
        // makes the cost grow with the square of the scene size. Taking just the asked elements in
        // large scenes keeps that bounded.
        if (LinkOracle::isLiveArrow(element) || element.kind().asLinear() != nullptr) {
            std::set<std::string> expectedNamers;
            for (const Element& other : snapshot.elements)
                if (LinkOracle::namesArrow(other, element.id()))
                    expectedNamers.insert(other.id().rawValue());
            if (ids(snapshotLinkage.namers(element.id())) != expectedNamers ||
                ids(sceneLinkage.namers(element.id())) != expectedNamers)
                out.push_back({"linkage namers", "the linkages disagree on the elements naming arrow " + id});
        }
        // The system's terminals over both linkages are the oracle's.
        for (bool start : {true, false}) {
            // Both ends are asked for on elements of every kind, not just arrows, so a system that
            // reports a bound end on, say, a text is caught wherever the oracle gives no target.
            const LinearEndpoint endpoint = start ? LinearEndpoint::start : LinearEndpoint::end;
            const Element* expected = oracle.boundTarget(element, start);
            const auto viaSnapshot = ArrowBindingLink::terminal(element, endpoint, snapshotLinkage);
            const auto viaIndex = ArrowBindingLink::terminal(element, endpoint, sceneLinkage);
            // Records what the system said, whether or not it agrees with the oracle, because the
            // final comparison is about the system agreeing with itself.
            if (viaSnapshot)
                fromArrows[0].insert({id, start, viaSnapshot->target.id().rawValue()});
            if (viaIndex)
                fromArrows[1].insert({id, start, viaIndex->target.id().rawValue()});
            const std::string a = viaSnapshot ? viaSnapshot->target.id().rawValue() : "none";
            const std::string b = viaIndex ? viaIndex->target.id().rawValue() : "none";
            if (a != idText(expected) || b != idText(expected))
                out.push_back({"binding links", "the " + std::string(start ? "start" : "end") + " of " + id +
                                                    " is bound to " + idText(expected) +
                                                    ", the system says " + a + " (snapshot) and " + b +
                                                    " (index)"});
        }
        {
            // An arrow end is written as the identifier followed by " start" or " end". An arrow
            // with both ends on this element thus gives two entries, and losing one of them is
            // noticed.
            std::set<std::string> expected;
            for (const auto& [arrow, start] : oracle.terminalsBoundTo(element))
                expected.insert(arrow.rawValue() + (start ? " start" : " end"));
            for (const bool overIndex : {false, true}) {
                std::set<std::string> found;
                const auto terminals = overIndex
                                           ? ArrowBindingLink::terminalsBoundTo(element, sceneLinkage)
                                           : ArrowBindingLink::terminalsBoundTo(element, snapshotLinkage);
                for (const ArrowTerminal& terminal : terminals) {
                    found.insert(terminal.arrow.id().rawValue() +
                                 (terminal.endpoint == LinearEndpoint::start ? " start" : " end"));
                    // The fields stand in the same order as in the tuples taken from the arrows'
                    // side: arrow, whether it is the start, target. The two sets could not be
                    // compared otherwise.
                    fromTargets[overIndex ? 1 : 0].insert(
                        {terminal.arrow.id().rawValue(), terminal.endpoint == LinearEndpoint::start, id});
                }
                if (found != expected)
                    out.push_back({"binding links", "the arrow ends bound to " + id +
                                                        " differ from the oracle's (" +
                                                        (overIndex ? "index" : "snapshot") + ")"});
            }
        }
    }
    // What the system says from an arrow's side it must say from the target's side, and the other way
    // round, over each linkage (in a large scene, for the pairs it asked about from both sides).
    for (int over = 0; over < 2; ++over) {
        const char* name = over == 0 ? "snapshot" : "index";
        // In a large scene an asked arrow may be bound to a target that was not asked, and that
        // target has then listed nothing. Without this filter such a pair would be reported as
        // missing from the other side. The texts were taken from element identifiers, so they are
        // turned back without a test for an empty result.
        auto bothAsked = [&](const End& end) {
            return !large || (asked.contains(*ElementID::fromRawValue(std::get<0>(end))) &&
                              asked.contains(*ElementID::fromRawValue(std::get<2>(end))));
        };
        // For an arrow a1 whose start is bound to r1, the entry (a1, true, r1) must also have come
        // from r1's own list. The second loop asks the same in the other direction, which catches
        // ends a target lists but the arrow does not bind.
        for (const End& end : fromArrows[over])
            if (bothAsked(end) && !fromTargets[over].contains(end))
                out.push_back({"binding sides",
                               "the system binds the " + std::string(std::get<1>(end) ? "start" : "end") +
                                   " of " + std::get<0>(end) + " to " + std::get<2>(end) +
                                   " but does not list it among that target's ends (" + name + ")"});
        for (const End& end : fromTargets[over])
            if (bothAsked(end) && !fromArrows[over].contains(end))
                out.push_back({"binding sides",
                               "the system lists the " + std::string(std::get<1>(end) ? "start" : "end") +
                                   " of " + std::get<0>(end) + " as bound to " + std::get<2>(end) +
                                   " but does not bind it from the arrow's side (" + name + ")"});
    }
}

// Compares two routes to the same scene: the committed linkage with the states laid over it, and a
// plain linkage over a snapshot in which the oracle has already applied those states. They must
// agree on lookup, label links, namers and bound ends. No LinkOracle takes part, so an error
// common to both routes does not show here.
void overlayQueries(const SceneSnapshot& committed, const std::vector<ElementState>& states,
                    Violations& out) {
    const SceneSnapshot laid = RepairOracle::laidOver(committed, states);
    const SnapshotLinkage plain(laid);
    const SceneLinkage overlay = SceneLinkage(committed).overlaying(states);
    const bool large = laid.elements.size() > largeScene;
    // Passing the committed scene as the earlier one makes the elements altered by the laid-over
    // states, and their neighbours, part of the sample.
    const std::unordered_set<ElementID> asked =
        large ? focus(laid, &committed) : std::unordered_set<ElementID>{};
    for (const Element& element : laid.elements) {
        if (large && !asked.contains(element.id()))
            continue;
        const std::string& id = element.id().rawValue();
        const auto a = overlay.element(element.id());
        if (!a || !(*a == *plain.element(element.id())))
            out.push_back({"overlay linkage", "the overlay does not find " + id + " in its laid-over state"});
        if (idText(BoundTextLink::boundText(element, overlay)) !=
                idText(BoundTextLink::boundText(element, plain)) ||
            idText(BoundTextLink::container(element, overlay)) !=
                idText(BoundTextLink::container(element, plain)))
            out.push_back(
                {"overlay linkage", "the overlay and the snapshot disagree on the label link of " + id});
        if (ids(overlay.namers(element.id())) != ids(plain.namers(element.id())))
            out.push_back(
                {"overlay linkage", "the overlay and the snapshot disagree on the namers of " + id});
        for (const LinearEndpoint endpoint : allLinearEndpoints) {
            const auto x = ArrowBindingLink::terminal(element, endpoint, overlay);
            const auto y = ArrowBindingLink::terminal(element, endpoint, plain);
            // Presence is compared first, so the targets are read only when both sides have one.
            // They are compared as whole elements and not by identifier, so an overlay that hands
            // out the committed state of a target that has since been edited is caught.
            if (x.has_value() != y.has_value() || (x && !(x->target == y->target)))
                out.push_back(
                    {"overlay linkage", "the overlay and the snapshot disagree on a bound end of " + id});
        }
    }
}

// Compares the number of members and of carriers the system gives for a group with the oracle's
// counts. Just the numbers are held against each other, not which elements make them up.
void groupQueries(const SceneSnapshot& snapshot, const LinkOracle& oracle, Violations& out,
                  const SceneSnapshot* before) {
    const bool large = snapshot.elements.size() > largeScene;
    const std::unordered_set<ElementID> asked =
        large ? focus(snapshot, before) : std::unordered_set<ElementID>{};
    // The set asks about a group once, however many elements list it. In a large scene the groups
    // come from the chosen elements, but the counting still runs over the whole scene.
    std::set<std::string> groups;
    for (const Element& element : snapshot.elements)
        if (!large || asked.contains(element.id()))
            for (const GroupID& group : element.common().relationships.groupIDs)
                groups.insert(group.rawValue());
    for (const std::string& raw : groups) {
        const GroupID group = *GroupID::fromRawValue(raw);
        if (GroupMembership::members(group, snapshot).size() != oracle.memberCount(raw))
            out.push_back({"group members",
                           "group " + raw + " has " +
                               std::to_string(GroupMembership::members(group, snapshot).size()) +
                               " members, the oracle counts " + std::to_string(oracle.memberCount(raw))});
        if (GroupMutation::carriers(group, snapshot).size() != oracle.carrierCount(raw))
            out.push_back({"group members",
                           "group " + raw + " has " +
                               std::to_string(GroupMutation::carriers(group, snapshot).size()) +
                               " carriers, the oracle counts " + std::to_string(oracle.carrierCount(raw))});
    }
}

// Reports one-sided links that are live and whose key the caller has not recorded as known, so
// links that were already one-sided before the step under test are tolerated.
void noNewOneSidedLinks(const LinkOracle& after, const std::set<std::string>& known, Violations& out) {
    for (const auto& [key, link] : after.oneSidedLinks())
        if (link.live && !known.contains(key))
            out.push_back({"one-sided link", link.text});
}

// Records the links that are not live as well. One that becomes live again later, for example when
// an element returns, is then already known and not reported as new. Keys are added and never
// removed here.
void learnOneSidedLinks(const LinkOracle& scene, std::set<std::string>& known) {
    for (const auto& [key, link] : scene.oneSidedLinks())
        known.insert(key);
}

// Finds the groups that some element entered or left between the two scenes and requires that none
// of them is left with fewer than two members while elements still list it. A group that was
// already too small but that nobody entered or left is not reported.
void touchedGroups(const LinkOracle& before, const LinkOracle& after, Violations& out) {
    std::set<std::string> touched;
    // An element missing from one scene counts as having no groups there, so adding or removing it
    // touches all of its groups. For one that goes from {g1, g2} to {g2, g3}, the symmetric
    // difference touches g1 and g3 and leaves g2 out.
    auto contribute = [&](const ElementID& id) {
        const Element* a = before.find(id);
        const Element* b = after.find(id);
        const std::set<std::string> groupsBefore = a ? before.groupSet(*a) : std::set<std::string>{};
        const std::set<std::string> groupsAfter = b ? after.groupSet(*b) : std::set<std::string>{};
        std::ranges::set_symmetric_difference(groupsBefore, groupsAfter,
                                              std::inserter(touched, touched.end()));
    };
    // A label whose container the transaction deleted, and that the group pass then stripped of a stale
    // group, changed only by losing group entries: it left those groups and entered none, although it
    // now counts as a member of the others it lists. The groups the pass examines are settled before it
    // strips any, so its standing, which no edit of the transaction changed, touches nothing.
    auto onlyStripped = [](const Element& old, const Element& now) {
        const auto& was = old.common().relationships.groupIDs;
        const auto& is = now.common().relationships.groupIDs;
        std::set<std::string> wasSet;
        std::set<std::string> isSet;
        for (const GroupID& g : was)
            wasSet.insert(g.rawValue());
        for (const GroupID& g : is)
            isSet.insert(g.rawValue());
        // The list must have become shorter and name nothing new. From [g1, g2] to [g1] passes
        // this test, while [g1, g2] to [g3] fails because g3 was not there before.
        if (is.size() >= was.size() || !std::ranges::includes(wasSet, isSet))
            return false;
        // Puts the old groups and stamps back into the new element and compares it whole. Any
        // other change, such as a move or a new style, leaves a difference and sends the element
        // down the ordinary path.
        ElementCommon common = now.common();
        common.relationships.groupIDs = was;
        common.version = old.common().version;
        common.versionNonce = old.common().versionNonce;
        common.updated = old.common().updated;
        return now.withCommon(std::move(common)) == old;
    };
    for (const Element& element : after.snapshot().elements) {
        const Element* previous = before.find(element.id());
        if (previous != nullptr && before.isBoundLabel(*previous) && !after.isBoundLabel(element) &&
            onlyStripped(*previous, element)) {
            // Touches just the groups that vanished from the list. Going through contribute
            // instead would also touch the groups the former label still lists, because it now
            // counts as their member.
            for (const GroupID& g : previous->common().relationships.groupIDs)
                if (std::ranges::find(element.common().relationships.groupIDs, g) ==
                    element.common().relationships.groupIDs.end())
                    touched.insert(g.rawValue());
            continue;
        }
        if (previous == nullptr || !(*previous == element))
            contribute(element.id());
    }
    // The loop above walks the later scene and so cannot meet elements that are gone from it.
    // Their groups are added here.
    for (const Element& element : before.snapshot().elements)
        if (after.find(element.id()) == nullptr)
            contribute(element.id());
    for (const std::string& group : touched) {
        // A group with one member that still lists it is reported. One with no members and no
        // carriers has been dissolved properly and passes.
        const std::size_t members = after.memberCount(group);
        if (members < 2 && after.carrierCount(group) > 0)
            out.push_back({"stale group", "group " + group + " was touched and is left with " +
                                              std::to_string(members) + " member(s) but still carried"});
    }
}

// Predicts which group entries a commit takes away and compares that with the outcome. The groups
// touched come from the named elements, between the committed and the working state; those with
// fewer than two members in the working state are stale. After the commit, each element must carry
// its working list with exactly the stale groups removed, in the same order.
void strippedGroups(const LinkOracle& committed, const LinkOracle& working, const LinkOracle& after,
                    const std::unordered_set<ElementID>& named, Violations& out) {
    std::set<std::string> touched;
    for (const ElementID& id : named) {
        const Element* a = committed.find(id);
        const Element* b = working.find(id);
        const std::set<std::string> was = a ? committed.groupSet(*a) : std::set<std::string>{};
        const std::set<std::string> is = b ? working.groupSet(*b) : std::set<std::string>{};
        std::ranges::set_symmetric_difference(was, is, std::inserter(touched, touched.end()));
        // A text that the named element's return or new back-reference made its label leaves its groups,
        // whether or not it had to move.
        for (const Element* container : {a, b}) {
            if (container == nullptr || !container->common().relationships.boundElements)
                continue;
            for (const BoundElement& entry : *container->common().relationships.boundElements) {
                const Element* text = working.find(entry.id);
                const Element* committedText = committed.find(entry.id);
                // Picks the texts that became labels through the container alone: present in the
                // working state, not named themselves, a label now and not one before. Named texts
                // are left out because the outer loop already compares their own groups.
                if (text == nullptr || named.contains(entry.id) || !working.isBoundLabel(*text) ||
                    (committedText != nullptr && committed.isBoundLabel(*committedText)))
                    continue;
                // The groups are taken from the committed state, in which the text still counted
                // for itself. A text that did not exist there had no groups to leave.
                if (committedText != nullptr)
                    for (const std::string& group : committed.groupSet(*committedText))
                        touched.insert(group);
            }
        }
    }
    std::set<std::string> stale;
    // Members are counted in the working state, before any entry is taken away. If they were
    // counted afterwards, stripping one group could make others look stale.
    for (const std::string& group : touched)
        if (working.memberCount(group) < 2)
            stale.insert(group);
    for (const Element& element : after.snapshot().elements) {
        const Element* edited = working.find(element.id());
        if (edited == nullptr)
            continue;
        // Deleted and unsupported elements are expected to keep their lists untouched, stale
        // groups included, so an entry missing from one of them counts as wrongly stripped.
        const bool carrier = !edited->common().isDeleted && edited->kind().asUnsupported() == nullptr;
        std::vector<GroupID> expected;
        for (const GroupID& g : edited->common().relationships.groupIDs)
            if (!carrier || !stale.contains(g.rawValue()))
                expected.push_back(g);
        const auto& actual = element.common().relationships.groupIDs;
        if (actual == expected)
            continue;
        // Remembers the number of violations so that a mismatch the loop below cannot explain
        // still gets reported. If [g1, g2] became [g2, g1], both groups are found and no entry is
        // at fault, yet the lists differ.
        const std::size_t reported = out.size();
        for (const GroupID& g : edited->common().relationships.groupIDs) {
            const bool kept = std::ranges::find(actual, g) != actual.end();
            if (kept && carrier && stale.contains(g.rawValue()))
                out.push_back({"stale group", "group " + g.rawValue() + " was touched and left with " +
                                                  std::to_string(working.memberCount(g.rawValue())) +
                                                  " member(s), but " + element.id().rawValue() +
                                                  " still carries it"});
            else if (!kept && !(carrier && stale.contains(g.rawValue())))
                out.push_back({"stripped group",
                               "the commit took group " + g.rawValue() + " from " + element.id().rawValue() +
                                   (touched.contains(g.rawValue())
                                        ? " though it keeps " +
                                              std::to_string(working.memberCount(g.rawValue())) + " members"
                                        : " though no named element entered or left it")});
        }
        if (out.size() == reported)
            out.push_back({"stripped group", "the commit changed the groups of " + element.id().rawValue() +
                                                 " otherwise than by taking stale groups away"});
    }
}

// Checks that the version of a changed element rose by a plausible amount. A replay must raise a
// supported element by exactly 1. Otherwise the rise must be at least 1 and at most the number of
// edits named for the element plus what its visible differences can account for. Elements that are
// new or wholly unchanged are passed over.
void versions(const SceneSnapshot& before, const SceneSnapshot& after, const VersionExpectation& expectation,
              Violations& out) {
    std::unordered_map<ElementID, const Element*> previous;
    for (const Element& element : before.elements)
        previous.try_emplace(element.id(), &element);
    for (const Element& element : after.elements) {
        const auto found = previous.find(element.id());
        if (found == previous.end())
            continue;
        const Element& old = *found->second;
        if (old == element)
            continue;
        const std::string& id = element.id().rawValue();
        // The difference is signed, so a version that went backwards gives a negative rise and is
        // caught by the test for less than 1.
        const std::int64_t rise = element.common().version - old.common().version;
        const bool unsupported = element.kind().asUnsupported() != nullptr;
        const std::string fields = differingFields(old, element);
        if (expectation.mode == VersionExpectation::Mode::replay) {
            // A replay installs an unsupported element exactly as recorded.
            if (!unsupported && rise != 1)
                out.push_back({"versions", "replay raised " + id + " by " + std::to_string(rise) +
                                               " instead of 1 (changed: " + fields + ")"});
            continue;
        }
        // An unsupported element takes a new key without a new version, and so does one whose version can
        // rise no further.
        if ((unsupported || old.common().version == std::numeric_limits<std::int64_t>::max()) &&
            fields == "index")
            continue;
        if (rise < 1) {
            out.push_back({"versions", id + " changed (" + fields + ") but its version went from " +
                                           std::to_string(old.common().version) + " to " +
                                           std::to_string(element.common().version)});
            continue;
        }
        const auto edits = expectation.edits.find(element.id());
        const int named = edits == expectation.edits.end() ? 0 : edits->second;
        // With no edit named and only the stamps different, the version rose for nothing. An
        // element with a named edit may end up like this, for instance when a repair undoes the
        // edit.
        if (named == 0 && equivalent(old, element)) {
            out.push_back({"versions", id +
                                           " was not edited and changed in nothing but its stamps (version " +
                                           std::to_string(old.common().version) + " to " +
                                           std::to_string(element.common().version) + ")"});
            continue;
        }
        // Each repair is one edit of its own: a new key, a moved arrow or label, each group taken away, a
        // corrected back-reference list.
        std::int64_t bound = named;
        // The bound starts from the named edits and grows with each kind of difference seen. A
        // rectangle edited once that also got a new key and moved may rise by up to 1 + 1 + 1 = 3;
        // a rise of 4 is reported.
        const ElementCommon& a = old.common();
        const ElementCommon& b = element.common();
        if (!(a.index == b.index))
            ++bound;
        // Geometry and kind payload count together as one edit, so an arrow whose frame and points
        // both changed adds 1 and not 2.
        if (!(a.geometry == b.geometry) || !(old.kind() == element.kind()))
            ++bound;
        // Each back-reference added or taken away for one arrow is one edit.
        {
            // A multiset keeps repeated entries apart, so removing one of two equal
            // back-references counts as a change. An entry whose type changed counts twice, as one
            // taken away and one added.
            const auto entries = [](const ElementCommon& c) {
                std::multiset<std::string> set;
                if (c.relationships.boundElements)
                    for (const BoundElement& entry : *c.relationships.boundElements)
                        set.insert(entry.id.rawValue() + "/" + entry.type.rawValue);
                return set;
            };
            const auto x = entries(a);
            const auto y = entries(b);
            std::vector<std::string> changed;
            std::ranges::set_symmetric_difference(x, y, std::back_inserter(changed));
            bound += static_cast<std::int64_t>(changed.size());
            // The entries are the same but the lists are not equal, for example because the order
            // changed or an absent list became an empty one. That counts as a single edit.
            if (changed.empty() && !(a.relationships.boundElements == b.relationships.boundElements))
                ++bound;
        }
        // Each group formed or dissolved over the element, or stripped by the repair, is one edit.
        for (const GroupID& g : a.relationships.groupIDs)
            if (std::ranges::find(b.relationships.groupIDs, g) == b.relationships.groupIDs.end())
                ++bound;
        for (const GroupID& g : b.relationships.groupIDs)
            if (std::ranges::find(a.relationships.groupIDs, g) == a.relationships.groupIDs.end())
                ++bound;
        // An edited arrow or label may be put back by the arrow or label repair, one more edit that
        // leaves no net change behind.
        if (named > 0 && (element.kind().asLinear() != nullptr || element.kind().asText() != nullptr))
            ++bound;
        if (rise > bound)
            out.push_back({"versions", id + " rose by " + std::to_string(rise) + " for " +
                                           std::to_string(named) + " edit(s) and changes in " + fields +
                                           " [" + entriesText(old) + "] -> [" + entriesText(element) + "]"});
    }
}

// Equal apart from version, nonce and update time. The direct comparison comes first, so the
// copies made by stampless are needed just for elements that differ in some way.
bool equivalent(const Element& a, const Element& b) {
    return a == b || stampless(a) == stampless(b);
}

// Lists the names of the differing fields, separated by commas and in the order tested below, or
// an empty text if none of them differ. The version check compares this text with "index", so
// renaming that entry here would break its exemption for changes of key alone.
std::string differingFields(const Element& a, const Element& b) {
    std::vector<std::string> fields;
    const ElementCommon& x = a.common();
    const ElementCommon& y = b.common();
    auto add = [&](bool same, const char* name) {
        if (!same)
            fields.push_back(name);
    };
    add(x.id == y.id, "id");
    add(x.index == y.index, "index");
    add(x.geometry == y.geometry, "geometry");
    add(x.style == y.style, "style");
    add(x.seed == y.seed, "seed");
    add(x.version == y.version, "version");
    add(x.versionNonce == y.versionNonce, "versionNonce");
    add(x.updated == y.updated, "updated");
    add(x.relationships.groupIDs == y.relationships.groupIDs, "groupIDs");
    add(x.relationships.frameID == y.relationships.frameID, "frameID");
    add(x.relationships.boundElements == y.relationships.boundElements, "boundElements");
    add(x.customData == y.customData, "customData");
    // Presence is compared before the values, so the links are read only when both elements have
    // one.
    add(x.link.has_value() == y.link.has_value() && (!x.link || *x.link == *y.link), "link");
    add(x.locked == y.locked, "locked");
    add(x.isDeleted == y.isDeleted, "isDeleted");
    add(a.kind() == b.kind(), "kind payload");
    add(a.extraProperties() == b.extraProperties(), "extra properties");
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : ", ") + field;
    return text;
}

// Describes the first difference found, or gives an empty text when the scenes match. With
// upToStamps, elements may differ in version, nonce and update time, while order, count, settings,
// files and envelope properties must still be equal.
std::string snapshotDifference(const SceneSnapshot& expected, const SceneSnapshot& actual, bool upToStamps) {
    // The shared positions are compared before the counts, so a lost element is named where
    // possible. Expecting a, b, c and getting a, c gives "position 1 holds c instead of b";
    // getting a, b leaves just the count to report, 2 instead of 3.
    const std::size_t common = std::min(expected.elements.size(), actual.elements.size());
    for (std::size_t k = 0; k < common; ++k) {
        const Element& a = expected.elements[k];
        const Element& b = actual.elements[k];
        if (!(a.id() == b.id()))
            return "position " + std::to_string(k) + " holds " + b.id().rawValue() + " instead of " +
                   a.id().rawValue();
        if (upToStamps ? !equivalent(a, b) : !(a == b)) {
            // The list is not filtered by upToStamps, so the text may also name stamps that were
            // not the reason for the mismatch.
            std::string fields = differingFields(a, b);
            return "element " + a.id().rawValue() + " at " + std::to_string(k) + " differs in " + fields;
        }
    }
    if (expected.elements.size() != actual.elements.size())
        return "element count " + std::to_string(actual.elements.size()) + " instead of " +
               std::to_string(expected.elements.size());
    if (!(expected.settings == actual.settings))
        return "the settings differ";
    if (!(expected.files == actual.files))
        return "the files differ";
    if (!(expected.envelopeExtraProperties == actual.envelopeExtraProperties))
        return "the envelope's extra properties differ";
    return {};
}

} // namespace Conformance::SceneChecks

} // namespace vantiro
