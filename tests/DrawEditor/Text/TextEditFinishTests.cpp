/*
 * Checks what a text editing session hands back when it finishes, and when it may do so. The tests
 * begin a session on a stored or new text or label, feed it sources through update, and read the
 * intent that finish returns; the store is not involved. Further tests cover a layout that fails
 * at the end, the comparison of the edit's target with a later scene, and the phase changes.
 * Sessions carry state, so the order of calls matters: after a successful finish a repeat yields
 * no operation, and after close it is an error.
 */
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace vantiro;
using namespace EditorTest;

namespace {

// Throwing turns a session that could not begin into a clear test failure and avoids dereferencing
// an empty result.
std::shared_ptr<TextEditingSession> started(TextEditingSession::Begun session) {
    if (!session)
        throw std::logic_error("the session did not begin");
    return *session;
}

std::shared_ptr<TextEditingSession> existingText(const Element& text) {
    return started(TextEditingSession::beginExistingText(text, editProviders(), switchableLayout()));
}

std::shared_ptr<TextEditingSession> newText() {
    return started(TextEditingSession::beginNewText(text("n", 0, 0), editProviders(), switchableLayout()));
}

// An absent list and an empty one read the same to the tests. The empty list is static because the
// function returns a reference, and a local one would be gone on return.
const std::vector<BoundElement>& entries(const Element& container) {
    static const std::vector<BoundElement> none;
    const auto& bound = container.common().relationships.boundElements;
    return bound ? *bound : none;
}

} // namespace

