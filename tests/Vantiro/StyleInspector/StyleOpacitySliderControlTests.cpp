/*
 * Drives an opacity slider's coordinator through a fake knob and checks what reaches the row
 * behind it. A press, move or release on the fake calls the callbacks installed on it, and the
 * coordinator answers through the closures of the row, which record phases and write the value and
 * the mixed flag. The tests then compare the phase list, the row's state, the knob and the spoken
 * text. A row builds its coordinator and view in its constructor, so a test can press straight
 * away.
 */
#include "Vantiro/StyleInspector/StyleOpacitySliderControl.hpp"

#include "tests/Vantiro/StyleInspector/StyleInspectorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace vantiro {

namespace {

// The slider as a test drives it: it keeps the callbacks the coordinator installs.
struct FakeSlider final : StyleOpacitySliderKnob {
    double knob = 0;
    std::string accessibility;
    StyleOpacitySliderCallbacks callbacks;

    double knobValue() const override { return knob; }
    void setKnobValue(double value) override { knob = value; }
    void setAccessibilityValue(const std::string& text) override { accessibility = text; }
    void setCallbacks(StyleOpacitySliderCallbacks installed) override { callbacks = std::move(installed); }

    // A press as the tracking slider reports it: false when the press tracks nothing.
    bool press() { return callbacks.trackingDidBegin && callbacks.trackingDidBegin(); }
    // The knob field is left alone here, so a test that finds it changed after a move knows the
    // coordinator wrote it.
    void move(double value) {
        if (callbacks.valueChanged)
            callbacks.valueChanged(value);
    }
    void release(bool mouseIsUp = true) {
        if (callbacks.trackingDidEnd)
            callbacks.trackingDidEnd(mouseIsUp);
    }
};

// The row's two values, the phases the handle received, the drag as its owner records it (an accepted
// begin starts it, a commit or cancel ends it), and one slider with its coordinator.
struct SliderRow {
    double value = 100;
    bool isMixed = false;
    bool beginAnswer = true;
    // The coordinator reads this through the last closure of control(), so a test can end a drag
    // from outside by clearing it.
    bool dragRuns = false;
    std::vector<StyleOpacityPhase> phases;
    FakeSlider slider;
    std::shared_ptr<StyleOpacitySliderCoordinator> coordinator;

    // The closures made by control() capture this, so a row has to stay where it was built: a
    // copy's coordinator would go on writing to the first row.
    SliderRow(double initial, bool mixed) : value(initial), isMixed(mixed) {
        coordinator = control().makeCoordinator();
        control().makeView(slider, *coordinator);
    }

