/*
 * Tests planning the insertion of a fragment into a scene. plan() takes the fragment, a snapshot
 * of the scene, a translation and the providers, and yields the copies with their positions and
 * order keys, plus an outcome for each file of the fragment. Any failure gives an error in place
 * of the whole plan, and failures of elements are reported ahead of file conflicts. bounds() works
 * on the fragment alone and needs no scene.
 */
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"

#include "tests/DrawModel/Relationships/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// Dereferences the result of make() directly, so the elements must be distinct, not deleted and
// not empty as a list.
SceneTransferFragment fragmentOf(std::vector<Element> elements, JSONObject files = {}) {
    return *SceneTransferFragment::make(std::move(elements), std::move(files));
}

std::vector<Element> keyed(std::vector<std::pair<std::string, std::string>> entries) {
    std::vector<Element> elements;
    for (const auto& [name, key] : entries)
        elements.push_back(withKey(rectangle(name), key));
    return elements;
}

// Gives "-" for an element without a key, so that a missing key shows up as a mismatch in the
// comparison instead of being dereferenced.
std::vector<std::string> keysOf(const std::vector<Element>& elements) {
    std::vector<std::string> keys;
    for (const Element& element : elements)
        keys.push_back(element.common().index ? element.common().index->rawValue() : "-");
    return keys;
}

JSONValue file(const char* text) {
    return JSONValue::string(text);
}

} // namespace

TEST(SceneTransferPlanner, CopiesGoOnTopWithConsecutiveKeys) {
    const SceneTransferFragment three = fragmentOf({rectangle("X"), rectangle("Y"), rectangle("Z")});
    struct Case {
        const char* label;
        std::vector<Element> scene;
        // Positions are the places of the copies in the scene after insertion, so they start at
        // the number of elements already there.
        std::vector<std::int64_t> positions;
        std::vector<std::string> keys;
    };
    // Keys are taken from the top element and positions from the element count, and the two need
    // not agree. With a deleted top at a4 in a scene of two, positions start at 2 and keys at a5.
    // After az the one-digit keys headed by a are used up, so the next is b00. A top element
    // without a key gives no lower bound, so keys start at a0 as in an empty scene.
    const Case cases[] = {
        {"above the top key a5",
         keyed({{"A", "a1"}, {"B", "a2"}, {"C", "a3"}, {"D", "a4"}, {"E", "a5"}}),
         {5, 6, 7},
         {"a6", "a7", "a8"}},
        {"into an empty scene", {}, {0, 1, 2}, {"a0", "a1", "a2"}},
        {"a deleted top element still bounds the keys",
         {withKey(rectangle("A"), "a0"), deleted(withKey(rectangle("B"), "a4"))},
         {2, 3, 4},
         {"a5", "a6", "a7"}},
        {"past az", keyed({{"A", "az"}}), {1, 2, 3}, {"b00", "b01", "b02"}},
        {"a top element without a key", {rectangle("A")}, {1, 2, 3}, {"a0", "a1", "a2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // New identifiers count from new-1 in each case because the recorder is made afresh.
        RecordingProviders recording;
        const auto plan = SceneTransferPlanner::plan(three, snapshot(c.scene), Vector{}, recording.providers);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->positions, c.positions);
        EXPECT_EQ(keysOf(plan->elements), c.keys);
        EXPECT_EQ(idsOf(plan->elements), (std::vector<std::string>{"new-1", "new-2", "new-3"}));
    }
}

TEST(SceneTransferPlanner, PlanTranslatesAndFailsWhole) {
    const double huge = std::numeric_limits<double>::max();
    RecordingProviders recording;
    const auto moved = SceneTransferPlanner::plan(fragmentOf({rectangle("A", {}, rect(1, 2, 10, 10))}),
                                                  snapshot({}), *Vector::make(10, -5), recording.providers);
    ASSERT_TRUE(moved.has_value());
    // The origin (1, 2) moved by (10, -5) gives (11, -3).
    EXPECT_EQ(moved->elements.front().common().geometry.frame, rect(11, -3, 10, 10));

    // A is moved without trouble and Far overflows, since half the largest double plus the largest
    // double is not finite. The plan is refused as a whole, with no partial result holding A's
    // copy.
    const auto overflow = SceneTransferPlanner::plan(
        fragmentOf({rectangle("A"), rectangle("Far", {}, rect(huge / 2, 0, 10, 10))}), snapshot({}),
        *Vector::make(huge, 0), recording.providers);
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error(), SceneTransferError::invalidDerivedGeometry(id("Far")));

    // The element's failure is reported even though a file conflicts too.
    const auto first = SceneTransferPlanner::plan(
        fragmentOf({rectangle("Far", {}, rect(huge / 2, 0, 10, 10))}, JSONObject{{"f", file("new")}}),
        snapshot({}, JSONObject{{"f", file("old")}}), *Vector::make(huge, 0), recording.providers);
    ASSERT_FALSE(first.has_value());
    EXPECT_EQ(first.error(), SceneTransferError::invalidDerivedGeometry(id("Far")));

    // No key can be allocated above the scene's top key a00, so the planner reports the failure
    // instead of handing out copies without keys.
    const auto badKey = SceneTransferPlanner::plan(
        fragmentOf({rectangle("A")}), snapshot(keyed({{"A", "a00"}})), Vector{}, recording.providers);
    ASSERT_FALSE(badKey.has_value());
    EXPECT_EQ(badKey.error(), SceneTransferError::indexAllocationFailed());
}

