/*
 * Runs style commands on small editor windows and checks what they leave behind in the elements,
 * the undo history and the defaults for the next drawn shape. With nothing selected, only the
 * active tool's defaults can change. With a selection, the affected elements are rewritten in one
 * undo step and the defaults follow. Commands on text also lay it out again, which can move on to
 * the container of a label. When planning fails or the store refuses the transaction, the defaults
 * stay as they were and the failure is logged.
 */
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleCommandTelemetry.hpp"
#include "DrawEditor/Style/StyleMutationPlanner.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"
#include "tests/DrawEditor/Style/StyleTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

using namespace EditorTest;

// Prints as "#e03131", the lower-case form the tests below compare stored strokes with.
const StyleColor styleRed = StyleColor::rgb(0xe0, 0x31, 0x31);

// Narrows the sink to the style category, so records from other parts of the editor cannot upset
// the counts.
std::vector<Log::Record> styleRecords(const Log::TestSink& sink) {
    return sink.records("com.vantiro.mac.editor", "style");
}

TEST(StyleCommandActions, NothingSelectedWritesOnlyTheActiveToolsDefaults) {
    struct Case {
        const char* label;
        ToolID tool;
        StyleCommandInvocation invocation;
        StyleCommandOutcome outcome;
    };
    const Case cases[] = {
        {"hand tool", ToolID::hand, StyleCommandInvocation::strokeColor(styleRed),
         StyleCommandOutcome::noChange()},
        {"text size is no rectangle field", ToolID::rectangle,
         StyleCommandInvocation::textSize(TextSizeOption::large), StyleCommandOutcome::noChange()},
        {"pencil background", ToolID::pencil, StyleCommandInvocation::backgroundColor(styleRed),
         StyleCommandOutcome::updatedDefaults()},
        {"text tool stroke colour", ToolID::text, StyleCommandInvocation::strokeColor(styleRed),
         StyleCommandOutcome::updatedDefaults()},
        {"arrow tool end arrowhead", ToolID::arrow,
         StyleCommandInvocation::arrowhead(ArrowheadEnd::end, ArrowheadOption::triangle),
         StyleCommandOutcome::updatedDefaults()},
        {"line tool start arrowhead", ToolID::line,
         StyleCommandInvocation::arrowhead(ArrowheadEnd::start, ArrowheadOption::dot),
         StyleCommandOutcome::updatedDefaults()},
        {"vertical alignment has no default", ToolID::text,
         StyleCommandInvocation::verticalAlign(VerticalAlignOption::top), StyleCommandOutcome::noChange()},
    };
    const auto sink = std::make_shared<Log::TestSink>();
    // Installed before the loop so that a record logged by any of these commands would be caught;
    // a command that changes nothing is not a failure and must log nothing.
    const Log::ScopedSink guard(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new window for each case keeps the defaults written by one from reaching the next. Its
        // rectangle is not selected and must stay untouched.
        StyleWindow window({rectangle("r", 0, 0, 10, 10)}, c.tool);
        const auto outcome = window.actions().perform(c.invocation);
        // A command without effect still succeeds; noChange is an outcome, not an error.
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(window.undoCount(), 0);
        // The revision is still the initial one, so not even an empty transaction was committed.
        EXPECT_EQ(window.store->committedRevision(), StoreRevision{});
    }
    EXPECT_TRUE(styleRecords(*sink).empty());

    // Which slot each wrote.
    const DrawingDefaults& standard = DrawingDefaults::standard();
    StyleWindow text({}, ToolID::text);
    ASSERT_TRUE(text.actions().perform(StyleCommandInvocation::strokeColor(styleRed)));
    // The text tool sends a stroke colour to the text colour slot and leaves the stroke slot for
    // shapes alone.
    EXPECT_EQ(text.defaults.drawingDefaults().textColor, styleRed);
    EXPECT_EQ(text.defaults.drawingDefaults().strokeColor, standard.strokeColor);
    StyleWindow arrow({}, ToolID::arrow);
    ASSERT_TRUE(arrow.actions().perform(
        StyleCommandInvocation::arrowhead(ArrowheadEnd::end, ArrowheadOption::triangle)));
    EXPECT_EQ(arrow.defaults.drawingDefaults().arrowArrowheads.end, ArrowheadOption::triangle);
    // Arrows and lines keep separate default pairs, so writing the arrow's pair must not reach the
    // line's, and the reverse is checked below.
    EXPECT_EQ(arrow.defaults.drawingDefaults().lineArrowheads, standard.lineArrowheads);
    StyleWindow line({}, ToolID::line);
    ASSERT_TRUE(
        line.actions().perform(StyleCommandInvocation::arrowhead(ArrowheadEnd::start, ArrowheadOption::dot)));
    EXPECT_EQ(line.defaults.drawingDefaults().lineArrowheads.start, ArrowheadOption::dot);
    EXPECT_EQ(line.defaults.drawingDefaults().arrowArrowheads, standard.arrowArrowheads);
}

