/*
 * Tests how a fragment of elements and files is checked, how new identifiers are allotted to it,
 * and how its elements are remapped into copies. identities() takes the whole list and yields
 * old-to-new tables for elements and groups. remap() then copies one element at a time, looking up
 * its own identifier and its references in those tables, so the tables have to exist first.
 * RecordingProviders logs the provider draws, which lets the tests check the order of draws as
 * well as the values drawn.
 */
#include "DrawModel/Relationships/Transfer/SceneTransferFragment.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferGraph.hpp"

#include "tests/DrawModel/Relationships/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

JSONValue fileValue(const char* text) {
    return JSONValue::string(text);
}

// The mode and fixed point are set to recognisable values so that the remap test can tell a
// binding that was retargeted from one that was rebuilt.
ElementBinding bindingTo(const std::string& target) {
    return ElementBinding{id(target),    scalar(0.25),        scalar(5),
                          point(0.5, 1), OpenString{"orbit"}, JSONObject()};
}

// Both ends are bound, so one remap can follow the start and cut the end. The result of make() is
// dereferenced directly, so the two points must form an arrow it accepts.
Element arrowBetween(const std::string& identifier, const std::string& start, const std::string& end) {
    return Element(common(identifier, rect(0, 0, 100, 0)),
                   ElementKind::linear(*LinearElement::make(
                       LinearElementType::arrow, {point(0, 0), point(100, 0)}, std::nullopt,
                       Arrowhead::Kind::arrow, bindingTo(start), bindingTo(end), std::nullopt, JSONObject())),
                   JSONObject());
}

// The identifier draws go to a recorder local to this function, so a test's own recorder still has
// an empty log when remap runs. The result is dereferenced directly, so the elements must be ones
// identities() succeeds on.
SceneTransferIdentities identitiesFor(const std::vector<Element>& elements) {
    RecordingProviders recording;
    return *SceneTransferGraph::identities(elements, recording.providers);
}

} // namespace

