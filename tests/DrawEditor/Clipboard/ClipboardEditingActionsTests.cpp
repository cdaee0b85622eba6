/*
 * Exercises copy, cut and paste on the canvas against an editor window built for each test. The
 * in-memory pasteboard captures the selection through the editing actions and keeps it as a
 * transfer fragment; its paste asks the actions for the visible centre and the defaults, lets the
 * cascade propose a centre, and commits that proposal only after a paste that stored something.
 * Tests that need an exact point or error call the actions directly, which bypasses the pasteboard
 * and its cascade.
 */
#include "DrawEditor/Clipboard/CanvasClipboardActions.hpp"
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawEditor/Paste/PasteCascade.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// The application's side of the clipboard, over an in-memory pasteboard that keeps the copied fragment
// (or a plain text) and counts its writes as the platform's change count.
class InMemoryClipboard final : public CanvasClipboardActions {
public:
    explicit InMemoryClipboard(ClipboardEditingActions& actions) : actions_(actions) {}

    bool canCopy() const override { return actions_.hasSelection(); }
    // Copying only reads the scene, so only cutting and pasting are held back while a gesture is
    // open.
    bool canCut() const override { return actions_.hasSelection() && !actions_.hasActiveGesture(); }
    bool canPaste() const override { return !actions_.hasActiveGesture() && (fragment_ || text_); }

    void copy() override { capture(); }
    // The capture comes first, so the pasteboard holds the elements before they are deleted. When
    // it fails, nothing is deleted and lastResult keeps its earlier value. The captured
    // identifiers are cut, not the selection, because they include labels the user did not select.
    void cut() override {
        if (const std::optional<ClipboardSelectionCapture> captured = capture())
            lastResult = actions_.cut(captured->ids);
    }
    void paste() override {
        const std::optional<PasteInvocationContext> context = actions_.pasteInvocationContext();
        if (!context)
            return;
        // The change count moves only on a write, so repeated pastes of one copy present the same
        // identity and a new copy presents another.
        const PasteSourceIdentity identity{changeCount_, fragment_ ? "scene-fragment" : "plain-text", {}};
        const auto proposal = cascade_.propose(identity, context->visibleCenter);
        if (!proposal)
            return;
        // The fragment wins when there is one. A capture clears the text and writeText clears the
        // fragment, so the two are not held together.
        lastResult = fragment_ ? actions_.pasteElements(*fragment_, proposal->center)
                               : actions_.pasteText(*text_, context->defaults, proposal->center);
        // The first test rules out an error, the second a result of false (nothing pasted). In
        // both cases the proposal stays uncommitted and the cascade does not advance.
        if (lastResult && *lastResult)
            (void)cascade_.commit(*proposal);
    }

    void writeText(std::string text) {
        fragment_.reset();
        text_ = std::move(text);
        ++changeCount_;
    }
    const std::optional<SceneTransferFragment>& fragment() const { return fragment_; }

    // A result holding false still tests as true, because the outer test asks only whether there
    // is an error. Tests that need a stored paste must also look at the value.
    ClipboardEditingActions::Result lastResult = false;

private:
    // The pasteboard changes only after both the capture and the fragment check succeed; a failure
    // leaves the old content and the change count alone. The capture is returned so that cut can
    // use its identifiers.
    std::optional<ClipboardSelectionCapture> capture() {
        std::optional<ClipboardSelectionCapture> captured = actions_.captureSelection();
        if (!captured)
            return std::nullopt;
        auto fragment = SceneTransferFragment::make(captured->elements, captured->files);
        if (!fragment)
            return std::nullopt;
        fragment_ = std::move(*fragment);
        text_.reset();
        ++changeCount_;
        return captured;
    }

    ClipboardEditingActions& actions_;
    PasteCascadeTracker cascade_;
    std::int64_t changeCount_ = 0;
    std::optional<SceneTransferFragment> fragment_;
    std::optional<std::string> text_;
};

