/*
 * Runs bodies of edits through scene transactions and checks the committed scene, the delta that
 * describes the change, or the error. Most tests go through commitBody, which opens a transaction
 * on a scene, lets the body work on it and commits once the body has succeeded. The first table
 * also replays deltas forwards and backwards, to show that a delta alone carries the change. Later
 * tests cover elements the body never names, such as bound arrows and elements with repaired keys,
 * and updates made in different orders.
 */
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"
#include "tests/DrawModel/EditorStore/SceneDeltaTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vantiro {

using namespace StoreTestSupport;

namespace {

using Outcome = SceneTransaction::Outcome;
using IDSet = SceneTransaction::IDSet;

// The result of from is dereferenced unchecked, so pass numbers it accepts, such as the 1 and 2
// used here.
JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

IDSet ids(std::initializer_list<const char*> raw) {
    IDSet set;
    for (const char* id : raw)
        set.insert(elementID(id));
    return set;
}

// A, B and C side by side with B and C in the group "g1", D deleted on top; the file "f" holds 1.
Scene baseScene() {
    // The tables rely on this layout. D is on top although it is deleted, so bringing it to the
    // front changes nothing, and with four elements held an insert at position 5 lies past the
    // end.
    Scene scene = sceneOf({
        shape("A", "a0", 0, 0),
        withGroups(shape("B", "a1", 20, 0), {"g1"}),
        withGroups(shape("C", "a2", 40, 0), {"g1"}),
        withCommon(shape("D", "a3", 60, 0), [](ElementCommon& common) { common.isDeleted = true; }),
    });
    // Checked because the scene would otherwise lack "f", and both the equal value row and the
    // conflicting value row would become plain insertions of a new file.
    EXPECT_TRUE(scene.setFile(number(1), "f").has_value());
    return scene;
}

// The body's error is returned before commit is reached, so a caller sees the failing operation's
// own error and not a later one from the commit. commit takes the transaction as an rvalue and
// uses it up.
std::expected<SceneTransactionResult, SceneTransactionError>
commitBody(const Scene& scene, const std::function<Outcome(SceneTransaction&)>& body) {
    SceneTransaction transaction(scene, FixedProviders::deterministic());
    VANTIRO_TRY(body(transaction));
    return std::move(transaction).commit();
}

// group and ungroup succeed with an optional group id, while the bodies in the table must return
// an Outcome; the id is dropped here and an error still passes through.
Outcome ignore(std::expected<std::optional<GroupID>, SceneTransactionError> result) {
    VANTIRO_TRY(std::move(result));
    return {};
}

} // namespace

