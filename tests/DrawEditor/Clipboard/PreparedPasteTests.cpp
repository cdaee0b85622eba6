// A paste planned ahead (off the main thread in the application) lands exactly as a paste planned at the
// landing: the same elements with the same identifiers, keys and places, the same selection, one "Paste"
// step that undoes whole, and the same refusals.
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Concurrency/SerialQueue.hpp"
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

// The tests build two of these from the same scene, one pasting at once and one landing a plan,
// and compare them. Both must draw identifiers in the same sequence, or equal pastes would look
// different.
struct PasteWindow {
    EditorWindow window;
    ClipboardEditingActions actions;

    explicit PasteWindow(const std::vector<Element>& elements)
        : window(elements, false, true),
          actions(*window.session, *window.store, *window.viewportState, window.defaults) {}
};

// What the landing is compared by: the committed scene, the history and the selection.
struct PasteOutcome {
    // Holds the refusal as well as the success, so two pastes that fail for different reasons do
    // not compare equal.
    ClipboardEditingActions::Result result;
    SceneSnapshot snapshot;
    std::int64_t undoCount = 0;
    std::string undoLabel;
    EditorSelection::IDs selected;
    ToolID tool;
    // The scene after undoing the top step.
    std::optional<SceneSnapshot> undone;

    // Compares undone too, so it has to be filled on both sides or on neither before outcomes are
    // compared.
    bool operator==(const PasteOutcome&) const = default;
};

// Callers run the paste as the argument, so it has finished before the body reads the window and
// the fields describe the scene after it. The undone scene is left empty for undoInto.
PasteOutcome outcomeOf(PasteWindow& w, ClipboardEditingActions::Result result) {
    PasteOutcome outcome{
        std::move(result),    w.window.store->snapshot(),      w.window.store->historyState().undoCount,
        w.window.undoLabel(), w.window.session->selectedIDs(), w.window.session->activeTool(),
        std::nullopt};
    return outcome;
}

// This changes the window, so it must come after outcomeOf. With no step to undo, or when the undo
// fails, undone stays empty.
void undoInto(PasteWindow& w, PasteOutcome& outcome) {
    if (outcome.undoCount > 0 && w.window.store->undo())
        outcome.undone = w.window.store->snapshot();
}

// The fragment is shared and constant, so a plan can hold it on another thread while the test
// still reads it. A failed check is reported without stopping the test, as a function that returns
// a value cannot use the fatal assertions, and the result is then null.
std::shared_ptr<const SceneTransferFragment> fragmentOf(std::vector<Element> elements,
                                                        JSONObject files = {}) {
    auto made = SceneTransferFragment::make(std::move(elements), std::move(files));
    EXPECT_TRUE(made) << "the fragment is checked";
    return made ? std::make_shared<const SceneTransferFragment>(std::move(*made)) : nullptr;
}

// X is the bottom element and Y the top one. The element counts in the tests below build on these
// two.
std::vector<Element> targetScene() {
    return {rectangle("X", 200, 0, 100, 50), rectangle("Y", -300, 40, 60, 60, grouped({"gy"}))};
}

// The arrow runs from the middle of the right edge of S, (100, 25), to the middle of the left edge
// of T, (300, 25). Both rectangles name the arrow and the arrow names both, so a paste has to
// renew the references in both directions.
std::vector<Element> boundArrowPair() {
    const Element arrow = arrowBetween("A", point(100, 25), point(300, 25), orbitBinding("S", 1, 0.5),
                                       orbitBinding("T", 0, 0.5));
    return {namingArrow(rectangle("S", 0, 0, 100, 50), "A"),
            namingArrow(rectangle("T", 300, 0, 100, 50), "A"), arrow};
}

JSONObject oneFile(const std::string& fileID, const std::string& data) {
    return JSONObject{{fileID, JSONValue::object(JSONObject{{"dataURL", JSONValue::string(data)}})}};
}