// The declaration order matters: actions is built from parts of window, and clipboard keeps a
// reference to actions, so each must exist before the next.
struct ClipboardWindow {
    EditorWindow window;
    ClipboardEditingActions actions;
    InMemoryClipboard clipboard;

    explicit ClipboardWindow(const std::vector<Element>& elements, bool measured = true)
        : window(elements, false, measured),
          actions(*window.session, *window.store, *window.viewportState, window.defaults),
          clipboard(actions) {}
};

// C and its label L name each other, as a bound pair must on both sides; X stands alone. The tests
// rely on this order, with L directly after C.
std::vector<Element> clipboardScene() {
    return {naming(rectangle("C", -20, -5, 100, 50), "L"), label("L", "C"), rectangle("X", 200, 0, 100, 50)};
}

Point clipboardCentre(const Element& element) {
    return *element.common().geometry.frame.center();
}

std::vector<std::string> clipboardRaw(const std::vector<ElementID>& ids) {
    std::vector<std::string> raws;
    for (const ElementID& id : ids)
        raws.push_back(id.rawValue());
    return raws;
}
} // namespace

TEST(ClipboardEditingActions, CopyCapturesLabelsAndCutIsOneUndoableStep) {
    ClipboardWindow w(clipboardScene());
    EXPECT_FALSE(w.clipboard.canCopy());
    // L is left out of the selection on purpose: the capture has to add it, and lists it between C
    // and X as the scene does.
    w.window.session->select(ids({"C", "X"}));
    ASSERT_TRUE(w.clipboard.canCopy());
    const std::optional<ClipboardSelectionCapture> captured = w.actions.captureSelection();
    ASSERT_TRUE(captured);
    EXPECT_EQ(clipboardRaw(captured->ids), (std::vector<std::string>{"C", "L", "X"}));

    // Cutting only some of the selection leaves the rest selected.
    const SceneSnapshot before = w.window.store->snapshot();
    ASSERT_EQ(w.actions.cut({id("C"), id("L")}), true);
    // Cutting sets a flag on the element, which can still be looked up by its identifier
    // afterwards.
    EXPECT_TRUE(w.window.element("C").common().isDeleted);
    EXPECT_TRUE(w.window.element("L").common().isDeleted);
    EXPECT_EQ(w.window.session->selectedIDs(), ids({"X"}));
    EXPECT_EQ(w.window.undoLabel(), "Cut");
    EXPECT_EQ(w.window.store->historyState().undoCount, 1);
    ASSERT_TRUE(w.window.store->undo());
    EXPECT_EQ(w.window.store->snapshot().elements.size(), before.elements.size());
    // The flags are checked besides the count, since a cut shows in the flag of each element.
    for (const char* raw : {"C", "L", "X"})
        EXPECT_FALSE(w.window.element(raw).common().isDeleted) << raw;

    EXPECT_EQ(w.actions.cut({}), std::unexpected(ClipboardEditError(ClipboardEditErrorKind::emptySelection)));
    // This gesture stays open to the end of the test, so the checks that need a free store come
    // before it.
    ASSERT_TRUE(w.window.store->beginGesture(GestureID{3}, "Move", {GestureTarget::existing(id("X"))}));
    EXPECT_FALSE(w.clipboard.canCut());
    EXPECT_FALSE(w.clipboard.canPaste());
    // The actions check for a gesture themselves, so a caller that skips canCut or canPaste is
    // refused all the same.
    EXPECT_EQ(w.actions.cut({id("X")}),
              std::unexpected(ClipboardEditError(ClipboardEditErrorKind::activeGesture)));
    EXPECT_EQ(w.actions.pasteText("x", w.window.defaults.drawingDefaults(), point(0, 0)),
              std::unexpected(ClipboardEditError(ClipboardEditErrorKind::activeGesture)));
}

