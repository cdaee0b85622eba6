/*
 * Applies SceneDelta values to small scenes and checks the resulting scene, the delta reported as
 * applied, and the errors. A delta names before- and after-states; applying it first compares the
 * before-states with the scene, then places the after-states at their positions and fills the gaps
 * with the kept elements. The two modes differ in what follows: original installs states as given
 * and repairs order keys, while historyReplay stamps new version, nonce and time and refuses keys
 * that are out of order. The applied delta, inverted, is what undo works from, so it has to record
 * repairs and stamps as well.
 */
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "tests/DrawModel/EditorStore/SceneDeltaTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace vantiro {

using namespace StoreTestSupport;

namespace {

// An element at this version has no next one, which is what the overflow test needs.
constexpr std::int64_t largestVersion = std::numeric_limits<std::int64_t>::max();
constexpr auto original = SceneDeltaApplicationMode::original;
constexpr auto historyReplay = SceneDeltaApplicationMode::historyReplay;

ElementState state(const Element& element, std::int64_t position) {
    return ElementState{element, position};
}

// Builds one change from positions. No before makes an insertion, no after a removal, and both a
// change in place or a move. The before-state always holds element; afterElement replaces it in
// the after-state only and must carry the same identifier. For example, change(a, 0, 2, &movedA)
// takes A from 0 to 2 and installs movedA there.
ElementChange change(const Element& element, std::optional<std::int64_t> before,
                     std::optional<std::int64_t> after, const Element* afterElement = nullptr) {
    const Element& installed = afterElement ? *afterElement : element;
    return *ElementChange::make(element.id(), before ? std::optional(state(element, *before)) : std::nullopt,
                                after ? std::optional(state(installed, *after)) : std::nullopt);
}

// Dereferences the result of make directly, so callers must pass changes that make accepts.
SceneDelta deltaOf(std::vector<ElementChange> changes, std::vector<SceneFileChange> files = {},
                   std::optional<SettingsChange> settings = std::nullopt) {
    return *SceneDelta::make(std::move(changes), std::move(files), std::move(settings));
}

JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

// Differs from the defaults in the background color alone, which is enough for a settings
// mismatch.
DocumentSettings darkSettings() {
    DocumentSettings settings = DocumentSettings::defaults();
    settings.viewBackgroundColor = ColorString{"#000000"};
    return settings;
}

// A, B, C with keys a0, a1, a2, and the file "f" holding 1.
Scene threeShapes() {
    Scene scene = sceneOf({shape("A", "a0"), shape("B", "a1"), shape("C", "a2")});
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void and this one
    // returns the scene.
    EXPECT_TRUE(scene.setFile(number(1), "f").has_value());
    return scene;
}

} // namespace

