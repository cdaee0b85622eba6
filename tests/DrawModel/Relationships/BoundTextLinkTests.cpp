/*
 * Checks the rule that ties a text to the element that carries it: the carrier must list the text,
 * and the text must name the carrier. Helpers build elements with chosen entries, container names
 * and deletion flags. Each scene in the table is read through a SnapshotLinkage and a
 * SceneLinkage, from container to label and from text to container, and the outcome is compared
 * with the index that labelsByContainer builds from the bare elements. A second test covers how a
 * selection takes in labels and which elements can hold one.
 */
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace SceneTestSupport;

namespace {

// Replaces the whole list of bound elements and keeps the given order, which matters because the
// first entry that resolves decides. The type is stored as an open string, so a spelling such as
// Text reaches the rule instead of being refused here.
Element withEntries(Element element, std::vector<std::pair<std::string, std::string>> entries) {
    ElementCommon changed = element.common();
    std::vector<BoundElement> bound;
    for (const auto& [target, type] : entries)
        bound.push_back(BoundElement{id(target), OpenString{type}, JSONObject()});
    changed.relationships.boundElements = std::move(bound);
    return element.withCommon(std::move(changed));
}

// The container name is stored whether or not such an element exists, which lets a row point at
// gone. The payload is dereferenced unchecked, so the constants must stay values that
// TextElement::make accepts.
Element label(const std::string& identifier, std::optional<std::string> container, bool deleted = false) {
    std::optional<ElementID> containerID;
    if (container)
        containerID = id(*container);
    const auto payload = TextElement::make(
        "label", "label", Scalar::constant(20), OpenInteger{1}, TextAlign(TextAlignVocabulary::Kind::center),
        VerticalAlign(VerticalAlignVocabulary::Kind::middle), Scalar::constant(1.25), containerID,
        Scalar::constant(18), false, JSONObject());
    return Element(common(identifier, "-", deleted), ElementKind::text(*payload), JSONObject());
}

Element arrow(const std::string& identifier) {
    const auto payload =
        LinearElement::make(LinearElementType::arrow, {Point::zero(), *Point::make(10, 0)}, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, JSONObject());
    return Element(common(identifier), ElementKind::linear(*payload), JSONObject());
}

Element ellipse(const std::string& identifier) {
    return Element(common(identifier), ElementKind::ellipse(), JSONObject());
}

SceneSnapshot labelledSnapshot(std::vector<Element> elements) {
    return SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(), JSONObject(),
                         JSONObject()};
}

// Presence and identity become one string for the table, so no element in these scenes may itself
// be called none.
std::string idOrNone(const std::optional<Element>& element) {
    return element ? element->id().rawValue() : "none";
}

} // namespace