// Rows share one const scene and open a transaction of their own, so no row sees the edits of
// another.
TEST(SceneTransaction, BodiesCommitIntoCanonicalDeltas) {
    const Scene scene = baseScene();
    DocumentSettings dark = DocumentSettings::defaults();
    // One field away from the defaults is enough for a settings change. Passing the plain defaults
    // would count as no change, as the no-op table shows.
    dark.viewBackgroundColor = ColorString{"#000000"};
    struct Case {
        const char* label;
        std::function<Outcome(SceneTransaction&)> body;
        // The ids in the order the delta lists them, which need not be the order of the edits.
        std::vector<std::string> elements;
        std::size_t files = 0;
        bool settings = false;
    };
    // Rows that reorder list the moved element alone: bringing A to the front lowers B, C and D by
    // one place, yet none of them enters the delta. Deleting C records B as well, because g1 would
    // be left with a single live member and B loses it.
    const Case cases[] = {
        {"insert on top", [](auto& t) { return t.insert(shape("X", "a9")); }, {"X"}},
        {"insert below the others shifts them without recording them",
         [](auto& t) { return t.insert(shape("X", "a9"), 0); },
         {"X"}},
        {"replace", [](auto& t) { return t.replace(movedTo(shape("A", "a0"), 5, 5)); }, {"A"}},
        {"update",
         [](auto& t) {
             return t.updateElement(
                 elementID("A"), [](const Element& element, const ElementProviders& providers) {
                     return ElementEdits::translated(element, *Vector::make(0, 7), providers);
                 });
         },
         {"A"}},
        {"delete one of two grouped shapes ungroups the other",
         [](auto& t) { return t.deleteElement(elementID("C")); },
         {"B", "C"}},
        {"undelete", [](auto& t) { return t.undeleteElement(elementID("D")); }, {"D"}},
        {"file", [](auto& t) { return t.insertFile(number(2), "g"); }, {}, 1},
        {"settings", [dark](auto& t) { return t.updateSettings(dark); }, {}, 0, true},
        {"bring forward", [](auto& t) { return t.bringForward(ids({"A"})); }, {"A"}},
        {"send backward", [](auto& t) { return t.sendBackward(ids({"C"})); }, {"C"}},
        {"bring to front", [](auto& t) { return t.bringToFront(ids({"A"})); }, {"A"}},
        {"send to back", [](auto& t) { return t.sendToBack(ids({"C"})); }, {"C"}},
        {"group",
         [](auto& t) {
             // B already shares g1 with C. Grouping it with A changes A and B, and C stays out of
             // the delta.
             return ignore(t.group(ids({"A", "B"}), std::nullopt));
         },
         {"A", "B"}},
        {"ungroup",
         [](auto& t) {
             return ignore(t.ungroup(ids({"B", "C"}), std::nullopt));
         },
         {"B", "C"}},
        {"an insert on top and an edit below it come in position order",
         [](auto& t) {
             // X is edited first and A second, so a delta that listed edits as they were made
             // would read X, A and fail the row.
             if (auto inserted = t.insert(shape("X", "a9")); !inserted)
                 return inserted;
             return t.replace(movedTo(shape("A", "a0"), 5, 5));
         },
         {"A", "X"}},
        {"two edits of one element give one change",
         [](auto& t) {
             // The move to (5, 5) and the deletion fold into a single change, from the A of the
             // starting scene to the moved and deleted A.
             if (auto moved = t.replace(movedTo(shape("A", "a0"), 5, 5)); !moved)
                 return moved;
             return t.deleteElement(elementID("A"));
         },
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = commitBody(scene, c.body);
        // Fatal on failure, since the lines below dereference the result; the remaining rows are
        // then not run.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(idsOf(result->delta), c.elements);
        EXPECT_EQ(result->delta.fileChanges().size(), c.files);
        EXPECT_EQ(result->delta.settingsChange().has_value(), c.settings);
        // Asks for a later revision without fixing the step. A commit with an empty delta keeps
        // the revision, which the next test checks.
        EXPECT_GT(result->scene.revision(), scene.revision());

        // The delta takes the committed scene to the result, and back.
        const auto forward =
            result->delta.apply(scene, SceneDeltaApplicationMode::original, FixedProviders::deterministic());
        ASSERT_TRUE(forward.has_value());
        EXPECT_EQ(forward->scene.snapshot(), result->scene.snapshot());
        // Inverting swaps the two sides of the changes, so the inverse must be applied to the
        // result and leads back to the scene the transaction started from.
        const auto back = result->delta.inverted().apply(result->scene, SceneDeltaApplicationMode::original,
                                                         FixedProviders::deterministic());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->scene.snapshot(), scene.snapshot());
    }
}