TEST(SceneTransferFragment, ChecksReportTheFirstOffenceInOrder) {
    const JSONObject emptyKey{{"", fileValue("x")}, {"f1", fileValue("y")}};
    struct Case {
        const char* label;
        std::vector<Element> elements;
        JSONObject files;
        // No value means that make() must accept the fragment.
        std::optional<SceneTransferError> expected;
    };
    // The cases pin the order of the checks. An empty element list is reported before the empty
    // file key is looked at; an element that is both repeated and deleted is reported as a repeat;
    // and file keys are reached only once the elements have passed.
    const Case cases[] = {
        {"no elements, whatever the files", {}, emptyKey, SceneTransferError::emptyFragment()},
        {"a repeated identifier, the repeat deleted",
         {rectangle("A"), deleted(rectangle("A"))},
         {},
         SceneTransferError::duplicateMember(id("A"))},
        {"a deleted element",
         {rectangle("A"), deleted(rectangle("B"))},
         {},
         SceneTransferError::deletedMember(id("B"))},
        {"an empty file key only after every element passed",
         {rectangle("A"), rectangle("A")},
         emptyKey,
         SceneTransferError::duplicateMember(id("A"))},
        {"an empty file key", {rectangle("A")}, emptyKey, SceneTransferError::emptyAssetKey()},
        {"a valid fragment",
         {rectangle("A"), rectangle("B")},
         JSONObject{{"f1", fileValue("y")}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto fragment = SceneTransferFragment::make(c.elements, c.files);
        if (c.expected) {
            ASSERT_FALSE(fragment.has_value());
            EXPECT_EQ(fragment.error(), *c.expected);
        } else {
            ASSERT_TRUE(fragment.has_value());
            // An accepted fragment keeps its elements in the order given and its files unchanged.
            EXPECT_EQ(fragment->elements(), c.elements);
            EXPECT_EQ(fragment->files(), c.files);
        }
    }
}

TEST(SceneTransferGraph, IdentitiesAllocateElementsFirstThenGroupsInOrderOfAppearance) {
    // A stands here twice, which identities() accepts although SceneTransferFragment::make would
    // refuse it. The second A draws no new identifier, but its group g4 is still collected.
    const std::vector<Element> elements = {rectangle("A", groups({"g1", "g2"})),
                                           rectangle("B", groups({"g2", "g3"})),
                                           rectangle("A", groups({"g4"}))};
    RecordingProviders recording;
    const auto identities = SceneTransferGraph::identities(elements, recording.providers);
    ASSERT_TRUE(identities.has_value());
    // Two distinct elements and four distinct groups make six draws; the repeated A and the shared
    // g2 add none.
    EXPECT_EQ(recording.calls(), (std::vector<std::string>{"id", "id", "id", "id", "id", "id"}));
    EXPECT_EQ(identities->elementIDs.at(id("A")), id("new-1"));
    EXPECT_EQ(identities->elementIDs.at(id("B")), id("new-2"));
    // Group numbers continue after the last element, so g1 gets new-3 although it is met on A,
    // before B is reached.
    EXPECT_EQ(identities->groupIDs.at(group("g1")), group("new-3"));
    EXPECT_EQ(identities->groupIDs.at(group("g2")), group("new-4"));
    EXPECT_EQ(identities->groupIDs.at(group("g3")), group("new-5"));
    EXPECT_EQ(identities->groupIDs.at(group("g4")), group("new-6"));
    EXPECT_EQ(identities->mappedElementID(id("B")), id("new-2"));
    // An unknown identifier and an absent one both map to nothing, so a caller can pass an
    // optional reference without testing it first.
    EXPECT_EQ(identities->mappedElementID(id("C")), std::nullopt);
    EXPECT_EQ(identities->mappedElementID(std::nullopt), std::nullopt);
}

TEST(SceneTransferGraph, RemapFollowsReferencesInsideTheFragmentAndCutsTheRest) {
    // R holds its label T, the arrow W bound from R to the shape O left behind, and a back-reference to
    // another arrow left behind; the free text F names O as its container.
    Element container = boundTo(rectangle("R", groups({"g", "outside"})),
                                {bound("T", "text"), bound("W", "arrow"), bound("Gone", "arrow")});
    ElementCommon containerFields = container.common();
    containerFields.relationships.frameID = id("Frame");
    container = container.withCommon(containerFields);
    const std::vector<Element> fragment = {container, text("T", "R", groups({"g"})),
                                           arrowBetween("W", "R", "O"), text("F", "O")};
    // Elements are numbered first: R, T, W and F become new-1 to new-4. The groups follow in order
    // of appearance, g as new-5 and outside as new-6.
    SceneTransferIdentities identities = identitiesFor(fragment);
    // Without this entry, outside stands for a group that does not travel with the fragment, and
    // the copy must leave it rather than keep the old name.
    identities.groupIDs.erase(group("outside"));

    RecordingProviders recording;
    const auto copy = [&](const Element& element) {
        return *SceneTransferGraph::remap(element, identities, FractionalIndex::make("a1"), Vector{},
                                          recording.providers);
    };
    const Element newContainer = copy(fragment[0]);
    EXPECT_EQ(newContainer.id(), id("new-1"));
    EXPECT_EQ(rawGroups(newContainer.common().relationships.groupIDs), std::vector<std::string>{"new-5"});
    // The frame is not among the four elements, so the reference has no new identifier and is
    // dropped.
    EXPECT_EQ(newContainer.common().relationships.frameID, std::nullopt);
    // T and W are renamed in their original order, while Gone has no entry in the table and
    // disappears from the list.
    EXPECT_EQ(newContainer.common().relationships.boundElements,
              (std::vector<BoundElement>{bound("new-2", "text"), bound("new-3", "arrow")}));

    EXPECT_EQ(copy(fragment[1]).kind().asText()->containerID(), id("new-1"));
    const Element newArrow = copy(fragment[2]);
    const LinearElement& arrow = *newArrow.kind().asLinear();
    ASSERT_TRUE(arrow.startBinding().has_value());
    // Only the target changes from R to new-1; the mode and the fixed point asserted below come
    // over from the source binding.
    EXPECT_EQ(arrow.startBinding()->elementID, id("new-1"));
    EXPECT_EQ(arrow.startBinding()->mode, OpenString{"orbit"});
    EXPECT_EQ(arrow.startBinding()->fixedPoint, point(0.5, 1));
    // O stayed behind, so the whole end binding goes, while the arrow itself is still copied.
    EXPECT_EQ(arrow.endBinding(), std::nullopt);
    EXPECT_EQ(copy(fragment[3]).kind().asText()->containerID(), std::nullopt);

    // Every back-reference cut leaves an empty list, not an absent one.
    const Element lonely = boundTo(rectangle("A"), {bound("Gone", "arrow")});
    EXPECT_EQ(SceneTransferGraph::remap(lonely, identitiesFor({lonely}), std::nullopt, Vector{},
                                        recording.providers)
                  ->common()
                  .relationships.boundElements,
              std::vector<BoundElement>{});
}

TEST(SceneTransferGraph, CopiesAreFreshVersionOneElementsMovedByTheTranslation) {
    // The version, deleted flag, lock and link are set to non-default values so that the
    // assertions can tell which fields are reset and which carry over.
    ElementCommon fields = common("L", rect(5, 6, 100, 0), 0.3);
    fields.version = 42;
    fields.isDeleted = true;
    fields.locked = true;
    fields.link = "https://example.com";
    const std::vector<Point> points = {point(0, 0), point(100, 0)};
    const Element line(
        fields,
        ElementKind::linear(*LinearElement::make(LinearElementType::line, points, std::nullopt, std::nullopt,
                                                 std::nullopt, std::nullopt, std::nullopt, JSONObject())),
        JSONObject{{"extra", JSONValue::boolean(true)}});
    const SceneTransferIdentities identities = identitiesFor({line});
    RecordingProviders recording;
    const auto copy = SceneTransferGraph::remap(line, identities, FractionalIndex::make("b7"),
                                                *Vector::make(10, -5), recording.providers);
    ASSERT_TRUE(copy.has_value());
    const ElementCommon& copied = copy->common();
    // The origin (5, 6) moved by (10, -5) gives (15, 1); the size is untouched.
    EXPECT_EQ(copied.geometry.frame, rect(15, 1, 100, 0));
    EXPECT_EQ(copied.geometry.angle, angle(0.3));
    // The points stay as they were because the translation is applied to the frame alone. Shifting
    // them as well would move the line twice.
    EXPECT_EQ(copy->kind().asLinear()->points(), points);
    EXPECT_EQ(copied.index, FractionalIndex::make("b7"));
    // The source was at version 42, but a copy starts its own history at 1.
    EXPECT_EQ(copied.version, 1);
    // The two random draws are used in this order, the seed first and the version nonce second;
    // swapping them would exchange 101 and 102.
    EXPECT_EQ(copied.seed, 101);
    EXPECT_EQ(copied.versionNonce, 102);
    EXPECT_EQ(copied.updated, 5001);
    EXPECT_FALSE(copied.isDeleted);
    EXPECT_TRUE(copied.locked);
    EXPECT_EQ(copied.link, "https://example.com");
    EXPECT_EQ(copy->extraProperties(), line.extraProperties());
    // No id call appears because the new identifier comes from the prepared table. The clock is
    // read once, after both random draws.
    EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "random", "clock"}));
}

