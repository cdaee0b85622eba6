/*
 * Drives the real inspector widgets with Qt's test events and checks both what they show and what
 * reaches the store. A panel ties a window fixture to a view: a test changes the selection or
 * clicks a control, the control dispatches through the interaction, and refresh() hands the
 * resulting projection back to the view. Some tests push a projection made by hand, to show states
 * that the two rectangles cannot give. Colour sampling goes through a scripted sampler, apart from
 * the last test, which uses the native one. Screenshots are saved along the way and are not
 * compared with anything.
 */
#include "Vantiro/StyleInspector/ExpandedColorPicker.hpp"
#include "Vantiro/StyleInspector/NativeColorSampler.hpp"
#include "Vantiro/StyleInspector/StyleColorRow.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"
#include "tests/Vantiro/StyleInspector/StyleInspectorTestSupport.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace vantiro {

namespace {

using StyleInspectorTest::percent;
using StyleInspectorTest::StyleInspectorWindow;

// A sampler that hands back whatever the test finishes it with.
struct ScriptedSampler final : ColorSampler {
    // The completion of the pick in progress; empty when none is waiting.
    Completion waiting;
    bool isAvailable() const override { return true; }
    void begin(Completion completion) override { waiting = std::move(completion); }
    void finish(std::optional<StyleColor> color) override {
        // The completion is taken out and the member cleared before the call, so a completion that
        // starts another pick does not have it wiped afterwards, and a second finish does nothing.
        Completion completion = std::move(waiting);
        waiting = nullptr;
        if (completion)
            completion(color);
    }
};

// The panel over a window, refreshed from the window's projection as the window will do it.
struct Panel {
    explicit Panel(ToolID tool = ToolID::select) : window(tool) {
        // Qt needs an application object before the first widget is made.
        VantiroTest::ensureApplication();
        // The factory captures this panel, so the panel must not be moved while the view can still
        // ask for a sampler.
        view = std::make_unique<StyleInspectorView>(window.interaction, [this] {
            auto sampler = std::make_unique<ScriptedSampler>();
            // Ownership goes to the caller of the factory; the panel keeps a plain pointer to the
            // newest sampler, good for as long as its owner keeps it.
            lastSampler = sampler.get();
            return sampler;
        });
        view->resize(280, 640);
        view->show();
        refresh();
    }
    // Selecting or dispatching does not redraw the rows here, so tests call this after a change
    // and before reading what a row shows.
    void refresh() { view->setProjection(window.projection()); }
    // Gives null both when the field has no row and when the row is of another type, so callers
    // assert before using it.
    template <class Row> Row* row(StyleField field) { return qobject_cast<Row*>(view->row(field)); }
    void screenshot(const char* name) {
        QDir().mkpath(VANTIRO_SCREENSHOT_FOLDER);
        // As a user sees it: after the layouts that the update asked for have run.
        QCoreApplication::processEvents();
        view->grab().save(QString(VANTIRO_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }

    // Declared before the view, so the view is destroyed first, while the session and store behind
    // its interaction still exist.
    StyleInspectorWindow window;
    std::unique_ptr<StyleInspectorView> view;
    ScriptedSampler* lastSampler = nullptr;
};

TEST(StyleInspectorView, EmptyStatesAndTheSectionsShown) {
    Panel panel;
    // The default tool is select and nothing is selected, so there are neither elements nor tool
    // defaults to show.
    ASSERT_NE(panel.view->emptyState(), nullptr);
    EXPECT_EQ(panel.view->emptyState()->objectName(), "style.inspector.no-selection");
    EXPECT_EQ(panel.view->emptyState()->text(), "No Selection");
    panel.screenshot("inspector-no-selection");

    // Rectangles: appearance and stroke, no text or arrowheads.
    panel.window.select({"r1", "r2"});
    panel.refresh();
    EXPECT_EQ(panel.view->emptyState(), nullptr);
    EXPECT_NE(panel.view->sectionView(StyleInspectorSection::appearance), nullptr);
    ASSERT_NE(panel.view->sectionView(StyleInspectorSection::stroke), nullptr);
    EXPECT_EQ(panel.view->sectionView(StyleInspectorSection::text), nullptr);
    EXPECT_EQ(panel.view->sectionView(StyleInspectorSection::arrowheads), nullptr);
    EXPECT_EQ(panel.view->sectionView(StyleInspectorSection::stroke)->objectName(),
              "style.inspector.section.stroke");
    // The section being present does not mean that each of its fields is: a row without an
    // applicable state is left out.
    EXPECT_EQ(panel.view->row(StyleField::freeDrawVariability), nullptr);
    panel.screenshot("inspector-two-rectangles");

    // The text tool's defaults with nothing selected.
    panel.window.session.select({});
    panel.window.session.selectTool(ToolID::text);
    panel.refresh();
    EXPECT_EQ(panel.view->emptyState(), nullptr);
    EXPECT_NE(panel.view->sectionView(StyleInspectorSection::text), nullptr);
    auto* stroke = panel.row<StyleColorRow>(StyleField::strokeColor);
    ASSERT_NE(stroke, nullptr);
    // For the text tool the stroke colour stands for the text colour. The title follows that,
    // while the object name keeps the stroke command.
    EXPECT_EQ(stroke->row().title(), "Text Color");
    EXPECT_EQ(stroke->currentColor()->objectName(), "style.color.stroke");
    panel.screenshot("inspector-text-tool-defaults");

    // A selection with no editable field.
    StyleInspectorProjection nothingEditable = StyleInspectorProjection::empty();
    nothingEditable.source = StyleInspectorSource::selection(0);
    panel.view->setProjection(nothingEditable);
    ASSERT_NE(panel.view->emptyState(), nullptr);
    EXPECT_EQ(panel.view->emptyState()->text(), "No Editable Styles");
    EXPECT_EQ(panel.view->emptyState()->objectName(), "style.inspector.no-editable-styles");
}

TEST(StyleInspectorView, OptionMenusReadTheStateAndDispatchOneStep) {
    Panel panel;
    panel.window.select({"r1", "r2"});
    ASSERT_TRUE(
        panel.window.interaction->dispatchAction(StyleCommandInvocation::fillStyle(FillStyleOption::zigzag)));
    panel.window.select({"r1"});
    panel.refresh();
    auto* fill = panel.row<StyleOptionMenu>(StyleField::fillStyle);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->button()->objectName(), "style.fillStyle");
    EXPECT_EQ(fill->currentTitle(), "Zigzag");

    // An edited copy of the projection goes straight to the view. The store is untouched, so fill
    // styles that it does not hold can be shown.
    StyleInspectorProjection mixed = panel.window.projection();
    mixed.fillStyle = StyleFieldState<FillStyleOption>::mixed();
    panel.view->setProjection(mixed);
    EXPECT_EQ(fill->currentTitle(), QString::fromUtf8("—"));
    // The true marks a fallback value; the menu shows its title like that of any uniform value.
    mixed.fillStyle = StyleFieldState<FillStyleOption>::uniform(FillStyleOption::solid, true);
    panel.view->setProjection(mixed);
    EXPECT_EQ(fill->currentTitle(), "Solid");

    auto* strokeStyle = panel.row<StyleOptionMenu>(StyleField::strokeStyle);
    ASSERT_NE(strokeStyle, nullptr);
    const QList<QAction*> actions = strokeStyle->button()->menu()->actions();
    // Asserted, as the entries are indexed next.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), "Dashed");
    // The zigzag choice above already made a step, so the check is on the increase and not on a
    // fixed count.
    const int before = panel.window.undoCount();
    actions[1]->trigger();
    EXPECT_EQ(panel.window.undoCount(), before + 1);
    EXPECT_EQ(panel.window.undoLabel(), "Stroke Style");
    EXPECT_EQ(panel.window.element("r1").common().style.strokeStyle().kind(), StrokeStyle::Kind::dashed);
    panel.refresh();
    EXPECT_EQ(strokeStyle->currentTitle(), "Dashed");
    EXPECT_EQ(panel.row<StyleOptionMenu>(StyleField::strokeStyle), strokeStyle); // updated in place
}

TEST(StyleInspectorView, AnOpacityDragPreviewsCommitsOnceAndEscapeRestores) {
    Panel panel;
    panel.window.select({"r1"});
    panel.refresh();
    auto* row = panel.row<StyleOpacitySlider>(StyleField::opacity);
    ASSERT_NE(row, nullptr);
    StyleOpacityTrackingSlider* slider = row->slider();
    // The fixture's rectangles start at full opacity.
    EXPECT_EQ(row->valueLabelText(), "100%");
    EXPECT_EQ(slider->accessibilityValue(), "100%");

    const QPoint middle(slider->width() / 2, slider->height() / 2);
    // Compared after the knob moves, to show that the drag changes the store's preview while its
    // commit is still to come.
    const StoreRevision previewBefore = panel.window.store->previewRevision();
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(panel.window.interaction->isOpacityGestureActive());
    QTest::mouseMove(slider, QPoint(slider->width() / 4, middle.y()));
    slider->setValue(40); // the knob under the pointer, whatever the style's geometry
    // A refresh in the middle of a drag must not disturb it; the label is read from the committed
    // style and so still says 100%.
    panel.refresh();
    EXPECT_NE(panel.window.store->previewRevision(), previewBefore);
    ASSERT_TRUE(panel.window.store->gesturePreview().has_value());
    // The value text follows the committed state, not the knob.
    EXPECT_EQ(row->valueLabelText(), "100%");
    QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(panel.window.interaction->isOpacityGestureActive());
    // The press, the moves and the release together make one step.
    EXPECT_EQ(panel.window.undoCount(), 1);
    EXPECT_EQ(panel.window.undoLabel(), "Opacity");
    panel.refresh();
    // Compared with the slider's own value and not with 40, so the check holds wherever the
    // release leaves the knob.
    EXPECT_EQ(panel.window.element("r1").common().style.opacity(), percent(slider->value()));

    // Escape mid-drag: the old value, the knob and the mixed flag come back, nothing is recorded.
    panel.window.select({"r1", "r2"});
    panel.refresh();
    EXPECT_TRUE(row->isMixed());
    EXPECT_EQ(slider->accessibilityValue(), "Mixed");
    EXPECT_EQ(row->valueLabelText(), QString::fromUtf8("—"));
    const double knobBefore = slider->value();
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    slider->setValue(10);
    // As soon as the knob moves, the row shows one value for the whole selection, before anything
    // is committed.
    EXPECT_FALSE(row->isMixed());
    EXPECT_EQ(slider->accessibilityValue(), "10%");
    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_FALSE(panel.window.interaction->isOpacityGestureActive());
    EXPECT_TRUE(row->isMixed());
    // A mixed state has no single value to go back to, so the row has to remember where the knob
    // stood before the press.
    EXPECT_EQ(slider->value(), knobBefore);
    EXPECT_EQ(slider->accessibilityValue(), "Mixed");
    // This is still the step from the first drag.
    EXPECT_EQ(panel.window.undoCount(), 1);
    EXPECT_EQ(panel.window.element("r2").common().style.opacity(), percent(100));
    panel.screenshot("inspector-opacity-mixed");

    // Hiding the panel during a drag cancels it.
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    slider->setValue(5);
    ASSERT_TRUE(panel.window.interaction->isOpacityGestureActive());
    // A hidden slider would not get the release that ends the drag, so hiding has to cancel it.
    panel.view->hide();
    EXPECT_FALSE(panel.window.interaction->isOpacityGestureActive());
    EXPECT_EQ(panel.window.undoCount(), 1);
}

// However a running drag is cancelled, the row lets go of the slider and puts the value, the mixed flag
// and the knob back; the release that follows records nothing.
TEST(StyleInspectorView, ADragCancelledAnywherePutsTheKnobBack) {
    struct Case {
        const char* label;
        // Ends the running drag in one particular way; the checks after it are the same for each
        // case.
        std::function<void(Panel&, StyleOpacityTrackingSlider*)> cancel;
    };
    const Case cases[] = {
        {"Escape on the slider",
         [](Panel&, StyleOpacityTrackingSlider* slider) { QTest::keyClick(slider, Qt::Key_Escape); }},
        {"Escape in the panel",
         [](Panel& panel, StyleOpacityTrackingSlider*) {
             QTest::keyClick(panel.view.get(), Qt::Key_Escape);
         }},
        {"the window deactivating or closing",
         [](Panel& panel, StyleOpacityTrackingSlider*) {
             // No key or mouse event reaches the row here: the interaction is cancelled from
             // outside, and the row still has to notice.
             EXPECT_TRUE(panel.window.interaction->cancelActiveOpacityGesture());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Panel panel;
        panel.window.select({"r1", "r2"});
        // Leaves a known step on top of the undo history. If the late release recorded anything,
        // the label checked at the end would read "Opacity" instead of "Stroke Style".
        ASSERT_TRUE(panel.window.interaction->dispatchAction(
            StyleCommandInvocation::strokeStyle(StrokeStyleOption::dashed)));
        panel.refresh();
        auto* row = panel.row<StyleOpacitySlider>(StyleField::opacity);
        ASSERT_NE(row, nullptr);
        StyleOpacityTrackingSlider* slider = row->slider();
        const QPoint middle(slider->width() / 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, middle);
        slider->setValue(35);
        ASSERT_TRUE(panel.window.interaction->isOpacityGestureActive());

        c.cancel(panel, slider);
        EXPECT_FALSE(panel.window.interaction->isOpacityGestureActive());
        EXPECT_FALSE(panel.window.store->gesturePreview().has_value());
        // Asked for again instead of reusing the pointer from before, so the checks hold even if
        // the row has replaced its slider.
        StyleOpacityTrackingSlider* now = row->slider();
        ASSERT_NE(now, nullptr);
        // No refresh() comes first: the row itself must put back the 100 that both rectangles
        // hold.
        EXPECT_EQ(now->value(), 100);
        EXPECT_EQ(row->displayedValue(), 100);
        EXPECT_FALSE(row->isMixed());
        EXPECT_EQ(now->accessibilityValue(), "100%");
        // If the slider still tracked the press, the release sent next could commit a drag that is
        // already cancelled.
        EXPECT_FALSE(now->isTrackingPress());
        QTest::mouseRelease(now, Qt::LeftButton, {}, middle);
        EXPECT_EQ(panel.window.undoLabel(), "Stroke Style") << "no opacity step";
    }
}

TEST(StyleInspectorView, OpacityRowSeedsAndFollowsTheState) {
    VantiroTest::ensureApplication();
    StyleInspectorWindow window;
    // The second argument places the knob when the state is mixed and has no value of its own. The
    // label still shows a dash.
    StyleOpacitySlider mixedWithSeed(StyleFieldState<Opacity>::mixed(), percent(30), window.interaction);
    EXPECT_EQ(mixedWithSeed.valueLabelText(), QString::fromUtf8("—"));
    EXPECT_EQ(mixedWithSeed.slider()->value(), 30);
    EXPECT_TRUE(mixedWithSeed.isMixed());
    StyleOpacitySlider mixedNoSeed(StyleFieldState<Opacity>::mixed(), std::nullopt, window.interaction);
    // Without a seed the knob falls back to 100.
    EXPECT_EQ(mixedNoSeed.slider()->value(), 100);
    // The uniform value decides the knob position from here on, and the mixed flag is dropped.
    mixedNoSeed.show(StyleFieldState<Opacity>::uniform(percent(45), false), std::nullopt);
    EXPECT_EQ(mixedNoSeed.slider()->value(), 45);
    EXPECT_FALSE(mixedNoSeed.isMixed());
    // Text is rounded to whole percent: 59.5 becomes 60%, and 0.4 becomes 0%, so a row can read 0%
    // for an opacity slightly above zero.
    EXPECT_EQ(StyleOpacitySlider::valueText(StyleFieldState<Opacity>::uniform(percent(59.5), false)), "60%");
    EXPECT_EQ(StyleOpacitySlider::valueText(StyleFieldState<Opacity>::uniform(percent(0.4), false)), "0%");
}

TEST(StyleInspectorView, ColourRowsPickTypeAndRepair) {
    Panel panel;
    panel.window.select({"r1"});
    panel.refresh();
    auto* background = panel.row<StyleColorRow>(StyleField::backgroundColor);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->quickPick(3)->objectName(), "style.color.background.preset.3");

    // A quick pick applies at once.
    QTest::mouseClick(background->quickPick(2), Qt::LeftButton);
    EXPECT_EQ(panel.window.undoLabel(), "Background Color");
    panel.refresh();
    // A colour that matches a quick pick marks that square, and the current colour square is then
    // left unmarked.
    EXPECT_TRUE(background->quickPick(2)->isSelected());
    EXPECT_FALSE(background->currentColor()->isSelected());

    // The popover: family grid, shades, hex field.
    ExpandedColorPicker* picker = background->openPicker();
    ASSERT_NE(picker, nullptr);
    // The quick pick applied above is blue at shade 2, which the picker finds in its palette. That
    // is why shade 4 below gives blue's #228be6.
    EXPECT_TRUE(picker->familySquare(StyleColorFamily::blue)->isSelected());
    EXPECT_TRUE(picker->showsShades());
    EXPECT_TRUE(picker->shadeSquare(2)->isSelected());
    QTest::mouseClick(picker->shadeSquare(4), Qt::LeftButton);
    EXPECT_EQ(panel.window.element("r1").common().style.backgroundColor().rawValue, "#228be6");
    // The row must learn of the new colour before the next pick, as the picker takes its committed
    // colour from the row.
    panel.refresh();
    QTest::mouseClick(picker->familySquare(StyleColorFamily::white), Qt::LeftButton);
    panel.refresh();
    EXPECT_FALSE(picker->showsShades());
    EXPECT_EQ(picker->caption(), "No shades");
    QDir().mkpath(VANTIRO_SCREENSHOT_FOLDER);
    background->popover()->grab().save(QString(VANTIRO_SCREENSHOT_FOLDER) + "/inspector-colour-popover.png");

    QLineEdit* hex = picker->hexField();
    hex->setFocus();
    // Selecting the old text makes the typed characters replace it instead of being added to it.
    hex->selectAll();
    QTest::keyClicks(hex, "#abc");
    QTest::keyClick(hex, Qt::Key_Return);
    EXPECT_EQ(panel.window.element("r1").common().style.backgroundColor().rawValue, "#aabbcc");
    panel.refresh();
    EXPECT_EQ(hex->text(), "#aabbcc");

    hex->selectAll();
    QTest::keyClicks(hex, "xyz");
    QTest::keyClick(hex, Qt::Key_Return);
    // Unreadable text is not dispatched and stays in the field for correction; Escape is what
    // brings the last committed hex back.
    EXPECT_EQ(hex->text(), "xyz");
    QTest::keyClick(hex, Qt::Key_Escape);
    EXPECT_EQ(hex->text(), "#aabbcc");

    // The eyedropper's colour is dispatched as is.
    ASSERT_TRUE(picker->eyedropper()->isEnabled());
    QTest::mouseClick(picker->eyedropper(), Qt::LeftButton);
    ASSERT_NE(panel.lastSampler, nullptr);
    // The pick stays open after the click until the sampler is finished, and the colour is
    // dispatched from within this call.
    panel.lastSampler->finish(StyleColor::rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(panel.window.element("r1").common().style.backgroundColor().rawValue, "#123456");
    panel.refresh();
    // #123456 is not one of the quick picks, so the current colour square carries the mark.
    EXPECT_TRUE(background->currentColor()->isSelected());

    // A refused dispatch (a drag holds the store) puts the picker back on the row's colour.
    ASSERT_TRUE(panel.window.interaction->handleOpacity(StyleOpacityPhase::begin()));
    // Counted after the drag has begun, so the comparison covers the refused click alone.
    const int steps = panel.window.undoCount();
    QTest::mouseClick(picker->familySquare(StyleColorFamily::red), Qt::LeftButton);
    EXPECT_EQ(panel.window.undoCount(), steps);
    // The row's #123456 belongs to no family, so going back to it clears the red that the click
    // had chosen.
    EXPECT_EQ(background->picker().selectedFamily(), std::nullopt);
    EXPECT_EQ(hex->text(), "#123456");
    EXPECT_FALSE(picker->familySquare(StyleColorFamily::red)->isSelected());
    EXPECT_TRUE(panel.window.interaction->cancelActiveOpacityGesture());
}

// Both rectangles get one stroke colour and then r1 alone another, so selecting the pair gives a
// truly mixed row from the store.
TEST(StyleInspectorView, MixedColourRows) {
    Panel panel;
    panel.window.select({"r1", "r2"});
    ASSERT_TRUE(panel.window.interaction->dispatchAction(
        StyleCommandInvocation::strokeColor(StyleColor::rgb(1, 2, 3))));
    panel.window.select({"r1"});
    ASSERT_TRUE(panel.window.interaction->dispatchAction(
        StyleCommandInvocation::strokeColor(StyleColor::rgb(4, 5, 6))));
    panel.window.select({"r1", "r2"});
    panel.refresh();
    auto* stroke = panel.row<StyleColorRow>(StyleField::strokeColor);
    ASSERT_NE(stroke, nullptr);
    // A mixed row has no colour to draw, and the square says so in its accessible description.
    EXPECT_EQ(stroke->currentColor()->presentation(), std::nullopt);
    EXPECT_EQ(stroke->currentColor()->accessibleDescription(), "Mixed");
    for (int index = 0; index < 6; ++index)
        EXPECT_FALSE(stroke->quickPick(index)->isSelected());
    ExpandedColorPicker* picker = stroke->openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->caption(), "Mixed");
    EXPECT_EQ(picker->hexField()->placeholderText(), "Mixed");
    // One typed character ends the mixed display, though "1" is no readable colour. No family is
    // known yet, so the caption asks for one.
    QTest::keyClicks(picker->hexField(), "1");
    EXPECT_EQ(picker->caption(), "Choose a color family to see shades");
    EXPECT_EQ(picker->hexField()->placeholderText(), "");
}

// Every field shown, with the longest option titles; the panel at its narrowest and ideal widths, short
// enough that the vertical scroll bar takes its room.
TEST(StyleInspectorView, EveryTitleAndControlFitsAtTheNarrowestAndIdealWidths) {
    Panel panel;
    // Made by hand, as two rectangles have no text or arrowhead fields. The view reads the
    // projection alone, so the selection of 4 need not exist in the store.
    StyleInspectorProjection all = StyleInspectorProjection::empty();
    all.source = StyleInspectorSource::selection(4);
    all.strokeColor = StyleFieldState<StyleColor>::mixed();
    all.backgroundColor = StyleFieldState<StyleColor>::uniform(StyleColor::rgb(0x12, 0x34, 0x56), false);
    all.fillStyle = StyleFieldState<FillStyleOption>::uniform(FillStyleOption::crossHatch, false);
    all.opacity = StyleFieldState<Opacity>::uniform(percent(100), false);
    all.strokeWidth = StyleFieldState<StrokeWidthOption>::uniform(StrokeWidthOption::medium, false);
    all.strokeStyle = StyleFieldState<StrokeStyleOption>::uniform(StrokeStyleOption::dashed, false);
    all.freeDrawVariability =
        StyleFieldState<FreeDrawVariabilityOption>::uniform(FreeDrawVariabilityOption::variable, false);
    all.textColor = StyleFieldState<StyleColor>::uniform(StyleColor::transparent(), false);
    all.textSize = StyleFieldState<TextSizeOption>::uniform(TextSizeOption::extraLarge, false);
    all.textFont = StyleFieldState<TextFontOption>::uniform(TextFontOption::liberationSans, false);
    all.textAlign = StyleFieldState<TextAlignOption>::uniform(TextAlignOption::center, false);
    all.verticalAlign = StyleFieldState<VerticalAlignOption>::uniform(VerticalAlignOption::bottom, false);
    all.startArrowhead = StyleFieldState<ArrowheadOption>::uniform(ArrowheadOption::triangleOutline, false);
    all.endArrowhead = StyleFieldState<ArrowheadOption>::uniform(ArrowheadOption::diamondOutline, false);
    panel.view->setProjection(all);

    for (const int width : {240, 280}) {
        SCOPED_TRACE(width);
        panel.view->resize(width, 500);
        panel.screenshot(width == 240 ? "inspector-every-field-240" : "inspector-every-field-280");
        // The panel is too short for its rows, so a second picture is taken at the end of the
        // scroll range. The position then goes back to 0 before measuring.
        panel.view->verticalScrollBar()->setValue(panel.view->verticalScrollBar()->maximum());
        panel.screenshot(width == 240 ? "inspector-every-field-240-end" : "inspector-every-field-280-end");
        panel.view->verticalScrollBar()->setValue(0);
        const QRect visible = panel.view->viewport()->rect();
        // Proves that the scroll bar narrows the viewport; without that, the checks below would
        // run at a more generous width than intended.
        ASSERT_LT(visible.width(), width) << "the scroll bar takes its room";
        // The search goes through nested widgets too, so labels and buttons inside rows are
        // measured.
        for (QWidget* control : panel.view->widget()->findChildren<QWidget*>()) {
            const bool text = qobject_cast<QLabel*>(control) != nullptr;
            // Hidden controls have no meaningful place, and plain containers have no text to cut
            // off.
            if (!control->isVisible() || (!text && !qobject_cast<QAbstractButton*>(control)))
                continue;
            // Names the control in a failure: a label by its text, a button by its object name and
            // text.
            SCOPED_TRACE((text ? static_cast<QLabel*>(control)->text()
                               : control->objectName() + " " + static_cast<QAbstractButton*>(control)->text())
                             .toStdString());
            // Positions are mapped to the viewport so that they can be compared with its edges.
            // Left and right alone are checked, as rows below the fold are reached by scrolling.
            // QRect::right() is left plus width minus one for both rectangles, so a control that
            // ends exactly at the edge passes.
            const QRect area(control->mapTo(panel.view->viewport(), QPoint(0, 0)), control->size());
            EXPECT_GE(area.left(), visible.left());
            EXPECT_LE(area.right(), visible.right());
            // A wrapping title may take several lines, but never fewer than its longest word needs.
            const bool wraps = text && static_cast<QLabel*>(control)->wordWrap();
            EXPECT_GE(control->width(),
                      wraps ? control->minimumSizeHint().width() : control->sizeHint().width());
            // A title that wraps grows taller as it gets narrower, so its height is checked
            // against the width that it was really given.
            if (control->hasHeightForWidth()) {
                EXPECT_GE(control->height(), control->heightForWidth(control->width()));
            }
        }
    }
}

TEST(NativeColorSampler, UnavailableOffscreenAndHandsOneResultToTheLatestCompletion) {
    VantiroTest::ensureApplication();
    NativeColorSampler sampler;
    EXPECT_FALSE(sampler.isAvailable());
    std::vector<std::string> received;
    // Offscreen there is no pick: the completion hears none at once.
    sampler.begin(
        [&](std::optional<StyleColor> color) { received.push_back(color ? color->hexString() : "none"); });
    EXPECT_EQ(received, std::vector<std::string>{"none"});
    // The completion was used up by begin, so a later finish has nobody to tell and the count
    // stays at one.
    sampler.finish(StyleColor::rgb(1, 1, 1));
    EXPECT_EQ(received.size(), 1u);
    // Channels are limited to 0 to 1, multiplied by 255 and rounded: 0.5 gives 127.5 and so 128,
    // -1 gives 0, and a value that is not a number gives 0 as well.
    EXPECT_EQ(NativeColorSampler::fromUnitChannels(0.5, -1, std::nan("")), StyleColor::rgb(128, 0, 0));
    // 1.2 is cut to 1 and gives 255, and 0.2 gives 51.
    EXPECT_EQ(NativeColorSampler::fromUnitChannels(1.2, 1, 0.2), StyleColor::rgb(255, 255, 51));

    Panel panel;
    panel.window.select({"r1"});
    panel.refresh();
    auto* row = panel.row<StyleColorRow>(StyleField::strokeColor);
    ASSERT_NE(row, nullptr);
    // A second view over the same interaction differs from the panel's in its sampler factory, so
    // the disabled eyedropper below comes from the native sampler being unavailable.
    StyleInspectorView nativeView(panel.window.interaction,
                                  [] { return std::make_unique<NativeColorSampler>(); });
    nativeView.setProjection(panel.window.projection());
    auto* nativeRow = qobject_cast<StyleColorRow*>(nativeView.row(StyleField::strokeColor));
    ASSERT_NE(nativeRow, nullptr);
    EXPECT_FALSE(nativeRow->openPicker()->eyedropper()->isEnabled());
}

} // namespace

} // namespace vantiro
