/*
 * Drives Scene through its mutations and compares the outcome with short text descriptions of the
 * element list. A test usually builds a scene with sceneOf() or from default settings, calls
 * mutations with deterministic providers, and then checks the list and the revision. The revision
 * tells whether anything happened: a successful change raises it by one, while a refused call, or
 * one that asks for what is already there, leaves it alone. expectConsistent() adds the check that
 * the position index and the visible order, which Scene holds beside the list, still match it.
 */
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Scene/Scene.hpp"

#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

namespace vantiro {

using namespace SceneTestSupport;

namespace {

// The result of fromSnapshot() is dereferenced unchecked, so the description must not repeat an
// identifier; a list that does is refused. Keys get no such check here, and one test below relies
// on starting from an invalid key.
Scene sceneOf(const std::string& description, SceneRevision revision = SceneRevision{}) {
    SceneSnapshot snapshot{ElementList(list(description)), DocumentSettings::defaults(), JSONObject(),
                           JSONObject()};
    return *Scene::fromSnapshot(std::move(snapshot), revision);
}

// Raw strings from bottom to top, deleted elements left out, so that a test can compare them with
// a plain list of literals.
std::vector<std::string> visibleIDs(const Scene& scene) {
    std::vector<std::string> ids;
    for (const ElementID& visible : scene.visibleOrder())
        ids.push_back(visible.rawValue());
    return ids;
}

// The index and the visible order agree with the element list.
void expectConsistent(const Scene& scene) {
    const ElementList& elements = scene.snapshot().elements;
    // The expected values are built from the list by Scene's own static builders. This catches an
    // index or visible order that a mutation failed to keep in step, but not a mistake in the
    // builders themselves.
    EXPECT_EQ(scene.positionsByID(), Scene::makePositionsByID(elements));
    EXPECT_EQ(scene.visibleOrder().toVector(), Scene::makeVisibleOrder(elements));
}

// Neither value has a successor: the element version is a signed 64-bit number, the scene revision
// an unsigned one. The tests use them to reach the paths where a version or revision cannot be
// raised.
const auto largestVersion = std::numeric_limits<std::int64_t>::max();
const SceneRevision largestRevision{std::numeric_limits<std::uint64_t>::max()};

} // namespace

TEST(SceneConstruction, NewDocumentStartsEmptyAtRevisionZero) {
    const Scene scene(DocumentSettings::defaults());
    EXPECT_EQ(scene.revision(), SceneRevision{0});
    EXPECT_TRUE(scene.snapshot().elements.empty());
    EXPECT_TRUE(scene.visibleOrder().empty());
    EXPECT_EQ(scene.snapshot().settings.viewBackgroundColor, ColorString{"#ffffff"});
    EXPECT_EQ(scene.snapshot().settings.gridSize, Scalar::constant(20));
    EXPECT_TRUE(scene.snapshot().settings.extraProperties.empty());
    EXPECT_TRUE(scene.snapshot().files.empty());

    // Minus zero and zero compare equal as doubles although their bits differ. Settings that
    // compare equal must also hash alike, or an unordered container could hold both as different
    // keys.
    DocumentSettings negativeZero = DocumentSettings::defaults();
    negativeZero.gridSize = *Scalar::make(-0.0);
    DocumentSettings zero = DocumentSettings::defaults();
    zero.gridSize = Scalar::zero();
    DocumentSettings none = DocumentSettings::defaults();
    none.gridSize = std::nullopt;
    EXPECT_EQ(negativeZero, zero);
    EXPECT_EQ(std::hash<DocumentSettings>{}(negativeZero), std::hash<DocumentSettings>{}(zero));
    // No grid size is a state of its own and must not be confused with a grid size of zero.
    EXPECT_NE(zero, none);

    const std::vector<Element> repeated = list("y x z x");
    // In "y x z x" the identifier x stands at 1 and at 3, and the index keeps the later place. A
    // scene cannot be built from such a list, since one identifier would then name two elements.
    EXPECT_EQ(*Scene::makePositionsByID(repeated).find(id("x")), 3u);
    EXPECT_FALSE(
        Scene::fromSnapshot(SceneSnapshot{ElementList(repeated), DocumentSettings::defaults(), {}, {}}));
}

TEST(SceneInsert, ChecksIdentifierThenPosition) {
    struct Case {
        const char* label;
        const char* id;
        std::optional<std::int64_t> position;
        // Empty when the insertion is expected to succeed.
        std::optional<SceneMutationError> error;
        const char* order;
    };
    // With two elements the legal positions are 0, 1 and 2, where 2 means on top just as no
    // position does; 3 and -1 fall outside. The last row breaks both rules at once, so its
    // expected error settles that the identifier is checked before the position.
    const Case cases[] = {
        {"on top without a position", "N", std::nullopt, std::nullopt, "A B N"},
        {"at the count appends", "N", 2, std::nullopt, "A B N"},
        {"at the bottom", "N", 0, std::nullopt, "N A B"},
        {"above the count", "N", 3, SceneMutationError::invalidPosition(3), "A B"},
        {"below zero", "N", -1, SceneMutationError::invalidPosition(-1), "A B"},
        {"a present identifier before the position", "A", -1, SceneMutationError::duplicateID(id("A")),
         "A B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new scene for each case, so the revision starts at 0 and no row depends on an earlier
        // one.
        Scene scene = sceneOf("A:a0 B:a1");
        const auto inserted = scene.insert(rectangle(c.id), c.position, FixedProviders::deterministic());
        if (c.error) {
            ASSERT_FALSE(inserted);
            EXPECT_EQ(inserted.error(), *c.error);
            EXPECT_EQ(scene.revision(), SceneRevision{0});
        } else {
            ASSERT_TRUE(inserted);
            EXPECT_EQ(scene.revision(), SceneRevision{1});
        }
        EXPECT_EQ(order(scene.snapshot().elements), c.order);
        expectConsistent(scene);
    }
}

TEST(SceneInsert, GivesTheNewElementAKeyThatFitsItsNeighbours) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene(DocumentSettings::defaults());
    ASSERT_TRUE(scene.insert(rectangle("A"), std::nullopt, providers));
    ASSERT_TRUE(scene.insert(rectangle("B"), std::nullopt, providers));
    ASSERT_TRUE(scene.insert(rectangle("C"), std::nullopt, providers));
    // The rectangles come without a key. The first gets a0, and each one put on top gets the next
    // key after its lower neighbour.
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 B:a1 C:a2");
    EXPECT_EQ(scene.revision(), SceneRevision{3});

    ASSERT_TRUE(scene.insert(rectangle("M"), 1, providers));
    // M goes between a0 and a1 and gets a0V. Keys compare as text, so a0 < a0V < a1, and the
    // neighbours keep their keys.
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 M:a0V B:a1 C:a2");
    // rectangle() builds elements at version 1; being given a key counts as an edit and raises it
    // to 2.
    EXPECT_EQ(scene.element(id("M"))->common().version, 2);

    // A key that already fits is kept, and the element keeps its version.
    ASSERT_TRUE(scene.insert(rectangle("K", "a0l"), 2, providers));
    // a0l fits between a0V and a1 because 'V' sorts before 'l' in ASCII.
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 M:a0V K:a0l B:a1 C:a2");
    EXPECT_EQ(scene.element(id("K"))->common().version, 1);
    // C stood at 2 before M and K were put in below it, and each of them moved it up by one.
    EXPECT_EQ(scene.position(id("C")), 4u);
    expectConsistent(scene);
}

TEST(SceneInsert, KeepsTheVisibleOrderAndShiftsPositions) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene = sceneOf("A:a0 B:a1 C:a2");
    // D is deleted, so it takes place 3 in the list but none in the visible order. The two orders
    // now differ in length, and the next insertion has to update both.
    ASSERT_TRUE(scene.insert(rectangle("D", "-", true), std::nullopt, providers));
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(scene.insert(rectangle("M"), 1, providers));
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "M", "B", "C"}));
    EXPECT_EQ(scene.position(id("B")), 2u);
    // Deleted elements are shifted like the others: D moves from 3 to 4 when M enters at 1.
    EXPECT_EQ(scene.position(id("D")), 4u);
    expectConsistent(scene);
}

