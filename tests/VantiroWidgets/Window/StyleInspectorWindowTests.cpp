// The style inspector in the document window: what it shows for the tools and selections, its changes as
// undoable steps the canvas shows, the live opacity drag, and drawing defaults that outlive the program.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "Vantiro/StyleInspector/StyleColorRow.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QTest>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// The text must be a valid identifier, as the result is dereferenced without a check.
ElementID inspectedID(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

// Returns a copy, so the element shows the state at the time of the call; after an edit it must be
// fetched again.
Element inspectedElement(DocumentView& window, const std::string& identifier) {
    for (const Element& element : window.dependencies().store()->snapshot().elements)
        if (element.id() == inspectedID(identifier))
            return element;
    // The failure names the missing identifier first; the abort follows because there is no
    // element to return.
    ADD_FAILURE() << "no element " << identifier;
    std::abort();
}

void selectInWindow(DocumentView& window, std::initializer_list<const char*> identifiers) {
    std::unordered_set<ElementID> selection;
    for (const char* identifier : identifiers)
        selection.insert(inspectedID(identifier));
    // Goes straight to the session rather than through clicks, so the tests do not depend on where
    // the elements lie on the canvas. Settling lets the panel follow the selection before a row is
    // looked up.
    window.dependencies().session()->select(selection);
    settle();
}

// Empty when there is nothing to undo, so a comparison with a label fails plainly instead of
// reading an absent step.
std::string lastUndoLabel(DocumentView& window) {
    const auto history = window.dependencies().store()->historyState();
    return history.undo ? history.undo->label : std::string();
}

// Settles first so that queued updates are in the picture; two images can then be compared to tell
// whether the canvas changed.
QImage canvasImage(DocumentView& window) {
    settle();
    return window.canvas()->grab().toImage();
}

// Null when the row is not an option menu. The tests call it again after a choice or a new
// selection rather than keep the pointer.
StyleOptionMenu* optionMenu(DocumentView& window, StyleField field) {
    return qobject_cast<StyleOptionMenu*>(window.inspector()->row(field));
}

// Chooses the option with the title in the row's menu, as a click on the menu item does.
bool chooseOption(DocumentView& window, StyleField field, const QString& title) {
    StyleOptionMenu* menu = optionMenu(window, field);
    if (menu == nullptr)
        return false;
    // The title must match exactly. The menu need not be open, since triggering the action is
    // enough; true means that the title was found, and what the choice did is for the caller to
    // check.
    for (QAction* action : menu->button()->menu()->actions())
        if (action->text() == title) {
            action->trigger();
            settle();
            return true;
        }
    return false;
}

// Takes the panel through its states in one window: nothing selected, a tool's defaults, then a
// selection that cannot be edited.
TEST(StyleInspectorWindow, ShowsNothingTheToolsDefaultsOrNoEditableStyles) {
    VantiroTest::TemporaryFolder folder;
    std::string document = VantiroTest::readFile(VantiroTest::fixture("two-rectangles.excalidraw"));
    // The second rectangle locked: a selection of it alone has nothing to edit.
    const std::string unlocked = R"("link": null, "locked": false, "isDeleted": false}
  ])";
    // Stops here if the fixture's wording has changed, as replacing at a position that was not
    // found would throw.
    ASSERT_NE(document.find(unlocked), std::string::npos);
    // The searched text takes in the bracket that closes the list, so it matches the last element
    // alone and leaves the first rectangle unlocked.
    document.replace(document.find(unlocked), unlocked.size(),
                     R"("link": null, "locked": true, "isDeleted": false}
  ])");
    // Written to a temporary folder, so the fixture shared with the other tests keeps its content.
    VantiroTest::writeFile(folder.file("locked.excalidraw"), document);
    LaunchedApp launched({folder.file("locked.excalidraw")});
    DocumentView& window = launched.window();
    StyleInspectorView& inspector = *window.inspector();

    ASSERT_NE(inspector.emptyState(), nullptr);
    EXPECT_EQ(inspector.emptyState()->text(), "No Selection");
    saveScreenshot(window, "window-inspector-no-selection");

    // Nothing is selected still, so picking a drawing tool alone must replace the empty state with
    // that tool's rows.
    clickToolBarButton(window, "tool.pencil");
    EXPECT_EQ(inspector.emptyState(), nullptr);
    ASSERT_NE(inspector.row(StyleField::freeDrawVariability), nullptr) << "the pencil's defaults";
    ASSERT_NE(optionMenu(window, StyleField::freeDrawVariability), nullptr);
    EXPECT_EQ(optionMenu(window, StyleField::freeDrawVariability)->currentTitle(), "Variable");
    EXPECT_EQ(inspector.sectionView(StyleInspectorSection::text), nullptr);
    saveScreenshot(window, "window-inspector-pencil-defaults");

    // Back to the selection tool first, so that the pencil's defaults do not stand in for the
    // selection's state.
    clickToolBarButton(window, "tool.select");
    selectInWindow(window, {"r2"});
    ASSERT_NE(inspector.emptyState(), nullptr);
    EXPECT_EQ(inspector.emptyState()->text(), "No Editable Styles");
}

