/*
 * Checks that a CanvasProjection turns changes of the store, the session and the viewport into one
 * generation counter per canvas layer, and that the layer views repaint by those counters. The
 * event tests take `counters()` as a baseline, make a change and read the difference with
 * `moved()`; differences add up until the baseline is taken again. The later tests set what the
 * projection or a position lookup answers against the same rules run over the whole scene, under
 * previews that move, reorder, insert or delete elements. ProjectionFixture wires store, session,
 * viewport state and projection together for them.
 */
#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"
#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"
#include "DrawEditor/Handles/SelectedElementStates.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <unordered_map>

namespace vantiro {

namespace {

using namespace EditorTest;

// A text edit that does nothing but name its element, which is all the projection is asked about
// here: the named element is suppressed on the static layer and loses its overlays.
struct ProjectionTextEdit final : TextEditingSessionBase {
    ElementID edited;
    explicit ProjectionTextEdit(const std::string& raw) : edited(id(raw)) {}
    ElementID editedElementID() const override { return edited; }
};

using ProjectionCounters = std::array<std::uint64_t, 4>; // static, draft, interaction, cache reset

// Members are initialised in declaration order, so the store exists before the session built on
// it, and both exist before the projection. `onChange` captures `this`, so a fixture has to stay
// where it was constructed: a copy's projection would go on counting into the original.
struct ProjectionFixture {
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<CanvasProjection> projection;
    // Calls of `onChange`, not counter steps: an event that moves several counters at once still
    // adds one here.
    int changes = 0;

    // The viewport starts at the origin with zoom 1, so view and scene coordinates agree until a
    // test changes it. The 400 by 300 metrics at scale 2 match the CanvasImages that the layer
    // tests paint into.
    explicit ProjectionFixture(const std::vector<Element>& elements)
        : store(storeOf(elements)), session(store, ToolID::select, false, true),
          viewportState(std::make_shared<CanvasViewportState>(viewport(0, 0, 1))),
          projection(CanvasProjection::make(store, session, viewportState, metrics(0, 0, 400, 300, 2.0))) {
        projection->onChange = [this] { ++changes; };
    }