TEST(ClipboardEditingActions, PasteCentresTheFragmentSelectsItAndCascades) {
    ClipboardWindow w(clipboardScene());
    w.window.session->select(ids({"X"}));
    w.clipboard.copy();
    ASSERT_TRUE(w.clipboard.fragment());
    // Another tool is made active first, so that the switch back to the select tool after the
    // paste can be seen.
    w.window.session->selectTool(ToolID::rectangle);

    // A fragment 100 by 50 at the origin pasted at (300, 200) moves by (250, 175).
    const SceneTransferFragment fragment =
        *SceneTransferFragment::make({rectangle("F", 0, 0, 100, 50)}, JSONObject());
    // Called on the actions directly, this paste leaves the pasteboard's cascade unstarted, so the
    // loop below begins at the centre itself.
    ASSERT_EQ(w.actions.pasteElements(fragment, point(300, 200)), true);
    EXPECT_EQ(w.window.undoLabel(), "Paste");
    EXPECT_EQ(w.window.session->activeTool(), ToolID::select);
    ASSERT_EQ(w.window.session->selectedIDs().size(), 1u);
    const Element& pasted = w.window.store->snapshot().elements.back();
    EXPECT_EQ(w.window.session->selectedIDs(), EditorSelection::IDs{pasted.id()});
    EXPECT_NE(pasted.id(), id("F"));
    EXPECT_EQ(pasted.common().geometry.frame.origin(), point(250, 175));

    // The canvas shows (0, 0) to (400, 300): the cascade starts at its centre and steps by 10.
    std::vector<Point> centres;
    for (int i = 0; i < 3; ++i) {
        w.clipboard.paste();
        ASSERT_TRUE(w.clipboard.lastResult);
        centres.push_back(clipboardCentre(w.window.store->snapshot().elements.back()));
    }
    EXPECT_EQ(centres, (std::vector<Point>{point(200, 150), point(210, 160), point(220, 170)}));

    // A container with its label: the label comes along but is not selected on its own.
    w.window.session->select(ids({"C"}));
    w.clipboard.copy();
    w.clipboard.paste();
    ASSERT_TRUE(w.clipboard.lastResult);
    const auto& elements = w.window.store->snapshot().elements;
    // The pair is appended in fragment order: the container is second to last and its label last.
    const Element& container = elements[elements.size() - 2];
    // The label must point at the pasted container's new identifier; keeping "C" would tie it to
    // the original.
    EXPECT_EQ(elements.back().kind().asText()->containerID(), container.id());
    EXPECT_EQ(w.window.session->selectedIDs(), EditorSelection::IDs{container.id()});
}

TEST(ClipboardEditingActions, APastedTextIsOneTextWithTheDefaults) {
    ClipboardWindow w({});
    DrawingDefaults defaults = w.window.defaults.drawingDefaults();
    defaults.textSize = TextSizeOption::large;
    defaults.textColor = StyleColor::rgb(0xe0, 0x31, 0x31);
    // The pasteboard's paste reads the defaults from the window at that moment, so they must be
    // updated before it.
    w.window.defaults.update(defaults);
    w.clipboard.writeText("Hello\r\nworld");
    w.clipboard.paste();
    ASSERT_TRUE(w.clipboard.lastResult) << "paste failed";
    ASSERT_EQ(*w.clipboard.lastResult, true);
    ASSERT_EQ(w.window.store->snapshot().elements.size(), 1u);
    const Element& pasted = w.window.store->snapshot().elements.front();
    const TextElement* text = pasted.kind().asText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->originalText(), "Hello\nworld");
    EXPECT_EQ(text->fontSize().value(), 28);
    EXPECT_EQ(text->fontFamily(), OpenInteger{5});
    EXPECT_TRUE(text->autoResize());
    EXPECT_GT(text->baseline().value(), 0);
    EXPECT_EQ(pasted.common().style.strokeColor().rawValue, "#e03131");
    EXPECT_GT(pasted.common().geometry.frame.width().value(), 0);
    EXPECT_EQ(clipboardCentre(pasted), point(200, 150));
    EXPECT_EQ(w.window.session->selectedIDs(), EditorSelection::IDs{pasted.id()});
    EXPECT_EQ(w.window.undoLabel(), "Paste");

    struct Case {
        const char* label;
        std::string text;
        ClipboardEditingActions::Result expected;
    };
    // Empty text is no error but a result of false, while one byte over the limit is an error.
    // Neither adds a step, so the undo count stays at the 1 left by the paste above.
    const Case cases[] = {
        {"empty: nothing", "", false},
        {"beyond the string limit", std::string(ClipboardEditingActions::maximumTextBytes + 1, 'a'),
         std::unexpected(ClipboardEditError(ClipboardEditErrorKind::textTooLarge))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(w.actions.pasteText(c.text, defaults, point(0, 0)), c.expected);
        EXPECT_EQ(w.window.store->historyState().undoCount, 1);
    }
}

