/*
 * Tests how elements get order keys that rise strictly along the list. indexGroups() finds runs of
 * elements whose keys do not fit, each with the positions of the neighbours that bound it, and the
 * assignment functions generate keys between those bounds and stamp the changed elements. A second
 * path starts from elements known to have moved and falls back on the repair of the whole list if
 * the order is still invalid. Lists are written as text such as A:a0 B:-, where a dash means no
 * key, and results are compared in the same form.
 */
#include "DrawModel/Ordering/OrderKeyRepair.hpp"

#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

using namespace SceneTestSupport;
using SceneOrdering::IndexGroup;

namespace {

// Runs both steps, finding the groups and assigning keys to them, and gives the list back as text.
// A failed assignment yields a word that matches no expected list.
std::string repaired(const std::vector<Element>& elements) {
    const ElementProviders providers = FixedProviders::deterministic();
    auto assigned = SceneOrdering::assignIndices(elements, SceneOrdering::indexGroups(elements),
                                                 providers.clock, providers.random);
    return assigned ? describe(assigned->elements) : "failed";
}

} // namespace

TEST(SceneOrderingIndexGroups, FindsTheRunsWhoseKeysDoNotFitAndRepairsThem) {
    struct Case {
        const char* label;
        const char* list;
        std::vector<IndexGroup> groups;
        const char* repaired;
    };
    // A group names its lower bound, its members and its upper bound by position. A lower bound of
    // -1 means there is none, and so does an upper bound past the end, such as 3 in a list of two.
    // In the long run the digits go 0-9, A-Z, a-z, 62 in all, and the gap between a5 and a6 is
    // halved again and again: V is digit 31, G 16, 8 is 8 and l 47.
    const Case cases[] = {
        {"fitting keys form no group", "A:a0 B:a1 C:a2", {}, "A:a0 B:a1 C:a2"},
        {"a missing key between two", "A:a0 B:- C:a1", {{0, {1}, 2}}, "A:a0 B:a0V C:a1"},
        {"the bottom keeps its higher key", "A:a1 B:a0", {{0, {1}, 3}}, "A:a1 B:a2"},
        {"of two conflicting the lower keeps", "A:a0 B:a2 C:a1 D:a3", {{1, {2}, 3}}, "A:a0 B:a2 C:a2V D:a3"},
        {"a long run below one high key",
         "A:a5 B:a1 C:a2 D:a3 E:a4 F:a6",
         {{0, {1, 2, 3, 4}, 5}},
         "A:a5 B:a58 C:a5G D:a5V E:a5l F:a6"},
        {"an upper bound beyond the list is none", "A:b00 B:a0 C:a1", {{0, {1, 2}, 5}}, "A:b00 B:b01 C:b02"},
        {"no keys at all", "A:- B:-", {{-1, {0, 1}, 3}}, "A:a0 B:a1"},
        {"a missing key at the bottom", "A:- B:a0", {{-1, {0}, 1}}, "A:Zz B:a0"},
        {"a key ending in zero is unusable and never a bound",
         "A:a0 B:a00 C:a1",
         {{0, {1}, 2}},
         "A:a0 B:a0V C:a1"},
        {"deleted elements count like others", "A:a0 B:-(d) C:a1", {{0, {1}, 2}}, "A:a0 B:a0V(d) C:a1"},
        {"an empty list", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Element> elements = list(c.list);
        EXPECT_EQ(SceneOrdering::indexGroups(elements), c.groups);
        EXPECT_EQ(repaired(elements), c.repaired);
    }
}

TEST(SceneOrderingIndexGroups, TellsValidOrderFromInvalid) {
    struct Case {
        const char* label;
        const char* list;
        bool valid;
    };
    // Order must be strict, so equal keys fail. a10 fails by itself: a takes one digit, which
    // leaves 0 as the fraction, and a fraction may not end in zero.
    const Case cases[] = {
        {"empty", "", true},
        {"increasing", "A:a0 B:a0V C:a1", true},
        {"equal keys", "A:a0 B:a0", false},
        {"a missing key", "A:a0 B:-", false},
        {"an invalid key", "A:a0 B:a10", false},
        {"decreasing", "A:a1 B:a0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SceneOrdering::hasValidIndexOrder(list(c.list)), c.valid);
    }
    const auto a0 = *FractionalIndex::make("a0");
    const auto a1 = *FractionalIndex::make("a1");
    // Making this key succeeds, so a value of this type can exist and still be unusable for
    // ordering; isValidIndex() has to refuse it even without neighbours.
    const auto a00 = *FractionalIndex::make("a00");
    // The arguments are the key, its lower neighbour and its upper neighbour, with null for none.
    // The comparison is strict, so a1 does not fit below a1.
    EXPECT_TRUE(SceneOrdering::isValidIndex(&a0, nullptr, &a1));
    EXPECT_FALSE(SceneOrdering::isValidIndex(&a1, nullptr, &a1));
    EXPECT_FALSE(SceneOrdering::isValidIndex(&a00, nullptr, nullptr));
    EXPECT_FALSE(SceneOrdering::isValidIndex(nullptr, nullptr, nullptr));
}

TEST(SceneOrderingKeyAssignment, ReportsAndStampsOnlyTheElementsWhoseKeyChanged) {
    const ElementProviders providers = FixedProviders::deterministic();
    const std::vector<Element> elements = list("A:a0 B:- C:a1");
    auto assigned = SceneOrdering::assignIndices(elements, SceneOrdering::indexGroups(elements),
                                                 providers.clock, providers.random);
    ASSERT_TRUE(assigned);
    ASSERT_EQ(assigned->report.size(), 1u);
    EXPECT_EQ(assigned->report[0], (SceneOrdering::RekeyedElement{id("B"), 1}));
    // Shared storage is stricter than equality: it shows that elements outside the group were
    // passed through and not rebuilt.
    EXPECT_TRUE(assigned->elements[0].sharesStorage(elements[0]));
    EXPECT_TRUE(assigned->elements[2].sharesStorage(elements[2]));
    EXPECT_EQ(assigned->elements[1].common().version, 2);
    EXPECT_EQ(assigned->elements[1].common().updated, 1'700'000'000'000);

    // A member whose key already equals the generated one is neither copied nor reported.
    const std::vector<Element> same = list("A:a0 B:a0V C:a1");
    // The group is written by hand, since indexGroups() would find nothing wrong here. The key
    // between a0 and a1 comes out as a0V, which B already has.
    auto unchanged = SceneOrdering::assignIndices(same, {{0, {1}, 2}}, providers.clock, providers.random);
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->report.empty());
    EXPECT_TRUE(unchanged->elements[1].sharesStorage(same[1]));
}

TEST(SceneOrderingKeyAssignment, KeepsTheStampsOfUnsupportedElementsAndOfTheLargestVersion) {
    const ElementProviders providers = FixedProviders::deterministic();
    const auto largest = std::numeric_limits<std::int64_t>::max();
    // All three elements get a new key and are reported, but only C is stamped. A cannot raise its
    // version any further, so it keeps its version and time instead of failing the assignment; B
    // is unsupported and keeps its version and nonce.
    const std::vector<Element> elements = {withVersion(rectangle("A"), largest), unsupported("B"),
                                           rectangle("C")};
    const SceneOrdering::KeyAssignment assigned =
        SceneOrdering::reassignAllIndices(elements, providers.clock, providers.random);
    EXPECT_EQ(describe(assigned.elements), "A:a0 B:a1 C:a2");
    EXPECT_EQ(assigned.report.size(), 3u);
    EXPECT_EQ(assigned.elements[0].common().version, largest);
    EXPECT_EQ(assigned.elements[0].common().updated, 0);
    EXPECT_EQ(assigned.elements[1].common().version, 1);
    EXPECT_EQ(assigned.elements[1].common().versionNonce, 0);
    EXPECT_EQ(assigned.elements[2].common().version, 2);
}

TEST(SceneOrderingKeyAssignment, ReassignsFreshKeysAlongALongList) {
    const ElementProviders providers = FixedProviders::deterministic();
    std::vector<Element> elements;
    for (int i = 0; i < 40; ++i)
        elements.push_back(rectangle("e" + std::to_string(i)));
    const SceneOrdering::KeyAssignment assigned =
        SceneOrdering::reassignAllIndices(elements, providers.clock, providers.random);
    std::vector<std::string> keys;
    // Positions 35 to 39 cross from upper to lower case: digit 35 is Z and digit 36 is a, so the
    // keys still rise when compared as text.
    for (int i = 35; i < 40; ++i)
        keys.push_back(keyText(assigned.elements[i]));
    EXPECT_EQ(keys, (std::vector<std::string>{"aZ", "aa", "ab", "ac", "ad"}));
    EXPECT_TRUE(SceneOrdering::reassignAllIndices({}, providers.clock, providers.random).elements.empty());
}

TEST(SceneOrderingKeyAssignment, MovedBoundsAreTakenAsTheyStand) {
    const ElementProviders providers = FixedProviders::deterministic();
    const std::vector<Element> elements = list("A:a00 B:- C:a1");
    // Only the position decides the bounds here. A becomes the lower bound of B although its key
    // a00 cannot be used, and the assignment then fails and names that key.
    const auto groups = SceneOrdering::movedIndexGroups(elements, ids({"B"}));
    EXPECT_EQ(groups, (std::vector<IndexGroup>{{0, {1}, 2}}));
    const auto assigned =
        SceneOrdering::assignMovedIndices(elements, groups, providers.clock, providers.random);
    ASSERT_FALSE(assigned);
    EXPECT_EQ(assigned.error(), FractionalIndexError::invalidOrderKey("a00"));
    // The group repair passes the unusable bound over.
    EXPECT_TRUE(SceneOrdering::assignIndices(elements, groups, providers.clock, providers.random));
}

TEST(SceneOrderingRepairIndices, RepairsMovedRunsAndFallsBackOnTheListAsGiven) {
    struct Case {
        const char* label;
        const char* list;
        std::unordered_set<ElementID> moved;
        const char* result;
    };
    // In the second row giving C a key cannot help, because A and B are already in the wrong
    // order; the repair of the whole list keeps A and gives B and C the keys a2 and a3. In the
    // third row A has only an upper bound and gets Zz, just below a0, while D takes the next whole
    // step, a6, since that is still below a9.
    const Case cases[] = {
        {"the moved element fits between its neighbours", "A:a0 B:b00 C:a1", ids({"B"}), "A:a0 B:a0V C:a1"},
        {"the moved step leaves the order invalid", "A:a1 B:a0 C:-", ids({"C"}), "A:a1 B:a2 C:a3"},
        {"two moved runs", "A:b0 B:a0 C:a5 D:a3 E:a9", ids({"A", "D"}), "A:Zz B:a0 C:a5 D:a6 E:a9"},
        {"nothing moved and nothing to repair", "A:a0 B:a1", {}, "A:a0 B:a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ElementProviders providers = FixedProviders::deterministic();
        EXPECT_EQ(
            describe(SceneOrdering::repairIndices(list(c.list), c.moved, providers.clock, providers.random)),
            c.result);
    }
}

TEST(SceneOrderingRepairIndices, RepairInvalidIndicesRunsTheGroupRepair) {
    const ElementProviders providers = FixedProviders::deterministic();
    EXPECT_EQ(
        describe(SceneOrdering::repairInvalidIndices(list("A:a0 B:- C:a1"), providers.clock, providers.random)
                     .elements),
        "A:a0 B:a0V C:a1");
    // Above the largest integer part a key grows in its fractional part.
    const std::string largest = "zzzzzzzzzzzzzzzzzzzzzzzzzzz";
    EXPECT_EQ(describe(SceneOrdering::repairInvalidIndices(list("A:" + largest + " B:-"), providers.clock,
                                                           providers.random)
                           .elements),
              "A:" + largest + " B:" + largest + "V");
}

TEST(SceneOrderingRepairIndices, InPlaceRepairMatchesTheCopyingOne) {
    const std::string largest = "zzzzzzzzzzzzzzzzzzzzzzzzzzz";
    const std::string lists[] = {
        "A:a0 B:a1 C:a2",
        "A:a0 B:- C:a1",
        "A:a1 B:a0",
        "A:a0 B:a2 C:a1 D:a3",
        "A:- B:-",
        "A:b00 B:a0 C:a1",
        "A:a0 B:-(d) C:a1",
        "A:" + largest + " B:- C:-",
        "A:- B:a0 C:- D:a0 E:a00 F:- G:a5 H:a1",
        "",
    };
    // Each text is repaired twice from the same groups, once into a new list and once in place.
    // Both runs get their own providers from the same deterministic source, so any difference in
    // reports, elements or draws comes from the repair itself.
    for (const std::string& text : lists) {
        SCOPED_TRACE(text);
        const std::vector<Element> elements = list(text);
        const std::vector<IndexGroup> groups = SceneOrdering::indexGroups(elements);
        const ElementProviders copying = FixedProviders::deterministic();
        const SceneOrdering::KeyAssignment expected =
            SceneOrdering::repairInvalidIndices(elements, groups, copying.clock, copying.random);
        // The in-place repair overwrites its argument, so it works on a copy.
        std::vector<Element> inPlace = elements;
        const ElementProviders providers = FixedProviders::deterministic();
        const std::vector<SceneOrdering::RekeyedElement> report =
            SceneOrdering::repairInvalidIndicesInPlace(inPlace, groups, providers.clock, providers.random);
        EXPECT_EQ(report, expected.report);
        EXPECT_EQ(inPlace, expected.elements);
        // The same stamps were drawn: the next draw of both is the same.
        EXPECT_EQ(providers.random.nextInt(), copying.random.nextInt());
    }
}

} // namespace vantiro