// What an empty result means depends on the start: a stored text that had content becomes a
// tombstone, while a new text or one stored empty yields no operation.
TEST(TextEditFinish, StandaloneTextsFinishByTheRules) {
    const Element stored = storedText("t", "abc", TextEditMode::intrinsic());
    const Element storedEmpty = storedText("e", "", TextEditMode::intrinsic());
    using Intent = TextEditFinishIntent;
    struct Case {
        const char* label;
        // The session is made inside the loop, because finishing and closing use it up.
        std::function<std::shared_ptr<TextEditingSession>()> begin;
        std::vector<std::string> typed;
        std::function<void(const Intent&)> check;
    };
    // Typing "abcd" and then "abc" ends here too: the final source is compared with the stored
    // one, not the fact that something was typed.
    const auto noOperation = [](const Intent& intent) { EXPECT_TRUE(intent.isNoOperation()); };
    const Case cases[] = {
        {"unchanged", [&] { return existingText(stored); }, {}, noOperation},
        {"typed and restored", [&] { return existingText(stored); }, {"abcd", "abc"}, noOperation},
        {"stored empty and left empty", [&] { return existingText(storedEmpty); }, {"x", ""}, noOperation},
        {"emptied is a tombstone",
         [&] { return existingText(stored); },
         {""},
         [](const Intent& intent) { EXPECT_EQ(intent, Intent(Intent::Tombstone{id("t")})); }},
        {"a single space is kept",
         [&] { return existingText(stored); },
         {" "},
         [&](const Intent& intent) {
             // Whitespace counts as content, so one space replaces the text and does not delete
             // it. A failed ASSERT_TRUE leaves only this lambda; the loop body goes on.
             const auto* replace = std::get_if<Intent::Replace>(&intent.value());
             ASSERT_TRUE(replace);
             EXPECT_EQ(replace->text.kind().asText()->originalText(), " ");
             EXPECT_EQ(replace->text.common().version, stored.common().version + 1);
             EXPECT_EQ(replace->text.common().updated, 6000);
         }},
        {"a new text left empty stores nothing", [] { return newText(); }, {"a", ""}, noOperation},
        {"a new text is inserted with fresh stamps",
         [] { return newText(); },
         {"hi"},
         [](const Intent& intent) {
             const auto* insert = std::get_if<Intent::Insert>(&intent.value());
             ASSERT_TRUE(insert);
             EXPECT_EQ(insert->text.id(), id("n"));
             EXPECT_EQ(insert->text.kind().asText()->originalText(), "hi");
             EXPECT_EQ(insert->text.common().updated, 6000);
             EXPECT_EQ(insert->text.common().versionNonce, 31337);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto session = c.begin();
        for (const std::string& source : c.typed)
            ASSERT_TRUE(session->update(source));
        const auto intent = session->finish();
        ASSERT_TRUE(intent);
        c.check(*intent);
        // A successful finish, even one with nothing to store, leaves the session in the finishing
        // phase until it is closed or resumed.
        EXPECT_EQ(session->phase(), TextEditPhase::finishing);
        EXPECT_EQ(session->finish(), Intent::noOperation()) << "a second finish repeats nothing";
        session->close();
        EXPECT_EQ(session->finish(), std::unexpected(TextEditFailure::invalidTransition));
    }
}

// A label's intent carries its container wherever the container must change too, so that both can
// be stored together.
TEST(TextEditFinish, LabelsAttachToAndDetachFromTheirContainers) {
    // The box already names "t" among its bound elements, as a container with a stored label does.
    const Element box = naming(rectangle("box", 0, 0, 100, 40), "t");
    const Element stored = storedLabel("t", box, "hi");
    const std::string tall = "one two three four five six seven eight nine ten";
    using Intent = TextEditFinishIntent;

    const auto emptied =
        started(TextEditingSession::beginExistingLabel(box, stored, editProviders(), switchableLayout()));
    ASSERT_TRUE(emptied->update(""));
    const auto removed = emptied->finish();
    ASSERT_TRUE(removed);
    const auto* remove = std::get_if<Intent::RemoveLabel>(&removed->value());
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->labelID, id("t"));
    // Removing the label also takes its entry out of the container and raises the container's
    // version by one, so no entry is left pointing at a deleted text.
    EXPECT_TRUE(entries(remove->container).empty());
    EXPECT_EQ(remove->container.common().version, box.common().version + 1);

    // A new label: one "text" entry, also when the container already named it; grown when it needs room.
    for (const Element& container : {rectangle("box", 0, 0, 100, 40), box}) {
        const auto created = started(TextEditingSession::beginNewLabel(container, label("t", "box"),
                                                                       editProviders(), switchableLayout()));
        ASSERT_TRUE(created->update(tall));
        const auto inserted = created->finish();
        ASSERT_TRUE(inserted);
        const auto* insert = std::get_if<Intent::InsertLabel>(&inserted->value());
        ASSERT_TRUE(insert);
        // The second container named "t" beforehand, so a size of 1 shows that the entry is not
        // added twice.
        ASSERT_EQ(entries(insert->container).size(), 1U);
        EXPECT_EQ(entries(insert->container)[0].id, id("t"));
        EXPECT_EQ(entries(insert->container)[0].type.rawValue, "text");
        const Rect& grown = insert->container.common().geometry.frame;
        // The container grows from a fixed origin: its height passes the original 40 while its
        // top-left corner stays put.
        EXPECT_EQ(grown.origin(), container.common().geometry.frame.origin());
        EXPECT_GT(grown.height().value(), 40);
        EXPECT_EQ(insert->label.kind().asText()->originalText(), tall);
    }

    // An existing label: the grown container comes with it; an unchanged one stores nothing; one that
    // becomes shorter never shrinks its container.
    const auto replaced =
        started(TextEditingSession::beginExistingLabel(box, stored, editProviders(), switchableLayout()));
    ASSERT_TRUE(replaced->update(tall));
    const auto grownIntent = replaced->finish();
    ASSERT_TRUE(grownIntent);
    const auto* replace = std::get_if<Intent::ReplaceLabel>(&grownIntent->value());
    ASSERT_TRUE(replace);
    // The container is optional in this intent and is present here because the long text needed
    // more room.
    ASSERT_TRUE(replace->container);
    EXPECT_EQ(replace->container->common().geometry.frame.origin(), box.common().geometry.frame.origin());
    const auto shorter =
        started(TextEditingSession::beginExistingLabel(box, stored, editProviders(), switchableLayout()));
    // "h" is shorter than the stored "hi", so the label is replaced but the container is left out
    // of the intent.
    ASSERT_TRUE(shorter->update("h"));
    const auto shorterIntent = shorter->finish();
    ASSERT_TRUE(shorterIntent);
    const auto* shrunk = std::get_if<Intent::ReplaceLabel>(&shorterIntent->value());
    ASSERT_TRUE(shrunk);
    EXPECT_FALSE(shrunk->container);
    const auto untouched =
        started(TextEditingSession::beginExistingLabel(box, stored, editProviders(), switchableLayout()));
    EXPECT_EQ(untouched->finish(), Intent::noOperation());
}

// finish derives the text once more and does not simply reuse the last candidate, so it can fail
// after each update succeeded.
TEST(TextEditFinish, AFinalDerivationThatFailsKeepsTheEditOpen) {
    const auto engine = switchableLayout();
    const auto session = started(TextEditingSession::beginExistingText(
        storedText("t", "abc", TextEditMode::intrinsic()), editProviders(), engine));
    ASSERT_TRUE(session->update("abcd"));
    const TextEditCandidate before = session->candidate();
    // The test and the session share this engine, so the switch affects the session's next layout.
    engine->fails = true;
    EXPECT_EQ(session->finish(), std::unexpected(TextEditFailure::invalidCandidate));
    // The failure is recorded, yet the phase and candidate stay as they were, so the typed text is
    // not lost and the same session can finish once layouts work again.
    EXPECT_EQ(session->diagnostics(), std::vector{TextEditDiagnostic::invalidCandidate});
    EXPECT_EQ(session->phase(), TextEditPhase::editing);
    EXPECT_EQ(session->candidate(), before);
    engine->fails = false;
    const auto retried = session->finish();
    ASSERT_TRUE(retried);
    EXPECT_TRUE(std::holds_alternative<TextEditFinishIntent::Replace>(retried->value()));
}

// An edit's target is current only if version, nonce and time all match what the session began
// with and the element is not deleted. A new text needs the opposite: its identifier must still be
// free.
TEST(TextEditFinish, TheTargetCheckRefusesATargetThatChanged) {
    const Element box = naming(rectangle("box", 0, 0, 100, 40), "t");
    const Element stored = storedText("t", "abc", TextEditMode::intrinsic());
    const Element boxLabel = storedLabel("t", box, "hi");
    // From here on this name hides the text builder, so the case with a taken identifier has to
    // write EditorTest::text.
    const auto text = existingText(stored);
    const auto labelEdit =
        started(TextEditingSession::beginExistingLabel(box, boxLabel, editProviders(), switchableLayout()));
    const auto fresh = newText();
    const auto freshLabel = started(
        TextEditingSession::beginNewLabel(box, label("n", "box"), editProviders(), switchableLayout()));
    const Element other = rectangle("o", 0, 0, 5, 5);
    struct Case {
        const char* label;
        std::shared_ptr<TextEditingSession> session;
        std::vector<Element> scene;
        bool current;
    };
    // The stamp cases move one value each, so none of the three can be dropped from the comparison
    // unnoticed. The container cases leave the label's side in order, so the container alone
    // causes the refusal.
    const Case cases[] = {
        {"existing text as it began", text, {other, stored}, true},
        {"its version moved",
         text,
         {withStamps(stored, 9, stored.common().versionNonce, stored.common().updated)},
         false},
        {"its nonce moved",
         text,
         {withStamps(stored, stored.common().version, 5, stored.common().updated)},
         false},
        {"its time moved",
         text,
         {withStamps(stored, stored.common().version, stored.common().versionNonce, 1)},
         false},
        {"deleted", text, {deletedCopy(stored)}, false},
        {"missing", text, {other}, false},
        {"a new text whose identifier is free", fresh, {other, stored}, true},
        {"a new text whose identifier is taken", fresh, {EditorTest::text("n", 0, 0)}, false},
        {"a label and container as they began", labelEdit, {box, boxLabel}, true},
        {"a label whose container changed", labelEdit, {withStamps(box, 2, 0, 0), boxLabel}, false},
        {"a label whose container is gone", labelEdit, {boxLabel}, false},
        {"a new label in a container that changed", freshLabel, {withStamps(box, 2, 0, 0)}, false},
    };
    // Several cases share one session, so the table relies on a check leaving its session
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.session->isTargetCurrent(ElementList(c.scene)), c.current);
    }
    // A standalone text has no container that could change, so this holds even in an empty scene.
    EXPECT_TRUE(text->isContainerCurrent(ElementList()));
}