// Puts a new element above the current top, which makes a plan out of date when its keys were
// chosen to follow the old top.
SceneTransaction::Outcome addOnTop(SceneTransaction& transaction) {
    const Element& top = transaction.working().snapshot().elements.back();
    ElementCommon common = rectangle("Z", 500, 500, 10, 10).common();
    // The top's key with a letter appended has the old key as its prefix, so it sorts directly
    // after it. The top element must have a key.
    common.index = FractionalIndex::make(top.common().index->rawValue() + "V");
    return transaction.insert(rectangle("Z", 500, 500, 10, 10).withCommon(std::move(common)));
}

// Moves the bottom element X from (200, 0) to (-40, -40) at the same size. The top of the scene
// and the files stay as they were, so a plan made earlier still holds.
SceneTransaction::Outcome moveTheFirst(SceneTransaction& transaction) {
    const Element& first = transaction.working().snapshot().elements.front();
    ElementCommon common = first.common();
    common.geometry.frame = *Rect::make(-40, -40, 100, 50);
    common.version += 1;
    return transaction.replace(first.withCommon(std::move(common)));
}

// The identifier is fixed to the "f1" that the fragments use, so equal data counts as the same
// file and other data as a conflict.
SceneTransaction::Outcome addFile(SceneTransaction& transaction, const std::string& data) {
    return transaction.insertFile(JSONValue::object(JSONObject{{"dataURL", JSONValue::string(data)}}), "f1");
}

using SceneChange = std::function<SceneTransaction::Outcome(SceneTransaction&)>;

// The paste planned at once and landed (`prepared`), against the paste planned at the landing as before.
// Between planning and landing the scene takes `change`, when given; the reference makes it before its
// paste and draws what the planning drew first, so that both draw the same identifiers and numbers.
void expectSameLanding(const std::vector<Element>& scene,
                       const std::shared_ptr<const SceneTransferFragment>& fragment, Point at,
                       const SceneChange& change, std::optional<bool> expectApplies) {
    PasteWindow reference(scene);
    PasteWindow planned(scene);

    // Planned before the change below, so the plan describes the scene as it was.
    PreparedPaste prepared =
        ClipboardEditingActions::preparePaste(fragment, at, planned.actions.pasteTarget());
    if (change) {
        ASSERT_TRUE(planned.window.store->perform("Edit", TransactionCapture::immediate, change));
        // A plan that no longer applies is made again at the landing, which draws identifiers a
        // second time. The reference therefore makes and drops one plan too, before its own
        // change, to stay in step. An empty expectApplies does not equal false, so it skips this.
        if (expectApplies == false)
            (void)ClipboardEditingActions::preparePaste(fragment, at, reference.actions.pasteTarget());
        ASSERT_TRUE(reference.window.store->perform("Edit", TransactionCapture::immediate, change));
    }
    if (expectApplies) {
        // Asked before the landing, because landPaste takes the plan over.
        EXPECT_EQ(planned.actions.stillApplies(prepared), *expectApplies);
    }
    PasteOutcome expected = outcomeOf(reference, reference.actions.pasteElements(*fragment, at));
    PasteOutcome landed = outcomeOf(planned, planned.actions.landPaste(std::move(prepared)));
    // Both outcomes are recorded by now, so undoing cannot disturb them.
    undoInto(reference, expected);
    undoInto(planned, landed);
    EXPECT_TRUE(landed == expected);
    // The comparison above already covers these fields; checking them one by one shows which of
    // them differs when it fails.
    EXPECT_EQ(landed.result, expected.result);
    EXPECT_EQ(landed.snapshot.elements.size(), expected.snapshot.elements.size());
    EXPECT_EQ(landed.selected, expected.selected);
    EXPECT_EQ(landed.undoCount, expected.undoCount);
    EXPECT_EQ(landed.undoLabel, expected.undoLabel);
}

} // namespace

