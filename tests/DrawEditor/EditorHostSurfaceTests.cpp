/*
 * Pins down how the editor canvas stops and closes, then checks small values used around it.
 * Deactivation cancels the interactions, resets the pan and yields idle, cancelled or blocked.
 * That outcome goes into the close preparation, which settles the text edit unless deactivation
 * was blocked, and calls for the focus again when the text could not be settled. The fakes and
 * callbacks record their calls, so the tests check order and omissions as well as results.
 */
#include "DrawEditor/EditorModule.hpp"
#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
using Lifecycle = EditorCanvasDeactivationOutcome;
using Settlement = EditorCanvasLifecycle::TextEditSettlement;

// One interaction of the canvas as the deactivation contract sees it, logging its cancel.
struct FakeInteraction {
    bool running;
    // When set, the cancel is still logged but returns false, which deactivate() takes as a
    // refusal.
    bool refuses;
    std::string name;
};

EditorCanvasDeactivationOutcome lifecycleDeactivate(const std::vector<FakeInteraction>& fakes, bool panning,
                                                    std::vector<std::string>& log) {
    std::vector<EditorCanvasLifecycle::CancellableInteraction> interactions;
    // The lambdas copy the fake but hold log by reference, so log has to outlive the deactivate()
    // call.
    for (const FakeInteraction& fake : fakes)
        interactions.push_back({[fake] { return fake.running; },
                                [fake, &log] {
                                    log.push_back("cancel " + fake.name);
                                    return !fake.refuses;
                                }});
    return EditorCanvasLifecycle::deactivate(interactions, panning, [&log] { log.push_back("reset"); });
}

// Reports export as available at all times, so a false answer through the lending wrapper can come
// only from the lender being gone.
struct FakeExportActions final : CanvasExportActions {
    int presented = 0;
    bool isExportAvailable() const override { return true; }
    void presentExport() override { ++presented; }
};
} // namespace

TEST(EditorCanvasLifecycleDeactivation, CancelsEverythingAndReportsTheWorst) {
    struct Case {
        const char* label;
        std::vector<FakeInteraction> interactions;
        bool panning;
        Lifecycle expected;
    };
    // Idle needs nothing running and no pan; one running interaction, or a pan alone, makes the
    // outcome cancelled; one refusal makes it blocked, even though the other interaction did
    // cancel.
    const Case cases[] = {
        {"nothing running", {{false, false, "draw"}, {false, false, "select"}}, false, Lifecycle::idle()},
        {"a shape being dragged",
         {{true, false, "draw"}, {false, false, "select"}},
         false,
         Lifecycle::cancelled()},
        {"only a pan", {{false, false, "draw"}, {false, false, "ink"}}, true, Lifecycle::cancelled()},
        {"the store refuses",
         {{true, true, "draw"}, {true, false, "select"}},
         false,
         Lifecycle::blocked(EditorCanvasLifecycleFailure::continuousInteraction)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> log;
        EXPECT_EQ(lifecycleDeactivate(c.interactions, c.panning, log), c.expected);
        // Every cancel is tried, even after a refusal, and the pan is reset last.
        EXPECT_EQ(log, (std::vector<std::string>{"cancel " + c.interactions[0].name,
                                                 "cancel " + c.interactions.back().name, "reset"}));
    }
}

TEST(EditorCanvasLifecycleClose, AnswersFromTheDeactivationAndTheTextEdit) {
    struct Case {
        const char* label;
        Lifecycle deactivation;
        Settlement text;
        EditorCanvasClosePreparation expected;
        // These two tell which callbacks must have run; textFinished is false where the text edit
        // must be left alone.
        bool refocused;
        bool textFinished;
    };
    // Both failed settlements keep the edit and want the focus back, each blocked with its own
    // reason. In the last case durableChange would allow closing, but the blocked deactivation
    // wins before the text callback runs.
    const Case cases[] = {
        {.label = "idle, no edit",
         .deactivation = Lifecycle::idle(),
         .text = Settlement::unchanged,
         .expected = EditorCanvasClosePreparation::ready(),
         .refocused = false,
         .textFinished = true},
        {.label = "new text committed",
         .deactivation = Lifecycle::cancelled(),
         .text = Settlement::durableChange,
         .expected = EditorCanvasClosePreparation::readyAfterDurableTextEdit(),
         .refocused = false,
         .textFinished = true},
        {.label = "transaction failed",
         .deactivation = Lifecycle::idle(),
         .text = Settlement::retainedAfterTransactionFailure,
         .expected = EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textTransaction),
         .refocused = true,
         .textFinished = true},
        {.label = "derivation failed",
         .deactivation = Lifecycle::idle(),
         .text = Settlement::retainedAfterDerivationFailure,
         .expected = EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textDerivation),
         .refocused = true,
         .textFinished = true},
        {.label = "interaction refused",
         .deactivation = Lifecycle::blocked(EditorCanvasLifecycleFailure::continuousInteraction),
         .text = Settlement::durableChange,
         .expected =
             EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::continuousInteraction),
         .refocused = false,
         .textFinished = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool refocused = false;
        bool textFinished = false;
        const EditorCanvasClosePreparation answer = EditorCanvasLifecycle::prepareForClose(
            c.deactivation,
            [&] {
                textFinished = true;
                return c.text;
            },
            [&] { refocused = true; });
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(refocused, c.refocused);
        EXPECT_EQ(textFinished, c.textFinished);
    }
    // If blocked values compared equal whatever their failure, the table above could not tell the
    // two text failures apart.
    EXPECT_NE(EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textTransaction),
              EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textDerivation));
}