TEST(StyleCommandActions, RestylesTheSelectionAsOneStepAndTheNextShapeContinuesTheStyle) {
    StyleWindow window({rectangle("a", 0, 0, 10, 10), rectangle("b", 20, 0, 10, 10),
                        withStrokeColor(rectangle("c", 40, 0, 10, 10), "#E03131"),
                        rectangle("other", 60, 0, 10, 10)});
    window.session->select(ids({"a", "b", "c"}));
    const StyleCommandActions actions = window.actions();
    EXPECT_TRUE(actions.isApplicable(StyleCommandInvocation::strokeColor(styleRed)));
    // The selection holds rectangles only, and none of them has a text size.
    EXPECT_FALSE(actions.isApplicable(StyleCommandInvocation::textSize(TextSizeOption::large)));

    const auto outcome = actions.perform(StyleCommandInvocation::strokeColor(styleRed));
    ASSERT_TRUE(outcome);
    // "c" already shows the colour in upper-case digits: only two are rewritten.
    EXPECT_EQ(*outcome, StyleCommandOutcome::performed(2));
    // Both rewrites belong to one step, so a single undo takes them back together.
    EXPECT_EQ(window.undoCount(), 1);
    EXPECT_EQ(window.undoLabel(), "Stroke Color");
    for (const char* id : {"a", "b"}) {
        EXPECT_EQ(window.element(id).common().style.strokeColor().rawValue, "#e03131");
        // "other" was not selected and serves as the yardstick: a rewritten element moves up by
        // exactly one version.
        EXPECT_EQ(window.element(id).common().version, window.element("other").common().version + 1);
    }
    // The element is skipped because the colours are compared, not their spelling, so its
    // upper-case text survives.
    EXPECT_EQ(window.element("c").common().style.strokeColor().rawValue, "#E03131");
    EXPECT_EQ(window.element("other").common().style.strokeColor(),
              rectangle("x", 0, 0, 1, 1).common().style.strokeColor());
    // The next rectangle drawn takes the colour.
    EXPECT_EQ(window.defaults.drawingDefaults().shapeStyle().strokeColor().rawValue, "#e03131");
    // The selection now holds both spellings of the colour and must still read as uniform.
    EXPECT_EQ(actions.projection().strokeColor, StyleFieldState<StyleColor>::uniform(styleRed, false));

    // Again: nothing to rewrite and the defaults already agree.
    const auto again = actions.perform(StyleCommandInvocation::strokeColor(styleRed));
    ASSERT_TRUE(again);
    // Needs both conditions: had the defaults differed, the command would have had something to
    // write even with the elements unchanged.
    EXPECT_EQ(*again, StyleCommandOutcome::noChange());
    EXPECT_EQ(window.undoCount(), 1);
    ASSERT_TRUE(window.store->undo());
    EXPECT_EQ(window.element("a").common().style.strokeColor().rawValue, "#1e1e1e");
}

