/*
 * Checks when an arrow end counts as bound to a shape, and how the binding is to be routed. The
 * arrow's binding must name the target, and the target's list must name the arrow back with the
 * arrow type. The same links are read from three sides, which have to agree: from the arrow with
 * terminal and terminals, from the shape with terminalsBoundTo, and from a whole list with
 * terminalsByTarget. The routing test then sorts a binding by its fixed point and mode alone,
 * without looking at any element.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingLinkageTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace BindingFixtures;

namespace {

std::vector<BoundElement> names(const std::string& arrowID) {
    return {arrowEntry(arrowID)};
}

} // namespace

TEST(ArrowBindingLink, ValidOnlyWhenBothSidesNameEachOther) {
    const ElementBinding toTarget = binding("t", point(0.5, 0.5));
    // Bound at the start only, so a valid row has exactly one terminal and the end never has one.
    const Element boundArrow = arrow("a", point(0, 0), point(200, 0), toTarget);
    // Names the text t as its label. Together with the container identifier "c" on the text, this
    // turns a text that could be a target into one that cannot.
    const Element container = rectangle("c", 400, 0, 50, 50, std::vector<BoundElement>{textEntry("t")});
    struct Case {
        const char* label;
        Element arrow;
        std::vector<Element> others;
        bool valid;
    };
    // A valid row needs both directions of the link, a target that is present, neither deleted nor
    // locked, and of a bindable kind. Most false rows spoil one of these conditions and leave the
    // rest intact, so a failure points at the condition that broke. The entry type is compared
    // exactly: "Arrow" with a capital letter does not count. In the row without a matching
    // identifier, x names the arrow, but the arrow names t, and one side alone is not enough.
    const Case cases[] = {
        {"rectangle naming the arrow", boundArrow, {rectangle("t", 0, 0, 10, 10, names("a"))}, true},
        {"ellipse", boundArrow, {shape(ElementKind::ellipse(), "t", rect(0, 0, 9, 9), 0, names("a"))}, true},
        {"diamond", boundArrow, {shape(ElementKind::diamond(), "t", rect(0, 0, 9, 9), 0, names("a"))}, true},
        {"triangle",
         boundArrow,
         {shape(ElementKind::triangle(), "t", rect(0, 0, 9, 9), 0, names("a"))},
         true},
        {"free-standing text",
         boundArrow,
         {withBoundElements(text("t", rect(0, 0, 9, 9)), names("a"))},
         true},
        {"text that is a label",
         boundArrow,
         {withBoundElements(text("t", rect(0, 0, 9, 9), "c"), names("a")), container},
         false},
        {"target does not name the arrow", boundArrow, {rectangle("t", 0, 0, 10, 10)}, false},
        {"target names another arrow", boundArrow, {rectangle("t", 0, 0, 10, 10, names("b"))}, false},
        {"named with type text",
         boundArrow,
         {rectangle("t", 0, 0, 10, 10, std::vector<BoundElement>{textEntry("a")})},
         false},
        {"named with type Arrow",
         boundArrow,
         {rectangle("t", 0, 0, 10, 10, std::vector<BoundElement>{entry("a", "Arrow")})},
         false},
        {"locked target",
         boundArrow,
         {changed(rectangle("t", 0, 0, 10, 10, names("a")), [](ElementCommon& c) { c.locked = true; })},
         false},
        {"deleted target",
         boundArrow,
         {changed(rectangle("t", 0, 0, 10, 10, names("a")), [](ElementCommon& c) { c.isDeleted = true; })},
         false},
        {"free-draw target", boundArrow, {withBoundElements(freeDraw("t"), names("a"))}, false},
        {"another arrow as target",
         boundArrow,
         {withBoundElements(arrow("t", point(0, 0), point(5, 5)), names("a"))},
         false},
        {"a line as target",
         boundArrow,
         {withBoundElements(line("t", point(0, 0), point(5, 5)), names("a"))},
         false},
        {"no element has the identifier", boundArrow, {rectangle("x", 0, 0, 10, 10, names("a"))}, false},
        {"a line is never bound",
         line("a", point(0, 0), point(200, 0), toTarget),
         {rectangle("t", 0, 0, 10, 10, names("a"))},
         false},
        {"a deleted arrow is never bound",
         changed(boundArrow, [](ElementCommon& c) { c.isDeleted = true; }),
         {rectangle("t", 0, 0, 10, 10, names("a"))},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Element> elements = c.others;
        elements.push_back(c.arrow);
        // The first of the others is taken as the target, so a row has to list it before any
        // container.
        const Element& target = c.others.front();
        forEachLinkage(elements, [&](const auto& scene) {
            const auto found = ArrowBindingLink::terminal(c.arrow, LinearEndpoint::start, scene);
            EXPECT_EQ(found.has_value(), c.valid);
            if (found) {
                EXPECT_EQ(*found, (ArrowTerminal{c.arrow, LinearEndpoint::start, target, toTarget}));
            }
            // Invalid links must disappear from both readings. A stale entry on the shape, or a
            // stale binding on the arrow, yields no terminal from either side.
            EXPECT_EQ(ArrowBindingLink::terminals(c.arrow, scene).size(), c.valid ? 1u : 0u);
            EXPECT_EQ(ArrowBindingLink::terminalsBoundTo(target, scene).size(), c.valid ? 1u : 0u);
            EXPECT_FALSE(ArrowBindingLink::terminal(c.arrow, LinearEndpoint::end, scene));
        });
        // Returns the target element itself, or no value under the same conditions as terminal.
        EXPECT_EQ(ArrowBindingLink::boundTarget(c.arrow, LinearEndpoint::start,
                                                SnapshotLinkage{snapshotOf(elements)}),
                  c.valid ? std::optional<Element>(target) : std::nullopt);
    }
}

TEST(ArrowBindingLink, BothEndsOnOneShapeAndRepeatedEntries) {
    const Element a = arrow("a", point(0, 0), point(200, 0), binding("r"), binding("r"));
    const Element b = arrow("b", point(0, 0), point(200, 0), std::nullopt, binding("r"));
    // The list mixes in what has to be ignored: a text entry with the arrow's identifier, a second
    // entry for b, and an entry for an arrow that does not exist.
    const Element r = rectangle("r", 0, 0, 10, 10,
                                std::vector<BoundElement>{arrowEntry("b"), textEntry("a"), arrowEntry("a"),
                                                          arrowEntry("b"), arrowEntry("missing")});
    forEachLinkage({a, b, r}, [&](const auto& scene) {
        const std::vector<ArrowTerminal> fromArrow = ArrowBindingLink::terminals(a, scene);
        ASSERT_EQ(fromArrow.size(), 2u);
        EXPECT_EQ(fromArrow[0].endpoint, LinearEndpoint::start);
        EXPECT_EQ(fromArrow[1].endpoint, LinearEndpoint::end);

        const std::vector<ArrowTerminal> fromShape = ArrowBindingLink::terminalsBoundTo(r, scene);
        // Five entries give three terminals. The order follows the first mention in the shape's
        // list, so b comes before a, and for a the start comes before the end. The second entry
        // for b adds nothing, or its end would be handled twice.
        ASSERT_EQ(fromShape.size(), 3u);
        EXPECT_EQ(fromShape[0], (ArrowTerminal{b, LinearEndpoint::end, r, binding("r")}));
        EXPECT_EQ(fromShape[1], (ArrowTerminal{a, LinearEndpoint::start, r, binding("r")}));
        EXPECT_EQ(fromShape[2], (ArrowTerminal{a, LinearEndpoint::end, r, binding("r")}));
    });
    const auto byTarget = ArrowBindingLink::terminalsByTarget(std::vector<Element>{a, b, r});
    // One key, since a target is listed once however many ends reach it; its value holds the same
    // three terminals.
    ASSERT_EQ(byTarget.size(), 1u);
    EXPECT_EQ(byTarget.at(eid("r")).size(), 3u);
}

TEST(ArrowBindingLink, TerminalsByTargetJudgesWithinTheList) {
    // The start goes to the text t and the end to the rectangle r, so the two links can be valid
    // or invalid independently of each other.
    const Element a = arrow("a", point(0, 0), point(200, 0), binding("t"), binding("r"));
    const Element r = rectangle("r", 0, 0, 10, 10, names("a"));
    const Element label = withBoundElements(text("t", rect(0, 0, 9, 9), "c"), names("a"));
    const Element container = rectangle("c", 400, 0, 50, 50, std::vector<BoundElement>{textEntry("t")});

    // The list itself serves as the scene. With c present, t is a label and only r remains as a
    // target.
    const auto withContainer =
        ArrowBindingLink::terminalsByTarget(std::vector<Element>{a, r, label, container});
    EXPECT_EQ(withContainer.size(), 1u);
    EXPECT_TRUE(withContainer.contains(eid("r")));

    // Without its container in the list the text is free-standing, and without
    // the arrow nothing is bound.
    EXPECT_EQ(ArrowBindingLink::terminalsByTarget(std::vector<Element>{a, r, label}).size(), 2u);
    // The shapes still name the arrow, but their entries lead nowhere when the arrow is not in the
    // list.
    EXPECT_TRUE(ArrowBindingLink::terminalsByTarget(std::vector<Element>{r, label}).empty());
}

TEST(ArrowBindingLink, RoutingOfABinding) {
    struct Case {
        const char* label;
        ElementBinding binding;
        ArrowBindingRouting routing;
    };
    // A missing fixed point decides first: such a binding is inert even with the mode "inside".
    // With a fixed point, no mode and "orbit" both route to the outline, and "inside" keeps the
    // end on its anchor. Modes are compared exactly, so "INSIDE" is as unknown as "skewed", and an
    // unknown mode is inert instead of falling back to the outline.
    const Case cases[] = {
        {"no fixed point", binding("t", std::nullopt), ArrowBindingRouting::inert},
        {"no fixed point whatever the mode", binding("t", std::nullopt, "inside"),
         ArrowBindingRouting::inert},
        {"no mode", binding("t", point(0.5, 0.5)), ArrowBindingRouting::outline},
        {"orbit", binding("t", point(0.5, 0.5), "orbit"), ArrowBindingRouting::outline},
        {"inside", binding("t", point(0.5, 0.5), "inside"), ArrowBindingRouting::anchor},
        {"inside in other letter case", binding("t", point(0.5, 0.5), "INSIDE"), ArrowBindingRouting::inert},
        {"unknown mode", binding("t", point(0.5, 0.5), "skewed"), ArrowBindingRouting::inert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(arrowBindingRouting(c.binding), c.routing);
    }
}

} // namespace vantiro
