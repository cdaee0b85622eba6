/*
 * Drives an editor session through selection, tool and text editing changes and checks both its
 * state and the exact order of its signals. A fixture joins a store to a session and writes each
 * signal down as a string, and the tests drain that list between steps so that an expectation
 * covers only what came after the last drain. To see what a repeated selection keeps or works out
 * again, the tests edit the store directly and then select the same set once more. In the expected
 * sequences "will" comes before the change it announces.
 */
#include "DrawEditor/Session/EditorSession.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// A session over a small scene, with every publication written down.
struct SessionFixture {
    // Declared before the session because members are initialised in declaration order and the
    // session is built from this store.
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    std::vector<std::string> heard;

    explicit SessionFixture(const std::vector<Element>& elements, ToolID tool = ToolID::select,
                            bool locked = false)
        : store(storeOf(elements)), session(store, tool, locked, true) {
        // The lambdas capture this, so the fixture has to stay at one address while its session
        // lives; the tests keep it as a local.
        QObject::connect(&session, &EditorSession::willChange, [this] { heard.push_back("will"); });
        QObject::connect(&session, &EditorSession::activeToolChanged, [this](ToolID tool) {
            heard.push_back("tool " + std::string(ToolIDs::rawValue(tool)));
        });
        // Only the size of the selection is written down; which elements it holds has to be
        // checked through the session.
        QObject::connect(&session, &EditorSession::selectionChanged,
                         [this](const EditorSelection& selection) {
                             heard.push_back("selection " + std::to_string(selection.ids().size()));
                         });
        QObject::connect(&session, &EditorSession::toolLockedChanged,
                         [this](bool locked) { heard.push_back(locked ? "locked" : "unlocked"); });
        QObject::connect(&session, &EditorSession::textEditingSessionChanged,
                         [this] { heard.push_back("text"); });
    }

    // Hands over the signals heard so far and leaves the list empty for the next step.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

// The second argument of grouped is the angle. "a" and "b" get different ones, so their baselines
// can be told apart, and "d" belongs to no group.
std::vector<Element> sessionScene() {
    return {rectangle("a", 0, 0, 10, 10, grouped({"outer"}, 0.1)),
            rectangle("b", 20, 0, 10, 10, grouped({"outer"}, 1.0)),
            rectangle("c", 40, 0, 10, 10, grouped({"outer"})), rectangle("d", 60, 0, 10, 10)};
}

// Replaces one stored element's common fields through a transaction.
void sessionTestEdit(EditorStore& store, const std::string& raw, void (*change)(ElementCommon&)) {
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(store.perform(
        "Edit", TransactionCapture::immediate,
        [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
            // The element is copied out of the working snapshot, changed and put back whole. Since
            // change is a plain function pointer, callers can pass only lambdas without captures.
            const Element element =
                transaction.working().snapshot().elements[*transaction.working().position(id(raw))];
            ElementCommon common = element.common();
            change(common);
            VANTIRO_TRY(transaction.replace(element.withCommon(std::move(common))));
            return SceneTransaction::Outcome();
        }));
}

// Supplies only the edited element's identifier, which is what the session is asked for in the
// text editing test.
struct FakeTextEdit final : TextEditingSessionBase {
    ElementID edited;
    explicit FakeTextEdit(const std::string& raw) : edited(id(raw)) {}
    ElementID editedElementID() const override { return edited; }
};
} // namespace