// Whether anything changed is judged by comparing the end state with the starting scene, not by
// whether operations ran: a body may make several edits and still commit nothing.
TEST(SceneTransaction, NoOpsLeaveTheDeltaEmptyAndTheBaselineInPlace) {
    const Scene scene = baseScene();
    // Built with the same arguments as the A in baseScene, so that replacing A by it is an
    // identical replacement.
    const Element a = shape("A", "a0", 0, 0);
    struct Case {
        const char* label;
        std::function<Outcome(SceneTransaction&)> body;
    };
    const Case cases[] = {
        {"an empty body", [](auto&) { return Outcome{}; }},
        {"an identical replacement", [a](auto& t) { return t.replace(a); }},
        {"new edit stamps only", [a](auto& t) { return t.replace(stamped(a, 9, 9, 9)); }},
        {"equal settings", [](auto& t) { return t.updateSettings(DocumentSettings::defaults()); }},
        {"an equal file value", [](auto& t) { return t.insertFile(number(1), "f"); }},
        {"a move to the front of the element on top", [](auto& t) { return t.bringToFront(ids({"D"})); }},
        {"a move and its reverse",
         [a](auto& t) {
             // A goes from (0, 0) to (5, 5) and back. The second replacement restores the starting
             // content, so the first one must leave no trace in the delta.
             if (auto moved = t.replace(movedTo(a, 5, 5)); !moved)
                 return moved;
             return t.replace(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = commitBody(scene, c.body);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->delta.isEmpty());
        // The same revision, where a real change asks for a greater one: a commit without changes
        // must not look like a new state of the scene.
        EXPECT_EQ(result->scene.revision(), scene.revision());
        EXPECT_EQ(result->scene.snapshot(), scene.snapshot());
    }

    // Alongside a real edit the working scene keeps the new stamps, which the delta does not record.
    const auto withStamps = commitBody(scene, [a](auto& t) {
        if (auto restamped = t.replace(stamped(a, 9, 9, 9)); !restamped)
            return restamped;
        return t.deleteElement(elementID("C"));
    });
    ASSERT_TRUE(withStamps.has_value());
    // B is listed because deleting C ungroups it. A is missing although its version has become 9,
    // because a difference in stamps alone is not a change.
    EXPECT_EQ(idsOf(withStamps->delta), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(elementIn(withStamps->scene, "A").common().version, 9);
}

TEST(SceneTransaction, OperationsFailWithTheirOwnErrors) {
    const Scene scene = baseScene();
    struct Case {
        const char* label;
        std::function<Outcome(SceneTransaction&)> body;
        // Scene mutation errors, element mutation errors and delta errors all convert to this
        // type, so the rows can name either of the first two directly.
        SceneTransactionError expected;
    };
    // The first row breaks two rules at once, as A is already held and 99 is past the end;
    // expecting the duplicate error fixes that the identifier is checked before the position. The
    // second row uses the new identifier X, so that the position alone is at fault.
    const Case cases[] = {
        {"insert of a held identifier", [](auto& t) { return t.insert(shape("A", "a9"), 99); },
         SceneMutationError::duplicateID(elementID("A"))},
        {"insert out of range", [](auto& t) { return t.insert(shape("X", "a9"), 5); },
         SceneMutationError::invalidPosition(5)},
        {"replace of an unknown element", [](auto& t) { return t.replace(shape("X", "a9")); },
         SceneMutationError::unknownID(elementID("X"))},
        {"update returning another element",
         [](auto& t) {
             // The transform is asked about A and answers with B. The error carries the requested
             // identifier first and the returned one second.
             return t.updateElement(elementID("A"), [](const Element&, const ElementProviders&) {
                 return std::expected<Element, ElementMutationError>(shape("B", "a1"));
             });
         },
         SceneMutationError::replacementIDMismatch(elementID("A"), elementID("B"))},
        {"update whose edit fails",
         [](auto& t) {
             // An error returned by the transform comes out as it is, as an element error and not
             // as a scene error.
             return t.updateElement(elementID("A"), [](const Element&, const ElementProviders&) {
                 return std::expected<Element, ElementMutationError>(
                     std::unexpected(ElementMutationError::incompatibleKind));
             });
         },
         ElementMutationError::incompatibleKind},
        {"delete of an unknown element", [](auto& t) { return t.deleteElement(elementID("X")); },
         SceneMutationError::unknownID(elementID("X"))},
        {"a file under an empty key", [](auto& t) { return t.insertFile(number(1), ""); },
         SceneMutationError::emptyFileKey()},
        {"a different value under a present key", [](auto& t) { return t.insertFile(number(2), "f"); },
         SceneMutationError::conflictingFileValue("f")},
        {"a move naming an unknown element",
         [](auto& t) {
             // A exists and X does not. One unknown identifier fails the operation; it does not
             // pass over X and move A alone.
             return t.sendToBack(ids({"A", "X"}));
         },
         SceneMutationError::unknownID(elementID("X"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = commitBody(scene, c.body);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.expected);
    }

    // The transform is not run for an element the scene lacks; the draft it left fails the commit.
    SceneTransaction transaction(scene, FixedProviders::deterministic());
    // This transaction is driven by hand because commitBody would return the error of the update
    // and never reach the commit.
    bool ran = false;
    const auto updated =
        transaction.updateElement(elementID("X"), [&ran](const Element& element, const ElementProviders&) {
            ran = true;
            return std::expected<Element, ElementMutationError>(element);
        });
    EXPECT_EQ(updated.error(), SceneTransactionError(SceneMutationError::unknownID(elementID("X"))));
    EXPECT_FALSE(ran);
    // The failed update left a draft for X with no element on either side, and commit reports that
    // empty change instead of the unknown identifier. A caller that wants the real cause has to
    // stop at the first error, as commitBody does.
    const auto committed = std::move(transaction).commit();
    ASSERT_FALSE(committed.has_value());
    EXPECT_EQ(committed.error(), SceneTransactionError(SceneDeltaError::emptyElementChange(elementID("X"))));
}

// Deleting marks an element and keeps it in the scene, so an insertion followed by a deletion does
// not cancel out. X has no state before, because the starting scene lacked it, and a deleted state
// after.
TEST(SceneTransaction, InsertingAndDeletingOneElementRecordsTheDeletedElement) {
    const auto result = commitBody(baseScene(), [](auto& t) {
        if (auto inserted = t.insert(shape("X", "a9")); !inserted)
            return inserted;
        return t.deleteElement(elementID("X"));
    });
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->delta.elementChanges().size(), 1u);
    const ElementChange& change = result->delta.elementChanges()[0];
    EXPECT_FALSE(change.before().has_value());
    EXPECT_TRUE(change.after()->element.common().isDeleted);
}

TEST(SceneTransaction, MovingAShapeBringsItsBoundArrowAlong) {
    // The arrow leaves the right side of R (100 by 100 at the origin) from its centre, stood off by the gap.
    const Element target = withCommon(shape("R", "a0"), [](ElementCommon& common) {
        // The binding is held at both ends: R lists the arrow here, and boundArrow below is given
        // R.
        common.geometry.frame = rect(0, 0, 100, 100);
        common.relationships.boundElements =
            std::vector<BoundElement>{BoundElement{elementID("arrow"), OpenString{"arrow"}, JSONObject()}};
    });
    // R's right side is at x 100 and half its height is 50, so a start at (106, 50) leaves a gap
    // of 6.
    const Element arrow =
        boundArrow("arrow", "a1", ElementTestValues::point(106, 50), ElementTestValues::point(300, 50), "R");
    // "other" is bound to nothing and lies far away; it must stay out of the delta.
    const Scene scene = sceneOf({target, arrow, shape("other", "a2", 500, 500)});

    // The body replaces R alone. Moving it down by 50 takes the centre of its right side from y 50
    // to y 100, and the arrow has to follow.
    const auto result = commitBody(scene, [&target](auto& t) { return t.replace(movedTo(target, 0, 50)); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(idsOf(result->delta), (std::vector<std::string>{"R", "arrow"}));
    const Element& moved = elementIn(result->scene, "arrow");
    // One step exactly: the arrow is stamped a single time for the whole transaction, however it
    // was brought along.
    EXPECT_EQ(moved.common().version, arrow.common().version + 1);
    EXPECT_NE(moved.common().geometry.frame, arrow.common().geometry.frame);
}

// Deleting B first leaves C for a moment as the only live member of g1, the state in which a lone
// deletion strips the group. The expected result keeps g1 on both, so the outcome must follow the
// body as a whole and not that passing state.
TEST(SceneTransaction, DeletingEveryMemberKeepsTheGroupOnTheDeletedElements) {
    const auto result = commitBody(baseScene(), [](auto& t) {
        if (auto deleted = t.deleteElement(elementID("B")); !deleted)
            return deleted;
        return t.deleteElement(elementID("C"));
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(idsOf(result->delta), (std::vector<std::string>{"B", "C"}));
    for (const char* id : {"B", "C"})
        EXPECT_EQ(elementIn(result->scene, id).common().relationships.groupIDs,
                  std::vector<GroupID>{groupID("g1")});
}

// An element that cannot take a new version cannot be given a key between its neighbours, so the scene
// repairs the keys of the whole list and re-keys B and C, which the transaction never named. They still
// reach the delta, and undoing the transaction restores every key it changed.
TEST(SceneTransaction, RecordsElementsTheScenesKeyRepairChanged) {
    const Scene scene = sceneOf({shape("A", "a0"), shape("B", "a1"), shape("C", "a2")});
    // The version is the largest a 64-bit integer holds, so it cannot be raised. The key "a5"
    // sorts above "a2", yet X goes in at position 1 between "a0" and "a1", so its own key does not
    // fit there.
    const Element stuck = stamped(shape("X", "a5"), std::numeric_limits<std::int64_t>::max(), 1, 1);
    const ElementProviders providers = FixedProviders::deterministic();
    SceneTransaction transaction(scene, providers);
    ASSERT_TRUE(transaction.insert(stuck, 1).has_value());
    // Fatal, because the rest of the test means nothing unless the repair really changed the key
    // of C.
    ASSERT_NE(elementIn(transaction.working(), "C").common().index, key("a2"));
    // Without drafts for B and C, the commit cannot learn of their new keys from the edits it was
    // given, and still has to record them.
    EXPECT_FALSE(transaction.drafts().contains(elementID("B")));
    EXPECT_FALSE(transaction.drafts().contains(elementID("C")));

    const auto result = std::move(transaction).commit();
    ASSERT_TRUE(result.has_value());
    // X went in at position 1, which is also where B stood in the starting scene; the delta lists
    // B before X.
    EXPECT_EQ(idsOf(result->delta), (std::vector<std::string>{"B", "X", "C"}));

    // Undo changes the scene it is given, so it works on a copy and the committed result stays as
    // it was.
    Scene current = result->scene;
    undo(current, result->delta, providers);
    // Three and not four: undoing the insertion takes X out of the scene, where deleteElement
    // would leave a marked element behind.
    EXPECT_EQ(current.snapshot().elements.toVector().size(), 3u);
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(elementIn(current, id).common().index, elementIn(scene, id).common().index) << id;
    // Re-inserting X would need a version above the largest: that redo fails as it must.
    const auto redone = result->delta.apply(current, SceneDeltaApplicationMode::historyReplay, providers);
    ASSERT_FALSE(redone.has_value());
    EXPECT_EQ(redone.error(), SceneDeltaError::metadataOverflow(elementID("X")));
}

// Neither the order of the updates nor an insertion between them may send an update to the wrong
// element. Element i starts at x i and y 0 and is moved down by i + 1, so an update that lands on
// a neighbour shows in the numbers.
TEST(SceneTransaction, UpdatesFindTheirElementsInAnyOrder) {
    // Enough elements that the transaction counts as large and its drafts fill more than one block.
    constexpr int count = 150;
    // The characters ascend in ASCII order, so two of them as base 62 digits give keys that ascend
    // with i: 61 gives "b0z", 62 gives "b10" and 149 gives "b2P".
    const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::vector<Element> elements;
    for (int i = 0; i < count; ++i)
        elements.push_back(
            shape("E" + std::to_string(i), std::string("b") + digits[i / 62] + digits[i % 62], i, 0));
    const Scene scene = sceneOf(std::move(elements));

    std::vector<int> inOrder(count);
    for (int i = 0; i < count; ++i)
        inOrder[static_cast<std::size_t>(i)] = i;
    const std::vector<int> reversed(inOrder.rbegin(), inOrder.rend());
    std::vector<int> strided;
    // Visits 0, 7, 14 up to 147, then 1, 8 up to 148, and so on. Each index comes up once, so this
    // is a reordering of the same 150 updates.
    for (int start = 0; start < 7; ++start)
        for (int i = start; i < count; i += 7)
            strided.push_back(i);
    struct Case {
        const char* label;
        // A reference, so the three order vectors must outlive the table; they are locals declared
        // before it.
        const std::vector<int>& order;
        bool insertBelowHalfway; // every element after it sits one place above where it was
    };
    const Case cases[] = {
        {"scene order", inOrder, false},
        {"reverse order", reversed, false},
        {"strided order", strided, false},
        {"scene order, an insertion below all halfway", inOrder, true},
        {"reverse order, an insertion below all halfway", reversed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The return type is spelled out because a lambda cannot deduce one from "return {}".
        const auto result = commitBody(scene, [&](SceneTransaction& transaction) -> Outcome {
            for (std::size_t k = 0; k < c.order.size(); ++k) {
                // With 150 updates this falls after the first 75. X takes position 0, so the 75
                // elements still to be updated stand one place above their position in the
                // starting scene, and a remembered position would be off by one.
                if (c.insertBelowHalfway && k == c.order.size() / 2)
                    VANTIRO_TRY(transaction.insert(shape("X", "a0"), 0));
                const int i = c.order[k];
                VANTIRO_TRY(transaction.updateElement(
                    elementID("E" + std::to_string(i)),
                    [i](const Element& element, const ElementProviders& providers) {
                        // The shift is at least 1, so that E0 changes as well and is counted in
                        // the delta.
                        return ElementEdits::translated(element, *Vector::make(0, i + 1), providers);
                    }));
            }
            return {};
        });
        ASSERT_TRUE(result.has_value());
        // 150 changes, or 151 with X. Being pushed up by X adds no change to an element.
        EXPECT_EQ(idsOf(result->delta).size(),
                  static_cast<std::size_t>(count) + (c.insertBelowHalfway ? 1 : 0));
        for (int i = 0; i < count; ++i) {
            const Element& element = elementIn(result->scene, "E" + std::to_string(i));
            // x equal to i shows that the identifier still leads to the element built with it, and
            // y equal to i + 1 that it received its own update, once.
            EXPECT_EQ(element.common().geometry.frame.minX().value(), i) << i;
            EXPECT_EQ(element.common().geometry.frame.minY().value(), i + 1) << i;
        }
    }
}

} // namespace vantiro