// Each delta is well formed in itself and fails only against this scene, with the same error
// whether it is a first application or a replay.
TEST(SceneDeltaApplication, EachCheckFailsWithItsOwnErrorInBothModes) {
    const Scene scene = threeShapes();
    const Element a = shape("A", "a0");
    const Element b = shape("B", "a1");
    const Element c = shape("C", "a2");
    // These stand in for values the scene does not hold. In change(movedB, 1, 1, &b) the
    // before-state is the moved one, so it disagrees with the scene's B.
    const Element movedB = movedTo(b, 50, 50);
    const Element movedC = movedTo(c, 50, 50);
    // The key a0V sorts between a0 and a1 and so suits position 1. X and Y can therefore collide
    // there without any fault in their own keys.
    const Element x = shape("X", "a0V");
    const Element y = shape("Y", "a0V");
    // The before-side is dark while the scene has the defaults, so the comparison fails.
    const SettingsChange wrongSettings{darkSettings(), DocumentSettings::defaults()};
    struct Case {
        const char* label;
        SceneDelta delta;
        SceneDeltaError expected;
    };
    // A position mismatch names the recorded position first and the actual one second: C is
    // recorded at 1 and stands at 2. In the last case X makes the count 4, so positions 0 to 3 are
    // valid and 4 is the first one outside.
    const Case cases[] = {
        {"inserting an identifier the scene holds", deltaOf({change(a, std::nullopt, 0)}),
         SceneDeltaError::currentMembershipMismatch(elementID("A"))},
        {"a before-state of an element the scene lacks", deltaOf({change(shape("Q", "a5"), 0, std::nullopt)}),
         SceneDeltaError::currentMembershipMismatch(elementID("Q"))},
        {"a before-state at another position", deltaOf({change(c, 1, 1, &movedC)}),
         SceneDeltaError::currentPositionMismatch(elementID("C"), 1, 2)},
        {"a before-state with another value", deltaOf({change(movedB, 1, 1, &b)}),
         SceneDeltaError::currentValueMismatch(elementID("B"))},
        {"settings that differ", deltaOf({}, {}, wrongSettings), SceneDeltaError::currentSettingsMismatch()},
        {"an element mismatch is reported before the settings",
         deltaOf({change(movedB, 1, 1, &b)}, {}, wrongSettings),
         SceneDeltaError::currentValueMismatch(elementID("B"))},
        {"a file entry that differs", deltaOf({}, {*SceneFileChange::make("f", std::nullopt, number(2))}),
         SceneDeltaError::currentFileValueMismatch("f")},
        {"two after-states at one position",
         deltaOf({change(x, std::nullopt, 1), change(y, std::nullopt, 1)}),
         SceneDeltaError::targetPositionCollision(1)},
        {"an after-state at the resulting count", deltaOf({change(x, std::nullopt, 4)}),
         SceneDeltaError::targetPositionOutOfRange(elementID("X"), 4, 4)},
    };
    for (const SceneDeltaApplicationMode mode : {original, historyReplay}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            SCOPED_TRACE(mode == original ? "original" : "historyReplay");
            const auto applied = c.delta.apply(scene, mode, FixedProviders::deterministic());
            ASSERT_FALSE(applied.has_value());
            EXPECT_EQ(applied.error(), c.expected);
        }
    }
}

TEST(SceneDeltaApplication, BuildsTheListFromAfterStatesAndKeptElements) {
    const Scene scene = threeShapes();
    const Element a = shape("A", "a0");
    const Element b = shape("B", "a1");
    // The key a3 sorts above C's a2. Without it A would be out of order at the top and the replay
    // run would fail.
    const Element movedA = rekeyed(a, "a3");
    const Element movedB = movedTo(b, 7, 7);
    const Element x = shape("X", "a0V");
    struct Case {
        const char* label;
        SceneDelta delta;
        std::vector<std::string> expected;
    };
    // An after-position is an index into the finished list. With A fixed at 2, the kept B and C
    // fill 0 and 1 in their old order; with X fixed at 1, A takes 0 and B and C take 2 and 3.
    const Case cases[] = {
        {"moving A to the top", deltaOf({change(a, 0, 2, &movedA)}), {"B", "C", "A"}},
        {"taking B out", deltaOf({change(b, 1, std::nullopt)}), {"A", "C"}},
        {"inserting X at 1", deltaOf({change(x, std::nullopt, 1)}), {"A", "X", "B", "C"}},
        {"moving B where it stands", deltaOf({change(b, 1, 1, &movedB)}), {"A", "B", "C"}},
    };
    for (const SceneDeltaApplicationMode mode : {original, historyReplay}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            const auto applied = c.delta.apply(scene, mode, FixedProviders::deterministic());
            ASSERT_TRUE(applied.has_value());
            EXPECT_EQ(idsOf(applied->scene), c.expected);
            // One step per delta however many changes it holds, measured against the scene's own
            // revision because building the scene may have moved it already.
            EXPECT_EQ(applied->scene.revision().rawValue, scene.revision().rawValue + 1);
            // Only identifiers are compared, since a replay puts new stamps into the after-states
            // and the deltas then differ in value.
            EXPECT_EQ(idsOf(applied->appliedDelta), idsOf(c.delta));
        }
    }
    // A removal installs no element, and the keys a0 and a2 that remain are still in order, so the
    // applied delta equals the requested one.
    const auto takenOut =
        deltaOf({change(b, 1, std::nullopt)}).apply(scene, original, FixedProviders::deterministic());
    EXPECT_EQ(takenOut->appliedDelta, deltaOf({change(b, 1, std::nullopt)}));

    // An empty delta succeeds without a new revision, unlike the cases above.
    const auto empty = SceneDelta().apply(scene, historyReplay, FixedProviders::deterministic());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->scene.revision(), scene.revision());
    EXPECT_EQ(empty->scene.snapshot(), scene.snapshot());
    EXPECT_TRUE(empty->appliedDelta.isEmpty());
}

