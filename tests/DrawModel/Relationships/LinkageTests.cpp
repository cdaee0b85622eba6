/*
 * Checks that two ways of answering linkage queries agree: SnapshotLinkage over a plain snapshot,
 * and SceneLinkage, an index that can be overlaid with changed element states. The queries find
 * elements by identifier and find the namers of a target, meaning the elements that list it as an
 * arrow. Small fixed scenes settle the exact rules, including where the two differ in order or on
 * repeated identifiers. A randomized comparison then applies the same overrides to an overlay and
 * to a plain list, and expects equal answers from both.
 */
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace vantiro {

using namespace SceneTestSupport;

namespace {

BoundElement bound(const std::string& target, const std::string& type) {
    return BoundElement{id(target), OpenString{type}, JSONObject()};
}

// A rectangle with the given back-references: pairs of identifier and type.
Element naming(const std::string& identifier, std::vector<BoundElement> entries, bool deleted = false) {
    // The list is always set, even when it is empty. That makes an element with an empty list a
    // different case from a plain rectangle, and the tests use both.
    const Element plain = rectangle(identifier, "-", deleted);
    ElementCommon changed = plain.common();
    changed.relationships.boundElements = std::move(entries);
    return plain.withCommon(std::move(changed));
}

// The list goes in as given, including repeated identifiers, which the test of repeated
// identifiers needs.
SceneSnapshot snapshotOf(std::vector<Element> elements) {
    return SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(), JSONObject(),
                         JSONObject()};
}

std::vector<std::string> idsOf(const std::vector<Element>& elements) {
    std::vector<std::string> result;
    for (const Element& element : elements)
        result.push_back(element.id().rawValue());
    return result;
}

// Used where the order of the answer is not part of what is being tested, as with elements looked
// up from a set.
std::vector<std::string> sortedIDs(const std::vector<Element>& elements) {
    std::vector<std::string> result = idsOf(elements);
    std::ranges::sort(result);
    return result;
}

ElementState state(Element element) {
    return ElementState{std::move(element), 0};
}

} // namespace

// An element is a namer when at least one entry has the target and the exact type "arrow". Both
// implementations must list it once, in scene order.
TEST(LinkageNamers, CountAnElementOnceAndOnlyForExactArrowEntries) {
    // For target A, twice has two matching entries but counts once. The entries of text and
    // capital fail on type, since the comparison is case-sensitive. The element deleted still
    // counts, and other matches through its second entry.
    const std::vector<Element> elements = {
        naming("twice", {bound("A", "arrow"), bound("A", "arrow")}),
        naming("text", {bound("A", "text")}),
        naming("capital", {bound("A", "Arrow")}),
        rectangle("absent"),
        naming("empty", {}),
        naming("deleted", {bound("A", "arrow")}, true),
        naming("other", {bound("B", "arrow"), bound("A", "arrow")}),
    };
    const SnapshotLinkage snapshot(snapshotOf(elements));
    const SceneLinkage scene(snapshotOf(elements));
    const std::vector<std::string> expected = {"twice", "deleted", "other"};
    EXPECT_EQ(idsOf(snapshot.namers(id("A"))), expected);
    EXPECT_EQ(idsOf(scene.namers(id("A"))), expected);
    // Targets come back in the order of the entries, so B precedes A. An element whose single
    // entry has type "text" gives an empty list.
    EXPECT_EQ(SceneLinkage::arrowIDsNamed(elements.back()), (std::vector<ElementID>{id("B"), id("A")}));
    EXPECT_TRUE(SceneLinkage::arrowIDsNamed(elements[1]).empty());

    EXPECT_TRUE(snapshot.elements({}).empty());
    EXPECT_TRUE(scene.elements({}).empty());
    // These are element identifiers, not entry types. The unknown one is skipped without an error,
    // and the deleted element is returned like the rest.
    EXPECT_EQ(sortedIDs(snapshot.elements(ids({"text", "nowhere", "deleted"}))),
              (std::vector<std::string>{"deleted", "text"}));
    EXPECT_EQ(sortedIDs(scene.elements(ids({"text", "nowhere", "deleted"}))),
              (std::vector<std::string>{"deleted", "text"}));
    EXPECT_TRUE(snapshot.element(id("deleted")));
    EXPECT_TRUE(scene.element(id("deleted")));
    EXPECT_FALSE(scene.element(id("nowhere")));
    // find lends the very element that element copies, and null where element gives nothing.
    for (const char* name : {"text", "deleted", "nowhere"}) {
        SCOPED_TRACE(name);
        const Element* fromSnapshot = snapshot.find(id(name));
        const Element* fromScene = scene.find(id(name));
        EXPECT_EQ(fromSnapshot != nullptr, snapshot.element(id(name)).has_value());
        EXPECT_EQ(fromScene != nullptr, scene.element(id(name)).has_value());
        // The two expectations above already report a wrong null; this guard keeps the test from
        // dereferencing it.
        if (fromSnapshot != nullptr && fromScene != nullptr) {
            // Shared storage shows that find and element give the same stored element. Across the
            // two linkages only equality of value is asked.
            EXPECT_TRUE(fromSnapshot->sharesStorage(*snapshot.element(id(name))));
            EXPECT_EQ(*fromScene, *fromSnapshot);
        }
    }
}