// Insertions below the top leave index entries to be brought up to date later: every lookup in between,
// on the scene and on copies taken meanwhile, must still agree with an index built afresh from the list.
TEST(SceneInsert, LookupsAgreeWithAFreshIndexThroughRunsOfMiddleInserts) {
    const ElementProviders providers = FixedProviders::deterministic();
    // The seed is fixed and the raw output is used with a plain remainder, so every run makes the
    // same sequence of operations and a failure can be repeated.
    std::mt19937 random(11);
    Scene scene(DocumentSettings::defaults());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(scene.insert(rectangle("base" + std::to_string(i)), std::nullopt, providers));
    std::vector<Scene> copies;
    const auto expectLookupsRight = [](const Scene& checked) {
        const ElementList& elements = checked.snapshot().elements;
        const ScenePositionIndex fresh = Scene::makePositionsByID(elements);
        fresh.forEach([&](const ElementID& element, std::size_t position) {
            EXPECT_EQ(checked.position(element), position) << element.rawValue();
            // The hint is wrong on purpose, one place too high, and for the top element it lies
            // past the end. The lookup must notice this and still return the right position.
            EXPECT_EQ(checked.position(element, position + 1), position) << element.rawValue();
            EXPECT_EQ(checked.element(element)->id(), element);
        });
        EXPECT_FALSE(checked.position(id("absent")));
        expectConsistent(checked);
    };
    for (int step = 0; step < 400; ++step) {
        const std::size_t count = scene.snapshot().elements.size();
        const std::string name = "new" + std::to_string(step);
        const SceneRevision revision = scene.revision();
        // Values 3, 4 and 5 all end in an insertion below the top, so roughly half of the steps
        // leave positions above them to be shifted. The rest are split between appending, refused
        // insertions and replacements.
        switch (random() % 6) {
        case 0:
            ASSERT_TRUE(scene.insert(rectangle(name), std::nullopt, providers));
            break;
        case 1: {
            // A failing insertion of an element whose entry may be stale changes nothing.
            const Scene before = scene;
            const Element existing = scene.snapshot().elements[random() % count];
            const auto refused = scene.insert(existing, 0, providers);
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.error(), SceneMutationError::duplicateID(existing.id()));
            // The name is new here, so only the position is wrong: count itself would append, and
            // count + 1 is the first value out of range.
            EXPECT_FALSE(scene.insert(rectangle(name), static_cast<std::int64_t>(count) + 1, providers));
            EXPECT_EQ(scene.snapshot(), before.snapshot());
            EXPECT_EQ(scene.revision(), revision);
            // Goes on with the next step of the loop, past the check after the switch, which
            // expects the revision to have moved.
            continue;
        }
        case 2: {
            const Element& target = scene.snapshot().elements[random() % count];
            // The raised version makes the replacement differ from the element in place. An equal
            // element would be accepted without a new revision, and the check after the switch
            // would fail.
            ASSERT_TRUE(scene.replace(withVersion(target, target.common().version + 1), providers));
            break;
        }
        case 3:
            // The copy is taken before this step's insertion, so it has to keep its own answers
            // while the scene moves on.
            if (random() % 4 == 0)
                copies.push_back(scene);
            [[fallthrough]];
        default: {
            // The remainder stays below count, so the new element never lands on top and there is
            // at least one position above it to shift.
            const auto at = static_cast<std::int64_t>(random() % count);
            ASSERT_TRUE(scene.insert(rectangle(name, "-", random() % 5 == 0), at, providers));
            EXPECT_EQ(scene.position(id(name)), static_cast<std::size_t>(at));
            break;
        }
        }
        // Every branch that gets here made exactly one change, so the revision must be the direct
        // successor of the one noted at the start of the step.
        EXPECT_EQ(scene.revision(), *revision.next());
        // A full comparison at steps 0, 40, 80 and so on, unless that step was a refused
        // insertion, leaves runs of changes between two checks.
        if (step % 40 == 0)
            expectLookupsRight(scene);
    }
    EXPECT_TRUE(SceneOrdering::hasValidIndexOrder(scene.snapshot().elements.toVector()));
    expectLookupsRight(scene);
    for (const Scene& copy : copies)
        expectLookupsRight(copy);
    // Settling may change how the index is held but not what it answers, so a copy taken
    // beforehand must still compare equal afterwards.
    const ScenePositionIndex unsettled = scene.positionsByID();
    scene.settlePositions();
    EXPECT_EQ(scene.positionsByID(), unsettled);
    expectLookupsRight(scene);
}