TEST(SceneDeltaApplication, ReplayStampsVersionNonceThenTimeInDeltaOrder) {
    // The stamps are version 7, nonce 70 and time 700.
    Element a = stamped(shape("A", "a0"), 7, 70, 700);
    const Element magic = unsupported("U", "a2", 5);
    const Scene scene = sceneOf({a, shape("B", "a1"), magic});
    // The delta's before-state of A carries older stamps than the scene's A; only equivalence is checked.
    const Element recordedA = stamped(a, 3, 30, 300);
    const Element movedA = movedTo(recordedA, 5, 5);
    const Element x = stamped(shape("X", "a0V"), 3, 0, 0);
    const Element movedU = rekeyed(magic, "a3");
    // Inserting X at 1 pushes U from 2 to 3, so U needs a change of its own here, with the key a3
    // to match.
    const SceneDelta delta =
        deltaOf({change(recordedA, 0, 0, &movedA), change(x, std::nullopt, 1), change(magic, 2, 3, &movedU)});

    // The providers count on through nonces and times together: A gets nonce 1 and time 1'000'002,
    // X gets 3 and 1'000'004. U draws nothing. Changing the order of the draws or of the elements
    // would change these numbers.
    const auto applied = delta.apply(scene, historyReplay, sequencedProviders());
    ASSERT_TRUE(applied.has_value());
    const ElementCommon& installedA = elementIn(applied->scene, "A").common();
    const ElementCommon& installedX = elementIn(applied->scene, "X").common();
    EXPECT_EQ(installedA.version, 8); // the scene's version + 1
    EXPECT_EQ(installedA.versionNonce, 1);
    EXPECT_EQ(installedA.updated, 1'000'002);
    EXPECT_EQ(installedX.version, 4); // re-inserted: its own version + 1
    EXPECT_EQ(installedX.versionNonce, 3);
    EXPECT_EQ(installedX.updated, 1'000'004);
    EXPECT_EQ(elementIn(applied->scene, "U"), movedU); // installed exactly as given

    // The applied delta starts from the scene's own states and ends at the stamped ones.
    const ElementChange& appliedA = applied->appliedDelta.elementChanges()[0];
    // The before-state is the scene's A at version 7, not the recorded one at version 3, so
    // inverting this delta leads back to what was really there.
    EXPECT_EQ(appliedA.before()->element, a);
    EXPECT_EQ(appliedA.after()->element.common().version, 8);

    // In original mode nothing is stamped: A ends with the version 3 of the submitted state
    // although the scene held 7.
    const auto original_ = delta.apply(scene, original, sequencedProviders());
    ASSERT_TRUE(original_.has_value());
    EXPECT_EQ(elementIn(original_->scene, "A"), movedA);
}

