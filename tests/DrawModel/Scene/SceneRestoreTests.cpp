/*
 * Tests rebuilding a scene from stored elements, where repeated identifiers are replaced first and
 * order keys are repaired afterwards. Compact strings are parsed into elements, Scene::restore
 * runs on them with scripted identifiers, and the resulting order and diagnostics are turned back
 * into text for comparison. The scripted provider also counts how often it was asked, which
 * exposes the retry limit. Other tests check that elements still held by the caller are not
 * altered and that the remaining document data comes through unchanged.
 */
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace vantiro {

using namespace StoreTest;

namespace {

// "a:a0 b:- a:a1(d)": identifier, order key (- for none), (d) for a deleted element.
std::vector<Element> stored(const std::string& description) {
    std::vector<Element> elements;
    std::istringstream words(description);
    std::string word;
    double x = 0;
    while (words >> word) {
        const bool deleted = word.ends_with("(d)");
        // The mark has to go before the split at the colon, or it would become part of the order
        // key.
        if (deleted)
            word.resize(word.size() - 3);
        const auto colon = word.find(':');
        Element element = withKey(rectangle(word.substr(0, colon), x, 0, 10, 10), word.substr(colon + 1));
        // Elements are 10 wide and placed 20 apart, so two with the same identifier still differ
        // in their frames.
        x += 20;
        if (deleted) {
            ElementCommon common = element.common();
            common.isDeleted = true;
            element = element.withCommon(std::move(common));
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// Answers the given identifiers in turn, the last one forever, and counts the calls.
struct ScriptedIDs {
    // The count lives behind a shared pointer because the provider holds a copy of it. Calls made
    // inside restore are thus visible to the test afterwards.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    ElementProviders providers(std::vector<std::string> answers) const {
        return ElementProviders{ElementIDProvider([calls = calls, answers = std::move(answers)] {
                                    const std::size_t next = static_cast<std::size_t>((*calls)++);
                                    // The index is capped at the last answer, so with {"c", "n2"}
                                    // the third call gives n2 again. The list must hold at least
                                    // one answer: for an empty one the cap wraps around and at()
                                    // throws.
                                    return id(answers.at(std::min(next, answers.size() - 1)));
                                }),
                                FixedProviders::fixedClock(9000), FixedProviders::counting(500)};
    }
};

// Handles two kinds of diagnostic; for a value of another kind std::get would throw and fail the
// test.
std::string describe(const SceneRestoreDiagnostic& diagnostic) {
    if (const auto* duplicate = std::get_if<SceneRestoreDiagnostic::DuplicateIDReassigned>(&diagnostic.value))
        return "duplicate " + duplicate->originalID.rawValue() + " -> " + duplicate->assigned.rawValue() +
               " at " + std::to_string(duplicate->position);
    const auto& key = std::get<SceneRestoreDiagnostic::InvalidIndexRepaired>(diagnostic.value);
    return "key " + key.id.rawValue() + " at " + std::to_string(key.position);
}

std::vector<std::string> describe(const std::vector<SceneRestoreDiagnostic>& diagnostics) {
    std::vector<std::string> lines;
    for (const SceneRestoreDiagnostic& diagnostic : diagnostics)
        lines.push_back(describe(diagnostic));
    return lines;
}

} // namespace

TEST(SceneRestore, ReassignsRepeatedIdentifiersAndRepairsOrderKeys) {
    struct Case {
        const char* label;
        const char* elements;
        std::vector<std::string> answers;
        const char* restoredOrder;
        std::vector<std::string> diagnostics;
        int providerCalls;
    };
    // In the three cases that fall back to a suffix, the provider is asked eight times and the
    // number added matches the position of the repeat: a at position 1 becomes a-1 and a at
    // position 2 becomes a-2. Where a-2 is already stored, the suffix is added once more and gives
    // a-2-2.
    const Case cases[] = {
        {"no elements", "", {"n1"}, "", {}, 0},
        {"distinct identifiers keep theirs", "a:a0 b:a1", {"n1"}, "a b", {}, 0},
        {"the first occurrence keeps its identifier",
         "a:a0 b:a1 a:a2",
         {"n1"},
         "a b n1",
         {"duplicate a -> n1 at 2"},
         1},
        {"a provider that keeps answering a used identifier is asked eight times",
         "a:a0 a:a1",
         {"a"},
         "a a-1",
         {"duplicate a -> a-1 at 1"},
         8},
        {"the suffix skips a stored identifier",
         "a:a0 a-1:a1 a:a2",
         {"a"},
         "a a-1 a-2",
         {"duplicate a -> a-2 at 2"},
         8},
        {"the suffix repeats until free",
         "a:a0 a-2:a1 a:a2",
         {"a"},
         "a a-2 a-2-2",
         {"duplicate a -> a-2-2 at 2"},
         8},
        {"an identifier handed out counts as used",
         "a:a0 a:a1 c:a2",
         {"c", "n2"},
         "a c n2",
         {"duplicate a -> c at 1", "duplicate c -> n2 at 2"},
         2},
        {"deleted elements take part", "a:a0(d) a:a1", {"n1"}, "a n1", {"duplicate a -> n1 at 1"}, 1},
        {"key repairs follow every identifier repair",
         "a:a0 b:- a:- c:a5",
         {"n1"},
         "a b n1 c",
         {"duplicate a -> n1 at 2", "key b at 1", "key n1 at 2"},
         1},
    };
    // The case where c is handed out shows that elements are handled in order: the second a
    // receives c although a stored c follows, and that later c then counts as the repeat and
    // becomes n2. In the last case the key repair names n1, not a, since the identifier has been
    // replaced by then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ScriptedIDs ids;
        const SceneRestoreResult result =
            Scene::restore(stored(c.elements), DocumentSettings::defaults(), JSONObject(), JSONObject(),
                           ids.providers(c.answers));
        EXPECT_EQ(order(result.scene.snapshot()), c.restoredOrder);
        EXPECT_EQ(describe(result.diagnostics), c.diagnostics);
        // Zero calls for distinct identifiers shows that the provider is consulted only when a
        // repeat is found.
        EXPECT_EQ(*ids.calls, c.providerCalls);
        // Repairs made while restoring do not count as edits, so the scene begins at the initial
        // revision.
        EXPECT_EQ(result.scene.revision(), SceneRevision{});
        // Checked for each case, so neither a repair nor a kept key may leave the keys out of
        // order.
        EXPECT_TRUE(SceneOrdering::hasValidIndexOrder(std::vector<Element>(
            result.scene.snapshot().elements.begin(), result.scene.snapshot().elements.end())));
    }
}

// Restore edits the elements it alone holds where they stand; elements the caller holds too are copied
// first. Both give the same scene and diagnostics, and the caller's elements stay as they were.
TEST(SceneRestore, ElementsTheCallerStillHoldsAreLeftAsTheyWere) {
    const char* description = "a:a0 b:- a:- c:a5 d:a3 e:- a:a9";
    const std::vector<Element> kept = stored(description);
    // This copy shares storage with kept, so the elements have more than one holder when restore
    // receives them.
    const std::vector<Element> keptCopy = kept;
    const ScriptedIDs sharedIDs;
    const SceneRestoreResult fromShared = Scene::restore(kept, DocumentSettings::defaults(), JSONObject(),
                                                         JSONObject(), sharedIDs.providers({"n1", "n2"}));
    // A second script is needed because the first has already moved past n1.
    const ScriptedIDs ownedIDs;
    const SceneRestoreResult fromOwned =
        Scene::restore(stored(description), DocumentSettings::defaults(), JSONObject(), JSONObject(),
                       ownedIDs.providers({"n1", "n2"}));

    EXPECT_EQ(fromShared.scene.snapshot(), fromOwned.scene.snapshot());
    EXPECT_EQ(describe(fromShared.diagnostics), describe(fromOwned.diagnostics));
    EXPECT_EQ(order(fromOwned.scene.snapshot()), "a b n1 c d e n2");
    // b at position 1 is the first element whose key is repaired, so it takes the first random
    // value. The identifier given to the repeat at position 2 used up no random value.
    EXPECT_EQ(fromOwned.scene.snapshot().elements[1].common().versionNonce, 500);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(kept[i].sharesStorage(keptCopy[i]));
        // Sharing alone would not reveal a write in place, because kept and keptCopy would both
        // change. Comparing with freshly parsed elements does.
        EXPECT_EQ(kept[i], stored(description)[i]);
    }
}

TEST(SceneRestore, AReassignedElementChangesOnlyItsIdentifierAndTheRestIsKept) {
    const std::vector<Element> elements = stored("a:a0 a:a1(d)");
    DocumentSettings settings = DocumentSettings::defaults();
    settings.gridSize = std::nullopt;
    const JSONObject files{{"file-1", JSONValue::string("data")}};
    const JSONObject extras{{"custom", JSONValue::boolean(true)}};

    const SceneRestoreResult result =
        Scene::restore(elements, settings, files, extras, ScriptedIDs().providers({"n1"}));

    const SceneSnapshot& snapshot = result.scene.snapshot();
    ElementCommon expected = elements[1].common();
    // Only the identifier is replaced in the expected value, so a changed version, nonce or
    // timestamp, or a lost deleted flag, would fail the comparison.
    expected.id = id("n1");
    EXPECT_EQ(snapshot.elements[1], elements[1].withCommon(expected));
    EXPECT_EQ(snapshot.elements[0], elements[0]);
    EXPECT_EQ(snapshot.settings, settings);
    EXPECT_EQ(snapshot.files, files);
    EXPECT_EQ(snapshot.envelopeExtraProperties, extras);
    // Lookup by identifier has to use the reassigned name, so it must reflect the elements after
    // the repair.
    EXPECT_EQ(result.scene.position(id("n1")), 1u);
    // The reassigned element is deleted: it keeps its place in the snapshot but is left out of the
    // visible list.
    EXPECT_TRUE(result.scene.visibleElements().size() == 1);
}

} // namespace vantiro