TEST(StyleCommandActions, ArrowheadsGoToTheDefaultPairOfEachKindOfLineTouched) {
    StyleWindow window({linearThrough("arrow", {point(0, 0), point(50, 0)}),
                        linearThrough("line", {point(0, 20), point(50, 20)}, {.arrow = false}),
                        rectangle("r", 0, 40, 10, 10)});
    // The rectangle has no arrowheads and is passed over, so two elements are rewritten out of
    // three selected.
    window.session->select(ids({"arrow", "line", "r"}));
    const auto outcome = window.actions().perform(
        StyleCommandInvocation::arrowhead(ArrowheadEnd::start, ArrowheadOption::bar));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, StyleCommandOutcome::performed(2));
    EXPECT_EQ(window.undoLabel(), "Start Arrowhead");
    EXPECT_EQ(window.element("arrow").kind().asLinear()->startArrowhead(), Arrowhead(Arrowhead::Kind::bar));
    // The end the change did not address keeps its arrowhead.
    EXPECT_EQ(window.element("arrow").kind().asLinear()->endArrowhead(),
              linearThrough("arrow", {point(0, 0), point(50, 0)}).kind().asLinear()->endArrowhead());
    // One arrow and one plain line were touched, so the start arrowhead goes into both default
    // pairs.
    EXPECT_EQ(window.defaults.drawingDefaults().arrowArrowheads.start, ArrowheadOption::bar);
    EXPECT_EQ(window.defaults.drawingDefaults().lineArrowheads.start, ArrowheadOption::bar);

    // With no line in the selection there is nothing to rewrite, and the defaults must not take
    // the arrowhead either.
    StyleWindow shapes({rectangle("r", 0, 40, 10, 10)});
    shapes.session->select(ids({"r"}));
    const auto none = shapes.actions().perform(
        StyleCommandInvocation::arrowhead(ArrowheadEnd::start, ArrowheadOption::bar));
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, StyleCommandOutcome::noChange());
    EXPECT_EQ(shapes.defaults.drawingDefaults(), DrawingDefaults::standard());
}

TEST(StyleCommandActions, TextSizeLaysStandaloneTextsOutAgainAndGrowsLabelContainers) {
    // The box names its label and the label names the box; the link has to hold in both directions
    // for the text to count as a label.
    const Element box = naming(rectangle("box", 100, 100, 120, 40), "box-label");
    const Element boxLabel = label("box-label", "box");
    const Element note = laidOutText("note", 10, 20, "Hello there");
    const Element wrapped = laidOutText("wrapped", 10, 200, "Hello there friend", 90.0);
    StyleWindow window({box, boxLabel, note, wrapped});
    // The label itself is not selected; the command reaches it through its container.
    window.session->select(ids({"box", "note", "wrapped"}));
    const auto outcome =
        window.actions().perform(StyleCommandInvocation::textSize(TextSizeOption::extraLarge));
    ASSERT_TRUE(outcome) << "text size failed";
    EXPECT_EQ(window.undoLabel(), "Text Size");
    EXPECT_EQ(window.undoCount(), 1);

    // The auto-resizing text keeps its top-left corner and takes its laid-out size at 36.
    const Element& grown = window.element("note");
    const TextElement& grownText = *grown.kind().asText();
    EXPECT_EQ(grownText.fontSize().value(), 36.0);
    EXPECT_EQ(grown.common().geometry.frame.origin(), note.common().geometry.frame.origin());
    EXPECT_GT(grown.common().geometry.frame.width().value(), note.common().geometry.frame.width().value());
    // The text as typed is kept apart from the laid-out text, so a new layout must leave it alone.
    EXPECT_EQ(grownText.originalText(), "Hello there");
    EXPECT_TRUE(grownText.autoResize());

    // The fixed-width text keeps its width and wraps anew, taller.
    const Element& rewrapped = window.element("wrapped");
    // Its width of 90 was fixed when it was laid out, so larger letters can only add height.
    EXPECT_EQ(rewrapped.common().geometry.frame.width(), wrapped.common().geometry.frame.width());
    EXPECT_GT(rewrapped.common().geometry.frame.height().value(),
              wrapped.common().geometry.frame.height().value());
    // This is the laid-out text, which changes because the lines break at other places.
    EXPECT_NE(rewrapped.kind().asText()->text(), wrapped.kind().asText()->text());

    // The label grew past its container, which grew downwards from its top edge.
    const Element& container = window.element("box");
    EXPECT_EQ(window.element("box-label").kind().asText()->fontSize().value(), 36.0);
    EXPECT_EQ(container.common().geometry.frame.origin(), box.common().geometry.frame.origin());
    // The box started 40 high, too low for the label at its new size.
    EXPECT_GT(container.common().geometry.frame.height().value(), 40.0);
    // Four elements are rewritten: the two standalone texts, the label, and the box because it had
    // to grow.
    EXPECT_EQ(*outcome, StyleCommandOutcome::performed(4));
    EXPECT_EQ(window.defaults.drawingDefaults().textSize, TextSizeOption::extraLarge);
}