TEST(SceneTransferPlanner, FilesAreInsertedReusedOrRefused) {
    // These are the files already in the scene. In the first case d is absent from the fragment,
    // so it gets no entry in the plan.
    const JSONObject sceneFiles{{"b", file("same")}, {"d", file("old")}};
    struct Case {
        const char* label;
        JSONObject fragmentFiles;
        JSONObject sceneFiles;
        std::optional<SceneTransferError> expectedError;
        // Expected in ascending order of file identifier, whatever order the fragment lists them
        // in.
        std::vector<SceneTransferAssetPlan> expectedAssets;
        std::vector<std::string> expectedInsertions;
    };
    // Files are matched by identifier and then compared by value: equal contents are reused, a
    // missing identifier is inserted, and differing contents refuse the plan. In the last case
    // both b and d differ, and b is named because it sorts first, although d is listed first.
    const Case cases[] = {
        {"an equal file is reused, a new one inserted",
         JSONObject{{"b", file("same")}, {"a", file("new")}},
         sceneFiles,
         std::nullopt,
         {{"a", SceneTransferAssetOutcome::insert(file("new"))}, {"b", SceneTransferAssetOutcome::reuse()}},
         {"a"}},
        {"a scene without files takes every file in ascending order",
         JSONObject{{"c", file("1")}, {"a", file("2")}, {"b", file("3")}},
         {},
         std::nullopt,
         {{"a", SceneTransferAssetOutcome::insert(file("2"))},
          {"b", SceneTransferAssetOutcome::insert(file("3"))},
          {"c", SceneTransferAssetOutcome::insert(file("1"))}},
         {"a", "b", "c"}},
        {"a different file under the same identifier refuses the smallest one",
         JSONObject{{"d", file("new")}, {"b", file("changed")}},
         sceneFiles,
         SceneTransferError::conflictingAsset("b"),
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto plan =
            SceneTransferPlanner::plan(fragmentOf({rectangle("A")}, c.fragmentFiles),
                                       snapshot({}, c.sceneFiles), Vector{}, recording.providers);
        if (c.expectedError) {
            ASSERT_FALSE(plan.has_value());
            EXPECT_EQ(plan.error(), *c.expectedError);
            // A refused plan has no assets to compare.
            continue;
        }
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->assets, c.expectedAssets);
        // assetInsertions() leaves out the reused files, so b from the first case must not appear
        // here.
        std::vector<std::string> inserted;
        for (const auto& [fileID, value] : plan->assetInsertions())
            inserted.push_back(fileID);
        EXPECT_EQ(inserted, c.expectedInsertions);
    }
}

TEST(SceneTransferPlanner, BoundsUniteEveryElementsSceneBounds) {
    // An angle of half pi turns the box by a quarter around its centre, so the scene bounds differ
    // from the stored frame.
    ElementCommon turned = common("R", rect(0, 0, 100, 50), M_PI / 2);
    const Element rotated(turned, ElementKind::rectangle(), JSONObject());
    struct Case {
        const char* label;
        std::vector<Element> elements;
        Rect expected;
    };
    // Bounds are the union of the members' boxes. In the last case 0..10 joined with 20..25 gives
    // a width of 25, and 0..10 joined with 30..35 gives a height of 35.
    const Case cases[] = {
        {"a single element yields its own bounds", {rectangle("A", {}, rect(3, 4, 5, 6))}, rect(3, 4, 5, 6)},
        {"an unsupported element without bounds contributes its frame",
         {rectangle("A", {}, rect(0, 0, 10, 10)), unsupported("U", {}, std::nullopt)},
         rect(0, 0, 10, 10)},
        {"an unsupported element with bounds contributes them",
         {rectangle("A", {}, rect(0, 0, 10, 10)), unsupported("U", {}, rect(20, 30, 5, 5))},
         rect(0, 0, 25, 35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SceneTransferPlanner::bounds(fragmentOf(c.elements)), c.expected);
    }
    // A quarter turn: the rotated corners, up to rounding.
    const std::optional<Rect> bounds = SceneTransferPlanner::bounds(fragmentOf({rotated}));
    ASSERT_TRUE(bounds.has_value());
    // The centre is (50, 25) and the turn swaps the half sizes 50 and 25. So x runs from 50 - 25
    // to 50 + 25, and y from 25 - 50 to 25 + 50.
    EXPECT_NEAR(bounds->minX().value(), 25, 1e-9);
    EXPECT_NEAR(bounds->minY().value(), -25, 1e-9);
    EXPECT_NEAR(bounds->maxX().value(), 75, 1e-9);
    EXPECT_NEAR(bounds->maxY().value(), 75, 1e-9);
}

} // namespace vantiro