TEST(SceneReplace, ReplacesInPlaceAndRepairsTheKeyAroundIt) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene = sceneOf("A:a0 B:a1 C:a2");
    const ScenePositionIndex positionsBefore = scene.positionsByID();

    // Putting back an equal element succeeds but is no change, so the revision stays at 0.
    ASSERT_TRUE(scene.replace(*scene.element(id("B")), providers));
    EXPECT_EQ(scene.revision(), SceneRevision{0});

    ASSERT_TRUE(scene.replace(withDeleted(*scene.element(id("B")), true), providers));
    EXPECT_EQ(scene.revision(), SceneRevision{1});
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "C"}));
    // A deleted element keeps its place in the list. Only the visible order loses B, and the
    // positions stay as they were.
    EXPECT_EQ(scene.positionsByID(), positionsBefore);

    // A key that no longer fits is replaced by one between the neighbours, with a new version.
    ASSERT_TRUE(scene.replace(withKey(*scene.element(id("C")), "-"), providers));
    // B is deleted but its key a1 still bounds C from below. Nothing lies above C, so the next key
    // after a1 is a2, the one C had before.
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 B:a1(d) C:a2");
    EXPECT_EQ(scene.element(id("C"))->common().version, 2);
    EXPECT_EQ(scene.revision(), SceneRevision{2});

    const auto unknown = scene.replace(rectangle("X"), providers);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), SceneMutationError::unknownID(id("X")));
    expectConsistent(scene);
}

