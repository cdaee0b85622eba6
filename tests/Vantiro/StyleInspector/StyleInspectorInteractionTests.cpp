/*
 * Checks the gate between the inspector's controls and the operations that change styles. The
 * first tests put recording callbacks behind the interaction, to see which opacity phases get
 * through, in what order, and how the active flag follows the answers. The section test then fixes
 * the order in which fields are shown. The last group runs the same interaction over a real store
 * and session, where a drag must end as one undo step or leave no trace, and where choices go to
 * the tool defaults when nothing is selected.
 */
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"
#include "Vantiro/StyleInspector/StyleInspectorSection.hpp"
#include "tests/Vantiro/StyleInspector/StyleInspectorTestSupport.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantiro {

namespace {

using StyleInspectorTest::percent;
using StyleInspectorTest::StyleInspectorWindow;

// Records every operation the interaction reaches; begin and cancel answer as told.
struct RecordingOperations {
    // Calls in order of arrival. Each one is recorded before its answer is given, so a refused
    // begin or cancel is listed too.
    std::vector<std::string> calls;
    bool beginAnswer = true;
    bool cancelAnswer = true;
    bool dispatchAnswer = true;

    // The callbacks hold a pointer to this object, so it must outlive the interaction and stay at
    // the same address. They read the answers when called, so a test may change an answer later.
    StyleInspectorInteraction make() {
        return StyleInspectorInteraction(
            [this](const StyleCommandInvocation& invocation) {
                calls.push_back("dispatch " + invocation.label());
                return dispatchAnswer;
            },
            [this] {
                calls.push_back("begin");
                return beginAnswer;
            },
            [this](Opacity opacity) { calls.push_back("update " + std::to_string(opacity.value().value())); },
            [this] { calls.push_back("commit"); },
            [this] {
                calls.push_back("cancel");
                return cancelAnswer;
            });
    }
};

TEST(StyleInspectorInteraction, OpacityPhasesPassOnlyInOrder) {
    struct Step {
        StyleOpacityPhase phase;
        // What handleOpacity should return for this phase; activeAfter is the gesture flag
        // straight after it.
        bool answer;
        bool activeAfter;
    };
    struct Case {
        const char* label;
        bool beginAnswer;
        bool cancelAnswer;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    const StyleOpacityPhase begin = StyleOpacityPhase::begin();
    const StyleOpacityPhase commit = StyleOpacityPhase::commit();
    const StyleOpacityPhase cancel = StyleOpacityPhase::cancel();
    const StyleOpacityPhase update40 = StyleOpacityPhase::update(percent(40));
    // A refused begin leaves the gesture idle, so the commit after it is turned away before
    // reaching its callback. A refused cancel leaves the gesture active, so a commit can still end
    // it. std::to_string writes six decimals, hence "update 40.000000".
    const Case cases[] = {
        {"a whole drag",
         true,
         true,
         {{begin, true, true}, {update40, true, true}, {commit, true, false}},
         {"begin", "update 40.000000", "commit"}},
        {"a second begin reaches nothing",
         true,
         true,
         {{begin, true, true}, {begin, false, true}},
         {"begin"}},
        {"update while idle", true, true, {{update40, false, false}}, {}},
        {"refused begin, then commit",
         false,
         true,
         {{begin, false, false}, {commit, false, false}},
         {"begin"}},
        {"refused cancel keeps the drag; commit still ends it",
         true,
         false,
         {{begin, true, true}, {cancel, false, true}, {commit, true, false}},
         {"begin", "cancel", "commit"}},
        {"accepted cancel", true, true, {{begin, true, true}, {cancel, true, false}}, {"begin", "cancel"}},
        {"cancel while idle", true, true, {{cancel, false, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingOperations operations;
        operations.beginAnswer = c.beginAnswer;
        operations.cancelAnswer = c.cancelAnswer;
        // Made after the recorder and so destroyed before it, as its callbacks point there.
        StyleInspectorInteraction interaction = operations.make();
        EXPECT_FALSE(interaction.isOpacityGestureActive());
        for (const Step& step : c.steps) {
            EXPECT_EQ(interaction.handleOpacity(step.phase), step.answer);
            EXPECT_EQ(interaction.isOpacityGestureActive(), step.activeAfter);
        }
        // The whole list is compared, so a phase that was answered with false but still reached a
        // callback would show up here.
        EXPECT_EQ(operations.calls, c.calls);
    }
}

TEST(StyleInspectorInteraction, CommitSeesTheFlagAlreadyCleared) {
    // Starts as true, so the last check also fails if the commit callback is not run at all.
    bool activeDuringCommit = true;
    // The commit callback has to ask the interaction it is being passed to, so it goes through a
    // pointer that is filled in once the object exists and before the first phase.
    StyleInspectorInteraction* self = nullptr;
    StyleInspectorInteraction interaction(
        [](const StyleCommandInvocation&) { return true; }, [] { return true; }, [](Opacity) {},
        [&] { activeDuringCommit = self->isOpacityGestureActive(); }, [] { return true; });
    self = &interaction;
    ASSERT_TRUE(interaction.handleOpacity(StyleOpacityPhase::begin()));
    ASSERT_TRUE(interaction.handleOpacity(StyleOpacityPhase::commit()));
    EXPECT_FALSE(activeDuringCommit);
}

TEST(StyleInspectorInteraction, CancelActiveOpacityGesture) {
    RecordingOperations idle;
    StyleInspectorInteraction idleInteraction = idle.make();
    // With no drag running there is nothing left to cancel, and that counts as success. A cancel
    // phase sent to handleOpacity while idle answers false instead.
    EXPECT_TRUE(idleInteraction.cancelActiveOpacityGesture());
    EXPECT_TRUE(idle.calls.empty());

    RecordingOperations refusing;
    refusing.cancelAnswer = false;
    StyleInspectorInteraction refused = refusing.make();
    ASSERT_TRUE(refused.handleOpacity(StyleOpacityPhase::begin()));
    EXPECT_FALSE(refused.cancelActiveOpacityGesture());
    EXPECT_TRUE(refused.isOpacityGestureActive());
    // The flag stayed set after the refusal, so a second try reaches the cancel callback again and
    // this time ends the gesture.
    refusing.cancelAnswer = true;
    EXPECT_TRUE(refused.cancelActiveOpacityGesture());
    EXPECT_FALSE(refused.isOpacityGestureActive());
    EXPECT_EQ(refusing.calls, (std::vector<std::string>{"begin", "cancel", "cancel"}));
}

TEST(StyleInspectorSection, SectionsHoldEveryFieldOnceInOrder) {
    // Indexed in step with allCases, so a new section needs its title here at the same position.
    const std::vector<std::string> titles{"Appearance", "Stroke", "Text", "Arrowheads"};
    std::vector<StyleField> fields;
    for (std::size_t i = 0; i < StyleInspectorSections::allCases.size(); ++i) {
        const StyleInspectorSection section = StyleInspectorSections::allCases[i];
        EXPECT_EQ(StyleInspectorSections::title(section), titles[i]);
        for (StyleField field : StyleInspectorSections::fields(section))
            fields.push_back(field);
    }
    EXPECT_EQ(StyleInspectorSections::accessibilityIdentifier(StyleInspectorSection::text),
              "style.inspector.section.text");
    EXPECT_EQ(StyleInspectorSections::accessibilityIdentifier(StyleInspectorSection::arrowheads),
              "style.inspector.section.arrowheads");
    // The row order of the inspector: the fields' own order but for opacity, the last appearance row.
    const std::vector<StyleField> expected{StyleField::strokeColor,
                                           StyleField::backgroundColor,
                                           StyleField::fillStyle,
                                           StyleField::opacity,
                                           StyleField::strokeWidth,
                                           StyleField::strokeStyle,
                                           StyleField::freeDrawVariability,
                                           StyleField::textColor,
                                           StyleField::textSize,
                                           StyleField::textFont,
                                           StyleField::textAlign,
                                           StyleField::verticalAlign,
                                           StyleField::startArrowhead,
                                           StyleField::endArrowhead};
    // Comparing the joined list catches a field that is missing, held by two sections or out of
    // order.
    EXPECT_EQ(fields, expected);
}

// The interaction as the window binds it, over the real store, session and style command actions.

TEST(StyleInspectorInteractionOnAStore, AChoiceIsOneUndoableStepNamedByItsField) {
    VantiroTest::ensureApplication();
    StyleInspectorWindow window;
    window.select({"r1", "r2"});
    EXPECT_TRUE(
        window.interaction->dispatchAction(StyleCommandInvocation::strokeStyle(StrokeStyleOption::dashed)));
    // Two elements changed, yet undo takes them back in one step.
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_EQ(window.undoLabel(), "Stroke Style");
    for (const char* identifier : {"r1", "r2"})
        EXPECT_EQ(window.element(identifier).common().style.strokeStyle().kind(), StrokeStyle::Kind::dashed);
    // The false is the fallback flag: the value was read from the selected elements.
    EXPECT_EQ(window.projection().strokeStyle,
              StyleFieldState<StrokeStyleOption>::uniform(StrokeStyleOption::dashed, false));

    // The same choice again changes nothing and still counts as run.
    EXPECT_TRUE(
        window.interaction->dispatchAction(StyleCommandInvocation::strokeStyle(StrokeStyleOption::dashed)));
    // A choice that is already in force adds no history entry, so one undo is enough to get back
    // to solid.
    EXPECT_EQ(window.undoCount(), 1);
    ASSERT_TRUE(window.store->undo());
    EXPECT_EQ(window.element("r1").common().style.strokeStyle().kind(), StrokeStyle::Kind::solid);
}

TEST(StyleInspectorInteractionOnAStore, AnOpacityDragIsOneStepAndCancelRestores) {
    VantiroTest::ensureApplication();
    StyleInspectorWindow window;
    window.select({"r1"});
    StyleInspectorInteraction& interaction = *window.interaction;

    ASSERT_TRUE(interaction.handleOpacity(StyleOpacityPhase::begin()));
    EXPECT_TRUE(interaction.handleOpacity(StyleOpacityPhase::update(percent(60))));
    EXPECT_TRUE(interaction.handleOpacity(StyleOpacityPhase::update(percent(30))));
    EXPECT_TRUE(interaction.handleOpacity(StyleOpacityPhase::commit()));
    // Two updates and a commit make a single step that holds the last value, 30. The unselected r2
    // keeps its 100.
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_EQ(window.undoLabel(), "Opacity");
    EXPECT_EQ(window.element("r1").common().style.opacity(), percent(30));
    EXPECT_EQ(window.element("r2").common().style.opacity(), percent(100));

    // Taken after the first drag was committed, so an equal revision below shows that the
    // cancelled drag to 80 committed nothing.
    const StoreRevision before = window.store->committedRevision();
    ASSERT_TRUE(interaction.handleOpacity(StyleOpacityPhase::begin()));
    EXPECT_TRUE(interaction.handleOpacity(StyleOpacityPhase::update(percent(80))));
    EXPECT_TRUE(interaction.cancelActiveOpacityGesture());
    EXPECT_FALSE(interaction.isOpacityGestureActive());
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_EQ(window.element("r1").common().style.opacity(), percent(30));
    EXPECT_EQ(window.store->committedRevision(), before);
}

TEST(StyleInspectorInteractionOnAStore, ACommandRefusedDuringADragAnswersFalse) {
    VantiroTest::ensureApplication();
    StyleInspectorWindow window;
    window.select({"r1"});
    // The open gesture is what makes the store refuse the fill style below; dispatchAction passes
    // that on as false.
    ASSERT_TRUE(window.interaction->handleOpacity(StyleOpacityPhase::begin()));
    EXPECT_FALSE(
        window.interaction->dispatchAction(StyleCommandInvocation::fillStyle(FillStyleOption::zigzag)));
    EXPECT_TRUE(window.interaction->handleOpacity(StyleOpacityPhase::cancel()));
    // Neither the refused command nor the cancelled drag left a history entry.
    EXPECT_EQ(window.undoCount(), 0);
}

TEST(StyleInspectorInteractionOnAStore, NothingSelectedWritesTheToolsDefaults) {
    VantiroTest::ensureApplication();
    // With a drawing tool and an empty selection, commands and opacity phases act on the drawing
    // defaults instead of on elements.
    StyleInspectorWindow window(ToolID::rectangle);
    EXPECT_TRUE(
        window.interaction->dispatchAction(StyleCommandInvocation::fillStyle(FillStyleOption::zigzag)));
    EXPECT_EQ(window.defaults.drawingDefaults().fillStyle, FillStyleOption::zigzag);
    ASSERT_TRUE(window.interaction->handleOpacity(StyleOpacityPhase::begin()));
    EXPECT_TRUE(window.interaction->handleOpacity(StyleOpacityPhase::update(percent(20))));
    EXPECT_TRUE(window.interaction->handleOpacity(StyleOpacityPhase::cancel()));
    // The update to 20 is taken back by the cancel, so the default opacity is 100 again.
    EXPECT_EQ(window.defaults.drawingDefaults().opacity, percent(100));
    // Changes to the defaults are not document edits and leave the undo history alone.
    EXPECT_EQ(window.undoCount(), 0);
}

} // namespace

} // namespace vantiro