// A label on an arrow with three points has no midpoint to sit on; it keeps its centre, and the rest of
// the selection is restyled with it.
TEST(StyleCommandActions, TypographyOverASelectionHoldingABentArrowsLabelRestylesItAll) {
    const Element bent = naming(arrowThrough("k", {point(0, 0), point(100, 200), point(300, 0)}), "k-label");
    const Element bentLabel = label("k-label", "k");
    const Element note = laidOutText("note", 10, 300, "Hello there");
    struct Case {
        const char* label;
        StyleCommandInvocation invocation;
    };
    // Size and font both force a new layout, so each must cope with the label on the bent arrow.
    const Case cases[] = {
        {"text size", StyleCommandInvocation::textSize(TextSizeOption::extraLarge)},
        {"font", StyleCommandInvocation::textFont(TextFontOption::comicShanns)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from the same untouched elements, which also serve as the reference for
        // the comparisons below.
        StyleWindow window({bent, bentLabel, note});
        window.session->select(ids({"k", "note"}));
        const auto outcome = window.actions().perform(c.invocation);
        ASSERT_TRUE(outcome) << "the restyle failed";
        // The label and the note are counted; the arrow was selected too but is not rewritten.
        EXPECT_EQ(*outcome, StyleCommandOutcome::performed(2));
        const Element& restyled = window.element("k-label");
        EXPECT_NE(restyled.kind().asText(), nullptr);
        // Comparing the whole payload shows that the label was really restyled and not skipped on
        // account of its arrow.
        EXPECT_NE(restyled.kind(), bentLabel.kind());
        EXPECT_NE(window.element("note").kind(), note.kind());
        const Point centre = *restyled.common().geometry.frame.center();
        // The label's centre stays at (30, 20) while its size changes; the tolerance allows for
        // rounding when the frame is placed round that centre.
        EXPECT_NEAR(centre.x.value(), 30, 1e-9);
        EXPECT_NEAR(centre.y.value(), 20, 1e-9);
    }
}

TEST(StyleCommandActions, PlanningStaysPureAndRepeatable) {
    const std::vector<Element> scene{rectangle("r", 0, 0, 10, 10), laidOutText("t", 0, 40, "Hi")};
    StyleWindow window(scene);
    window.session->select(ids({"r", "t"}));
    const auto invocation = StyleCommandInvocation::opacity(*Opacity::make(*Scalar::make(40)));
    // Preparing only builds the plan and does not carry it out, so it can be called twice against
    // the same scene.
    const auto first = window.actions().prepare(invocation);
    const auto second = window.actions().prepare(invocation);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->label, "Opacity");
    EXPECT_EQ(first->replacementCount(), 2u);
    // Two plans were made and the store has still committed nothing.
    EXPECT_EQ(window.store->committedRevision(), StoreRevision{});
    // The store's counting random source moved on between the two plans: the nonces differ.
    EXPECT_NE(*first, *second);

    // The rectangle already has the default opacity, so no replacement is made. The empty optional
    // is a successful answer and not a failure.
    const std::optional<Element> same = VANTIRO_MUST(
        StyleMutationPlanner::opacityReplacement(scene[0], Opacity::defaults(), window.store->providers()));
    EXPECT_FALSE(same.has_value());
}