// A position hint is only tried: a stale or out-of-range hint falls back to the index, and a replacement
// given a stale hint still lands on its namesake.
TEST(SceneReplace, PositionHintsAreCheckedAgainstTheList) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene = sceneOf("A:a0 B:a1 C:a2");
    struct Case {
        const char* label;
        const char* id;
        std::size_t hint;
        std::optional<std::size_t> expected;
    };
    // The list holds A, B and C at 0, 1 and 2. Hint 1 finds B at once; hint 2 finds C instead and
    // hint 7 finds nothing, so both fall back to the index. X is not in the index either, so the
    // element found at hint 0 must not be taken for it.
    const Case cases[] = {
        {.label = "right", .id = "B", .hint = 1, .expected = 1},
        {.label = "stale", .id = "B", .hint = 2, .expected = 1},
        {.label = "past the end", .id = "C", .hint = 7, .expected = 2},
        {.label = "unknown identifier at a used position", .id = "X", .hint = 0, .expected = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scene.position(id(c.id), c.hint), c.expected);
    }

    // Hint 0 points at A. Were it followed without comparing identifiers, A would be overwritten
    // and C would stay visible.
    ASSERT_TRUE(scene.replace(withDeleted(*scene.element(id("C")), true), providers, 0));
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 B:a1 C:a2(d)");
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "B"}));
    // Hint 1 is a used position, but an unknown identifier must still be refused and B left in
    // place.
    const auto unknown = scene.replace(rectangle("X"), providers, 1);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), SceneMutationError::unknownID(id("X")));
    expectConsistent(scene);
}

TEST(SceneReplace, FallsBackToTheWholeListRepairWhenNoKeyFits) {
    const ElementProviders providers = FixedProviders::deterministic();
    // The lower neighbour's key is invalid, so no key can be made between the neighbours.
    Scene scene = sceneOf("A:a00 B:a0V C:a1");
    ASSERT_TRUE(scene.replace(withKey(*scene.element(id("B")), "-"), providers));
    // The repair leaves C at a1 and fits new keys below it for the other two. Zz < a0 because
    // upper-case letters sort before lower-case ones in ASCII.
    EXPECT_EQ(describe(scene.snapshot().elements), "A:Zz B:a0 C:a1");

    // An element that cannot take a new version is re-keyed by the repair, keeping its stamps.
    Scene full(DocumentSettings::defaults());
    ASSERT_TRUE(full.insert(withVersion(rectangle("V"), largestVersion), std::nullopt, providers));
    EXPECT_EQ(describe(full.snapshot().elements), "V:a0");
    EXPECT_EQ(full.element(id("V"))->common().version, largestVersion);
}

TEST(SceneSetDeleted, DeletesThroughTheElementEdit) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene = sceneOf("A:a0 B:a1 C:a2");
    ASSERT_TRUE(scene.deleteElement(id("B"), providers));
    EXPECT_TRUE(scene.element(id("B"))->common().isDeleted);
    EXPECT_EQ(scene.element(id("B"))->common().version, 2);
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(scene.revision(), SceneRevision{1});

    // Deleting a deleted element succeeds without a new revision, so callers need not check the
    // flag first.
    ASSERT_TRUE(scene.deleteElement(id("B"), providers));
    EXPECT_EQ(scene.revision(), SceneRevision{1});

    ASSERT_TRUE(scene.undeleteElement(id("B"), providers));
    // B returns between A and C because deletion never took it out of the list.
    EXPECT_EQ(visibleIDs(scene), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(scene.revision(), SceneRevision{2});
    expectConsistent(scene);
}