// resumeEditing acts only on a finishing session: it does nothing while editing and cannot bring
// an idle one back.
TEST(TextEditFinish, PhasesMoveByTheTable) {
    const auto session = existingText(storedText("t", "abc", TextEditMode::intrinsic()));
    session->resumeEditing();
    EXPECT_EQ(session->phase(), TextEditPhase::editing);
    ASSERT_TRUE(session->finish());
    EXPECT_EQ(session->phase(), TextEditPhase::finishing);
    // This is the way back when the finished intent could not be stored; typing works again
    // afterwards.
    session->resumeEditing();
    EXPECT_EQ(session->phase(), TextEditPhase::editing);
    ASSERT_TRUE(session->update("abcd"));
    // Recording a diagnostic does not move the phase by itself.
    session->record(TextEditDiagnostic::storeTransactionFailed);
    EXPECT_EQ(session->phase(), TextEditPhase::editing);
    // A lost target ends the edit and adds its own diagnostic after the earlier one.
    session->invalidateTarget();
    EXPECT_EQ(session->phase(), TextEditPhase::idle);
    session->resumeEditing();
    EXPECT_EQ(session->phase(), TextEditPhase::idle);
    EXPECT_EQ(session->diagnostics(),
              (std::vector{TextEditDiagnostic::storeTransactionFailed, TextEditDiagnostic::targetChanged}));
    session->invalidateTarget();
    EXPECT_EQ(session->diagnostics().back(), TextEditDiagnostic::targetChanged);
}