TEST(EditorHostSurface, ExportFallbackAffordanceEqualityAndManifest) {
    auto lent = std::make_shared<FakeExportActions>();
    LentCanvasExportActions actions(lent);
    EXPECT_TRUE(actions.isExportAvailable());
    actions.presentExport();
    EXPECT_EQ(lent->presented, 1);
    // Drops the last owning pointer. The wrapper does not keep its lender alive, so it must now
    // report export as unavailable, and presentExport() must still return normally.
    lent.reset();
    EXPECT_FALSE(actions.isExportAvailable());
    actions.presentExport();
    EXPECT_FALSE(LentCanvasExportActions().isExportAvailable());

    const auto selection = SelectionHandleTarget::selection(ids({"a", "b"}));
    const ActiveTransformAffordance topLeft{selection,
                                            SelectionPressedHandle::box(SelectionBoxHandleKind::topLeft)};
    // The ids form an unordered set, so their order does not count, but a different handle does.
    EXPECT_EQ(topLeft,
              (ActiveTransformAffordance{SelectionHandleTarget::selection(ids({"b", "a"})),
                                         SelectionPressedHandle::box(SelectionBoxHandleKind::topLeft)}));
    EXPECT_NE(topLeft, (ActiveTransformAffordance{selection, SelectionPressedHandle::rotation()}));
    EXPECT_NE(topLeft, (ActiveTransformAffordance{selection,
                                                  SelectionPressedHandle::box(SelectionBoxHandleKind::top)}));
    // The same ids do not make equal targets: a single element and a selection of one stay
    // distinct.
    EXPECT_NE(SelectionHandleTarget::element(id("a")), SelectionHandleTarget::selection(ids({"a"})));
    EXPECT_EQ(SelectionHandleTarget::element(id("a")).ids(), ids({"a"}));
    EXPECT_EQ(SelectionPressedHandle::endpoint(LinearEndpoint::end).linearEndpoint(), LinearEndpoint::end);

    EXPECT_EQ(EditorModule::name, "DrawEditor");
    // Held in a variable so that begin and end belong to the same range. The comparison checks
    // order as well as content.
    const auto dependencies = EditorModule::dependencies();
    EXPECT_EQ(std::vector<std::string_view>(dependencies.begin(), dependencies.end()),
              (std::vector<std::string_view>{"DrawGeometry", "DrawModel", "DrawRendering"}));
}
