/*
 * Runs six edits from their start to their undo against a real store: a new, an edited and an
 * emptied text, then the same three for a label. A session is begun from elements, fed its source
 * and finished into an intent, and only TextOverlayController::carryOut then writes that intent to
 * the store. The target is compared with the store before that write, because the write itself
 * changes it. The outcome must be a single named undo step, and undoing it must bring the scene
 * back.
 */
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "DrawEditor/TextOverlay/TextOverlayController.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace vantiro;
using namespace EditorTest;

namespace {

// Deleted elements are found as well, and the emptied cases need that to read isDeleted. A missing
// id throws, so the test stops there instead of going on with no element to refer to.
const Element& committed(const EditorStore& store, const std::string& identifier) {
    for (const Element& element : store.snapshot().elements)
        if (element.id() == id(identifier))
            return element;
    throw std::logic_error("no such element in the store");
}

} // namespace

TEST(TextOverlayCarryOut, AFinishedEditIsOneNamedUndoStepThatUndoes) {
    // Already names "t" among its bound elements, to match the stored labels below. The new label
    // case uses a plain rectangle instead, so the one reference it counts afterwards must come
    // from the commit.
    const Element box = naming(rectangle("box", 0, 0, 100, 40), "t");
    const Element other = rectangle("o", 200, 0, 10, 10);
    // Needs more lines than a box 100 wide and 40 high can hold, so storing it as a label has to
    // make the container higher than 40.
    const std::string tall = "one two three four five six seven eight nine ten";
    using Session = std::shared_ptr<TextEditingSession>;
    using Begin = std::function<TextEditingSession::Begun(const EditorStore&)>;
    struct Case {
        const char* label;
        std::vector<Element> scene;
        // Receives the store so that edits of existing elements begin from the committed element,
        // not from the copy in the scene list.
        Begin begin;
        std::string typed;
        const char* undoName;
        std::function<void(const EditorStore&)> check;
    };
    const auto engine = switchableLayout();
    const Case cases[] = {
        {"a new text",
         {other},
         [&](const EditorStore&) {
             return TextEditingSession::beginNewText(text("n", 0, 0), editProviders(), engine);
         },
         "hello",
         "Create Text",
         [](const EditorStore& store) {
             EXPECT_EQ(store.snapshot().elements.size(), 2U);
             EXPECT_EQ(committed(store, "n").kind().asText()->originalText(), "hello");
         }},
        {"an edited text",
         {other, storedText("t", "abc", TextEditMode::intrinsic())},
         [&](const EditorStore& store) {
             return TextEditingSession::beginExistingText(committed(store, "t"), editProviders(), engine);
         },
         "abc\tdef",
         "Edit Text",
         [](const EditorStore& store) {
             // The tab becomes eight spaces wherever it stands, not a jump to the next multiple of
             // eight: "abc" ends at 3 and "def" starts at 11.
             EXPECT_EQ(committed(store, "t").kind().asText()->originalText(), "abc        def");
         }},
        {"an emptied text",
         {storedText("t", "abc", TextEditMode::intrinsic())},
         [&](const EditorStore& store) {
             return TextEditingSession::beginExistingText(committed(store, "t"), editProviders(), engine);
         },
         "",
         "Edit Text",
         [](const EditorStore& store) { EXPECT_TRUE(committed(store, "t").common().isDeleted); }},
        {"a new label",
         {rectangle("box", 0, 0, 100, 40), other},
         [&](const EditorStore& store) {
             return TextEditingSession::beginNewLabel(committed(store, "box"), label("t", "box"),
                                                      editProviders(), engine);
         },
         tall,
         "Create Label",
         [](const EditorStore& store) {
             const std::vector<Element> elements = store.snapshot().elements.toVector();
             // A failed ASSERT leaves only this lambda, which is enough to guard the indexes
             // below; the loop body then still goes on to the undo checks.
             ASSERT_EQ(elements.size(), 3U);
             EXPECT_EQ(elements[1].id(), id("t")) << "right above its container";
             EXPECT_EQ(elements[0].common().relationships.boundElements->size(), 1U);
             EXPECT_GT(elements[0].common().geometry.frame.height().value(), 40);
         }},
        {"an edited label",
         {box, storedLabel("t", box, "hi")},
         [&](const EditorStore& store) {
             return TextEditingSession::beginExistingLabel(committed(store, "box"), committed(store, "t"),
                                                           editProviders(), engine);
         },
         tall,
         "Edit Label",
         [&](const EditorStore& store) {
             EXPECT_EQ(committed(store, "t").kind().asText()->originalText(), tall);
             EXPECT_GT(committed(store, "box").common().geometry.frame.height().value(), 40);
         }},
        {"an emptied label",
         {box, storedLabel("t", box, "hi")},
         [&](const EditorStore& store) {
             return TextEditingSession::beginExistingLabel(committed(store, "box"), committed(store, "t"),
                                                           editProviders(), engine);
         },
         "",
         "Edit Label",
         [](const EditorStore& store) {
             EXPECT_TRUE(committed(store, "t").common().isDeleted);
             // The container must drop its reference in the same edit, or it would go on naming a
             // deleted label.
             EXPECT_TRUE(committed(store, "box").common().relationships.boundElements->empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own store, so the undo count of 1 below belongs to this edit alone.
        const std::shared_ptr<EditorStore> store = storeOf(c.scene);
        const std::vector<Element> before = store->snapshot().elements.toVector();
        const auto begun = c.begin(*store);
        ASSERT_TRUE(begun);
        const Session session = *begun;
        // Typed a keystroke at a time, as the overlay pushes them.
        ASSERT_TRUE(session->update(""));
        // Inserts at the end of the source as it now is, because a replaced tab can make it longer
        // than the number of bytes typed. The stored text was cleared by the update before the
        // loop, so an empty typed string leaves it empty. Going byte by byte works because the
        // typed texts are ASCII.
        for (std::size_t at = 0; at < c.typed.size(); ++at)
            ASSERT_TRUE(session->replaceSource({static_cast<std::int64_t>(session->source().size()), 0},
                                               c.typed.substr(at, 1)));
        const auto intent = session->finish();
        ASSERT_TRUE(intent);
        ASSERT_TRUE(session->isTargetCurrent(store->snapshot().elements));
        const auto carried = TextOverlayController::carryOut(*store, *intent);
        ASSERT_TRUE(carried);
        session->close();

        const HistoryState history = store->historyState();
        // For a label, the text and its resized container have to share this step, or one undo
        // would take back only half of the edit.
        EXPECT_EQ(history.undoCount, 1);
        ASSERT_TRUE(history.undo);
        EXPECT_EQ(history.undo->label, c.undoName);
        c.check(*store);
        // Undo replays with fresh edit stamps; everything else comes back as it was.
        ASSERT_TRUE(store->undo());
        const std::vector<Element> after = store->snapshot().elements.toVector();
        // An undone creation must remove the element altogether; one left behind and marked
        // deleted would make the sizes differ.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t index = 0; index < after.size(); ++index)
            EXPECT_TRUE(ElementEdits::isEquivalent(after[index], before[index]))
                << after[index].id().rawValue();
    }
}