    // The order of the slots is what every expected array below relies on: static, draft,
    // interaction, cache reset.
    ProjectionCounters counters() const {
        return {projection->staticGeneration(), projection->draftGeneration(),
                projection->interactionGeneration(), projection->cacheResetGeneration()};
    }
    // What moved since `before`, as 0 or 1 per counter.
    ProjectionCounters moved(const ProjectionCounters& before) const {
        // The subtraction is unsigned, so a difference stays right even across a wrap to zero, and
        // several steps since `before` add up, as with the two viewport changes that read as 2.
        const ProjectionCounters now = counters();
        return {now[0] - before[0], now[1] - before[1], now[2] - before[2], now[3] - before[3]};
    }
    // Shows `states` as the live preview of gesture 1. An ASSERT inside this helper returns from
    // the helper only, so the calling test runs on after a failure.
    void preview(const std::vector<ElementState>& states) {
        // The gesture is begun on the first call only, with the ids of that call as its targets;
        // later calls update the same gesture until the test cancels it. Each target is declared
        // as existing, so this helper is for committed elements, and a test that previews a new
        // one begins its gesture itself.
        if (!store->hasActiveGesture()) {
            std::vector<GestureTarget> targets;
            for (const ElementState& state : states)
                targets.push_back(GestureTarget::existing(state.element.id()));
            ASSERT_TRUE(store->beginGesture(GestureID{1}, "Move", targets));
        }
        ASSERT_TRUE(store->updateGesture(GestureID{1}, states));
    }
};

// Scene positions are a 0, b 1, c 2 and arrow 3; the number beside an element in a preview state
// is such a position.
std::vector<Element> projectionScene() {
    return {rectangle("a", 10, 10, 50, 40), rectangle("b", 100, 10, 50, 40), rectangle("c", 200, 10, 50, 40),
            linearThrough("arrow", {point(20, 150), point(180, 200)})};
}

} // namespace

// The counts of `onChange` matter as much as the counters: a host that redraws on it should be
// called once per effective change and not at all for a silent one.
TEST(CanvasProjectionEvents, AdvanceOnlyTheCountersOfTheLayersThatMustRedraw) {
    ProjectionFixture f(projectionScene());
    ProjectionCounters before = f.counters();

    // A committed change redraws the static layer.
    ASSERT_TRUE(
        f.store->perform("Add Rectangle", TransactionCapture::immediate, [](SceneTransaction& transaction) {
            return transaction.insert(rectangle("d", 300, 200, 20, 20));
        }));
    // The insertion touches no preview and no overlay, so only the static slot moves, and the
    // whole transaction gives one call of `onChange`.
    EXPECT_EQ(f.moved(before), (ProjectionCounters{1, 0, 0, 0}));
    EXPECT_EQ(f.changes, 1);

    // The first preview of a committed element suppresses it; moving it again only redraws the draft.
    before = f.counters();
    f.preview({{rectangle("a", 30, 10, 50, 40), 0}});
    // Static moves together with draft because "a" has to vanish from the committed drawing, or it
    // would show at both its old and its new place.
    EXPECT_EQ(f.moved(before), (ProjectionCounters{1, 1, 0, 0}));
    EXPECT_EQ(f.projection->suppressedCommittedIDs(), ids({"a"}));
    before = f.counters();
    f.preview({{rectangle("a", 40, 10, 50, 40), 0}});
    EXPECT_EQ(f.moved(before), (ProjectionCounters{0, 1, 0, 0}));
    // One call for the insertion and one for each of the two previews: beginning the gesture gives
    // no call of its own.
    EXPECT_EQ(f.changes, 3);
    // Ending the gesture has to lift the suppression too, otherwise "a" would stay missing from
    // the static layer.
    ASSERT_TRUE(f.store->cancelGesture(GestureID{1}));
    EXPECT_TRUE(f.projection->suppressedCommittedIDs().empty());

    // Every viewport report redraws all three layers, even an equal viewport.
    before = f.counters();
    const int changesBefore = f.changes;
    // Handing the projection its own viewport back shows that this path makes no equality check,
    // unlike the setters tried further down.
    f.projection->handleViewportChange(f.projection->viewport());
    EXPECT_EQ(f.moved(before), (ProjectionCounters{1, 1, 1, 0}));
    f.viewportState->setViewport(viewport(5, 5, 2));
    // The baseline was not retaken, so these are the steps of both reports: one passed in directly
    // and one arriving through the shared viewport state.
    EXPECT_EQ(f.moved(before), (ProjectionCounters{2, 2, 2, 0}));
    EXPECT_EQ(f.projection->viewport(), viewport(5, 5, 2));
    EXPECT_EQ(f.changes, changesBefore + 2);

    // A history reset only empties the render cache, silently; the durable and history events do nothing.
    before = f.counters();
    const int changesBeforeReset = f.changes;
    // The events are handed straight to the projection, so the store itself does not change and
    // nothing else can move a counter.
    f.projection->handleStoreEvent(EditorStoreEvent::historyReset());
    f.projection->handleStoreEvent(EditorStoreEvent::durableDocumentChanged(StoreRevision{}, "Nudge"));
    EXPECT_EQ(f.moved(before), (ProjectionCounters{0, 0, 0, 1}));
    EXPECT_EQ(f.changes, changesBeforeReset);

    // Equal values publish nothing: the same selection, grid flag, marquee and metrics twice move once.
    before = f.counters();
    const int changesBeforeTwice = f.changes;
    // The first round does all the work. Selection and marquee each move interaction, the grid
    // flag moves static, and the metrics move all three, which gives static 2, draft 1 and
    // interaction 3 from four calls of `onChange`. The second round must add nothing.
    for (int twice = 0; twice < 2; ++twice) {
        f.session.select(ids({"a", "b"}));
        f.session.setGridVisible(false);
        f.projection->setMarquee(MarqueeSelection::make(point(0, 0), point(50, 50)));
        f.projection->updateMetrics(metrics(0, 0, 500, 300, 2.0));
    }
    EXPECT_EQ(f.moved(before), (ProjectionCounters{2, 1, 3, 0}));
    EXPECT_EQ(f.changes, changesBeforeTwice + 4);

    // Counters wrap and are compared for inequality only.
    EXPECT_EQ(CanvasProjection::advanced(std::numeric_limits<std::uint64_t>::max()), 0u);
}

TEST(CanvasProjectionEvents, SuppressesTheTextEditedElementAndLeavesItOutOfTheOverlays) {
    ProjectionFixture f(projectionScene());
    f.session.select(ids({"a"}));
    // Establishes that "a" has handles before the edit, so that their absence during the edit is
    // an effect of the edit.
    ASSERT_TRUE(f.projection->handleLayout());
    ProjectionCounters before = f.counters();
    ASSERT_TRUE(f.session.beginTextEditing(std::make_shared<ProjectionTextEdit>("a")));
    EXPECT_EQ(f.projection->activeTextEditID(), id("a"));
    EXPECT_EQ(f.projection->suppressedCommittedIDs(), ids({"a"}));
    EXPECT_FALSE(f.projection->handleLayout());
    EXPECT_EQ(f.projection->selectionPresentation(), SelectionPresentation::empty());
    // Static moves because the committed text must not show beneath the editor, and interaction
    // because the overlays of "a" go away. No gesture runs, so draft stays.
    EXPECT_EQ(f.moved(before), (ProjectionCounters{1, 0, 1, 0}));
    f.session.endTextEditing();
    EXPECT_TRUE(f.projection->suppressedCommittedIDs().empty());
    // The selection outlives the edit: the handles come back without selecting "a" again.
    EXPECT_TRUE(f.projection->handleLayout());

    // After tear-down nothing reaches the projection.
    f.projection->tearDown();
    // Taken after the tear-down, so whatever the tear-down itself moves is left out of the
    // comparison. Both changes that follow differ from the current values and would move counters
    // if the projection were still listening.
    before = f.counters();
    f.session.select(ids({"b"}));
    f.viewportState->setViewport(viewport(1, 1, 1));
    EXPECT_EQ(f.moved(before), (ProjectionCounters{0, 0, 0, 0}));
}

// Calls the rule directly on a snapshot, with no store, session or preview, so each selection is
// judged on its own.
TEST(SelectionPresentationRules, TracesManyOutlinesOneWithoutHandlesAndTracesEditableLines) {
    Element locked = rectangle("locked", 300, 100, 40, 40, lockedShape());
    const SceneSnapshot snapshot =
        snapshotOf({rectangle("a", 10, 10, 50, 40), rectangle("b", 100, 10, 50, 40),
                    linearThrough("arrow", {point(20, 150), point(180, 200)}),
                    linearThrough("bent", {point(20, 250), point(80, 260), point(180, 290)}), locked});
    const ViewportTransform frame(viewport(0, 0, 1), metrics(0, 0, 400, 300, 2.0));
    const auto presented = [&](std::initializer_list<const char*> selected) {
        return SelectionPresentation::make(snapshot, std::nullopt, ids(selected), frame, {});
    };
    const SelectionPresentation two = presented({"a", "b"});
    EXPECT_TRUE(two.outlines.empty());
    ASSERT_EQ(two.traces.size(), 2u);
    // The selection is an unordered set, so finding "a" first shows that the order of the traces
    // does not come from iterating over it.
    EXPECT_EQ(two.traces[0].id, id("a"));

    // A shape with handles: neither outline nor trace; a locked one shows no handles, so it is outlined.
    EXPECT_EQ(presented({"a"}), SelectionPresentation{});
    const SelectionPresentation lone = presented({"locked"});
    // The locked rectangle has the same kind as "a"; only the lock makes the difference between an
    // empty presentation and one outline.
    ASSERT_EQ(lone.outlines.size(), 1u);
    EXPECT_TRUE(lone.traces.empty());

    // Only a two-point line or arrow whose endpoints can be edited is traced on its own.
    const SelectionPresentation arrow = presented({"arrow"});
    EXPECT_TRUE(arrow.outlines.empty());
    ASSERT_EQ(arrow.traces.size(), 1u);
    // A trace without paths would satisfy the count above and still draw nothing.
    EXPECT_FALSE(arrow.traces[0].viewPaths().empty());
    // Three points make "bent" differ from "arrow", and that alone must take the trace away.
    EXPECT_TRUE(presented({"bent"}).traces.empty());
    EXPECT_EQ(presented({}), SelectionPresentation::empty());
}

// Traces are given in view coordinates, so they go stale when the viewport moves as well as when
// an element does; both are tried here, first apart and then together.
TEST(CanvasProjectionEvents, KeepsSelectionTracesInStepWithTheViewportAndThePreview) {
    ProjectionFixture f(projectionScene());
    f.session.select(ids({"a", "b"}));
    // Asks the projection again on each call, so it sees the presentation as it is now. `at` and
    // `std::get` throw if there is no trace, no path, or a path that does not begin with a Move,
    // so a wrong shape fails the test.
    const auto firstPoint = [&] {
        const SelectionTrace& trace = f.projection->selectionPresentation().traces.at(0);
        const std::vector<GeometryPath> paths = trace.viewPaths();
        const PathCommand& command = paths.at(0).commands.at(0);
        return std::get<PathCommand::Move>(command.variant()).point;
    };
    const auto expectAt = [&](double x, double y) {
        const Point now = firstPoint();
        EXPECT_NEAR(now.x.value(), x, 1e-9);
        EXPECT_NEAR(now.y.value(), y, 1e-9);
    };
    const Point before = firstPoint();
    f.viewportState->setViewport(viewport(-10, 0, 2));
    // A view position is (scene − origin) × zoom. With the origin at −10 and zoom 2, x becomes (x
    // + 10) × 2 and y becomes y × 2.
    expectAt((before.x.value() + 10) * 2, before.y.value() * 2);
    f.preview({{rectangle("a", 30, 10, 50, 40), 0}});
    // The preview moves "a" from x 10 to x 30, so 20 is added to the 10 of the viewport before the
    // zoom: (x + 30) × 2.
    expectAt((before.x.value() + 30) * 2, before.y.value() * 2);
    ASSERT_TRUE(f.store->cancelGesture(GestureID{1}));
    // Cancelling must bring back the committed place under the current viewport, not the position
    // first read.
    expectAt((before.x.value() + 10) * 2, before.y.value() * 2);
}

TEST(CanvasLayerViews, RepaintOnlyWhenTheirOwnGenerationMoved) {
    ProjectionFixture f(projectionScene());
    StaticSceneView staticLayer;
    DraftSceneView draftLayer;
    InteractionView interactionLayer;
    std::array<CanvasLayerView*, 3> layers{&staticLayer, &draftLayer, &interactionLayer};
    // One executor for the canvas, shared by its layers.
    Executor executor(2);
    for (CanvasLayerView* layer : layers) {
        layer->setExecutor(&executor);
        layer->setProjection(f.projection);
        // Each layer starts level with its own counter, so the requests counted below come from
        // the changes made here and not from the set-up.
        layer->setLastConsumedGeneration(layer->consumedGeneration(*f.projection));
    }
    CanvasImage image(400, 300, 2.0);
    const Rect bounds = *Rect::make(0, 0, 400, 300);
    // Stands in for the host: after each change every layer is asked whether its own counter
    // moved, and only those that say yes are drawn.
    const auto redraw = [&] {
        for (CanvasLayerView* layer : layers)
            if (layer->requestDisplayIfNeeded())
                layer->draw(image.context(), bounds);
    };
    // Replaces the fixture's handler, so `f.changes` stands still in this test.
    f.projection->onChange = redraw;
    // The numbers are running totals, in the order static, draft, interaction.
    const auto requests = [&] {
        return std::array<int, 3>{staticLayer.needsDisplayRequests(), draftLayer.needsDisplayRequests(),
                                  interactionLayer.needsDisplayRequests()};
    };

    f.session.select(ids({"a"}));
    EXPECT_EQ(requests(), (std::array<int, 3>{0, 0, 1}));
    f.session.select(ids({"a"}));
    // No marquee was set before, so clearing it is an equal value, just like the repeated
    // selection above, and must not cause a request.
    f.projection->setMarquee(std::nullopt);
    EXPECT_EQ(requests(), (std::array<int, 3>{0, 0, 1}));
    f.session.setGridVisible(false);
    EXPECT_EQ(requests(), (std::array<int, 3>{1, 0, 1}));
    f.projection->invalidateDraftLayer();
    EXPECT_EQ(requests(), (std::array<int, 3>{1, 1, 1}));
    f.viewportState->setViewport(viewport(10, 0, 1));
    EXPECT_EQ(requests(), (std::array<int, 3>{2, 2, 2}));
    // Two requests per layer gave two draws per layer: no request was dropped and no layer was
    // drawn unasked.
    EXPECT_EQ(staticLayer.drawCount() + draftLayer.drawCount() + interactionLayer.drawCount(), 6);

    // A moved cache-reset counter empties the static layer's cache once: the next paint has no hits.
    f.projection->handleStoreEvent(EditorStoreEvent::historyReset());
    // The reset event does not call `onChange`, so no layer has drawn since and the entries of the
    // four scene elements still stand. The layer takes up the reset only inside its next `draw`,
    // which is why that is called by hand below.
    EXPECT_EQ(staticLayer.sceneCache().entryCount(), 4u);
    staticLayer.draw(image.context(), bounds);
    EXPECT_EQ(staticLayer.lastConsumedResetGeneration(), f.projection->cacheResetGeneration());

    // Without its projection a layer still counts its draw passes and draws nothing.
    CanvasImage untouched(400, 300, 2.0);
    const int draws = interactionLayer.drawCount();
    // Dropping the fixture's pointer has to be enough to leave the layer without a projection, so
    // a layer must not keep the projection alive.
    f.projection.reset();
    EXPECT_FALSE(interactionLayer.requestDisplayIfNeeded());
    interactionLayer.draw(untouched.context(), bounds);
    EXPECT_EQ(interactionLayer.drawCount(), draws + 1);
    // Compared with a newly made image, so even a single changed pixel would show.
    EXPECT_TRUE(untouched.bytes() == CanvasImage(400, 300, 2.0).bytes());
}

} // namespace vantiro

