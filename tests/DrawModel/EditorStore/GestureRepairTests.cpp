/*
 * Checks what a gesture does to elements it was not given: arrows bound to a moved shape, labels
 * of changed containers, and shapes that gain a back-reference. The tests begin a gesture with its
 * targets, submit states by update or commit, and compare the preview and the committed scene with
 * worked positions. Most use one drawing, stacked R, A, AL, C, L, B at positions 0 to 5, and the
 * expected orders and coordinates follow from it. Submitted states are built from the committed
 * scene, not from the last preview, so successive updates do not add up.
 */
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vantiro {

using namespace StoreTest;

namespace {

// Used again for successive gestures in one test, which works because each earlier one was
// committed or cancelled first.
const GestureID gesture{3};

// Bottom to top: the shape R with the arrow A bound to it by its start, A's label AL, the container C with
// its label L, and the free shape B. A starts where its binding routes it: 6 to the right of R's right edge,
// level with R's centre, towards its free end at (300, 50). The labels sit where their containers want
// them, as a document edited by this system holds them: AL centred on A's midpoint (203, 50), L centred in
// C's content box; or, with labelsOutOfPlace, somewhere else.
std::vector<Element> drawing(std::int64_t arrowVersion = 1, bool labelsOutOfPlace = false) {
    // Links are written on both sides: R lists A, A lists AL and C lists L, while the arrow and
    // labels name their targets. The arrow alone takes the given version, so a test can make a
    // follower fail while the shape it follows stays editable.
    const Element r = naming(rectangle("R", 0, 0, 100, 100), {{"A", "arrow"}});
    const Element a = withVersion(naming(arrow("A", 106, 50, 300, 50, "R"), {{"AL", "text"}}), arrowVersion);
    const Element c = naming(rectangle("C", 400, 0, 200, 100), {{"L", "text"}});
    // The list order gives the positions 0 to 5. In place, AL starts at (203 - 20, 50 - 10) =
    // (183, 40), and L at (500 - 25, 50 - 12.5) = (475, 37.5), as C's centre is (500, 50).
    return {r,
            a,
            labelsOutOfPlace ? label("AL", "A", 150, 90, 40, 20) : label("AL", "A", 183, 40, 40, 20),
            c,
            labelsOutOfPlace ? label("L", "C", 420, 70, 50, 25) : label("L", "C", 475, 37.5, 50, 25),
            rectangle("B", 0, 300, 100, 100)};
}

std::unique_ptr<EditorStore> makeStore(std::int64_t arrowVersion = 1, bool labelsOutOfPlace = false) {
    return std::make_unique<EditorStore>(sceneOf(drawing(arrowVersion, labelsOutOfPlace)), providers(),
                                         HistoryLimits::defaults());
}

// Reads the committed element each time, so the distance is measured from the committed place even
// while a preview is shown. The position is kept.
ElementState movedState(const EditorStore& store, const std::string& identifier, double dx, double dy = 0) {
    const ElementState state = stateOf(store, identifier);
    return ElementState{moved(state.element, dx, dy), state.position};
}

// A change that moves nothing: the element gains a link.
ElementState linkedState(const EditorStore& store, const std::string& identifier) {
    // The version is raised by hand because the element is changed directly and not through an
    // element edit; nonce and frame stay as they were.
    ElementState state = stateOf(store, identifier);
    ElementCommon common = state.element.common();
    common.link = "https://example.com";
    common.version += 1;
    state.element = state.element.withCommon(std::move(common));
    return state;
}

// Position 6 is one past the top of the six-element drawing, so N lands on top. The bound end is
// given at R's centre (50, 50) and R is not told of N: routing the end and adding the
// back-reference are left to the store.
ElementState newArrowToR() {
    return ElementState{arrow("N", 300, 300, 50, 50, std::nullopt, "R"), 6};
}

// An element without a list gives an empty result, the same as one whose list is empty. The order
// is kept, so tests can tell that a new entry is appended.
std::vector<std::string> boundEntries(const Element& element) {
    std::vector<std::string> entries;
    for (const BoundElement& bound :
         element.common().relationships.boundElements.value_or(std::vector<BoundElement>{}))
        entries.push_back(bound.id.rawValue() + ":" + bound.type.rawValue);
    return entries;
}

// Routed points come out of floating-point arithmetic, so they are compared within a small
// tolerance and not for equality.
void expectPoint(Point point, double x, double y) {
    EXPECT_NEAR(point.x.value(), x, 1e-9);
    EXPECT_NEAR(point.y.value(), y, 1e-9);
}

Point origin(const Element& element) {
    const Rect& frame = element.common().geometry.frame;
    return Point{frame.minX(), frame.minY()};
}

} // namespace

// Only R is submitted. Its right edge goes from 100 to 120, so the arrow's start goes to 120 + 6 =
// 126, while the free end stays at 300.
TEST(GestureRepairs, AMovedShapeTakesItsBoundArrowAndTheArrowsLabelAlongInPreviewAndCommit) {
    std::unique_ptr<EditorStore> store = makeStore();
    ASSERT_TRUE(store->beginGesture(gesture, "Move", {GestureTarget::existing(id("R"))}).has_value());
    const ElementState r = movedState(*store, "R", 20);
    ASSERT_TRUE(store->updateGesture(gesture, {r}).has_value());

    const GesturePreview preview = *store->gesturePreview();
    // The submitted state comes first, and the elements it drags along follow. AL is reached
    // through A, so followers of followers are included.
    EXPECT_EQ(order(preview.states), "R A AL");
    const ElementState a = *findState(preview.states, "A");
    // A follower is previewed at its committed position, as the gesture did not restack it.
    EXPECT_EQ(a.position, 1);
    expectPoint(startPoint(a.element), 126, 50);
    expectPoint(endPoint(a.element), 300, 50);
    // The label follows the repaired arrow, centred on its new midpoint (213, 50), not the committed one.
    const ElementState al = *findState(preview.states, "AL");
    // The midpoint is (126 + 300) / 2 = 213, so a label 40 wide and 20 high starts at (193, 40).
    expectPoint(origin(al.element), 193, 40);
    EXPECT_EQ(al.element.common().geometry.frame.size(), *Size::make(40, 20));

    // The commit gets the same state as the update and must work out the followers itself, with
    // the same result as the preview. R, A and AL make the three affected elements.
    ASSERT_EQ(*store->commitGesture(gesture, {r}), HistoryTransactionID{1});
    EXPECT_EQ(store->historyState().affectedElementCount, 3);
    expectPoint(startPoint(stateOf(*store, "A").element), 126, 50);
    EXPECT_EQ(stateOf(*store, "AL").element.common().geometry, al.element.common().geometry);
    EXPECT_EQ(stateOf(*store, "R").element.common().geometry, r.element.common().geometry);
}

// A label on an arrow with three points stands where its document put it (here off the path's middle);
// whichever edit moves the arrow, a transaction or a gesture in preview and at commit, takes it along.
TEST(GestureRepairs, ABentArrowsLabelMovesWithItsArrow) {
    // The path bends at (100, 300), while the label's centre is (140, 240). A label put back on
    // the middle point would start at (80, 290), so the expected positions below tell moving along
    // from centring.
    const Element bent =
        naming(polylineArrow("K", {*Point::make(0, 200), *Point::make(100, 300), *Point::make(200, 200)}),
               {{"KL", "text"}});
    // Each block gets its own store, so both start with the label at (120, 230).
    const auto makeBentStore = [&] {
        return std::make_unique<EditorStore>(sceneOf({bent, label("KL", "K", 120, 230, 40, 20)}), providers(),
                                             HistoryLimits::defaults());
    };
    {
        SCOPED_TRACE("transaction");
        std::unique_ptr<EditorStore> store = makeBentStore();
        // The body edits K alone. The label's shift by (10, 5), to (130, 235), is added by the
        // store.
        ASSERT_TRUE(store
                        ->perform("Move", TransactionCapture::immediate,
                                  [](SceneTransaction& transaction) {
                                      return transaction.updateElement(
                                          id("K"), [](const Element& element, const ElementProviders& with) {
                                              return ElementEdits::translated(element, *Vector::make(10, 5),
                                                                              with);
                                          });
                                  })
                        .has_value());
        expectPoint(origin(stateOf(*store, "KL").element), 130, 235);
    }
    {
        SCOPED_TRACE("gesture");
        std::unique_ptr<EditorStore> store = makeBentStore();
        ASSERT_TRUE(store->beginGesture(gesture, "Move", {GestureTarget::existing(id("K"))}).has_value());
        // The label should go from (120, 230) to (140, 220), the same shift as the arrow.
        const ElementState k = movedState(*store, "K", 20, -10);
        ASSERT_TRUE(store->updateGesture(gesture, {k}).has_value());
        const std::optional<ElementState> previewed = findState(store->gesturePreview()->states, "KL");
        ASSERT_TRUE(previewed);
        expectPoint(origin(previewed->element), 140, 220);
        // The commit works from the committed label and not from the previewed one. Applying the
        // shift twice would put the label at (160, 210).
        ASSERT_TRUE(store->commitGesture(gesture, {k}).has_value());
        expectPoint(origin(stateOf(*store, "KL").element), 140, 220);
        EXPECT_EQ(stateOf(*store, "KL").element.common().geometry.frame.size(), *Size::make(40, 20));
    }
}

// The followers a commit moves are new versions of what the store held, each with its own nonce, so that
// every cache keyed by version sees that they moved.
TEST(GestureRepairs, FollowersACommitMovesTakeNewVersions) {
    // Followers are listed in a chain where there is one: AL moves because A does, and A because R
    // does.
    struct Case {
        const char* label;
        const char* target;
        std::vector<const char*> followers;
    };
    const Case cases[] = {
        {"a shape's arrow and the arrow's label", "R", {"A", "AL"}},
        {"a container's label", "C", {"L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        // Kept from before the commit, since the old versions and nonces are gone from the store
        // afterwards.
        const SceneSnapshot committed = store->snapshot();
        ASSERT_TRUE(
            store->beginGesture(gesture, "Move", {GestureTarget::existing(id(c.target))}).has_value());
        // No update comes first, so the new versions must come from the commit itself and not from
        // a preview.
        ASSERT_TRUE(store->commitGesture(gesture, {movedState(*store, c.target, 20)}).has_value());
        for (const char* follower : c.followers) {
            SCOPED_TRACE(follower);
            const ElementState now = stateOf(*store, follower);
            // The position after the commit serves as index into the older snapshot. That holds
            // because these gestures change no stacking order, and the identifier check below
            // guards it.
            const Element& before = committed.elements[static_cast<std::size_t>(now.position)];
            ASSERT_EQ(before.id(), now.element.id());
            EXPECT_NE(now.element.common().geometry, before.common().geometry);
            // One step, also for AL at the end of the chain: a follower is stamped once for a
            // commit, however it was reached.
            EXPECT_EQ(now.element.common().version, before.common().version + 1);
            EXPECT_NE(now.element.common().versionNonce, before.common().versionNonce);
        }
    }
}

// A link changes R and C but no geometry. Their followers are still listed in the preview, so that
// they are drawn together with what changed, but they get no history record.
TEST(GestureRepairs, FollowersThatStayPutArePreviewedButNotRecorded) {
    std::unique_ptr<EditorStore> store = makeStore();
    const SceneSnapshot committed = store->snapshot();
    ASSERT_TRUE(store
                    ->beginGesture(gesture, "Link",
                                   {GestureTarget::existing(id("R")), GestureTarget::existing(id("C"))})
                    .has_value());
    // Submitted in the reverse of the stacking order. The preview keeps C before R and then adds
    // A, AL and L in stacking order, not grouped by the state that brought them in.
    const std::vector<ElementState> states{linkedState(*store, "C"), linkedState(*store, "R")};
    ASSERT_TRUE(store->updateGesture(gesture, states).has_value());

    const GesturePreview preview = *store->gesturePreview();
    EXPECT_EQ(order(preview.states), "C R A AL L");
    for (const char* follower : {"A", "AL", "L"}) {
        SCOPED_TRACE(follower);
        // Compares whole states, so a follower that was given a new version without moving would
        // fail here.
        EXPECT_EQ(*findState(preview.states, follower), stateOf(*store, follower));
    }

    ASSERT_TRUE(store->commitGesture(gesture, states).has_value());
    // The history counts R and C only. Recording the three followers as well would give 5.
    EXPECT_EQ(store->historyState().affectedElementCount, 2);
    for (const char* follower : {"A", "AL", "L"})
        EXPECT_EQ(stateOf(*store, follower).element,
                  committed.elements[static_cast<std::size_t>(stateOf(*store, follower).position)]);
}

// A label that starts out of place is put in place wherever the gesture changes its container, and stays
// where it is when it is listed only to be drawn with an arrow the gesture leaves as it is: in the preview
// and in the commit alike.
TEST(GestureRepairs, APreviewAndItsCommitAgreeOnALabelThatStartsOutOfPlace) {
    // Each case gives the label's expected top left corner and whether the commit changes the
    // label at all.
    struct Case {
        const char* label;
        const char* target;
        // Moved by this much, or changed without moving when 0.
        double dx;
        const char* labelID;
        Point expected;
        bool recorded;
    };
    // L belongs at (475, 37.5), or at x = 485 once C has moved by 10. AL belongs at (193, 40) once
    // R has moved by 20. In the last case A does not change, so AL stays at its odd place (150,
    // 90).
    const Case cases[] = {
        {.label = "moving the container puts its label in place",
         .target = "C",
         .dx = 10,
         .labelID = "L",
         .expected = *Point::make(485, 37.5),
         .recorded = true},
        {.label = "a change of the container that moves nothing does too",
         .target = "C",
         .dx = 0,
         .labelID = "L",
         .expected = *Point::make(475, 37.5),
         .recorded = true},
        {.label = "moving the arrow's shape puts the arrow's label in place",
         .target = "R",
         .dx = 20,
         .labelID = "AL",
         .expected = *Point::make(193, 40),
         .recorded = true},
        {.label = "an arrow that stays put keeps its label where it is",
         .target = "R",
         .dx = 0,
         .labelID = "AL",
         .expected = *Point::make(150, 90),
         .recorded = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts with AL at (150, 90) and L at (420, 70), both away from where their containers
        // would put them.
        std::unique_ptr<EditorStore> store = makeStore(1, true);
        const Element committedLabel = stateOf(*store, c.labelID).element;
        ASSERT_TRUE(
            store->beginGesture(gesture, "Edit", {GestureTarget::existing(id(c.target))}).has_value());
        // The same states go to the update and to the commit, so a difference between the two
        // results can only come from the store.
        const std::vector<ElementState> states{c.dx != 0 ? movedState(*store, c.target, c.dx)
                                                         : linkedState(*store, c.target)};
        ASSERT_TRUE(store->updateGesture(gesture, states).has_value());
        const ElementState previewed = *findState(store->gesturePreview()->states, c.labelID);
        expectPoint(origin(previewed.element), c.expected.x.value(), c.expected.y.value());

        ASSERT_TRUE(store->commitGesture(gesture, states).has_value());
        const Element committed = stateOf(*store, c.labelID).element;
        EXPECT_EQ(committed.common().geometry, previewed.element.common().geometry);
        // Compares whole elements, so a new version would count as recorded even if the frame
        // stayed the same.
        EXPECT_EQ(!(committed == committedLabel), c.recorded);
    }
}

TEST(GestureRepairs, ANewArrowBindsTheShapeItEndsOnAndUndoTakesBothBack) {
    std::unique_ptr<EditorStore> store = makeStore();
    const Element committedR = stateOf(*store, "R").element;
    // N is not in the scene yet, so it is announced as an insertion. R is not a target, although
    // the gesture will change its list.
    ASSERT_TRUE(store->beginGesture(gesture, "Add Arrow", {GestureTarget::insertion(id("N"))}).has_value());
    ASSERT_TRUE(store->updateGesture(gesture, {newArrowToR()}).has_value());

    const GesturePreview preview = *store->gesturePreview();
    // R is added because it gains a back-reference, and then A and AL because they hang on R,
    // although they stay where they are.
    EXPECT_EQ(order(preview.states), "N R A AL");
    const ElementState r = *findState(preview.states, "R");
    EXPECT_EQ(r.position, 0);
    // The new entry goes after the existing one, so R keeps its link to A.
    EXPECT_EQ(boundEntries(r.element), (std::vector<std::string>{"A:arrow", "N:arrow"}));
    // The free end stays; the bound end is routed to R's outline, 6 beyond its corner towards the free end.
    const ElementState n = *findState(preview.states, "N");
    expectPoint(startPoint(n.element), 300, 300);
    // The line from (300, 300) to the centre (50, 50) is a diagonal through R's corner (100, 100).
    // The gap of 6 along it is 6 / √2, about 4.243, on each axis.
    expectPoint(endPoint(n.element), 100 + 6 / std::sqrt(2.0), 100 + 6 / std::sqrt(2.0));

    ASSERT_TRUE(store->commitGesture(gesture, {newArrowToR()}).has_value());
    // N and R are recorded. A and AL were in the preview but did not change.
    EXPECT_EQ(store->historyState().affectedElementCount, 2);
    EXPECT_EQ(order(store->snapshot()), "R A AL C L B N");
    EXPECT_EQ(boundEntries(stateOf(*store, "R").element), (std::vector<std::string>{"A:arrow", "N:arrow"}));

    // One undo must take back both parts of the entry: the inserted arrow and R's added
    // back-reference. The comparison is by equivalence because the undo stamps R anew.
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_EQ(order(store->snapshot()), "R A AL C L B");
    EXPECT_TRUE(ElementEdits::isEquivalent(stateOf(*store, "R").element, committedR));
}

TEST(GestureRepairs, SubmittedDependentsKeepTheirPositionsAndAppendedOnesTakeTheCommittedOnes) {
    std::unique_ptr<EditorStore> store = makeStore();
    ASSERT_TRUE(store
                    ->beginGesture(gesture, "Add Arrow",
                                   {GestureTarget::insertion(id("N")), GestureTarget::existing(id("R"))})
                    .has_value());
    // R is submitted at position 5 without a back-reference to N. The store has to add the entry
    // to this submitted state and must not replace it by the committed R, which stands at 0.
    const ElementState r{stateOf(*store, "R").element, 5};
    ASSERT_TRUE(store->updateGesture(gesture, {r, newArrowToR()}).has_value());

    const GesturePreview preview = *store->gesturePreview();
    const ElementState previewR = *findState(preview.states, "R");
    EXPECT_EQ(previewR.position, 5);
    EXPECT_EQ(boundEntries(previewR.element), (std::vector<std::string>{"A:arrow", "N:arrow"}));
    // Followers that were not submitted keep the committed positions 1 and 2 in the preview, even
    // though R's claim on 5 would shift them down in a final order.
    EXPECT_EQ(findState(preview.states, "A")->position, 1);
    EXPECT_EQ(findState(preview.states, "AL")->position, 2);
}

// A dependent the commit adds lands where it would have stood had the gesture not touched it: the
// gesture's own insertion or move shifts it, and it never takes the place the gesture claims.
TEST(GestureRepairs, ACommitPlacesAddedDependentsAroundWhatTheGestureInsertsOrMoves) {
    // Positions are places in the finished scene. The last case also raises R by giving it a
    // position of its own.
    struct Case {
        const char* label;
        const char* target;
        std::int64_t position;
        std::optional<std::int64_t> rMovedTo;
        const char* order;
    };
    // In the first case N claims 0, so R, changed only through its back-reference, goes to 1 and
    // not back to 0. In the fifth N claims B's own place 5 and B moves up to 6. In the last R
    // takes 5 and N takes 6, and the others close up below them from 0 to 4.
    const Case cases[] = {
        {.label = "drawn at the bottom, bound to the bottom shape",
         .target = "R",
         .position = 0,
         .rMovedTo = std::nullopt,
         .order = "N R A AL C L B"},
        {.label = "drawn just above the shape it binds",
         .target = "R",
         .position = 1,
         .rMovedTo = std::nullopt,
         .order = "R N A AL C L B"},
        {.label = "drawn at the top",
         .target = "R",
         .position = 6,
         .rMovedTo = std::nullopt,
         .order = "R A AL C L B N"},
        {.label = "drawn below a shape higher up that it binds",
         .target = "B",
         .position = 2,
         .rMovedTo = std::nullopt,
         .order = "R A N AL C L B"},
        {.label = "drawn in the place of the shape it binds",
         .target = "B",
         .position = 5,
         .rMovedTo = std::nullopt,
         .order = "R A AL C L N B"},
        {.label = "drawn on top while R is raised below it",
         .target = "C",
         .position = 6,
         .rMovedTo = 5,
         .order = "A AL C L B R N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        const Rect& frame = stateOf(*store, c.target).element.common().geometry.frame;
        // The bound end is put at the target's centre, and the target is submitted nowhere, so it
        // enters the commit as an added dependent.
        std::vector<ElementState> states{
            ElementState{arrow("N", 300, 600, frame.center()->x.value(), frame.center()->y.value(),
                               std::nullopt, c.target),
                         c.position}};
        std::vector<GestureTarget> targets{GestureTarget::insertion(id("N"))};
        // R becomes a target only when the case submits a state for it, which keeps targets and
        // states in step.
        if (c.rMovedTo) {
            states.push_back(ElementState{stateOf(*store, "R").element, *c.rMovedTo});
            targets.push_back(GestureTarget::existing(id("R")));
        }
        ASSERT_TRUE(store->beginGesture(gesture, "Add Arrow", targets).has_value());
        ASSERT_TRUE(store->commitGesture(gesture, states).has_value());
        EXPECT_EQ(order(store->snapshot()), c.order);
        // The target may already list something, as R lists A and C lists L. The new arrow's entry
        // must be the last.
        EXPECT_EQ(boundEntries(stateOf(*store, c.target).element).back(), "N:arrow");
    }
}

// A shape that is itself being inserted is taken as submitted: S does not list N, although N is
// bound to it, and the preview must not add the entry. With a committed shape the entry would be
// added.
TEST(GestureRepairs, AShapeTheGestureInsertsItselfIsNotCorrected) {
    std::unique_ptr<EditorStore> store = makeStore();
    ASSERT_TRUE(store
                    ->beginGesture(gesture, "Add",
                                   {GestureTarget::insertion(id("S")), GestureTarget::insertion(id("N"))})
                    .has_value());
    // Positions 6 and 7 put both on top of the six committed elements, the shape below its arrow.
    const ElementState s{rectangle("S", 500, 500, 50, 50), 6};
    const ElementState n{arrow("N", 300, 300, 520, 520, std::nullopt, "S"), 7};
    ASSERT_TRUE(store->updateGesture(gesture, {s, n}).has_value());
    EXPECT_EQ(findState(store->gesturePreview()->states, "S")->element, s.element);
}

TEST(GestureRepairs, AFailingRepairFailsTheUpdateAndTheCommitAndStoresNothing) {
    // The arrow holds the largest version there is. R can be edited, but the arrow that has to
    // follow it cannot take a next version.
    std::unique_ptr<EditorStore> store = makeStore(std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(store->beginGesture(gesture, "Move", {GestureTarget::existing(id("R"))}).has_value());
    const EventLog log;
    log.attach(*store);
    // Building R's moved state succeeds, so the error below comes from the follower and not from
    // what was submitted.
    const std::vector<ElementState> states{movedState(*store, "R", 20)};

    EXPECT_EQ(store->updateGesture(gesture, states).error(),
              GestureOperationError(ElementMutationError::versionOverflow));
    EXPECT_EQ(store->commitGesture(gesture, states).error(),
              GestureOperationError(ElementMutationError::versionOverflow));
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    // A failed update leaves no half-made preview and does not raise the preview revision. The
    // gesture stays open after both failures, so the caller still has to end it.
    EXPECT_EQ(store->gesturePreview(), std::nullopt);
    EXPECT_EQ(store->previewRevision(), StoreRevision{});
    EXPECT_TRUE(store->hasActiveGesture());
}

// The index is made when a gesture first needs it and kept for as long as the committed scene
// stays the same. The running count of builds is checked after each stretch.
TEST(GestureRepairs, TheCommittedLinkageIndexIsBuiltOncePerCommittedScene) {
    std::unique_ptr<EditorStore> store = makeStore();
    // Builds the state from the scene committed at the time of the call, so the lambda stays right
    // after a commit or an undo.
    const auto moveR = [&store](double dx) { return std::vector<ElementState>{movedState(*store, "R", dx)}; };
    const auto begin = [&store] {
        ASSERT_TRUE(store->beginGesture(gesture, "Move", {GestureTarget::existing(id("R"))}).has_value());
    };
    // Making the store does not build the index.
    EXPECT_EQ(store->committedLinkageBuilds(), 0);

    // Two updates and a commit against one committed scene share a single build.
    begin();
    ASSERT_TRUE(store->updateGesture(gesture, moveR(5)).has_value());
    ASSERT_TRUE(store->updateGesture(gesture, moveR(9)).has_value());
    ASSERT_TRUE(store->commitGesture(gesture, moveR(9)).has_value());
    EXPECT_EQ(store->committedLinkageBuilds(), 1);

    // A new committed scene: the next gesture builds again.
    begin();
    ASSERT_TRUE(store->updateGesture(gesture, moveR(3)).has_value());
    EXPECT_EQ(store->committedLinkageBuilds(), 2);
    // A commit without changes and a cancel leave the committed scene, and the index, as they were.
    ASSERT_EQ(*store->commitGesture(gesture, moveR(0)), std::nullopt);
    begin();
    ASSERT_TRUE(store->updateGesture(gesture, moveR(3)).has_value());
    ASSERT_TRUE(store->cancelGesture(gesture).has_value());
    begin();
    // Still 2 after this commit: it uses the index already there, and the scene it installs gets
    // its own only when a gesture asks for it.
    ASSERT_TRUE(store->commitGesture(gesture, moveR(4)).has_value());
    EXPECT_EQ(store->committedLinkageBuilds(), 2);

    // The undo installs another scene. The scene it replaced was not indexed before it went, so
    // the next update brings the count to 3 and not to 4.
    ASSERT_TRUE(store->undo().has_value());
    begin();
    ASSERT_TRUE(store->updateGesture(gesture, moveR(1)).has_value());
    EXPECT_EQ(store->committedLinkageBuilds(), 3);
}

} // namespace vantiro