TEST(StyleInspectorWindow, ASelectionsSectionsAndAStrokeStyleStepTheCanvasShows) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    StyleInspectorView& inspector = *window.inspector();

    // The two rectangles differ in stroke colour only.
    selectInWindow(window, {"r1", "r2"});
    EXPECT_NE(inspector.sectionView(StyleInspectorSection::appearance), nullptr);
    EXPECT_NE(inspector.sectionView(StyleInspectorSection::stroke), nullptr);
    EXPECT_EQ(inspector.sectionView(StyleInspectorSection::text), nullptr);
    EXPECT_EQ(inspector.sectionView(StyleInspectorSection::arrowheads), nullptr);
    auto* stroke = qobject_cast<StyleColorRow*>(inspector.row(StyleField::strokeColor));
    ASSERT_NE(stroke, nullptr);
    // The two colours differ, so the row has no single colour to name and describes itself as
    // mixed.
    EXPECT_EQ(stroke->currentColor()->accessibleDescription(), "Mixed");
    ASSERT_NE(optionMenu(window, StyleField::strokeStyle), nullptr);
    EXPECT_EQ(optionMenu(window, StyleField::strokeStyle)->currentTitle(), "Solid");
    saveScreenshot(window, "window-inspector-two-rectangles");

    // Taken after the selection is made, so that the selection's own drawing is in both images and
    // only the new style can make them differ.
    const QImage before = canvasImage(window);
    const auto undoCount = window.dependencies().store()->historyState().undoCount;
    ASSERT_TRUE(chooseOption(window, StyleField::strokeStyle, "Dashed"));
    // Two elements change but the count rises by one, so a single undo takes both back.
    EXPECT_EQ(window.dependencies().store()->historyState().undoCount, undoCount + 1);
    EXPECT_EQ(lastUndoLabel(window), "Stroke Style");
    for (const char* identifier : {"r1", "r2"})
        EXPECT_EQ(inspectedElement(window, identifier).common().style.strokeStyle().kind(),
                  StrokeStyle::Kind::dashed);
    EXPECT_EQ(optionMenu(window, StyleField::strokeStyle)->currentTitle(), "Dashed");
    EXPECT_NE(canvasImage(window), before) << "the canvas shows the dashes";
    saveScreenshot(window, "window-inspector-dashed");

    // A mixed field reads "—" in the window too.
    selectInWindow(window, {"r1"});
    // Only the first rectangle becomes dotted while the second stays dashed from the step before,
    // which makes the field mixed once both are selected again.
    ASSERT_TRUE(chooseOption(window, StyleField::strokeStyle, "Dotted"));
    selectInWindow(window, {"r1", "r2"});
    ASSERT_NE(optionMenu(window, StyleField::strokeStyle), nullptr);
    EXPECT_EQ(optionMenu(window, StyleField::strokeStyle)->currentTitle(), QString::fromUtf8("—"));
}