namespace vantiro {

// The projection finds committed elements through the preview states' positions and an index of the
// committed scene; a preview whose states stand elsewhere (reordered, or inserted at a taken position)
// must read exactly as the scene-scanning rules do.
TEST(CanvasProjectionEvents, ReadsAPreviewAgainstTheCommittedSceneWhereverItsStatesStand) {
    using namespace EditorTest;
    // Committed positions are box 0, label 1, a 2, b 3 and c 4. "c" is neither selected nor
    // previewed and serves as the element that must stay untouched.
    ProjectionFixture f({naming(rectangle("box", 10, 10, 80, 40), "label"), label("label", "box"),
                         rectangle("a", 100, 10, 50, 40), rectangle("b", 200, 10, 50, 40),
                         rectangle("c", 300, 10, 50, 40)});
    f.session.select(ids({"box", "a", "b"}));
    ASSERT_TRUE(
        f.store->beginGesture(GestureID{1}, "Move",
                              {GestureTarget::existing(id("box")), GestureTarget::existing(id("label")),
                               GestureTarget::existing(id("a")), GestureTarget::existing(id("b")),
                               GestureTarget::insertion(id("new"))}));
    // A copy of the committed label, shifted right by the same 20 points as its box in the preview
    // below, from x 10 to x 30, so that the two stay together.
    Element label = f.store->snapshot().elements[1];
    ElementCommon moved = label.common();
    moved.geometry.frame =
        *Rect::make(moved.geometry.frame.minX().value() + 20, moved.geometry.frame.minY().value(),
                    moved.geometry.frame.width().value(), moved.geometry.frame.height().value());
    // "a" and "b" carry each other's positions, 3 and 2 instead of 2 and 3, and "new" claims
    // position 0, which the box already holds. A lookup trusting the position without comparing
    // ids would take one element for another.
    ASSERT_TRUE(f.store->updateGesture(GestureID{1}, {{naming(rectangle("box", 30, 10, 80, 40), "label"), 0},
                                                      {label.withCommon(std::move(moved)), 1},
                                                      {rectangle("a", 120, 20, 50, 40), 3},
                                                      {rectangle("b", 220, 20, 50, 40), 2},
                                                      {rectangle("new", 0, 100, 20, 20), 0}}));
    const SceneSnapshot& snapshot = f.store->snapshot();
    const std::optional<GesturePreview> preview = f.store->gesturePreview();
    // "new" is absent because there is no committed drawing of it to hide. "label" is present
    // although it is not selected: being previewed is what counts.
    EXPECT_EQ(f.projection->suppressedCommittedIDs(), ids({"box", "label", "a", "b"}));
    const ViewportTransform frame = f.projection->transform();
    // The right-hand side scans the scene with the same preview and selection, so equality shows
    // that the shortcut changes speed only, not the result.
    EXPECT_EQ(f.projection->selectionPresentation(),
              SelectionPresentation::make(snapshot, preview, f.projection->selectedIDs(), frame, {}));
    EXPECT_EQ(f.projection->handleLayout(),
              SelectionHandleLayout::make(f.projection->selection(), snapshot, preview, frame));

    // The draft layer draws what the painter draws over the scene alone.
    DraftSceneView draftLayer;
    draftLayer.setProjection(f.projection);
    CanvasImage drawn(400, 300, 2.0), expected(400, 300, 2.0);
    draftLayer.draw(drawn.context(), *Rect::make(0, 0, 400, 300));
    // All five previewed states are drawn, including the inserted one. This call also fills
    // `expected`, so it must come before the bytes are compared.
    EXPECT_EQ(DraftScenePainter::paint(preview, snapshot, frame, expected.context()).drawnElements, 5);
    EXPECT_EQ(drawn.bytes(), expected.bytes());
}

// The selected states through a position lookup are those of the pass over the scene: committed ones in
// scene order with live preview states in their place (deleted ones left out, a deleted committed element
// brought back by the preview after them), then the selection's elements only the preview holds.
TEST(SelectedElementStatesLookup, GivesTheStatesOfThePassOverTheScene) {
    using namespace EditorTest;
    // Positions count deleted elements too: a 0, gone 1, b 2, c 3 and d 4.
    const SceneSnapshot snapshot = snapshotOf(
        {rectangle("a", 0, 0, 10, 10), rectangle("gone", 0, 0, 10, 10, deletedShape()),
         rectangle("b", 20, 0, 10, 10), rectangle("c", 40, 0, 10, 10), rectangle("d", 60, 0, 10, 10)});
    std::unordered_map<ElementID, std::size_t> positions;
    // Deleted elements go into the index as well; without "gone" the lookup could not tell a
    // revived committed element from one that only the preview holds.
    for (std::size_t index = 0; index < snapshot.elements.size(); ++index)
        positions.emplace(snapshot.elements[index].id(), index);
    // Returns nothing for an id the scene does not hold, as for "extra" and "missing", rather than
    // some position past the end.
    const auto lookup = [&](const ElementID& found) -> std::optional<std::size_t> {
        const auto entry = positions.find(found);
        return entry == positions.end() ? std::nullopt : std::optional(entry->second);
    };
    // Each state is a trap for a position lookup: "extra" stands past the end of the scene, "c"
    // appears twice with one wrong position, "gone" is brought back to life and "b" is deleted.
    // With everything selected, the rule above gives a, c, gone, extra.
    const GesturePreview preview{GestureID{1},
                                 "Move",
                                 {{rectangle("extra", 5, 5, 10, 10), 9},
                                  {rectangle("c", 45, 5, 10, 10), 0},
                                  {rectangle("gone", 5, 5, 10, 10), 1},
                                  {rectangle("b", 25, 5, 10, 10, deletedShape()), 2},
                                  {rectangle("c", 46, 6, 10, 10), 3}}};
    // Besides the mixed selection there is one in which the preview touches nothing, one for the
    // doubled "c", one for the revived element, one id found nowhere, and an empty set.
    const std::vector<std::unordered_set<ElementID>> selections{ids({"a", "b", "c", "gone", "extra"}),
                                                                ids({"d", "a"}),
                                                                ids({"c"}),
                                                                ids({"gone"}),
                                                                ids({"missing"}),
                                                                {}};
    // Each selection is compared without and with the preview, which makes twelve comparisons.
    for (const std::unordered_set<ElementID>& selection : selections)
        for (const std::optional<GesturePreview>& live :
             {std::optional<GesturePreview>(), std::optional(preview)})
            EXPECT_EQ(SelectedElementStates::of(snapshot, selection, live, lookup),
                      SelectedElementStates::of(snapshot, selection, live))
                << selection.size() << (live ? " with the preview" : "");
}

} // namespace vantiro

