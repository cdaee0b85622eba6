/*
 * Covers two steps for labels bound to shapes: cutting a line where it runs under a label, and
 * finding the label that belongs to a container. labelPolygon turns a frame into a polygon, clip
 * gives the part of one segment inside it, and trim returns the stretches of a polyline that lie
 * outside. BoundLabelIndex::make goes through a scene and maps container ids to short references
 * to their labels. The helpers unwrap points and ids unchecked, so their arguments must be valid.
 */
#include "DrawRendering/Labels/BoundLabelIndex.hpp"
#include "DrawRendering/Labels/LinearLabelTrim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantiro {
namespace {

using LabelPolyline = std::vector<Point>;

Point labelPoint(double x, double y) {
    return *Point::make(x, y);
}

// The box (75, -15)-(125, 15), corners in Rect order.
const LabelPolyline labelBox{labelPoint(75, -15), labelPoint(125, -15), labelPoint(125, 15),
                             labelPoint(75, 15)};

TEST(LinearLabelTrim, KeepsTheStretchesOutsideTheLabelBox) {
    struct Case {
        const char* label;
        LabelPolyline polyline;
        // In the order of the line, with the cut ends on the box edge and corners outside the box
        // kept.
        std::vector<LabelPolyline> pieces;
    };
    // Crossing twice shows how a piece spans segments: the middle one leaves the box at (125, 0),
    // turns at both outer corners and ends at (125, 5), where the line enters again. The 0.005 and
    // 0.02 rows lie on either side of the minimum length.
    const Case cases[] = {
        {"through the box",
         {labelPoint(0, 0), labelPoint(200, 0)},
         {{labelPoint(0, 0), labelPoint(75, 0)}, {labelPoint(125, 0), labelPoint(200, 0)}}},
        {"starting inside",
         {labelPoint(100, 0), labelPoint(200, 0), labelPoint(200, 100)},
         {{labelPoint(125, 0), labelPoint(200, 0), labelPoint(200, 100)}}},
        {"crossing twice",
         {labelPoint(0, 0), labelPoint(200, 0), labelPoint(200, 5), labelPoint(0, 5)},
         {{labelPoint(0, 0), labelPoint(75, 0)},
          {labelPoint(125, 0), labelPoint(200, 0), labelPoint(200, 5), labelPoint(125, 5)},
          {labelPoint(75, 5), labelPoint(0, 5)}}},
        {"wholly outside",
         {labelPoint(0, 50), labelPoint(200, 50)},
         {{labelPoint(0, 50), labelPoint(200, 50)}}},
        {"wholly inside", {labelPoint(80, 0), labelPoint(120, 0)}, {}},
        {"a piece of 0.005 is dropped", {labelPoint(100, 0), labelPoint(125.005, 0)}, {}},
        {"a piece of 0.02 is kept",
         {labelPoint(100, 0), labelPoint(125.02, 0)},
         {{labelPoint(125, 0), labelPoint(125.02, 0)}}},
        {"one point", {labelPoint(0, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<LabelPolyline> pieces = LinearLabelTrim::trim(c.polyline, labelBox);
        EXPECT_EQ(pieces, c.pieces);
        for (const LabelPolyline& piece : pieces)
            EXPECT_GE(LinearLabelTrim::length(piece), LinearLabelTrim::minimumPieceLength);
    }
    const LabelPolyline line{labelPoint(0, 0), labelPoint(200, 0)};
    // Two corners enclose nothing, so the line comes back whole.
    EXPECT_EQ(LinearLabelTrim::trim(line, LabelPolyline{labelPoint(75, -15), labelPoint(125, 15)}),
              std::vector<LabelPolyline>{line});
    // 5 for the first segment and 6 for the second.
    EXPECT_EQ(LinearLabelTrim::length(LabelPolyline{labelPoint(0, 0), labelPoint(3, 4), labelPoint(3, 10)}),
              11);
}

TEST(LinearLabelTrim, ClipsSegmentsAgainstTheConvexBox) {
    struct Case {
        const char* label;
        Point from, to;
        // The inside part as fractions of the way from start to end: entering at x = 75 of 200
        // gives 0.375, leaving at 125 gives 0.625.
        std::optional<LinearLabelClip> clip;
    };
    // A segment along an edge counts as inside, but contact at a single point, whether a corner or
    // the segment's end, gives no clip. Otherwise a line that merely touches the box would get a
    // cut of no length.
    const Case cases[] = {
        {"across", labelPoint(0, 0), labelPoint(200, 0), LinearLabelClip{0.375, 0.625}},
        {"wholly inside", labelPoint(80, 0), labelPoint(120, 0), LinearLabelClip{0, 1}},
        {"parallel outside the top edge", labelPoint(0, -20), labelPoint(200, -20), std::nullopt},
        {"along the top edge", labelPoint(0, -15), labelPoint(200, -15), LinearLabelClip{0.375, 0.625}},
        {"touching a corner", labelPoint(65, -25), labelPoint(75, -15), std::nullopt},
        {"ending at the edge", labelPoint(0, 0), labelPoint(75, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LinearLabelTrim::clip(c.from, c.to, labelBox), c.clip);
    }
    // With no edge to cut against, the whole segment counts as inside, so a caller that wants an
    // empty polygon to hide nothing has to test for it first.
    EXPECT_EQ(LinearLabelTrim::clip(labelPoint(0, 0), labelPoint(1, 1), {}), (LinearLabelClip{0, 1}));
}

TEST(LinearLabelTrim, LabelPolygonIsThePaddedFrameMapped) {
    const Rect frame = *Rect::make(10, 10, 20, 10);
    // The padding of 5 grows (10, 10)-(30, 20) to (5, 5)-(35, 25), and the translation by -10
    // moves that to (-5, -5)-(25, 15).
    EXPECT_EQ(
        LinearLabelTrim::labelPolygon(
            frame, AffineTransform2D::translation(Scalar::constant(-10), Scalar::constant(-10)), 5),
        (LabelPolyline{labelPoint(-5, -5), labelPoint(25, -5), labelPoint(25, 15), labelPoint(-5, 15)}));
    // A quarter turn keeps the corners' cyclic order.
    const std::optional<LabelPolyline> turned =
        LinearLabelTrim::labelPolygon(frame, *AffineTransform2D::make(0, 1, -1, 0, 0, 0), 0);
    ASSERT_TRUE(turned);
    // The matrix takes (x, y) to (-y, x), so the frame's first corner (10, 10) lands on (-10, 10)
    // and still comes first.
    EXPECT_EQ(turned->front(), labelPoint(-10, 10));
    // 10 * 1e308 overflows, and a corner that is not finite means no polygon at all.
    EXPECT_EQ(LinearLabelTrim::labelPolygon(frame, *AffineTransform2D::make(1e308, 0, 0, 1e308, 0, 0), 0),
              std::nullopt);
}

Element labelElement(std::string id, ElementKind kind, Rect frame, bool deleted = false) {
    // Version 3 and nonce 9 are fixed here because the index test expects them in the label's
    // reference.
    ElementCommon common{.id = *ElementID::fromRawValue(std::move(id)),
                         .index = std::nullopt,
                         .geometry = ElementGeometry{frame, Angle::zero()},
                         .style = ElementStyle::defaults(),
                         .seed = 1,
                         .version = 3,
                         .versionNonce = 9,
                         .updated = 0,
                         .relationships = ElementRelationships::empty(),
                         .customData = std::nullopt,
                         .link = std::nullopt,
                         .locked = false,
                         .isDeleted = deleted};
    return Element(std::move(common), std::move(kind), JSONObject());
}

Element labelText(std::string id, std::string container, Rect frame, bool deleted = false) {
    // This names the container from the label's side; labelContainer names the label from the
    // other. The first index test uses both so that the two links agree.
    const auto text = TextElement::make(
        "label", "label", Scalar::constant(20), OpenInteger{1}, TextAlign(TextAlignVocabulary::Kind::center),
        VerticalAlign(VerticalAlignVocabulary::Kind::middle), Scalar::constant(1.25),
        ElementID::fromRawValue(std::move(container)), Scalar::constant(18), false, JSONObject());
    return labelElement(std::move(id), ElementKind::text(*text), frame, deleted);
}

Element labelContainer(std::string id, std::string label) {
    Element container = labelElement(std::move(id), ElementKind::rectangle(), *Rect::make(0, 0, 100, 50));
    // The common part is changed in a copy, from which withCommon makes the element that is
    // returned.
    ElementCommon common = container.common();
    common.relationships.boundElements = std::vector{
        BoundElement{*ElementID::fromRawValue(std::move(label)), OpenString{"text"}, JSONObject()}};
    return container.withCommon(std::move(common));
}

TEST(BoundLabelIndex, ReferencesLiveLabelsByContainer) {
    const Rect frame = *Rect::make(20, 15, 60, 25);
    const std::vector<Element> scene{labelContainer("box", "label"), labelText("label", "box", frame)};
    const BoundLabelMap index = BoundLabelIndex::make(scene);
    ASSERT_EQ(index.size(), 1u);
    const BoundLabelReference& reference = index.at(*ElementID::fromRawValue("box"));
    EXPECT_EQ(reference, (BoundLabelReference{*ElementID::fromRawValue("label"), 3, 9, frame}));

    const std::vector<Element> moved{labelContainer("box", "label"),
                                     labelText("label", "box", *Rect::make(21, 15, 60, 25))};
    // Version and nonce stay the same and the frame moves by one unit, so the frame itself must
    // take part in the comparison for a moved label to be noticed.
    EXPECT_NE(BoundLabelIndex::make(moved).at(*ElementID::fromRawValue("box")), reference);

    const std::vector<Element> deleted{labelContainer("box", "label"),
                                       labelText("label", "box", frame, true)};
    // A deleted label leaves no entry for its container, not an entry with an empty reference.
    EXPECT_TRUE(BoundLabelIndex::make(deleted).empty());
}

// The index looks up only the ids containers name; it must agree with the relationships' own rule on
// lists where the first "text" entry decides, entries name missing or non-text elements, and ids repeat.
TEST(BoundLabelIndex, AgreesWithTheRelationshipsRule) {
    const auto containerNaming = [](std::string id,
                                    std::vector<std::pair<std::string, std::string>> entries) {
        Element container = labelElement(std::move(id), ElementKind::rectangle(), *Rect::make(0, 0, 100, 50));
        ElementCommon common = container.common();
        std::vector<BoundElement> bound;
        for (auto& [target, type] : entries)
            bound.push_back(BoundElement{*ElementID::fromRawValue(target), OpenString{type}, JSONObject()});
        common.relationships.boundElements = std::move(bound);
        return container.withCommon(std::move(common));
    };
    const Rect frame = *Rect::make(5, 5, 30, 10);
    // The rows carry no expected map. In the first, no element is called gone and the arrow entry
    // has another type, so label decides; in the fourth, two live texts and a deleted one share an
    // id, and the frame at (7, 7) is the one that counts.
    const struct {
        const char* label;
        std::vector<Element> scene;
    } cases[] = {
        {"a missing entry is passed over",
         {containerNaming("box", {{"gone", "text"}, {"arrow", "arrow"}, {"label", "text"}}),
          labelText("label", "box", frame)}},
        {"an entry naming a shape decides: no label",
         {containerNaming("box", {{"other", "text"}, {"label", "text"}}),
          labelElement("other", ElementKind::rectangle(), frame), labelText("label", "box", frame)}},
        {"a deleted label decides: no label",
         {containerNaming("box", {{"label", "text"}}), labelText("label", "box", frame, true)}},
        {"the last live text with the id counts",
         {containerNaming("box", {{"label", "text"}}), labelText("label", "box", frame),
          labelText("label", "box", *Rect::make(7, 7, 30, 10)), labelText("label", "box", frame, true)}},
        {"a repeated container keeps the last one with a label",
         {containerNaming("box", {{"label", "text"}}), labelText("label", "box", frame),
          containerNaming("box", {{"gone", "text"}})}},
        {"a label naming another container",
         {containerNaming("box", {{"label", "text"}}), labelText("label", "frame", frame)}},
        {"entry types are plain text",
         {containerNaming("box", {{"label", "Text"}}), labelText("label", "box", frame)}},
        {"no containers", {labelText("label", "box", frame)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Built from the rule itself, with its labels reduced to the references the index stores,
        // so that a change to the rule changes what is expected here.
        BoundLabelMap expected;
        for (const auto& [container, label] : BoundTextLink::labelsByContainer(c.scene))
            expected.emplace(container, BoundLabelReference::forLabel(label));
        EXPECT_EQ(BoundLabelIndex::make(c.scene), expected);
    }
}

} // namespace
} // namespace vantiro