TEST(SceneSettingsAndFiles, ChangeOnlyWhenTheValueDiffers) {
    Scene scene(DocumentSettings::defaults());
    // Equal settings are accepted without a new revision.
    ASSERT_TRUE(scene.updateSettings(DocumentSettings::defaults()));
    EXPECT_EQ(scene.revision(), SceneRevision{0});
    DocumentSettings dark = DocumentSettings::defaults();
    dark.viewBackgroundColor = ColorString{"#000000"};
    dark.gridSize = std::nullopt;
    ASSERT_TRUE(scene.updateSettings(dark));
    EXPECT_EQ(scene.snapshot().settings, dark);
    EXPECT_EQ(scene.revision(), SceneRevision{1});

    // No value means removal. Removing a key that is not there succeeds and changes nothing.
    ASSERT_TRUE(scene.setFile(std::nullopt, "missing"));
    EXPECT_EQ(scene.revision(), SceneRevision{1});
    ASSERT_TRUE(scene.setFile(JSONValue::string("data"), "f1"));
    EXPECT_EQ(scene.revision(), SceneRevision{2});
    // Storing an equal value under the same key again is not a change either.
    ASSERT_TRUE(scene.setFile(JSONValue::string("data"), "f1"));
    EXPECT_EQ(scene.revision(), SceneRevision{2});
    ASSERT_NE(scene.snapshot().files["f1"], nullptr);
    ASSERT_TRUE(scene.setFile(std::nullopt, "f1"));
    // Looking up a file yields a pointer, which is null when the key is absent.
    EXPECT_EQ(scene.snapshot().files["f1"], nullptr);
    EXPECT_EQ(scene.revision(), SceneRevision{3});
    EXPECT_EQ(scene.setFile(JSONValue::string("data"), "").error(), SceneMutationError::emptyFileKey());
}