namespace vantiro {

// The projection asks for the binding stub only of a single selected arrow with a bound end, and finds
// the hint's target through its index: both must stay what the rules over the whole scene give.
TEST(CanvasProjectionEvents, KeepsTheBindingStubAndHintOfTheRulesOverTheScene) {
    using namespace EditorTest;
    // The start of "arrow" is bound at 0.5, 0.5 of "box", which is its centre: 10 + 80 / 2 = 50
    // and 10 + 60 / 2 = 40, the same as its stored start point. "free" is an arrow without any
    // binding.
    ProjectionFixture f({namingArrow(rectangle("box", 10, 10, 80, 60), "arrow"),
                         rectangle("plain", 200, 10, 40, 40),
                         arrowBetween("arrow", point(50, 40), point(300, 200), orbitBinding("box", 0.5, 0.5)),
                         arrowBetween("free", point(10, 200), point(100, 250))});
    // Selects, then compares the projection's stub and handles with the rules run over the whole
    // scene. The target state is read from the projection because an earlier hint check may have
    // left one set.
    const auto expectStubOfTheRules = [&](std::initializer_list<const char*> selected, bool present) {
        f.session.select(ids(selected));
        const std::optional<ArrowBindingStub> expected =
            ArrowBindingStub::forSelection(f.store->snapshot(), ids(selected), f.store->gesturePreview(),
                                           f.projection->transform(), f.projection->arrowTargetState());
        // Without this check, two missing stubs would count as agreement even where a stub is
        // required.
        EXPECT_EQ(expected.has_value(), present) << *selected.begin();
        EXPECT_EQ(f.projection->arrowBindingStub(), expected) << *selected.begin();
        EXPECT_EQ(f.projection->handleLayout(),
                  SelectionHandleLayout::make(f.projection->selection(), f.store->snapshot(),
                                              f.store->gesturePreview(), f.projection->transform()));
    };
    // Makes `target` the arrow's target at its centre and expects the hint at `sceneAnchor` in
    // view coordinates, or no hint when that is empty.
    const auto expectHintAt = [&](const char* target, std::optional<Point> sceneAnchor) {
        f.projection->setArrowTargetState(ArrowTargetState{id(target), point(0.5, 0.5)});
        const std::optional<ArrowBindingHint>& hint = f.projection->arrowBindingHint();
        // Has to be an ASSERT, since the hint is dereferenced below whenever an anchor is
        // expected.
        ASSERT_EQ(hint.has_value(), sceneAnchor.has_value()) << target;
        if (sceneAnchor) {
            EXPECT_EQ(hint->viewAnchor, *f.projection->transform().sceneToView(*sceneAnchor)) << target;
        }
    };
    // The bound end's stub anchor and handle stand where a copy of the scene with the preview laid over
    // it puts the anchor.
    const auto expectAnchorOfTheSceneCopy = [&] {
        f.session.select(ids({"arrow"}));
        // Builds the slow but plain answer: a complete scene with the preview already in it, from
        // which the anchor is read as if everything were committed.
        const SceneSnapshot copy =
            ArrowBindingDraftContext::overlay(f.store->snapshot(), f.store->gesturePreview());
        const Element* arrow = SnapshotLinkage(copy).find(id("arrow"));
        ASSERT_NE(arrow, nullptr);
        const auto anchors = ArrowBindingDraftContext::boundAnchorLocations(*arrow, copy);
        // Only the start of the arrow is bound, so exactly one anchor is expected and
        // `at(LinearEndpoint::start)` finds it.
        ASSERT_EQ(anchors.size(), 1u);
        const Point viewAnchor = *f.projection->transform().sceneToView(anchors.at(LinearEndpoint::start));
        ASSERT_TRUE(f.projection->arrowBindingStub().has_value());
        ASSERT_EQ(f.projection->arrowBindingStub()->ends.size(), 1u);
        EXPECT_EQ(f.projection->arrowBindingStub()->ends[0].viewAnchor, viewAnchor);
        ASSERT_TRUE(f.projection->handleLayout() && f.projection->handleLayout()->linearLayout());
        // The handle must stand on the very same point as the stub, or the two would be drawn
        // apart.
        EXPECT_EQ(f.projection->handleLayout()->linearLayout()->handle(LinearEndpoint::start)->viewCenter,
                  viewAnchor);
    };
    expectStubOfTheRules({"arrow"}, true);
    expectAnchorOfTheSceneCopy();
    // Three ways to have no stub: an arrow with no bound end, a shape that is not an arrow, and a
    // bound arrow that is not selected alone.
    expectStubOfTheRules({"free"}, false);
    expectStubOfTheRules({"box"}, false);
    expectStubOfTheRules({"arrow", "free"}, false);
    expectHintAt("box", point(50, 40));
    // An id that no element carries gives no hint instead of failing.
    expectHintAt("missing", std::nullopt);

    // The bound shape moves in a preview: the stub, the arrow's handles and the hint follow it; a target
    // the preview deletes shows no hint.
    f.preview({{namingArrow(rectangle("box", 30, 10, 80, 60), "arrow"), 0},
               {rectangle("plain", 200, 10, 40, 40, deletedShape()), 1}});
    // The arrow itself has no preview state and keeps its stored start at (50, 40), so the stub
    // can follow only by reading the box from the preview.
    expectStubOfTheRules({"arrow"}, true);
    expectAnchorOfTheSceneCopy();
    // The box now starts at x 30, so its centre is 30 + 80 / 2 = 70, with y unchanged at 40.
    expectHintAt("box", point(70, 40));
    expectHintAt("plain", std::nullopt);
}

} // namespace vantiro