TEST(SceneTransferGraph, RemapFailuresNameTheSourceElement) {
    const double huge = std::numeric_limits<double>::max();
    // Half the largest double plus the largest double exceeds the finite range, so the move along
    // x overflows. The frame itself is finite before the move.
    const Element far = rectangle("Far", {}, rect(huge / 2, 0, 10, 10));
    // Here the large value sits in the best-effort bounds rather than the frame, so the failure
    // comes from a later step than the one Far reaches.
    const Element wand = unsupported("U", {}, rect(huge, 0, 10, 10));
    const Element movedWand = unsupported("U", {}, rect(0, 0, 10, 10));
    struct Case {
        const char* label;
        Element element;
        SceneTransferIdentities identities;
        Vector translation;
        SceneTransferError expected;
        // The log shows how far remap got: an empty list means that it failed before drawing any
        // value.
        std::vector<std::string> expectedCalls;
    };
    const Case cases[] = {
        {"no new identifier",
         rectangle("A"),
         SceneTransferIdentities{},
         Vector{},
         SceneTransferError::unmappedMember(id("A")),
         {}},
        {"a frame moved past the finite range",
         far,
         identitiesFor({far}),
         *Vector::make(huge, 0),
         SceneTransferError::invalidDerivedGeometry(id("Far")),
         {}},
        {"unsupported bounds moved past the finite range, after the draws",
         wand,
         identitiesFor({wand}),
         *Vector::make(huge / 2, 0),
         SceneTransferError::invalidDerivedGeometry(id("U")),
         {"random", "random", "clock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh recorder for each case keeps the draws of one case out of the log expected by
        // the next.
        RecordingProviders recording;
        const auto copy = SceneTransferGraph::remap(c.element, c.identities, std::nullopt, c.translation,
                                                    recording.providers);
        ASSERT_FALSE(copy.has_value());
        EXPECT_EQ(copy.error(), c.expected);
        EXPECT_EQ(recording.calls(), c.expectedCalls);
    }
    RecordingProviders recording;
    const auto moved = SceneTransferGraph::remap(movedWand, identitiesFor({movedWand}), std::nullopt,
                                                 *Vector::make(3, 4), recording.providers);
    ASSERT_TRUE(moved.has_value());
    // When the sum stays finite the bounds move with the element, here from (0, 0) to (3, 4).
    EXPECT_EQ(moved->kind().asUnsupported()->bestEffortBounds, rect(3, 4, 10, 10));
}

} // namespace vantiro