TEST(SceneReplaceContents, ChecksIdentifiersThenKeysAndInstallsOnlyAChange) {
    struct Case {
        const char* label;
        const char* list;
        std::optional<SceneMutationError> error;
        std::uint64_t revision;
    };
    // The first row has both a repeated identifier and keys out of order, and the expected error
    // shows that identifiers are checked first. Missing or misplaced keys are refused here, not
    // repaired as they are by insert() and replace(). The last row drops B and adds D, and still
    // counts as a single change.
    const Case cases[] = {
        {"a repeated identifier, keys out of order too", "x:a1 y:a0 x:a2",
         SceneMutationError::duplicateID(id("x")), 0},
        {"an element without a key", "A:a0 B:-", SceneMutationError::invalidElementOrder(), 0},
        {"keys out of order", "A:a1 B:a0", SceneMutationError::invalidElementOrder(), 0},
        {"the current contents", "A:a0 B:a1 C:a2", std::nullopt, 0},
        {"the same places with one change", "A:a0 B:a1(d) C:a2", std::nullopt, 1},
        {"another order", "C:a0 A:a1 D:a2", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene = sceneOf("A:a0 B:a1 C:a2");
        const SceneSnapshot before = scene.snapshot();
        // Settings and files equal those sceneOf() starts with, so only the elements can decide
        // whether the revision moves.
        const auto replaced = scene.replaceContents(list(c.list), DocumentSettings::defaults(), JSONObject());
        if (c.error) {
            ASSERT_FALSE(replaced);
            EXPECT_EQ(replaced.error(), *c.error);
            EXPECT_EQ(scene.snapshot(), before);
        } else {
            ASSERT_TRUE(replaced);
            EXPECT_EQ(describe(scene.snapshot().elements), describe(list(c.list)));
        }
        EXPECT_EQ(scene.revision().rawValue, c.revision);
        expectConsistent(scene);
    }

    Scene scene = sceneOf("A:a0");
    DocumentSettings settings = DocumentSettings::defaults();
    settings.gridSize = Scalar::constant(10);
    // The elements stay the same while settings and files both change; together they cost one
    // revision, not two.
    ASSERT_TRUE(scene.replaceContents(list("A:a0"), settings, JSONObject{{"f", JSONValue::string("x")}}));
    EXPECT_EQ(scene.snapshot().settings, settings);
    EXPECT_NE(scene.snapshot().files["f"], nullptr);
    EXPECT_EQ(scene.revision(), SceneRevision{1});
}

// Every refused mutation leaves the scene exactly as it was: elements, settings, files, index, visible
// order and revision.
TEST(SceneAtomicity, AFailingMutationChangesNothing) {
    const ElementProviders providers = FixedProviders::deterministic();
    struct Case {
        const char* label;
        SceneRevision revision;
        std::function<bool(Scene&)> mutate; // true when the call failed
    };
    // Differs from the settings the scene starts with, so a refused call that had already
    // installed them would show in the snapshot. The overflow cases need the difference too.
    DocumentSettings other = DocumentSettings::defaults();
    other.gridSize = std::nullopt;
    // The cases at the largest revision all ask for a real change, since a call without one would
    // succeed there. A, for instance, is the bottom element, so bringing it to the front would
    // move it.
    const Case cases[] = {
        {"insert of a present identifier",
         {},
         [&](Scene& s) { return !s.insert(rectangle("A"), std::nullopt, providers); }},
        {"insert out of range", {}, [&](Scene& s) { return !s.insert(rectangle("N"), 9, providers); }},
        {"replace of an unknown element",
         {},
         [&](Scene& s) { return !s.replace(rectangle("X"), providers); }},
        {"delete of an unknown element", {}, [&](Scene& s) { return !s.deleteElement(id("X"), providers); }},
        {"delete of an unsupported element",
         {},
         [&](Scene& s) {
             // The exact error is compared because a plain failure could have another cause. Here
             // the element's own edit refuses, and the deletion error carries that reason.
             const auto deleted = s.deleteElement(id("U"), providers);
             return !deleted &&
                    deleted.error() == SceneDeletionError(ElementMutationError::unsupportedElement);
         }},
        {"delete of an element at the largest version",
         {},
         [&](Scene& s) {
             // Deletion needs a new version and V has none left. This is stricter than inserting
             // such an element, where the key is repaired and the version stays.
             const auto deleted = s.deleteElement(id("V"), providers);
             return !deleted && deleted.error() == SceneDeletionError(ElementMutationError::versionOverflow);
         }},
        {"replace contents with a repeated identifier",
         {},
         [&](Scene& s) { return !s.replaceContents(list("A:a0 A:a1"), other, {}); }},
        {"reorder with an unknown identifier",
         {},
         [&](Scene& s) {
             // A is present and X is not. The whole move is refused, so A must not be moved on its
             // own.
             return !s.bringToFront(ids({"A", "X"}), providers);
         }},
        {"an insert at the largest revision", largestRevision,
         [&](Scene& s) {
             // N and its place are fine, so the missing next revision is the only reason left to
             // refuse.
             const auto inserted = s.insert(rectangle("N"), std::nullopt, providers);
             return !inserted && inserted.error() == SceneMutationError::revisionOverflow();
         }},
        {"a replacement at the largest revision", largestRevision,
         [&](Scene& s) { return !s.replace(withDeleted(*s.element(id("A")), true), providers); }},
        {"a deletion at the largest revision", largestRevision,
         [&](Scene& s) { return !s.deleteElement(id("A"), providers); }},
        {"new settings at the largest revision", largestRevision,
         [&](Scene& s) { return !s.updateSettings(other); }},
        {"a new file at the largest revision", largestRevision,
         [&](Scene& s) { return !s.setFile(JSONValue::string("x"), "f"); }},
        {"new contents at the largest revision", largestRevision,
         [&](Scene& s) { return !s.replaceContents(list("A:a0"), other, {}); }},
        {"a move at the largest revision", largestRevision,
         [&](Scene& s) { return !s.bringToFront(ids({"A"}), providers); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One list serves all cases: A can be edited, U is of a kind that deletion refuses, and V
        // is already at the largest version.
        SceneSnapshot snapshot{ElementList({rectangle("A", "a0"), unsupported("U", "a1"),
                                            withVersion(rectangle("V", "a2"), largestVersion)}),
                               DocumentSettings::defaults(), JSONObject(), JSONObject()};
        Scene scene = *Scene::fromSnapshot(std::move(snapshot), c.revision);
        const Scene before = scene;
        EXPECT_TRUE(c.mutate(scene));
        EXPECT_EQ(scene.snapshot(), before.snapshot());
        EXPECT_EQ(scene.revision(), before.revision());
        EXPECT_EQ(scene.positionsByID(), before.positionsByID());
        EXPECT_EQ(scene.visibleOrder().toVector(), before.visibleOrder().toVector());
    }

    // At the largest revision a call that changes nothing still succeeds.
    Scene full = sceneOf("A:a0", largestRevision);
    // The element is equal to the one in place, so no new revision is needed and none can
    // overflow.
    EXPECT_TRUE(full.replace(*full.element(id("A")), providers));
    EXPECT_TRUE(full.updateSettings(DocumentSettings::defaults()));
}

// Copies share their storage; a change to one never shows in another, whichever side changes.
TEST(SceneCopies, AreIndependentValues) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene original(DocumentSettings::defaults());
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(original.insert(rectangle("e" + std::to_string(i)), std::nullopt, providers));
    const SceneSnapshot originalSnapshot = original.snapshot();

    Scene copy = original;
    // These four edits cover a deletion, an insertion in the middle, one on top and a key repair,
    // all on the copy while the original is left untouched.
    ASSERT_TRUE(copy.deleteElement(id("e5"), providers));
    ASSERT_TRUE(copy.insert(rectangle("middle"), 150, providers));
    ASSERT_TRUE(copy.insert(rectangle("top"), std::nullopt, providers));
    // e299 lost its place on top to the element inserted just before, so its new key has to fit
    // between e298 and that one.
    ASSERT_TRUE(copy.replace(withKey(*copy.element(id("e299")), "-"), providers));
    expectConsistent(copy);
    EXPECT_EQ(original.snapshot(), originalSnapshot);
    // 300 insertions, one revision each; the edits made on the copy must not have raised it.
    EXPECT_EQ(original.revision(), SceneRevision{300});
    EXPECT_EQ(original.visibleOrder().size(), 300u);
    EXPECT_FALSE(original.position(id("middle")));
    EXPECT_EQ(original.position(id("e200")), 200u);
    // One higher than in the original, because "middle" was inserted at 150, below e200. The
    // deletion of e5 shifts nothing.
    EXPECT_EQ(copy.position(id("e200")), 201u);
    expectConsistent(original);

    // Now both older scenes change after this copy was taken, which tests the opposite direction:
    // the copy is the one that must stay still.
    const Scene second = copy;
    ASSERT_TRUE(copy.undeleteElement(id("e5"), providers));
    ASSERT_TRUE(original.deleteElement(id("e7"), providers));
    EXPECT_TRUE(second.element(id("e5"))->common().isDeleted);
    EXPECT_FALSE(second.element(id("e7"))->common().isDeleted);
    // 300 elements and two insertions make 302, less the deleted e5. The copy that restored e5
    // counts 302.
    EXPECT_EQ(second.visibleOrder().size(), 301u);
    EXPECT_EQ(copy.visibleOrder().size(), 302u);
    EXPECT_TRUE(SceneOrdering::hasValidIndexOrder(copy.snapshot().elements.toVector()));
    expectConsistent(second);
    expectConsistent(copy);
}

TEST(SceneInstallRearranged, RepairsTheMovedKeysAndRefusesRepeatedIdentifiers) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene = sceneOf("A:a0 B:a1 C:a2");
    ASSERT_TRUE(
        scene.installRearranged(list("B:a1 A:a0 C:a2"), ids({"A"}), providers.clock, providers.random));
    // Only A is named as moved, so B and C keep a1 and a2, and A, whose a0 no longer fits, gets
    // a1V between them.
    EXPECT_EQ(describe(scene.snapshot().elements), "B:a1 A:a1V C:a2");
    EXPECT_EQ(scene.position(id("A")), 1u);
    EXPECT_EQ(scene.revision(), SceneRevision{1});

    const auto repeated =
        scene.installRearranged(list("B:a1 B:a1V C:a2"), {}, providers.clock, providers.random);
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error(), SceneMutationError::duplicateID(id("B")));
    ASSERT_TRUE(
        scene.installRearranged(scene.snapshot().elements.toVector(), {}, providers.clock, providers.random));
    // Installing the current list with nothing moved succeeds and keeps revision 1, and the
    // refused call before it did not raise the revision either.
    EXPECT_EQ(scene.revision(), SceneRevision{1});
    expectConsistent(scene);
}

} // namespace vantiro