TEST(EditorSessionSelection, PublishesOnlyRealChangesAndKeepsTheBasisOfTheSameSet) {
    SessionFixture f(sessionScene());
    f.session.select(ids({"a", "b"}));
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "selection 2"}));
    ASSERT_TRUE(f.session.selectionFrameBasis());
    EXPECT_EQ(f.session.selectionFrameBasis()->baselineAngle(id("a"))->radians().value(), 0.1);
    // Part of group "outer": the selection has entered it.
    EXPECT_EQ(f.session.focusedGroup(), group("outer"));

    // Rotate both in the store; reselecting the same set keeps the old baselines and publishes nothing.
    const EditorSelection before = f.session.selection();
    ASSERT_TRUE(f.store->perform(
        "Rotate", TransactionCapture::immediate,
        [](SceneTransaction& transaction) -> SceneTransaction::Outcome {
            for (const char* raw : {"a", "b"}) {
                const Element element =
                    transaction.working().snapshot().elements[*transaction.working().position(id(raw))];
                ElementCommon turned = element.common();
                // "a" goes from 0.1 to 0.4 and "b" from 1.0 to 1.3, so a basis made afresh would
                // differ visibly from the old one.
                turned.geometry.angle = *Angle::make(turned.geometry.angle.radians().value() + 0.3);
                VANTIRO_TRY(transaction.replace(element.withCommon(std::move(turned))));
            }
            return SceneTransaction::Outcome();
        }));
    // The reversed order shows that the selection is compared as a set.
    f.session.select(ids({"b", "a"}));
    EXPECT_TRUE(f.take().empty());
    EXPECT_EQ(f.session.selection(), before);
    // Still the angle from the first selection, although the store now holds 1.3. Without the old
    // baseline the turn made since then could not be measured.
    EXPECT_EQ(f.session.selectionFrameBasis()->baselineAngle(id("b"))->radians().value(), 1.0);

    // The whole group is not inside it; one element has no basis; the empty selection has nothing.
    f.session.select(ids({"a", "b", "c"}));
    // All three members of "outer" are selected, so the selection is the group itself and not
    // something within it.
    EXPECT_FALSE(f.session.focusedGroup());
    // A different set takes its baselines from the current scene: 1.0 + 0.3, compared with a
    // tolerance because the sum is rounded.
    EXPECT_NEAR(f.session.selectionFrameBasis()->baselineAngle(id("b"))->radians().value(), 1.3, 1e-12);
    f.session.select(ids({"d"}));
    EXPECT_FALSE(f.session.selectionFrameBasis());
    f.session.clearSelection();
    EXPECT_EQ(f.session.selection(), EditorSelection::empty());
    f.take();
    // Clearing a selection that is already empty is no change, so no signal may follow.
    f.session.clearSelection();
    EXPECT_TRUE(f.take().empty());

    f.session.selectAll();
    EXPECT_EQ(f.session.selectedIDs(), ids({"a", "b", "c", "d"}));
    // Copies share the identifier set rather than copying it.
    const EditorSelection copy = f.session.selection();
    // Comparing addresses proves that both selections refer to one set object, which equal
    // contents would not.
    EXPECT_EQ(&copy.ids(), &f.session.selectedIDs());
    EXPECT_TRUE(f.session.isSelected(id("d")));
}

TEST(EditorSessionSelection, ReselectingTheSameSetFollowsTheSceneWhereNoBasisIsKept) {
    SessionFixture f({rectangle("p", 0, 0, 10, 10), rectangle("a", 20, 0, 10, 10, grouped({"outer"})),
                      rectangle("b", 40, 0, 10, 10, grouped({"outer"})),
                      rectangle("gone", 60, 0, 10, 10, deletedShape())});
    // The group is read from the first selected element in the scene's order, which lists none here.
    f.session.select(ids({"a", "p"}));
    // "p" comes before "a" in the scene and has no group, so it decides the answer even though "a"
    // is in "outer".
    EXPECT_FALSE(f.session.focusedGroup());
    f.session.select(ids({"a"}));
    EXPECT_EQ(f.session.focusedGroup(), group("outer"));
    f.take();

    // Same set, but "b" left the group: it no longer counts as one, and the change is published.
    sessionTestEdit(*f.store, "b", [](ElementCommon& common) { common.relationships.groupIDs.clear(); });
    f.session.select(ids({"a"}));
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "selection 1"}));
    // "outer" is left with "a" as its one member, and a group of one gives no focus.
    EXPECT_FALSE(f.session.focusedGroup());

    // A set naming a deleted element has no basis; once it is live again, the same set gains one.
    f.session.select(ids({"a", "gone"}));
    EXPECT_FALSE(f.session.selectionFrameBasis());
    f.take();
    // Reselecting before the edit publishes nothing, so the signals expected further down can only
    // come from the element becoming live.
    f.session.select(ids({"gone", "a"}));
    EXPECT_TRUE(f.take().empty());
    sessionTestEdit(*f.store, "gone", [](ElementCommon& common) { common.isDeleted = false; });
    f.session.select(ids({"gone", "a"}));
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "selection 2"}));
    ASSERT_TRUE(f.session.selectionFrameBasis());
    EXPECT_TRUE(f.session.selectionFrameBasis()->covers(ids({"a", "gone"})));
}

