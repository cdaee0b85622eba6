/*
 * Checks how changes and deltas are built, put in order and inverted, without applying them to a
 * scene. The factories return either a value or an error, and the refusal tests compare the exact
 * error, which also fixes the order of the checks where an input has two faults. Single changes go
 * into `SceneDelta::make`, which refuses duplicates, drops changes without effect and sorts the
 * rest; inversion has to give that same order again.
 */
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "tests/DrawModel/EditorStore/SceneDeltaTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

using namespace StoreTestSupport;

namespace {

ElementState state(const Element& element, std::int64_t position) {
    return ElementState{element, position};
}

// Dereferences the result unchecked, so callers must pass at least one state, each with this id
// and a position of zero or more.
ElementChange change(const std::string& id, std::optional<ElementState> before,
                     std::optional<ElementState> after) {
    return *ElementChange::make(elementID(id), std::move(before), std::move(after));
}

JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

} // namespace

TEST(ElementChange, RefusesEmptyMismatchedAndNegativeStates) {
    const Element a = shape("a", "a0");
    const Element b = shape("b", "a1");
    struct Case {
        const char* label;
        std::optional<ElementState> before, after;
        SceneDeltaError expected;
    };
    // The fourth row has two faults, position -1 before and element b after. It expects the
    // position error, so the before state is checked completely before the after state is looked
    // at.
    const Case cases[] = {
        {"no state", std::nullopt, std::nullopt, SceneDeltaError::emptyElementChange(elementID("a"))},
        {"before names another element", state(b, 0), state(a, 0),
         SceneDeltaError::stateIDMismatch(elementID("a"), elementID("b"))},
        {"after names another element", state(a, 0), state(b, 0),
         SceneDeltaError::stateIDMismatch(elementID("a"), elementID("b"))},
        {"negative before is checked before a mismatched after", state(a, -1), state(b, 0),
         SceneDeltaError::invalidPosition(elementID("a"), -1)},
        {"negative after", std::nullopt, state(a, -3), SceneDeltaError::invalidPosition(elementID("a"), -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto made = ElementChange::make(elementID("a"), c.before, c.after);
        // Ends the test here on an unexpected success, since the next line may read the error only
        // if there is one.
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error(), c.expected);
    }
    // Equal states are accepted at this level, unlike equal sides of a file change. It is the
    // delta that drops them later.
    EXPECT_TRUE(ElementChange::make(elementID("a"), state(a, 0), state(a, 0)).has_value());
}

TEST(SceneFileChange, ChecksTheKeyFirstThenRefusesEqualSides) {
    struct Case {
        const char* label;
        std::string key;
        std::optional<JSONValue> before, after;
        std::optional<SceneDeltaError> expected;
    };
    // An empty `expected` marks a row that must succeed. In the first row the sides differ, so
    // only the empty key can be the reason for refusal.
    const Case cases[] = {
        {"empty key although the sides differ", "", std::nullopt, number(1), SceneDeltaError::emptyFileID()},
        {"both absent", "f", std::nullopt, std::nullopt, SceneDeltaError::noOpFileChange("f")},
        {"same value", "f", number(2), number(2), SceneDeltaError::noOpFileChange("f")},
        {"added", "f", std::nullopt, number(1), std::nullopt},
        {"removed", "f", number(1), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto made = SceneFileChange::make(c.key, c.before, c.after);
        if (c.expected) {
            ASSERT_FALSE(made.has_value());
            EXPECT_EQ(made.error(), *c.expected);
        } else {
            ASSERT_TRUE(made.has_value());
            // Inverting swaps the sides: a file added as nothing to 1 becomes 1 to nothing.
            EXPECT_EQ(made->inverted().change(), (FileValueChange{c.after, c.before}));
        }
    }
}

TEST(SceneDelta, RefusesDuplicatesElementsFirst) {
    const Element a = shape("a", "a0");
    // Only version, nonce and update time differ, which a delta does not count as a change.
    const auto noOp = change("a", state(a, 0), state(stamped(a, 9, 9, 9), 0));
    const auto real = change("a", state(a, 0), state(movedTo(a, 5, 5), 0));
    const auto file = *SceneFileChange::make("f", std::nullopt, number(1));

    // Duplicates are looked for before no-ops are dropped. In the other order only `real` would be
    // left for a, and the delta would be accepted.
    const auto elements = SceneDelta::make({real, noOp}, {}, std::nullopt);
    ASSERT_FALSE(elements.has_value());
    EXPECT_EQ(elements.error(), SceneDeltaError::duplicateChange(elementID("a")));

    const auto files = SceneDelta::make({real}, {file, file}, std::nullopt);
    ASSERT_FALSE(files.has_value());
    EXPECT_EQ(files.error(), SceneDeltaError::duplicateFileChange("f"));

    // Both lists hold duplicates and the element error wins. The element changes are no-ops too,
    // so dropping them first would let the file error through.
    const auto both = SceneDelta::make({noOp, noOp}, {file, file}, std::nullopt);
    ASSERT_FALSE(both.has_value());
    EXPECT_EQ(both.error(), SceneDeltaError::duplicateChange(elementID("a")));
}

TEST(SceneDelta, DropsNoOpsAndSortsIntoCanonicalOrder) {
    const Element a = shape("a", "a0");
    const Element b = shape("b", "a1");
    const Element z = shape("z", "a2");
    const Element y = shape("y", "a3");
    const Element w = shape("w", "a4");

    // The sort key is the before position, or the after position for an insertion: w 1, a 2, z 2,
    // b 5. At the tie on 2, a comes ahead of z although z was passed first.
    const auto delta = *SceneDelta::make(
        {
            change("b", state(b, 5), state(movedTo(b, 1, 1), 5)),
            change("z", state(z, 2), std::nullopt),
            change("a", std::nullopt, state(a, 2)),
            change("w", state(w, 1), state(w, 3)),
            change("y", state(y, 4), state(stamped(y, 7, 8, 9), 4)),
        },
        {*SceneFileChange::make("g", std::nullopt, number(1)),
         *SceneFileChange::make("f", number(2), std::nullopt)},
        SettingsChange{DocumentSettings::defaults(), DocumentSettings::defaults()});

    // y differs only in its stamps; the same states at different positions (w) are a real change.
    EXPECT_EQ(idsOf(delta), (std::vector<std::string>{"w", "a", "z", "b"}));
    // Files are sorted by id, so f leads although g was passed first.
    ASSERT_EQ(delta.fileChanges().size(), 2u);
    EXPECT_EQ(delta.fileChanges()[0].id(), "f");
    EXPECT_FALSE(delta.settingsChange().has_value());

    // A settings change with equal sides is dropped as well, which leaves nothing in the delta.
    const auto settingsOnly =
        *SceneDelta::make({}, {}, SettingsChange{DocumentSettings::defaults(), DocumentSettings::defaults()});
    EXPECT_TRUE(settingsOnly.isEmpty());
    EXPECT_TRUE(SceneDelta().isEmpty());
}

TEST(SceneDelta, InversionSortsByTheNewBeforePositionsAndIsItsOwnInverse) {
    const Element m = shape("m", "a0");
    const Element x = shape("x", "a1");
    // Has to differ from the defaults, or the settings change would be dropped and the inverse
    // would have none to read.
    DocumentSettings dark = DocumentSettings::defaults();
    dark.viewBackgroundColor = ColorString{"#000000"};
    const auto delta =
        *SceneDelta::make({change("m", state(m, 1), state(m, 4)), change("x", std::nullopt, state(x, 0))},
                          {*SceneFileChange::make("f", std::nullopt, number(1))},
                          SettingsChange{DocumentSettings::defaults(), dark});
    EXPECT_EQ(idsOf(delta), (std::vector<std::string>{"x", "m"})); // before 1 sorts after insertion at 0

    // Inverted, m goes from 4 to 1 and x is removed from 0. The keys are now 0 for x and 4 for m,
    // so x stays at index 0 and m at index 1.
    const SceneDelta inverse = delta.inverted();
    EXPECT_EQ(idsOf(inverse), (std::vector<std::string>{"x", "m"}));
    EXPECT_EQ(inverse.elementChanges()[1].before()->position, 4);
    EXPECT_FALSE(inverse.elementChanges()[0].after().has_value());
    EXPECT_EQ(inverse.fileChanges()[0].change().after, std::nullopt);
    EXPECT_EQ(inverse.settingsChange()->before, dark);
    EXPECT_EQ(inverse.inverted(), delta);
}

} // namespace vantiro