// Undoing a grouping or an ungrouping replays states that differ from the scene's in their groups: the
// installed element is the recorded state with new stamps, every other field as recorded.
TEST(SceneDeltaApplication, ReplayInstallsTheRecordedStateWhateverItChanges) {
    // Nested groups and known stamps, so that both a change of groups and a stamp left unrenewed
    // would be noticed.
    const Element inPlace = withGroups(stamped(shape("A", "a0"), 7, 70, 700), {"inner", "outer"});
    struct Case {
        const char* label;
        Element recorded;
    };
    const Case cases[] = {
        {"groups taken away", withGroups(inPlace, {})},
        {"a group added", withGroups(inPlace, {"inner", "outer", "outermost"})},
        {"groups replaced", withGroups(inPlace, {"other"})},
        {"moved", movedTo(inPlace, 40, 50)},
        {"deleted", withCommon(inPlace, [](ElementCommon& common) { common.isDeleted = true; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Scene scene = sceneOf({inPlace, shape("B", "a1")});
        // Fresh providers for each case, so the first nonce is 1 and the first time 1'000'002
        // every time.
        const auto applied =
            deltaOf({change(inPlace, 0, 0, &c.recorded)}).apply(scene, historyReplay, sequencedProviders());
        ASSERT_TRUE(applied.has_value());
        const Element& installed = elementIn(applied->scene, "A");
        // Version 8 is the scene's 7 plus 1. Full equality also covers the fields that the replay
        // must leave as recorded.
        EXPECT_EQ(installed, stamped(c.recorded, 8, 1, 1'000'002));
        EXPECT_EQ(installed.common().relationships.groupIDs, c.recorded.common().relationships.groupIDs);
    }
}

TEST(SceneDeltaApplication, ReplayRefusesAVersionThatCannotRise) {
    const Element top = stamped(shape("A", "a0"), largestVersion, 1, 1);
    const Scene scene = sceneOf({top});
    const Element moved = movedTo(top, 9, 9);
    const SceneDelta delta = deltaOf({change(top, 0, 0, &moved)});

    const auto replayed = delta.apply(scene, historyReplay, FixedProviders::deterministic());
    ASSERT_FALSE(replayed.has_value());
    EXPECT_EQ(replayed.error(), SceneDeltaError::metadataOverflow(elementID("A")));
    // The same delta passes here because original mode keeps the given version and never has to
    // raise it.
    EXPECT_TRUE(delta.apply(scene, original, FixedProviders::deterministic()).has_value());
}

TEST(SceneDeltaApplication, ReplayOnlyChecksKeysWhereAGestureCommitRepairsThem) {
    const Scene scene = threeShapes();
    const Element a = shape("A", "a0");
    const Element outOfOrder = rekeyed(a, "a1V"); // above B's a1 although it stays below it
    const SceneDelta delta = deltaOf({change(a, 0, 0, &outOfOrder)});

    // A replay must reproduce recorded states, so keys that do not fit are an error and are not
    // rewritten.
    const auto replayed = delta.apply(scene, historyReplay, FixedProviders::deterministic());
    ASSERT_FALSE(replayed.has_value());
    EXPECT_EQ(replayed.error(), SceneDeltaError::invalidResultingOrder());

    const auto committed = delta.apply(scene, original, FixedProviders::deterministic());
    ASSERT_TRUE(committed.has_value());
    // A was given a1V below B's a1, so at least one key must have been changed. The list order
    // itself stays as the positions asked.
    EXPECT_TRUE(SceneOrdering::hasValidIndexOrder(committed->scene.snapshot().elements.toVector()));
    EXPECT_EQ(idsOf(committed->scene), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(SceneDeltaApplication, InversionRestoresTheSceneExactly) {
    const Scene scene = threeShapes();
    const Element a = shape("A", "a0");
    const Element b = shape("B", "a1");
    const Element movedA = rekeyed(movedTo(a, 3, 4), "a3");
    const Element x = shape("X", "a0V");
    // Covers a move, a removal, an insertion, a file taken out, a file added and new settings, so
    // that the inversion has one of each to turn around.
    const SceneDelta delta =
        deltaOf({change(a, 0, 2, &movedA), change(b, 1, std::nullopt), change(x, std::nullopt, 0)},
                {*SceneFileChange::make("f", number(1), std::nullopt),
                 *SceneFileChange::make("g", std::nullopt, number(2))},
                SettingsChange{DocumentSettings::defaults(), darkSettings()});

    const auto forward = delta.apply(scene, original, FixedProviders::deterministic());
    ASSERT_TRUE(forward.has_value());
    // X is fixed at 0 and A at 2, and the kept C fills 1. Their keys a0V, a2 and a3 already rise,
    // so no repair is needed and the applied delta equals the requested one.
    EXPECT_EQ(idsOf(forward->scene), (std::vector<std::string>{"X", "C", "A"}));
    EXPECT_EQ(forward->appliedDelta, delta);

    // Original mode, because a replay would stamp higher versions and the snapshot could not match
    // exactly.
    const auto back =
        forward->appliedDelta.inverted().apply(forward->scene, original, FixedProviders::deterministic());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->scene.snapshot(), scene.snapshot());
}

// An undo asks for what happened turned around, as redo replays it: the same scene, and exactly the inverse
// of the delta as applied, files, settings and replay stamps included.
TEST(SceneDeltaApplication, WhatHappenedComesTurnedAroundWhenAskedSo) {
    const Scene scene = threeShapes();
    const Element a = shape("A", "a0");
    const Element movedA = rekeyed(movedTo(a, 3, 4), "a3");
    const SceneDelta delta = deltaOf({change(a, 0, 2, &movedA), change(shape("B", "a1"), 1, std::nullopt),
                                      change(shape("X", "a0V"), std::nullopt, 0)},
                                     {*SceneFileChange::make("f", number(1), std::nullopt),
                                      *SceneFileChange::make("g", std::nullopt, number(2))},
                                     SettingsChange{DocumentSettings::defaults(), darkSettings()});
    for (const SceneDeltaApplicationMode mode : {original, historyReplay}) {
        SCOPED_TRACE(mode == original ? "original" : "history replay");
        const auto applied = delta.apply(scene, mode, sequencedProviders());
        // Gets its own providers, starting from the same count as the run above. Shared ones would
        // hand out other stamps and the two results could not be equal.
        const auto reversed =
            delta.apply(scene, mode, sequencedProviders(), AppliedDeltaOrientation::reversed);
        ASSERT_TRUE(applied.has_value());
        ASSERT_TRUE(reversed.has_value());
        EXPECT_EQ(reversed->scene.snapshot(), applied->scene.snapshot());
        EXPECT_EQ(reversed->appliedDelta, applied->appliedDelta.inverted());
        // X was the last change given and comes first once turned around. Its insertion at 0 has
        // become a removal from 0.
        const ElementChange& x = reversed->appliedDelta.elementChanges().front();
        EXPECT_EQ(x.id(), elementID("X"));
        EXPECT_EQ(x.before()->position, 0);
        EXPECT_FALSE(x.after().has_value());
        // The delta took f out, so reversed it adds f again and starts from no entry.
        EXPECT_EQ(reversed->appliedDelta.fileChanges()[0].change().before, std::nullopt);
        EXPECT_EQ(reversed->appliedDelta.settingsChange()->after, DocumentSettings::defaults());
    }
}

// A gesture that takes C to the bottom with its key a2 makes the commit's key repair re-key A and B, which
// the gesture never named. They are part of what happened, so undoing the commit puts their keys back, and
// undo, redo and undo again all replay.
TEST(SceneDeltaApplication, GestureCommitRecordsElementsItsKeyRepairChanged) {
    const Scene scene = threeShapes();
    const Element c = shape("C", "a2");
    // C keeps its key a2 at position 0, below A with a0 and B with a1, so the keys no longer rise.
    const SceneDelta gesture = deltaOf({change(c, 2, 0)});
    const ElementProviders providers = FixedProviders::deterministic();

    const auto committed = gesture.apply(scene, original, providers);
    ASSERT_TRUE(committed.has_value());
    EXPECT_EQ(idsOf(committed->scene), (std::vector<std::string>{"C", "A", "B"}));
    // The gesture named C alone; A and B are listed because the repair changed their keys.
    EXPECT_EQ(idsOf(committed->appliedDelta), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NE(elementIn(committed->scene, "A").common().index, key("a0"));

    Scene current = committed->scene;
    SceneDelta recorded = committed->appliedDelta;
    // Each undo or redo moves current on and returns the delta for the next step, so recorded must
    // be replaced every time and never reused.
    recorded = undo(current, recorded, providers);
    EXPECT_EQ(idsOf(current), (std::vector<std::string>{"A", "B", "C"}));
    // Only the keys are compared with the first scene, as these are what the repair had changed.
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(elementIn(current, id).common().index, elementIn(scene, id).common().index) << id;
    recorded = redo(current, recorded, providers);
    EXPECT_EQ(idsOf(current), (std::vector<std::string>{"C", "A", "B"}));
    // The second undo works from the delta that the redo returned, which shows that the chain can
    // go on after a full round.
    recorded = undo(current, recorded, providers);
    EXPECT_EQ(idsOf(current), (std::vector<std::string>{"A", "B", "C"}));
}

} // namespace vantiro