TEST(EditorSessionTools, TemporaryHandAndToolLockFollowTheTable) {
    SessionFixture f({}, ToolID::rectangle);
    f.session.beginTemporaryHand();
    EXPECT_EQ(f.session.activeTool(), ToolID::hand);
    // A second begin must not overwrite the remembered rectangle tool with the hand.
    f.session.beginTemporaryHand();
    // While the temporary hand is held, choosing a tool only replaces the one to return to. The
    // hand stays active until the end call, and then ellipse appears, so four signals cover the
    // whole sequence.
    f.session.selectTool(ToolID::ellipse);
    EXPECT_EQ(f.session.activeTool(), ToolID::hand);
    f.session.endTemporaryHand();
    EXPECT_EQ(f.session.activeTool(), ToolID::ellipse);
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "tool hand", "will", "tool ellipse"}));
    // With no temporary hand running, ending it again does nothing.
    f.session.endTemporaryHand();
    EXPECT_TRUE(f.take().empty());

    // Space while hand is already active: hand is remembered and nothing is published either way.
    f.session.selectTool(ToolID::hand);
    f.take();
    f.session.beginTemporaryHand();
    EXPECT_TRUE(f.session.isTemporaryHandActive());
    f.session.endTemporaryHand();
    EXPECT_EQ(f.session.activeTool(), ToolID::hand);
    EXPECT_TRUE(f.take().empty());

    struct Case {
        const char* label;
        ToolID tool;
        bool locked;
        ToolID after;
    };
    const Case cases[] = {
        {"rectangle unlocked", ToolID::rectangle, false, ToolID::select},
        {"pencil unlocked", ToolID::pencil, false, ToolID::select},
        {"text unlocked", ToolID::text, false, ToolID::select},
        {"arrow locked", ToolID::arrow, true, ToolID::arrow},
        {"hand unlocked", ToolID::hand, false, ToolID::hand},
        {"select unlocked", ToolID::select, false, ToolID::select},
    };
    // The cases share one session, so each sets both tool and lock before reverting. Only an
    // unlocked drawing tool falls back to select; hand and select stay as they are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        f.session.selectTool(c.tool);
        f.session.setToolLocked(c.locked);
        f.session.revertToolAfterCreation();
        EXPECT_EQ(f.session.activeTool(), c.after);
    }

    // The last case left the select tool active and the lock off, so both setters below repeat the
    // current state and stay silent.
    f.take();
    f.session.setToolLocked(false);
    f.session.selectTool(ToolID::select);
    EXPECT_TRUE(f.take().empty());
    f.session.toggleToolLock();
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "locked"}));
    // Unlike setToolLocked, this publishes even when the value is the one already set.
    f.session.assignToolLocked(true);
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "locked"}));
}

TEST(EditorSessionTools, RawValuesAreExact) {
    EXPECT_EQ(ToolIDs::fromRawValue("triangle"), ToolID::triangle);
    // Raw values are matched with their case, so a capital letter is enough to be refused.
    EXPECT_FALSE(ToolIDs::fromRawValue("Select"));
    for (const ToolID tool : ToolIDs::allCases)
        EXPECT_EQ(ToolIDs::fromRawValue(ToolIDs::rawValue(tool)), tool);
    EXPECT_FALSE(ToolIDs::isDrawingTool(ToolID::hand));
    EXPECT_TRUE(ToolIDs::isDrawingTool(ToolID::triangle));
}

TEST(EditorSessionTextEditing, KeepsTheRunningEditUntilItEnds) {
    SessionFixture f({});
    EXPECT_FALSE(f.session.editingTextElementID());
    EXPECT_TRUE(f.session.beginTextEditing(std::make_shared<FakeTextEdit>("t1")));
    // A second edit is refused while one runs, and "t1" stays the edited element.
    EXPECT_FALSE(f.session.beginTextEditing(std::make_shared<FakeTextEdit>("t2")));
    EXPECT_EQ(f.session.editingTextElementID(), id("t1"));
    f.session.endTextEditing();
    // The second end finds no edit to close, which is why only two pairs of signals are expected:
    // one for the start and one for the end.
    f.session.endTextEditing();
    EXPECT_FALSE(f.session.textEditingSession());
    EXPECT_EQ(f.take(), (std::vector<std::string>{"will", "text", "will", "text"}));

    // The focus changes the session's state without any of the signals the fixture records.
    f.session.setFocus(EditorFocus::canvas);
    EXPECT_EQ(f.session.focus(), EditorFocus::canvas);
    EXPECT_TRUE(f.take().empty());
}