// An overridden element no longer counts through its committed entries. Its new entries are listed
// after the namers that still come from the index.
TEST(LinkageOverrides, HideTheIndexAndListOverriddenNamersLast) {
    const SceneLinkage committed(
        snapshotOf({naming("N", {bound("A", "arrow")}), naming("M", {bound("A", "arrow")}), rectangle("P")}));
    // N no longer names A, so A keeps M from the index and gains P from the overlay. P is also the
    // first namer of B.
    SceneLinkage overlay = committed.overlaying(std::vector<ElementState>{
        state(naming("N", {})),
        state(naming("P", {bound("A", "arrow"), bound("B", "arrow")})),
    });
    EXPECT_EQ(idsOf(overlay.namers(id("A"))), (std::vector<std::string>{"M", "P"}));
    EXPECT_EQ(idsOf(overlay.namers(id("B"))), (std::vector<std::string>{"P"}));
    // The overlay leaves the linkage it was made from as it was, so N still names A there.
    EXPECT_EQ(idsOf(committed.namers(id("A"))), (std::vector<std::string>{"N", "M"}));

    // Overriding again, now naming only B: A forgets P, and P moves to the end of B's list.
    overlay.override(state(naming("Q", {bound("B", "arrow")})));
    overlay.override(state(naming("P", {bound("B", "arrow")})));
    EXPECT_EQ(idsOf(overlay.namers(id("A"))), (std::vector<std::string>{"M"}));
    EXPECT_EQ(idsOf(overlay.namers(id("B"))), (std::vector<std::string>{"Q", "P"}));

    // An element the index does not know is found once overlaid.
    EXPECT_TRUE(overlay.element(id("Q")));
    EXPECT_FALSE(committed.element(id("Q")));

    // The later of two states of one identifier wins.
    const SceneLinkage twice = committed.overlaying(
        std::vector<ElementState>{state(naming("P", {bound("A", "arrow")})), state(naming("P", {}))});
    // The first state of P named A and the second names nothing. No trace of the first may stay in
    // the list of namers.
    EXPECT_EQ(idsOf(twice.namers(id("A"))), (std::vector<std::string>{"N", "M"}));
    EXPECT_TRUE(twice.element(id("P"))->common().relationships.boundElements->empty());
}

// With two elements called x, the snapshot answers with the first (key a0) and the index with the
// last (key a1). The two agree only for unique identifiers, which is why the random comparison
// below numbers its elements.
TEST(LinkageOverrides, RepeatedIdentifiersResolveFirstInTheSnapshotAndLastInTheIndex) {
    const std::vector<Element> elements = {rectangle("x", "a0"), rectangle("x", "a1")};
    EXPECT_EQ(keyText(*SnapshotLinkage(snapshotOf(elements)).element(id("x"))), "a0");
    EXPECT_EQ(keyText(*SceneLinkage(snapshotOf(elements)).element(id("x"))), "a1");
}