TEST(ClipboardEditingActions, PastedTextBeyondTheStorableRangeIsWrappedOrRefused) {
    ClipboardWindow w({});
    DrawingDefaults defaults = w.window.defaults.drawingDefaults();
    defaults.textSize = TextSizeOption::extraLarge;

    // One line far wider than a document's coordinates: wrapped to the fixed width, the text kept whole.
    std::string line;
    // Ten characters are added at a time, so the line ends at exactly 60,000, with spaces where it
    // can wrap.
    while (line.size() < 60'000)
        line += "WWWW MMMM ";
    ASSERT_EQ(w.actions.pasteText(line, defaults, point(0, 0)), true);
    ASSERT_EQ(w.window.store->snapshot().elements.size(), 1u);
    const Element& wrapped = w.window.store->snapshot().elements.front();
    const TextElement* text = wrapped.kind().asText();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->autoResize());
    // Wrapping affects the layout only: no line breaks are written into the original text.
    EXPECT_EQ(text->originalText(), line);
    EXPECT_LE(wrapped.common().geometry.frame.width().value(), ClipboardEditingActions::pastedTextWrapWidth);
    EXPECT_TRUE(StorableRange::holds(wrapped));

    // Lines enough to be too tall even wrapped: refused, nothing stored.
    std::string lines;
    // This is again 60,000 bytes, a length just accepted, so the refusal is due to the height.
    // Each line is a single letter, which wrapping cannot make shorter.
    for (int i = 0; i < 30'000; ++i)
        lines += "x\n";
    EXPECT_EQ(w.actions.pasteText(lines, defaults, point(0, 0)),
              ClipboardEditingActions::Result(
                  std::unexpected(ClipboardEditError(ClipboardEditErrorKind::textOutsideStorableRange))));
    EXPECT_EQ(w.window.store->snapshot().elements.size(), 1u);
    EXPECT_EQ(w.window.store->historyState().undoCount, 1);
}

TEST(ClipboardEditingActions, NoPastePlaceBeforeTheCanvasIsMeasured) {
    ClipboardWindow unmeasured({}, false);
    // Without a canvas size there is no visible centre, and so no context to paste with.
    EXPECT_FALSE(unmeasured.actions.pasteInvocationContext());
    EXPECT_FALSE(unmeasured.actions.visibleCenter());
    ClipboardWindow measured({});
    const std::optional<PasteInvocationContext> context = measured.actions.pasteInvocationContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->visibleCenter, point(200, 150));
    EXPECT_TRUE(context->defaults == measured.window.defaults.drawingDefaults());
    EXPECT_EQ(ClipboardDurableOperations::fromRawValue("cut"), ClipboardDurableOperation::cut);
    // Raw values are matched by case: "cut" is one, while "Paste" is only the title shown to the
    // user.
    EXPECT_EQ(ClipboardDurableOperations::fromRawValue("Paste"), std::nullopt);
    EXPECT_EQ(ClipboardDurableOperations::title(ClipboardDurableOperation::paste), "Paste");
}
