// The invariants every committed scene keeps, and the rules that hold between a scene and the next one:
// order keys, identifiers, the two sides of every link, groups left behind by an edit, and versions. Each
// check appends what it finds; an empty list means the scene passed.
#pragma once

#include "LinkOracle.hpp"

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace Conformance {

struct Violation {
    // A short stable name, used to keep a shrinking run on the same fault.
    std::string check;
    std::string detail;
};
using Violations = std::vector<Violation>;

// What a step may do to versions. An edit step names the elements it edited and how often; every other
// change must come from the repairs. A replay (undo, redo) raises each element it installs by exactly 1.
struct VersionExpectation {
    enum class Mode { edit, replay };
    Mode mode = Mode::edit;
    std::unordered_map<ElementID, int> edits;
};

namespace SceneChecks {

// Valid keys, strictly increasing bottom to top; no identifier twice.
void orderKeysAndIdentifiers(const SceneSnapshot& snapshot, Violations& out);
// The scene's index and visible order agree with its element list.
void sceneIndex(const Scene& scene, Violations& out);
// Scenes larger than this are checked element by element only where a step changed them, with their
// neighbours in links and a sample of the rest: the whole-scene questions cost a scan each.
inline constexpr std::size_t largeScene = 400;

// The elements of a large scene worth asking about after a change from `before` (every element when the
// scene is not large; a sample when there is no `before`).
std::unordered_set<ElementID> focus(const SceneSnapshot& snapshot, const SceneSnapshot* before);

// The system's link queries over both linkage kinds agree with the oracle, and so with each other.
void linkQueries(const SceneSnapshot& snapshot, const LinkOracle& oracle, Violations& out,
                 const SceneSnapshot* before = nullptr);
// The committed scene's index with a gesture's states laid over it answers every link query as a plain
// snapshot holding those states does.
void overlayQueries(const SceneSnapshot& committed, const std::vector<ElementState>& states, Violations& out);
// The system's group members and carriers are the oracle's.
void groupQueries(const SceneSnapshot& snapshot, const LinkOracle& oracle, Violations& out,
                  const SceneSnapshot* before = nullptr);
// Live links stored on one side only whose pair is not among the known ones (the pairs that were stored
// one-sided in any scene before): an edit must never make a link one-sided.
void noNewOneSidedLinks(const LinkOracle& after, const std::set<std::string>& known, Violations& out);
// Adds the pairs stored one-sided in the scene to the known ones.
void learnOneSidedLinks(const LinkOracle& scene, std::set<std::string>& known);
// No group that the change between the two scenes entered or left keeps fewer than 2 members while an
// element still carries it.
void touchedGroups(const LinkOracle& before, const LinkOracle& after, Violations& out);
// The commit's group repair, held both ways: the groups it strips are exactly those that the named
// elements (the body's and those the arrow and label repairs moved) entered or left between the committed
// and the working scene (a text that became or stopped being a label enters or leaves all its groups; a
// text that a named container's return or new back-reference made its label leaves them too) and
// that keep fewer than 2 members in the working scene, and they go from every carrier; nothing else
// loses or gains a group.
void strippedGroups(const LinkOracle& committed, const LinkOracle& working, const LinkOracle& after,
                    const std::unordered_set<ElementID>& named, Violations& out);
// Versions move as the expectation says (see VersionExpectation).
void versions(const SceneSnapshot& before, const SceneSnapshot& after, const VersionExpectation& expectation,
              Violations& out);

// Equal in every field but version, version nonce and update time.
bool equivalent(const Element& a, const Element& b);
// The fields in which two elements differ, e.g. "index, geometry"; empty when equal.
std::string differingFields(const Element& a, const Element& b);
// The first difference between two snapshots, empty when there is none. Up to stamps compares elements
// by equivalence.
std::string snapshotDifference(const SceneSnapshot& expected, const SceneSnapshot& actual, bool upToStamps);

} // namespace SceneChecks

} // namespace Conformance

} // namespace vantiro