    // Each call builds a new control, but the state lives in the row, so a control made later for
    // updateView reads the same values.
    StyleOpacitySliderControl control() {
        return StyleOpacitySliderControl{{[this] { return value; }, [this](double v) { value = v; }},
                                         {[this] { return isMixed; }, [this](bool m) { isMixed = m; }},
                                         [this](const StyleOpacityPhase& phase) {
                                             // Recorded before the answer is chosen, so a refused
                                             // begin still shows up in the list.
                                             phases.push_back(phase);
                                             // An update leaves dragRuns as it is, while a commit
                                             // or cancel clears it. Begin is the one phase that
                                             // can be refused.
                                             if (!phase.is<StyleOpacityPhase::Begin>()) {
                                                 if (!phase.is<StyleOpacityPhase::Update>())
                                                     dragRuns = false;
                                                 return true;
                                             }
                                             dragRuns = beginAnswer;
                                             return beginAnswer;
                                         },
                                         [this] { return dragRuns; }};
    }
};

using StyleInspectorTest::percent;

TEST(StyleOpacitySliderControl, KnobValuesBecomeWholePercentUpdates) {
    struct Case {
        const char* label;
        double raw;
        double whole;
    };
    // 49.5 must give 50, where truncation would give 49. NaN needs its own case because it fails
    // every ordered comparison, so an ordinary clamp to 0 and 100 would let it through.
    const Case cases[] = {
        {"half rounds away from zero", 49.5, 50},
        {"above the range", 100.4, 100},
        {"below the range", -3, 0},
        {"not a number", std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // 70 differs from every expected result and the row starts mixed, so a move that wrote
        // nothing would fail the checks below.
        SliderRow row(70, true);
        ASSERT_TRUE(row.slider.press());
        row.slider.move(c.raw);
        EXPECT_EQ(row.value, c.whole);
        EXPECT_FALSE(row.isMixed);
        EXPECT_EQ(row.slider.knob, c.whole);
        // Entry 0 is the begin from the press. The assertion stops the test before entry 1 is read
        // from a shorter list.
        ASSERT_EQ(row.phases.size(), 2u);
        EXPECT_EQ(row.phases[1], StyleOpacityPhase::update(percent(c.whole)));
    }
}

TEST(StyleOpacitySliderControl, AccessibilityValueReadsMixedOrPercent) {
    // The mixed flag wins over the number, so 40 does not appear in the text.
    EXPECT_EQ(StyleOpacitySliderCoordinator::accessibilityValue(true, 40), "Mixed");
    EXPECT_EQ(StyleOpacitySliderCoordinator::accessibilityValue(false, 59.5), "60%");
    EXPECT_EQ(StyleOpacitySliderCoordinator::accessibilityValue(false, 0.4), "0%");
    SliderRow row(30, true);
    // Making the view already places the knob at the row's value, even for a mixed row; the text
    // alone tells that it is mixed.
    EXPECT_EQ(row.slider.knob, 30);
    EXPECT_EQ(row.slider.accessibility, "Mixed");
}

TEST(StyleOpacitySliderControl, ADragCommitsOnceAndACancelRestoresTheBaselines) {
    SliderRow committed(30, true);
    ASSERT_TRUE(committed.slider.press());
    committed.slider.move(55);
    EXPECT_EQ(committed.slider.accessibility, "55%");
    committed.slider.release();
    // The first release has already committed, so this one must add no second commit to the list
    // below.
    committed.slider.release();
    EXPECT_EQ(committed.phases, (std::vector<StyleOpacityPhase>{StyleOpacityPhase::begin(),
                                                                StyleOpacityPhase::update(percent(55)),
                                                                StyleOpacityPhase::commit()}));
    EXPECT_EQ(committed.value, 55);
    EXPECT_FALSE(committed.isMixed);

    // Tracking that ends without a release cancels, and the mixed row comes back as it was.
    SliderRow cancelled(30, true);
    ASSERT_TRUE(cancelled.slider.press());
    cancelled.slider.move(80);
    cancelled.slider.release(false);
    EXPECT_EQ(cancelled.phases.back(), StyleOpacityPhase::cancel());
    // The move had written 80 and cleared the mixed flag, so both have to be put back from what
    // was kept at the press.
    EXPECT_EQ(cancelled.value, 30);
    EXPECT_TRUE(cancelled.isMixed);
    EXPECT_EQ(cancelled.slider.knob, 30);
    EXPECT_EQ(cancelled.slider.accessibility, "Mixed");
    EXPECT_FALSE(cancelled.coordinator->isTracking());
}

// The drag's owner ended it (the window deactivated): the coordinator no longer tracks, and the release
// that follows reaches nothing.
TEST(StyleOpacitySliderControl, ADragEndedByItsOwnerIsNoLongerTracked) {
    SliderRow row(40, false);
    ASSERT_TRUE(row.slider.press());
    row.slider.move(70);
    // No call reaches the coordinator here; it learns that the drag is over by asking the row.
    row.dragRuns = false;
    EXPECT_FALSE(row.coordinator->isTracking());
    row.slider.move(80);
    row.slider.release();
    EXPECT_EQ(row.phases, (std::vector<StyleOpacityPhase>{StyleOpacityPhase::begin(),
                                                          StyleOpacityPhase::update(percent(70))}));
    // The baseline from the press outlasts the ended drag, so 70 goes back to 40.
    row.coordinator->restoreBaseline();
    EXPECT_EQ(row.value, 40);
    EXPECT_EQ(row.slider.knob, 40);
}

TEST(StyleOpacitySliderControl, ARefusedBeginTracksNothing) {
    SliderRow row(40, false);
    row.beginAnswer = false;
    EXPECT_FALSE(row.slider.press());
    row.slider.move(90);
    row.slider.release();
    EXPECT_EQ(row.phases, (std::vector<StyleOpacityPhase>{StyleOpacityPhase::begin()}));
    EXPECT_FALSE(row.coordinator->isTracking());
    // The row holds 40, so 100 shows that a refused begin takes no baseline from it.
    EXPECT_EQ(row.coordinator->baselineValue(), 100);
    EXPECT_EQ(row.value, 40);
}

TEST(StyleOpacitySliderControl, UpdatesMoveTheKnobOnlyWhileIdle) {
    SliderRow row(40, false);
    // A keyboard change of an idle slider reaches nothing; the next update puts the knob back.
    row.slider.knob = 70;
    row.slider.move(70);
    EXPECT_TRUE(row.phases.empty());
    EXPECT_EQ(row.value, 40);
    row.control().updateView(row.slider, *row.coordinator);
    EXPECT_EQ(row.slider.knob, 40);

    ASSERT_TRUE(row.slider.press());
    row.slider.move(60);
    row.value = 20; // a projection arriving during the drag
    row.control().updateView(row.slider, *row.coordinator);
    // During a drag the knob stays under the pointer at 60, while the text follows the row's new
    // value of 20.
    EXPECT_EQ(row.slider.knob, 60);
    EXPECT_EQ(row.slider.accessibility, "20%");
}

TEST(StyleOpacitySliderControl, DismantlingCancelsADragOnceThenDetaches) {
    SliderRow dragging(40, false);
    ASSERT_TRUE(dragging.slider.press());
    dragging.slider.move(10);
    StyleOpacitySliderControl::dismantleView(dragging.slider, *dragging.coordinator);
    EXPECT_EQ(dragging.phases.back(), StyleOpacityPhase::cancel());
    // Begin, update and a single cancel.
    EXPECT_EQ(dragging.phases.size(), 3u);
    EXPECT_EQ(dragging.value, 40);
    EXPECT_EQ(dragging.coordinator->slider(), nullptr);
    EXPECT_FALSE(dragging.slider.press());

    SliderRow idle(40, false);
    StyleOpacitySliderControl::dismantleView(idle.slider, *idle.coordinator);
    // With no drag running there is nothing to cancel, so dismantling sends no phase.
    EXPECT_TRUE(idle.phases.empty());

    // Callbacks that outlive their coordinator decline and do nothing.
    SliderRow orphaned(40, false);
    // A copy, so the callbacks can still be called after the coordinator is gone. If they owned
    // it, the reset below would not destroy it and the press would be accepted.
    const StyleOpacitySliderCallbacks kept = orphaned.slider.callbacks;
    orphaned.coordinator.reset();
    EXPECT_FALSE(kept.trackingDidBegin());
    kept.valueChanged(5);
    EXPECT_TRUE(orphaned.phases.empty());
}

} // namespace

} // namespace vantiro