TEST(StyleCommandActions, AFailedCommandWritesNothingAndLogsItsCategory) {
    // One sink serves both failures below, so their records appear in the order the commands ran.
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);

    // During a live gesture the store refuses the transaction.
    StyleWindow busy(
        {rectangle("a", 0, 0, 10, 10), rectangle("b", 20, 0, 10, 10), rectangle("c", 40, 0, 10, 10)});
    busy.session->select(ids({"a", "b", "c"}));
    // The gesture is left open on purpose: it has to be live when the command tries its
    // transaction.
    ASSERT_TRUE(busy.store->beginGesture(GestureID{7}, "Move", {GestureTarget::existing(id("a"))}));
    const auto refused = busy.actions().perform(StyleCommandInvocation::fillStyle(FillStyleOption::hachure));
    ASSERT_FALSE(refused);
    // The error can hold several kinds; this one comes from the store's perform call and not from
    // planning.
    EXPECT_TRUE(refused.error().holds<PerformError>());
    // The defaults must not run ahead of the elements: if the store refuses, the next shape must
    // not take the new fill style either.
    EXPECT_EQ(busy.defaults.drawingDefaults(), DrawingDefaults::standard());

    // A text layout that fails ends the plan: nothing is written.
    auto failing = fixedAdvanceLayout();
    // Both layout steps are made to fail, so the result does not depend on which one the command
    // asks for first.
    failing->failsMeasuring = true;
    failing->failsPresentation = true;
    StyleWindow window({laidOutText("t", 0, 0, "Hi")});
    window.session->select(ids({"t"}));
    // Put together by hand to pass in the failing layout, with the session, store and defaults
    // still those of the window, so the checks below can read them.
    const StyleCommandActions actions{*window.session, *window.store, window.defaults, *failing};
    const auto failed = actions.perform(StyleCommandInvocation::textSize(TextSizeOption::large));
    ASSERT_FALSE(failed);
    EXPECT_EQ(window.store->committedRevision(), StoreRevision{});
    EXPECT_EQ(window.defaults.drawingDefaults(), DrawingDefaults::standard());

    const std::vector<Log::Record> records = styleRecords(*sink);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, Log::Level::error);
    // The refused transaction reports the three elements planned for it. The failed plan below
    // reports 0 although one text was selected, as there was no finished plan to count.
    EXPECT_EQ(records[0].message, "style command failed id=style.fillStyle targets=3 category=transaction");
    EXPECT_EQ(records[1].message, "style command failed id=style.text.size targets=0 category=derivation");
    // The message builder gives the very text that was logged, so the format is defined in one
    // place.
    EXPECT_EQ(StyleCommandTelemetry::message(StyleCommandID{"style.fillStyle"}, 3,
                                             StyleCommandFailureCategory::transaction),
              records[0].message);
    EXPECT_EQ(StyleCommandFailureCategories::fromRawValue("derivation"),
              StyleCommandFailureCategory::derivation);
    // Category names are matched with their case, so the capital letter makes this one unknown.
    EXPECT_FALSE(StyleCommandFailureCategories::fromRawValue("Derivation"));
}

TEST(StyleCommandActions, TheCommandContextHandsThemOut) {
    EditorWindow window({rectangle("a", 0, 0, 10, 10)});
    window.session->select(ids({"a"}));
    // Goes through the window's command context instead of building the actions directly, and must
    // reach the same store, undo history and defaults.
    const auto outcome = window.context().styleCommandActions().perform(
        StyleCommandInvocation::strokeStyle(StrokeStyleOption::dashed));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, StyleCommandOutcome::performed(1));
    EXPECT_EQ(window.undoLabel(), "Stroke Style");
    EXPECT_EQ(window.defaults.drawingDefaults().strokeStyle, StrokeStyleOption::dashed);
}

} // namespace

} // namespace vantiro
