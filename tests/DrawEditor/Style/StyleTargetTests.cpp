/*
 * Checks the rules that decide where a style field may write. One table fixes which tools'
 * defaults each field applies to, another which elements it reaches for each kind of selected
 * target: the element itself, its label or a standalone text. Targets are collected from a
 * snapshot and a set of ids, then asked for their write targets field by field. The command
 * invocations are checked for the field, identifier, undo name, equality and hash they carry.
 */
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleTarget.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantiro {

namespace {

using namespace EditorTest;

TEST(StyleFields, ApplyToTheDefaultsOfTheirTools) {
    // Columns: rectangle diamond ellipse arrow line pencil triangle text; select and hand take nothing.
    const std::array<ToolID, 8> tools{ToolID::rectangle, ToolID::diamond, ToolID::ellipse,  ToolID::arrow,
                                      ToolID::line,      ToolID::pencil,  ToolID::triangle, ToolID::text};
    // Each character answers for the tool at the same index in the array above. In "11100110" for
    // the fill, index 5 (pencil) and 6 (triangle) are '1', while 3 (arrow), 4 (line) and 7 (text)
    // are '0'. Reordering the tools means reordering every string. Text colour is all zeros
    // because the text tool's colour is set through the stroke colour.
    const std::map<StyleField, std::string> table{
        {StyleField::strokeColor, "11111111"},
        {StyleField::backgroundColor, "11100110"},
        {StyleField::fillStyle, "11100110"},
        {StyleField::strokeWidth, "11111110"},
        {StyleField::strokeStyle, "11111010"},
        {StyleField::opacity, "11111111"},
        {StyleField::freeDrawVariability, "00000100"},
        {StyleField::textColor, "00000000"},
        {StyleField::textSize, "00000001"},
        {StyleField::textFont, "00000001"},
        {StyleField::textAlign, "00000001"},
        {StyleField::verticalAlign, "00000000"},
        {StyleField::startArrowhead, "00011000"},
        {StyleField::endArrowhead, "00011000"},
    };
    // The table lookup uses at, which throws for a field without a row, so adding a field makes
    // this test fail until its row is written.
    for (const StyleField field : StyleFields::allCases) {
        SCOPED_TRACE(StyleFields::commandID(field).rawValue);
        for (std::size_t i = 0; i < tools.size(); ++i)
            EXPECT_EQ(StyleFields::applies(field, tools[i]), table.at(field)[i] == '1') << i;
        EXPECT_FALSE(StyleFields::applies(field, ToolID::select));
        EXPECT_FALSE(StyleFields::applies(field, ToolID::hand));
    }
}

TEST(StyleCommandInvocation, NamesItsFieldIdentifierAndUndoName) {
    // One factory serves both ends of a line, and the end passed in selects the field, the
    // identifier and the undo name.
    const auto start = StyleCommandInvocation::arrowhead(ArrowheadEnd::start, ArrowheadOption::bar);
    EXPECT_EQ(start.field(), StyleField::startArrowhead);
    EXPECT_EQ(start.commandID().rawValue, "style.arrowhead.start");
    EXPECT_EQ(start.label(), "Start Arrowhead");
    const auto end = StyleCommandInvocation::arrowhead(ArrowheadEnd::end, ArrowheadOption::bar);
    EXPECT_EQ(end.commandID().rawValue, "style.arrowhead.end");
    EXPECT_EQ(end.label(), "End Arrowhead");
    EXPECT_EQ(StyleCommandInvocation::freeDrawVariability(FreeDrawVariabilityOption::constant).label(),
              "Width Variation");
    EXPECT_EQ(StyleCommandInvocation::verticalAlign(VerticalAlignOption::top).commandID().rawValue,
              "style.vertical.align");
    EXPECT_EQ(StyleCommandInvocation::strokeColor(StyleColor::transparent()),
              StyleCommandInvocation::strokeColor(StyleColor::transparent()));
    // The two commands hold the same colour but write different fields, so equality has to include
    // the field as well as the value.
    EXPECT_NE(StyleCommandInvocation::strokeColor(StyleColor::transparent()),
              StyleCommandInvocation::textColor(StyleColor::transparent()));
    const std::hash<StyleCommandInvocation> hash;
    // Equal commands must hash alike to work as keys in unordered containers.
    EXPECT_EQ(hash(StyleCommandInvocation::opacity(Opacity::defaults())),
              hash(StyleCommandInvocation::opacity(Opacity::defaults())));
}

// Which elements a field writes for each kind of target: "E" the element itself, "L" its label (written
// through its container), "T" the standalone text itself.
TEST(StyleTarget, WriteTargetsFollowTheKindOfEachTarget) {
    const Element box = naming(rectangle("box", 0, 0, 100, 60), "box-label");
    const Element arrow = naming(linearThrough("arrow", {point(0, 0), point(100, 0)}), "arrow-label");
    const Element line =
        naming(linearThrough("line", {point(0, 50), point(100, 50)}, {.arrow = false}), "line-label");
    const Element ink = inkThrough("ink", {point(0, 0), point(5, 5), point(10, 0)});
    const SceneSnapshot snapshot =
        snapshotOf({box, label("box-label", "box"), arrow, label("arrow-label", "arrow"), line,
                    label("line-label", "line"), text("note", 300, 0), ink, unsupported("frame")});
    // Eight ids are asked for and five targets come back: the label, the unsupported frame and the
    // id that is not in the scene drop out without an error.
    const std::vector<StyleTarget> targets = StyleTarget::collect(
        snapshot, ids({"box", "box-label", "arrow", "line", "note", "ink", "frame", "missing"}));
    // The map points into the targets vector, so that vector must stay alive and unchanged while
    // the map is used.
    std::map<std::string, const StyleTarget*> byID;
    for (const StyleTarget& target : targets)
        byID[target.element.id().rawValue()] = &target;
    // A selected label is no target of its own, nor is the unsupported element; z-order is kept.
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[0].element.id(), id("box"));
    EXPECT_EQ(targets[4].element.id(), id("ink"));

    // Turns a write list into letters, in write order. A write without a container must be the
    // target itself, giving "E", or "T" for the note; a write with one must name the target as
    // that container, giving "L". Anything else becomes "?", which no expected string contains, so
    // a stray write fails the comparison.
    const auto written = [&](const std::string& target, StyleField field) {
        std::string letters;
        for (const StyleWriteTarget& write : byID.at(target)->writeTargets(field)) {
            if (!write.container)
                letters += write.element.id() == id(target) ? (target == "note" ? "T" : "E") : "?";
            else
                letters += write.container->id() == id(target) ? "L" : "?";
        }
        return letters;
    };
    struct Case {
        StyleField field;
        const char* box;
        const char* arrow;
        const char* line;
        const char* note;
        const char* ink;
    };
    // An empty string means the field writes nothing for that target. Labels on arrows differ from
    // those on lines: size, font and colour reach both, but the two alignment fields reach only
    // the line's label. Opacity is the one field that writes two elements, so the box gives "EL".
    const Case cases[] = {
        {StyleField::strokeColor, "E", "E", "E", "T", "E"},
        {StyleField::backgroundColor, "E", "", "", "", "E"},
        {StyleField::fillStyle, "E", "", "", "", "E"},
        {StyleField::strokeWidth, "E", "E", "E", "", "E"},
        {StyleField::strokeStyle, "E", "E", "E", "", ""},
        {StyleField::opacity, "EL", "EL", "EL", "T", "E"},
        {StyleField::freeDrawVariability, "", "", "", "", "E"},
        {StyleField::textColor, "L", "L", "L", "", ""},
        {StyleField::textSize, "L", "L", "L", "T", ""},
        {StyleField::textFont, "L", "L", "L", "T", ""},
        {StyleField::textAlign, "L", "", "L", "T", ""},
        {StyleField::verticalAlign, "L", "", "L", "", ""},
        {StyleField::startArrowhead, "", "E", "E", "", ""},
        {StyleField::endArrowhead, "", "E", "E", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StyleFields::commandID(c.field).rawValue);
        EXPECT_EQ(written("box", c.field), c.box);
        EXPECT_EQ(written("arrow", c.field), c.arrow);
        EXPECT_EQ(written("line", c.field), c.line);
        EXPECT_EQ(written("note", c.field), c.note);
        EXPECT_EQ(written("ink", c.field), c.ink);
    }
    // The label is written with its container, the container first for opacity.
    const std::vector<StyleWriteTarget> opacity = byID.at("box")->writeTargets(StyleField::opacity);
    // Stops here on a wrong size, since the next lines index the second entry.
    ASSERT_EQ(opacity.size(), 2u);
    EXPECT_EQ(opacity[1].element.id(), id("box-label"));
    EXPECT_EQ(opacity[1].container->id(), id("box"));
}

// A locked label does not lock its container: the box remains a target but loses its text, so text
// fields have nothing to write. A locked or deleted element is not collected at all, which leaves
// one target out of three ids.
TEST(StyleTarget, LockedAndDeletedLabelsAndElementsAreNotEditable) {
    const Element box = naming(rectangle("box", 0, 0, 100, 60), "box-label");
    const SceneSnapshot snapshot = snapshotOf({box, label("box-label", "box", lockedShape()),
                                               rectangle("locked", 0, 0, 10, 10, lockedShape()),
                                               rectangle("gone", 0, 0, 10, 10, deletedShape())});
    const std::vector<StyleTarget> targets = StyleTarget::collect(snapshot, ids({"box", "locked", "gone"}));
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_FALSE(targets[0].text.has_value());
    // An empty selection yields no targets; it does not stand for the whole scene.
    EXPECT_TRUE(StyleTarget::collect(snapshot, {}).empty());
}

} // namespace

} // namespace vantiro