// For random scenes and random gesture states, the overlaid index answers every query as a snapshot
// scan of the same element states does: the committed elements with each override put in its place and
// new elements appended.
TEST(LinkageComparison, SceneLinkageWithOverridesAnswersAsTheSnapshotDoes) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(11);
    const std::vector<std::string> arrows = {"a1", "a2", "a3"};
    // "arrow" is listed twice so that half of the draws are real arrow entries. The other two are
    // near misses that must be ignored.
    const std::vector<std::string> types = {"arrow", "arrow", "text", "Arrow"};
    const auto randomElement = [&](const std::string& identifier) {
        std::vector<BoundElement> entries;
        // Zero to three entries over three targets, so repeated targets and empty lists both
        // occur.
        const int count = static_cast<int>(random() % 4);
        for (int k = 0; k < count; ++k)
            entries.push_back(bound(arrows[random() % arrows.size()], types[random() % types.size()]));
        // One element in five drops its entries and becomes a plain rectangle, which covers
        // elements that have no list of their own.
        if (random() % 5 == 0)
            return rectangle(identifier, "-", random() % 2 == 0);
        return naming(identifier, std::move(entries), random() % 4 == 0);
    };

    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<Element> committed;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            committed.push_back(randomElement("e" + std::to_string(i)));
        const SceneLinkage linkage(snapshotOf(committed));

        std::vector<ElementState> states;
        const int stateCount = static_cast<int>(random() % 8);
        // Drawing from count + 3 identifiers mixes changed and new elements. With count 5 the
        // range is e0 to e7, of which e5 to e7 are not in the committed scene. The same identifier
        // may also be drawn twice, and then the later state has to win.
        for (int k = 0; k < stateCount; ++k)
            states.push_back(state(randomElement("e" + std::to_string(random() % (count + 3)))));
        SceneLinkage overlay = linkage.overlaying(states);

        std::vector<Element> merged = committed;
        // The reference model of an override: replace the element where it stands, or append it if
        // it is new. It must run in the same order as the overrides on the overlay.
        const auto apply = [&merged](const Element& element) {
            const auto found =
                std::ranges::find_if(merged, [&](const Element& e) { return e.id() == element.id(); });
            if (found != merged.end()) {
                *found = element;
            } else {
                merged.push_back(element);
            }
        };
        for (const ElementState& s : states)
            apply(s.element);
        // Later single overrides, as the repair steps make them.
        for (int k = 0; k < 3; ++k) {
            const Element later = randomElement("e" + std::to_string(random() % (count + 3)));
            overlay.override(state(later));
            apply(later);
        }
        // Built after the last override, since it answers from the merged list it is given.
        const SnapshotLinkage expected(snapshotOf(merged));

        std::unordered_set<ElementID> queried;
        // Goes one past the highest identifier that can occur, so each round also asks for an
        // element that exists on neither side. With count 5 that is e8.
        for (int i = 0; i < count + 4; ++i) {
            const ElementID identifier = id("e" + std::to_string(i));
            const std::optional<Element> want = expected.element(identifier);
            const std::optional<Element> got = overlay.element(identifier);
            // ASSERT, because the lines below dereference both results once the wanted one is
            // present.
            ASSERT_EQ(got.has_value(), want.has_value()) << identifier.rawValue();
            if (want) {
                EXPECT_EQ(*got, *want);
            }
            if (random() % 2 == 0)
                queried.insert(identifier);
        }
        // Sorted on both sides: the overlay lists overridden namers last, while the merged list
        // keeps them in their old place.
        EXPECT_EQ(sortedIDs(overlay.elements(queried)), sortedIDs(expected.elements(queried)));
        // No entry ever targets e0, so that query must come back empty on both sides even when an
        // element e0 exists.
        for (const char* arrow : {"a1", "a2", "a3", "e0"})
            EXPECT_EQ(sortedIDs(overlay.namers(id(arrow))), sortedIDs(expected.namers(id(arrow)))) << arrow;
    }
}

} // namespace vantiro