// Follows one drag through two values: each is a preview in the store, and only the release
// records a step.
TEST(StyleInspectorWindow, AnOpacityDragPreviewsOnTheCanvasAndCommitsOneStep) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    selectInWindow(window, {"r1"});
    auto* row = qobject_cast<StyleOpacitySlider*>(window.inspector()->row(StyleField::opacity));
    ASSERT_NE(row, nullptr);
    StyleOpacityTrackingSlider* slider = row->slider();
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    const QImage before = canvasImage(window);
    // Compared with rather than assumed to be zero, so the checks count only what the drag adds.
    const auto undoCount = window.dependencies().store()->historyState().undoCount;

    // The press opens the drag and must come before the values are set, as the test expects them
    // to be previews and not steps of their own.
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    // Set directly instead of by moving the mouse, so the value is exactly 25 whatever the
    // slider's width in pixels.
    slider->setValue(25);
    ASSERT_TRUE(window.dependencies().store()->gesturePreview().has_value());
    const QImage during = canvasImage(window);
    EXPECT_NE(during, before) << "the preview shows on the canvas";
    EXPECT_EQ(window.dependencies().store()->historyState().undoCount, undoCount) << "nothing recorded yet";
    saveScreenshot(window, "window-inspector-opacity-drag");
    // A second value in the same drag: the step recorded must hold 30, the last one, and 25 must
    // leave no step behind.
    slider->setValue(30);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
    settle();

    // Both values together add one step, so one undo returns to the opacity before the press.
    EXPECT_EQ(window.dependencies().store()->historyState().undoCount, undoCount + 1);
    EXPECT_EQ(lastUndoLabel(window), "Opacity");
    EXPECT_EQ(inspectedElement(window, "r1").common().style.opacity().value().value(), 30);
    EXPECT_EQ(row->valueLabelText(), "30%");
}

// Two launches one after the other share the settings folder, which is how the second can find
// what the first stored.
TEST(StyleInspectorWindow, DefaultsChangedWithNothingSelectedOutliveTheProgram) {
    {
        // The inner scope ends this application before the next one starts, so the choices must
        // come back from the settings and not from a program still running.
        LaunchedApp launched({});
        DocumentView& window = launched.window();
        clickToolBarButton(window, "tool.rectangle");
        ASSERT_TRUE(chooseOption(window, StyleField::strokeStyle, "Dotted"));
        ASSERT_TRUE(chooseOption(window, StyleField::strokeWidth, "Bold"));
        // The choices went to the tool's defaults, not to the document, so there is nothing to
        // undo.
        EXPECT_EQ(window.dependencies().store()->historyState().undoCount, 0) << "defaults are no edit";
    }
    LaunchedApp relaunched({});
    DocumentView& window = relaunched.window();
    clickToolBarButton(window, "tool.rectangle");
    // Nothing has been chosen in this launch yet, so the titles can only come from what was
    // stored.
    ASSERT_NE(optionMenu(window, StyleField::strokeStyle), nullptr);
    EXPECT_EQ(optionMenu(window, StyleField::strokeStyle)->currentTitle(), "Dotted");
    ASSERT_NE(optionMenu(window, StyleField::strokeWidth), nullptr);
    EXPECT_EQ(optionMenu(window, StyleField::strokeWidth)->currentTitle(), "Bold");
    saveScreenshot(window, "window-inspector-remembered-defaults");
    // Leave the defaults as they were for the other tests of the program.
    ASSERT_TRUE(chooseOption(window, StyleField::strokeStyle, "Solid"));
    ASSERT_TRUE(chooseOption(window, StyleField::strokeWidth, "Medium"));
}

} // namespace