// Each row is a small scene with a container R (or another candidate) and a text T; both directions of
// the link are asked of both linkages, and of the list-wide label index.
TEST(BoundTextLinkRule, TheFirstResolvingTextEntryDecidesAndTheLinkIsTwoSided) {
    // brokenT is true when T names a container but the link does not hold. Free text has no
    // container either, yet it is not broken, so the flag cannot be derived from containerOfT.
    struct Case {
        const char* label;
        std::vector<Element> elements;
        const char* labelOfR;     // identifier of R's label, or "none"
        const char* containerOfT; // identifier of T's container, or "none"
        bool brokenT;
    };
    // In the row where the first entry decides, R lists T0 and then T. T0 exists and is a text, so
    // the search stops there, but T0 names S, so R has no label and T has no container, although T
    // and R refer to each other. Had T0 not existed, like gone in the row before, the search would
    // have gone on to T.
    const Case cases[] = {
        {"both sides agree",
         {withEntries(rectangle("R"), {{"T", "text"}}), label("T", "R")},
         "T",
         "R",
         false},
        {"the text names another element",
         {withEntries(rectangle("R"), {{"T", "text"}}), label("T", "S"), rectangle("S")},
         "none",
         "none",
         true},
        {"the text names nothing that exists", {rectangle("R"), label("T", "gone")}, "none", "none", true},
        {"an unresolved entry is skipped",
         {withEntries(rectangle("R"), {{"gone", "text"}, {"T", "text"}}), label("T", "R")},
         "T",
         "R",
         false},
        {"the first resolving entry decides, even against the container",
         {withEntries(rectangle("R"), {{"T0", "text"}, {"T", "text"}}), label("T0", "S"), label("T", "R"),
          rectangle("S")},
         "none",
         "none",
         true},
        {"an entry typed Text does not count",
         {withEntries(rectangle("R"), {{"T", "Text"}}), label("T", "R")},
         "none",
         "none",
         true},
        {"an entry typed arrow does not count",
         {withEntries(rectangle("R"), {{"T", "arrow"}}), label("T", "R")},
         "none",
         "none",
         true},
        {"a deleted label",
         {withEntries(rectangle("R"), {{"T", "text"}}), label("T", "R", true)},
         "none",
         "none",
         true},
        {"a deleted container",
         {withDeleted(withEntries(rectangle("R"), {{"T", "text"}}), true), label("T", "R")},
         "none",
         "none",
         true},
        {"a text cannot contain a label",
         {withEntries(label("R", std::nullopt), {{"T", "text"}}), label("T", "R")},
         "none",
         "none",
         true},
        {"an unsupported element cannot contain a label",
         {withEntries(unsupported("R"), {{"T", "text"}}), label("T", "R")},
         "none",
         "none",
         true},
        {"an arrow holds a label like a shape",
         {withEntries(arrow("R"), {{"T", "text"}}), label("T", "R")},
         "T",
         "R",
         false},
        {"an ellipse holds a label",
         {withEntries(ellipse("R"), {{"T", "text"}}), label("T", "R")},
         "T",
         "R",
         false},
        {"free text has no container", {rectangle("R"), label("T", std::nullopt)}, "none", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SnapshotLinkage snapshot(labelledSnapshot(c.elements));
        const SceneLinkage scene(labelledSnapshot(c.elements));
        // Each row must hold an R and a T, because both lookups are dereferenced unchecked. The
        // rows with a deleted R or T need element() to return deleted elements too.
        const Element container = *snapshot.element(id("R"));
        const Element text = *snapshot.element(id("T"));

        EXPECT_EQ(idOrNone(BoundTextLink::boundText(container, snapshot)), c.labelOfR);
        EXPECT_EQ(idOrNone(BoundTextLink::boundText(container, scene)), c.labelOfR);
        EXPECT_EQ(idOrNone(BoundTextLink::container(text, snapshot)), c.containerOfT);
        EXPECT_EQ(idOrNone(BoundTextLink::container(text, scene)), c.containerOfT);
        EXPECT_EQ(BoundTextLink::hasContainer(text, scene), std::string(c.containerOfT) != "none");
        EXPECT_EQ(BoundTextLink::hasBrokenContainerLink(text, snapshot), c.brokenT);

        // The index is built without a linkage and must agree with the lookups above. The size
        // check also rules out stray entries: in the row with T0, S must not appear as a
        // container, because S lists nothing.
        const auto labels = BoundTextLink::labelsByContainer(c.elements);
        const auto found = labels.find(id("R"));
        EXPECT_EQ(found == labels.end() ? "none" : found->second.id().rawValue(), c.labelOfR);
        EXPECT_EQ(labels.size(), std::string(c.labelOfR) == "none" ? 0u : 1u);
    }
}

TEST(BoundTextLinkRule, LabelsJoinTheirContainersInASelection) {
    const std::vector<Element> elements = {withEntries(rectangle("R"), {{"T", "text"}}), label("T", "R"),
                                           rectangle("S")};
    const SnapshotLinkage linkage(labelledSnapshot(elements));
    // Labels are added in one direction only: R brings T, but T does not bring R, and S has no
    // label to bring.
    EXPECT_EQ(BoundTextLink::addingBoundText(ids({"R"}), linkage), ids({"R", "T"}));
    EXPECT_EQ(BoundTextLink::addingBoundText(ids({"T"}), linkage), ids({"T"}));
    EXPECT_EQ(BoundTextLink::addingBoundText(ids({"S", "R"}), linkage), ids({"S", "R", "T"}));
    EXPECT_TRUE(BoundTextLink::addingBoundText({}, linkage).empty());

    // A list that holds a container without its label gives no entry for it.
    EXPECT_TRUE(BoundTextLink::labelsByContainer(std::vector<Element>{elements[0], elements[2]}).empty());
    // The scene's element list serves as well as a vector.
    EXPECT_EQ(BoundTextLink::labelsByContainer(ElementList(elements)).size(), 1u);
    EXPECT_FALSE(BoundTextLink::canContain(label("X", std::nullopt)));
    EXPECT_TRUE(BoundTextLink::canContain(arrow("X")));
}

} // namespace vantiro