TEST(PreparedPaste, LandsAsAPastePlannedAtTheLanding) {
    struct Case {
        const char* label;
        std::vector<Element> fragment;
        JSONObject files;
        // A null change makes an empty function, which expectSameLanding tests before it edits
        // either scene.
        SceneChange change;
        // Whether the plan still applies after the change; none when nothing changed.
        std::optional<bool> applies;
    };
    const Case cases[] = {
        {"plain", {rectangle("F", 0, 0, 100, 50)}, {}, nullptr, true},
        {"groups",
         {rectangle("G1", 0, 0, 40, 40, grouped({"g1", "outer"})),
          rectangle("G2", 60, 0, 40, 40, grouped({"outer"})), rectangle("Free", 0, 80, 20, 20)},
         {},
         nullptr,
         true},
        {"bound arrow", boundArrowPair(), {}, nullptr, true},
        {"label", {naming(rectangle("C", -20, -5, 100, 50), "L"), label("L", "C")}, {}, nullptr, true},
        {"a file new to the scene", {rectangle("I", 0, 0, 10, 10)}, oneFile("f1", "data:a"), nullptr, true},
        {"an element added on top meanwhile: planned again", boundArrowPair(), {}, addOnTop, false},
        {"an element below the top moved meanwhile: the plan stands",
         {naming(rectangle("C", -20, -5, 100, 50), "L"), label("L", "C")},
         {},
         moveTheFirst,
         true},
        {"the same file added meanwhile: planned again, reused",
         {rectangle("I", 0, 0, 10, 10)},
         oneFile("f1", "data:a"),
         [](SceneTransaction& t) { return addFile(t, "data:a"); },
         false},
        {"a different file added meanwhile: refused as at the landing",
         {rectangle("I", 0, 0, 10, 10)},
         oneFile("f1", "data:a"),
         [](SceneTransaction& t) { return addFile(t, "data:b"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The point is the centre of the pasted fragment: the plain 100 by 50 rectangle at the
        // origin moves by (-10, 5) to be centred on (40, 30).
        expectSameLanding(targetScene(), fragmentOf(c.fragment, c.files), point(40, 30), c.change, c.applies);
    }
}

TEST(PreparedPaste, PastedTwiceLandsAlongTheCascadeAsBefore) {
    const auto fragment = fragmentOf(boundArrowPair());
    PasteWindow reference(targetScene());
    PasteWindow planned(targetScene());
    // The second plan is made after the first has landed, so it starts from a scene whose top is
    // already the first copy.
    for (const Point at : {point(200, 150), point(210, 160)}) {
        SCOPED_TRACE(at.x.value());
        const PasteOutcome expected = outcomeOf(reference, reference.actions.pasteElements(*fragment, at));
        PreparedPaste prepared =
            ClipboardEditingActions::preparePaste(fragment, at, planned.actions.pasteTarget());
        const PasteOutcome landed = outcomeOf(planned, planned.actions.landPaste(std::move(prepared)));
        EXPECT_TRUE(landed == expected);
        EXPECT_EQ(landed.result, ClipboardEditingActions::Result(true));
    }
    const auto& elements = planned.window.store->snapshot().elements;
    // Two elements of the scene plus three for each paste: the first copy takes places 2 to 4 and
    // the second 5 to 7.
    ASSERT_EQ(elements.size(), 8u);
    // Places 2 and 5 are the two copies of S, so their centres differ by the step between the
    // paste points, 10 each way.
    EXPECT_EQ(*elements[5].common().geometry.frame.center(),
              point(elements[2].common().geometry.frame.center()->x.value() + 10,
                    elements[2].common().geometry.frame.center()->y.value() + 10));
    // The last key of the first copy sorts below the first key of the second, so the second copy
    // lies wholly on top.
    EXPECT_LT(*elements[4].common().index, *elements[5].common().index);
}

TEST(PreparedPaste, RefusesWhatThePasteAtTheLandingRefuses) {
    // The nesting matters to the comparison: the refusal comes from changing an element, inside a
    // transaction, inside the perform call, and the clipboard error keeps each layer.
    const ClipboardEditingActions::Result outside = std::unexpected(
        ClipboardEditError(PerformError(SceneTransactionError(ElementMutationError::outsideStorableRange))));
    struct Case {
        const char* label;
        std::vector<Element> fragment;
        Point at;
        JSONObject files;
        ClipboardEditingActions::Result expected;
    };
    // In the second case both coordinates are finite, but the move from -1.7e308 to 1.7e308 is
    // about 3.4e308, beyond the largest double, and becomes infinite. In the third, "f1" is
    // already in the scene with other data.
    const Case cases[] = {
        {"beyond the coordinates a document holds",
         {rectangle("F", 0, 0, 100, 50)},
         point(2e6, 0),
         {},
         outside},
        {"a translation that is not finite",
         {rectangle("F", -1.7e308, 0, 10, 10)},
         point(1.7e308, 0),
         {},
         std::unexpected(ClipboardEditError(ClipboardEditErrorKind::invalidTranslation))},
        {"a file the scene holds otherwise",
         {rectangle("I", 0, 0, 10, 10)},
         point(0, 0),
         oneFile("f1", "data:b"),
         std::unexpected(ClipboardEditError(SceneTransferError::conflictingAsset("f1")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PasteWindow reference(targetScene());
        PasteWindow planned(targetScene());
        // Both windows get the file first, so each starts with one undo step and the same "f1".
        // Only a fragment that brings its own "f1" can conflict with it.
        for (PasteWindow* w : {&reference, &planned})
            ASSERT_TRUE(w->window.store->perform("Files", TransactionCapture::immediate,
                                                 [](SceneTransaction& t) { return addFile(t, "data:a"); }));
        const auto fragment = fragmentOf(c.fragment, c.files);
        // Planning reports no error here; a refusal comes out as the result of landPaste.
        PreparedPaste prepared =
            ClipboardEditingActions::preparePaste(fragment, c.at, planned.actions.pasteTarget());
        const PasteOutcome expected = outcomeOf(reference, reference.actions.pasteElements(*fragment, c.at));
        const PasteOutcome landed = outcomeOf(planned, planned.actions.landPaste(std::move(prepared)));
        EXPECT_EQ(landed.result, c.expected);
        EXPECT_TRUE(landed == expected);
        EXPECT_EQ(landed.undoCount, 1) << "nothing but the files' step";
    }

    // A gesture begun after the planning refuses the landing as it refuses a paste.
    PasteWindow busy(targetScene());
    const auto fragment = fragmentOf({rectangle("F", 0, 0, 100, 50)});
    PreparedPaste prepared =
        ClipboardEditingActions::preparePaste(fragment, point(0, 0), busy.actions.pasteTarget());
    // The gesture has to begin after the planning, so that only the check at the landing can
    // refuse the paste.
    ASSERT_TRUE(busy.window.store->beginGesture(GestureID{1}, "Move", {GestureTarget::existing(id("X"))}));
    EXPECT_EQ(busy.actions.landPaste(std::move(prepared)),
              ClipboardEditingActions::Result(
                  std::unexpected(ClipboardEditError(ClipboardEditErrorKind::activeGesture))));
    EXPECT_EQ(busy.window.store->snapshot().elements.size(), 2u);
}

// Planned on a serial queue's thread while the main thread keeps the store, landed on the main thread.
TEST(PastePlanningOffMainThread, PlansOnAnotherThreadAndLandsAsBefore) {
    const auto fragment = fragmentOf(boundArrowPair());
    PasteWindow reference(targetScene());
    PasteWindow planned(targetScene());
    Executor executor(1);
    const std::shared_ptr<SerialQueue> queue = executor.serialQueue();
    std::promise<PreparedPaste> promise;
    std::future<PreparedPaste> future = promise.get_future();
    // pasteTarget is called here on the main thread, while the capture is built. The task gets the
    // shared fragment and that target and does not touch the window; planning is a static call
    // that needs no actions object.
    queue->post([&promise, fragment, target = planned.actions.pasteTarget()] {
        promise.set_value(ClipboardEditingActions::preparePaste(fragment, point(40, 30), target));
    });
    // The main thread reads its scene meanwhile.
    EXPECT_TRUE(planned.actions.captureSelection() == std::nullopt);
    // Waits until the plan is ready and takes it over; from here on everything runs on the main
    // thread.
    PreparedPaste prepared = future.get();
    const PasteOutcome expected =
        outcomeOf(reference, reference.actions.pasteElements(*fragment, point(40, 30)));
    const PasteOutcome landed = outcomeOf(planned, planned.actions.landPaste(std::move(prepared)));
    EXPECT_TRUE(landed == expected);
    // Two elements of the scene and the three of the bound arrow pair.
    EXPECT_EQ(landed.snapshot.elements.size(), 5u);
}
