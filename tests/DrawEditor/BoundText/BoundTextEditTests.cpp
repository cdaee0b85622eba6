/*
 * Exercises BoundTextEdit: laying out a label in its container, drafting a new label, and linking
 * or unlinking the two. A layout call checks the pair, finds the usable width, has the engine
 * measure the wrapped text, grows the container if needed and lays the text out again in its final
 * frame; the tests follow the numbers and the failure order along that path. The layout tests use
 * FixedAdvanceTextLayout, whose metrics can be worked out by hand, except one that runs the real
 * engine. Edited elements come back as new values, which the tests compare with their inputs.
 */
#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/BoundText/LinearPathMiddle.hpp"
#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {

// Font 20: ten units a character; a 100-wide rectangle leaves 90, so this wraps into two lines of 25.
const std::string boundTextTwoLines = "aaaa bbbb cccc dddd";

// Each call builds new providers, so the counters restart and one case cannot shift the values
// seen by the next. The clock stays at 9000, which lets a test tell a fresh update time from a
// kept one.
ElementProviders boundTextProviders() {
    return ElementProviders{FixedProviders::countingIDs("bt-"), FixedProviders::fixedClock(9000),
                            FixedProviders::counting(500)};
}

// Returns a copy that differs only in its stroke. The style is rebuilt through ElementStyle::make,
// so the remaining values have to be passed on one by one. The stroke need not be a parsable
// colour, which the colour cases rely on.
Element boundTextStroked(const Element& element, const std::string& stroke) {
    const ElementStyle& style = element.common().style;
    ElementCommon common = element.common();
    common.style = *ElementStyle::make(ColorString{stroke}, style.backgroundColor(), style.fillStyle(),
                                       style.strokeWidth(), style.strokeStyle(), style.roughness(),
                                       style.roundness(), style.opacity());
    return element.withCommon(std::move(common));
}

} // namespace

TEST(BoundTextEdit, ALabelThatNoLongerFitsGrowsItsContainerByTheAnchor) {
    struct Case {
        const char* label;
        BoundTextResizeAnchor anchor;
        double y;
    };
    // The box spans y 100 to 140 and has to grow by 20. Keeping the bottom edge gives 80 to 140,
    // sharing the growth gives 90 to 150, and keeping the origin gives 100 to 160.
    const Case cases[] = {
        {"top keeps the bottom edge", BoundTextResizeAnchor::top, 80},
        {"centred moves both edges by half", BoundTextResizeAnchor::centered, 90},
        {"fixed origin keeps the top edge", BoundTextResizeAnchor::fixedOrigin, 100},
    };
    const FixedAdvanceTextLayout engine;
    const Element box = naming(rectangle("box", 0, 100, 100, 40), "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto derived = BoundTextEdit::layout(label("t", "box"), box, boundTextTwoLines, c.anchor, false,
                                                   engine, boundTextProviders());
        ASSERT_TRUE(derived);
        // Two lines of 25 need 50 + 10 padding: the container grows from 40 to 60, never in width.
        ASSERT_TRUE(derived->container);
        EXPECT_EQ(derived->container->common().geometry.frame, *Rect::make(0, c.y, 100, 60));
        // Growing is an edit of the container as well, so its version rises along with the
        // label's.
        EXPECT_EQ(derived->container->common().version, 2);
        const TextElement& text = *derived->element.kind().asText();
        // Nine characters of ten units are exactly 90 wide, which still fits, while a third word
        // would need 140. The line breaks go into text only; originalText keeps the unwrapped
        // string, from which a later layout at another width can wrap afresh.
        EXPECT_EQ(text.text(), "aaaa bbbb\ncccc dddd");
        EXPECT_EQ(text.originalText(), boundTextTwoLines);
        // One full line of 25 plus the font size of 20 puts the second line's baseline at 45.
        EXPECT_EQ(text.baseline().value(), 45.0);
        EXPECT_TRUE(text.autoResize());
        EXPECT_EQ(text.containerID(), id("box"));
        // Centred in the 90 × 50 room that starts 5 in from the grown frame.
        EXPECT_EQ(derived->element.common().geometry.frame, *Rect::make(5, c.y + 5, 90, 50));
        // The drawing pass has to receive the label's final frame, taken after the container has
        // grown, together with the measured baseline. With earlier values the drawn text would not
        // match the stored element.
        EXPECT_EQ(derived->presentation.request.frame, derived->element.common().geometry.frame);
        EXPECT_EQ(derived->presentation.request.storedBaseline, 45.0);
    }

    // A label that fits leaves the container alone; so does a line or arrow, however long the text.
    const auto fits = BoundTextEdit::layout(label("t", "box"), box, "aaaa", BoundTextResizeAnchor::top, false,
                                            engine, boundTextProviders());
    // One line of 25 plus 10 padding needs 35, which is within the box's height of 40.
    ASSERT_TRUE(fits);
    EXPECT_FALSE(fits->container);
    const Element arrow = naming(arrowBetween("arrow", point(0, 0), point(100, 0)), "t");
    // Four words take 190 units and a fifth would need 240, so the break falls after dddd. The
    // widest line makes the label 190 × 50, and half of each taken from the midpoint (50, 0) gives
    // the corner (-45, -25).
    const auto onArrow =
        BoundTextEdit::layout(label("t", "arrow"), arrow, boundTextTwoLines + " eeee ffff",
                              BoundTextResizeAnchor::top, false, engine, boundTextProviders());
    ASSERT_TRUE(onArrow);
    EXPECT_FALSE(onArrow->container);
    // The arrow offers max(0.7 × 100, 11 × 20) = 220 units: two lines, centred on the arrow's midpoint.
    EXPECT_EQ(onArrow->element.common().geometry.frame, *Rect::make(-45, -25, 190, 50));
}

// The rows pin down the sequence of checks: the pair, the width, then the layout and its geometry.
// Some rows combine two faults, and only the earlier one may be reported.
TEST(BoundTextEdit, ErrorsComeInTheirOrder) {
    const Element box = naming(rectangle("box", 0, 0, 100, 40), "t");
    ElementCommon deletedCommon = box.common();
    deletedCommon.isDeleted = true;
    // There is one engine per fault. The table below keeps plain pointers to these locals, so they
    // must live until the loop has finished.
    FixedAdvanceTextLayout failsMeasuring;
    failsMeasuring.failsMeasuring = true;
    FixedAdvanceTextLayout failsPresentation;
    failsPresentation.failsPresentation = true;
    FixedAdvanceTextLayout negative;
    negative.measuresNegativeWidth = true;
    const FixedAdvanceTextLayout plain;
    struct Case {
        const char* label;
        Element labelElement;
        Element container;
        std::string text;
        const FixedAdvanceTextLayout* engine;
        BoundTextEditErrorKind error;
    };
    // A box 10 wide loses 5 on each side to padding and is left with 0, which counts as no usable
    // width. The regular box has room for the single line of x (35 of 40), so growth plays no part
    // here. A drawing pass that fails gives the same layoutFailed as a failed measurement, even
    // though the measurement itself succeeded.
    const Case cases[] = {
        {"label not a text", rectangle("t", 0, 0, 10, 10), box, "x", &plain,
         BoundTextEditErrorKind::notABoundPair},
        {"deleted container", label("t", "box"), box.withCommon(deletedCommon), "x", &plain,
         BoundTextEditErrorKind::notABoundPair},
        {"a text cannot hold a label", label("t", "box"), text("box", 0, 0), "x", &plain,
         BoundTextEditErrorKind::notABoundPair},
        // Deleted and too narrow: the pair check comes first.
        {"pair before width", label("t", "box"), rectangle("box", 0, 0, 10, 40, deletedShape()), "x", &plain,
         BoundTextEditErrorKind::notABoundPair},
        {"no width left", label("t", "box"), rectangle("box", 0, 0, 10, 40), "x", &plain,
         BoundTextEditErrorKind::noUsableWidth},
        {"width before layout", label("t", "box"), rectangle("box", 0, 0, 10, 40), "x", &failsMeasuring,
         BoundTextEditErrorKind::noUsableWidth},
        {"measuring fails", label("t", "box"), box, "x", &failsMeasuring,
         BoundTextEditErrorKind::layoutFailed},
        {"negative measured width", label("t", "box"), box, "x", &negative,
         BoundTextEditErrorKind::invalidGeometry},
        {"presentation fails", label("t", "box"), box, "x", &failsPresentation,
         BoundTextEditErrorKind::layoutFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto derived =
            BoundTextEdit::layout(c.labelElement, c.container, c.text, BoundTextResizeAnchor::top, false,
                                  *c.engine, boundTextProviders());
        ASSERT_FALSE(derived);
        EXPECT_EQ(derived.error(), BoundTextEditError(c.error));
    }
}

// The flag after the anchor chooses between keeping the stamps and taking new ones. The label's
// version goes up either way, from 7 to 8; nonce and update time change only when the flag is
// false. When it is true, the container's stamps are kept too.
TEST(BoundTextEdit, StampKeepingRaisesTheVersionButKeepsNonceAndTime) {
    const FixedAdvanceTextLayout engine;
    // These stamps differ from the clock's 9000 and the counter's start of 500, so a kept value is
    // not mistaken for a fresh one.
    ElementCommon stamped = label("t", "box").common();
    stamped.version = 7;
    stamped.versionNonce = 4242;
    stamped.updated = 1234;
    const Element original = label("t", "box").withCommon(stamped);
    ElementCommon boxStamps = rectangle("box", 0, 0, 100, 40).common();
    boxStamps.versionNonce = 77;
    boxStamps.updated = 55;
    const Element box = naming(rectangle("box", 0, 0, 100, 40).withCommon(boxStamps), "t");

    const auto kept = BoundTextEdit::layout(original, box, boundTextTwoLines, BoundTextResizeAnchor::top,
                                            true, engine, boundTextProviders());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->element.common().version, 8);
    EXPECT_EQ(kept->element.common().versionNonce, 4242);
    EXPECT_EQ(kept->element.common().updated, 1234);
    EXPECT_EQ(kept->element.id(), id("t"));
    ASSERT_TRUE(kept->container);
    // The container changes because two lines need a height of 60 and it has 40; only then is
    // there a container in the result to inspect.
    EXPECT_EQ(kept->container->common().version, 2);
    EXPECT_EQ(kept->container->common().versionNonce, 77);
    EXPECT_EQ(kept->container->common().updated, 55);

    const auto fresh = BoundTextEdit::layout(original, box, boundTextTwoLines, BoundTextResizeAnchor::top,
                                             false, engine, boundTextProviders());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->element.common().version, 8);
    EXPECT_EQ(fresh->element.common().updated, 9000);
    EXPECT_NE(fresh->element.common().versionNonce, 4242);
}

TEST(BoundTextEdit, NewLabelsTakeTheContainersOutlineColour) {
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.textColor = StyleColor::rgb(0x12, 0x34, 0x56);
    defaults.textSize = TextSizeOption::large;
    defaults.textFont = TextFontOption::cascadiaCode;
    struct Case {
        const char* label;
        std::string containerStroke;
        std::string labelStroke;
    };
    // The container's stroke string is copied as it stands, whether or not it parses. Only the
    // exact lower-case word transparent is replaced by the default text colour, here 0x12, 0x34,
    // 0x56 written as #123456; copying it would make the label invisible.
    const Case cases[] = {
        {"transparent outline takes the text colour", "transparent", "#123456"},
        {"a colour is taken", "#1e1e1e", "#1e1e1e"},
        {"unparsable text is taken verbatim", "not a colour", "not a colour"},
        {"only the strict transparent counts", "TRANSPARENT", "TRANSPARENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Element box = boundTextStroked(rectangle("box", 0, 0, 100, 40), c.containerStroke);
        const ElementStyle style = BoundTextEdit::labelStyle(box, defaults);
        EXPECT_EQ(style.strokeColor().rawValue, c.labelStroke);
        // Opacity comes from the text defaults and not from the container.
        EXPECT_EQ(style.opacity(), defaults.textStyle().opacity());

        const auto made = BoundTextEdit::makeBoundText(box, defaults, boundTextProviders());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->common().style, style);
        // The draft has no text yet, so its frame is empty until a layout fills it. It names its
        // container below, but the container is not changed by this call: the link back is added
        // separately with containerLinkingLabel.
        EXPECT_EQ(made->common().geometry.frame, *Rect::make(0, 0, 0, 0));
        EXPECT_EQ(made->common().relationships, ElementRelationships::empty());
        const TextElement& text = *made->kind().asText();
        EXPECT_EQ(text.text(), "");
        EXPECT_EQ(text.originalText(), "");
        // The large size chosen above gives 28, and cascadiaCode is stored as family 3.
        EXPECT_EQ(text.fontSize().value(), 28.0);
        EXPECT_EQ(text.fontFamily(), OpenInteger{3});
        EXPECT_EQ(text.textAlign(), TextAlign(TextAlign::Kind::center));
        EXPECT_EQ(text.verticalAlign(), VerticalAlign(VerticalAlign::Kind::middle));
        EXPECT_EQ(text.lineHeight().value(), 1.25);
        EXPECT_EQ(text.containerID(), id("box"));
        EXPECT_TRUE(text.autoResize());
    }
}

TEST(BoundTextEdit, ANewLabelOnABentArrowStartsHalfwayAlongItsPath) {
    // Straight: 100 along, then 300 down; half of 400 lies 100 down the second leg, far from the frame's
    // centre (50, 150).
    const Element straight = arrowThrough("k", {point(0, 0), point(100, 0), point(100, 300)});
    const auto made =
        BoundTextEdit::makeBoundText(straight, DrawingDefaults::standard(), boundTextProviders());
    ASSERT_TRUE(made);
    // An empty frame's centre is its origin, so this compares the starting point itself: 200 of
    // 400 units, 100 along the first leg and 100 down the second.
    EXPECT_EQ(made->common().geometry.frame.center(), point(100, 100));

    // Curved: halfway along the drawn curve, which is not the straight path's halfway point; symmetric
    // points put it on the axis of symmetry.
    const Element curved = arrowThrough("k", {point(0, 0), point(100, 0), point(100, 300)}, true);
    const std::optional<Point> middle = LinearPathMiddle::of(curved);
    ASSERT_TRUE(middle);
    // The curve does not share the straight path's halfway point at the corner leg. A result
    // within 5 units of (100, 100) would suggest that the straight segments had been measured.
    EXPECT_GT(std::hypot(middle->x.value() - 100, middle->y.value() - 100), 5.0);
    const LinearElement& payload = *curved.kind().asLinear();
    const std::optional<GeometryPath> drawn = ElementPathBuilder::polyline(payload.points(), true);
    ASSERT_TRUE(drawn);
    // The middle is in scene coordinates, while the path built from the payload's points is
    // relative to the frame's corner. Subtracting the corner brings both into one system before
    // the distance is taken.
    const Point local = *Point::make(middle->x.value() - curved.common().geometry.frame.minX().value(),
                                     middle->y.value() - curved.common().geometry.frame.minY().value());
    const std::optional<Scalar> off = GeometryPathHitTester::distance(local, *drawn, Scalar::constant(0.01));
    ASSERT_TRUE(off);
    EXPECT_LT(off->value(), 0.1) << "the middle lies on the drawn curve";
    // The checks above show that the point lies on the curve, not that it is halfway. This arch
    // mirrors itself about x = 100, so its halfway point is known without computing a length: the
    // peak at (100, 100).
    const Element arch = arrowThrough("k", {point(0, 0), point(100, 100), point(200, 0)}, true);
    const std::optional<Point> apex = LinearPathMiddle::of(arch);
    ASSERT_TRUE(apex);
    EXPECT_NEAR(apex->x.value(), 100, 0.01);
    EXPECT_NEAR(apex->y.value(), 100, 0.01);

    // A two-point arrow's label is placed on its midpoint by the label rules; the draft starts at the origin.
    const auto onStraight = BoundTextEdit::makeBoundText(arrowBetween("a", point(0, 0), point(200, 0)),
                                                         DrawingDefaults::standard(), boundTextProviders());
    ASSERT_TRUE(onStraight);
    EXPECT_EQ(onStraight->common().geometry.frame, *Rect::make(0, 0, 0, 0));
}

// Linking or unlinking with nothing to change returns the same storage, so a repeated call adds no
// second entry and raises no version. Real changes count up: version 2 after linking, 3 after
// unlinking.
TEST(BoundTextEdit, ContainersLinkALabelOnceAndUnlinkIt) {
    const ElementProviders providers = boundTextProviders();
    const Element box = rectangle("box", 0, 0, 100, 40);
    const Element linked = *BoundTextEdit::containerLinkingLabel(box, id("t"), providers);
    const Element twice = *BoundTextEdit::containerLinkingLabel(linked, id("t"), providers);
    ASSERT_TRUE(twice.common().relationships.boundElements);
    ASSERT_EQ(twice.common().relationships.boundElements->size(), 1u);
    EXPECT_EQ(twice.common().relationships.boundElements->front(),
              (BoundElement{id("t"), OpenString{"text"}, JSONObject()}));
    EXPECT_TRUE(twice.sharesStorage(linked));
    EXPECT_EQ(linked.common().version, 2);

    // Neither a container without the link nor one that links a different id is changed by an
    // unlink.
    EXPECT_TRUE(BoundTextEdit::containerUnlinkingLabel(box, id("t"), providers)->sharesStorage(box));
    EXPECT_TRUE(
        BoundTextEdit::containerUnlinkingLabel(linked, id("other"), providers)->sharesStorage(linked));
    const Element unlinked = *BoundTextEdit::containerUnlinkingLabel(linked, id("t"), providers);
    // Removing the last entry leaves a list that is present but empty, so readers of boundElements
    // must not take its presence as proof of a label.
    ASSERT_TRUE(unlinked.common().relationships.boundElements);
    EXPECT_TRUE(unlinked.common().relationships.boundElements->empty());
    EXPECT_EQ(unlinked.common().version, 3);
}

// Glyph widths come from real fonts here, so the checks are bounds and relations instead of exact
// coordinates. The engine finds the bundled fonts through an environment variable that
// TextLayoutTestSupport.cpp sets before the tests start.
TEST(BoundTextEdit, TheBundledFontsWrapAndGrowThroughTheRealEngine) {
    const auto engine = TextLayoutEngineProducer::shared();
    const Element box = naming(rectangle("box", 0, 0, 120, 40), "t");
    const std::string text = "a label long enough to wrap over several lines";
    const auto derived =
        BoundTextEdit::layout(label("t", "box"), box, text, BoundTextResizeAnchor::fixedOrigin, false,
                              *engine, boundTextProviders());
    ASSERT_TRUE(derived);
    EXPECT_TRUE(derived->layout.isLaidOut());
    EXPECT_TRUE(derived->presentation.isLaidOut());
    const TextElement& payload = *derived->element.kind().asText();
    // More than one break means at least three lines, while originalText must stay free of them.
    EXPECT_GT(std::count(payload.text().begin(), payload.text().end(), '\n'), 1);
    EXPECT_EQ(payload.originalText(), text);
    const Rect& frame = derived->element.common().geometry.frame;
    // The limit is the container's 120 less 5 of padding on each side.
    EXPECT_LE(frame.width().value(), 110.0);
    ASSERT_TRUE(derived->container);
    const Rect& grown = derived->container->common().geometry.frame;
    EXPECT_EQ(grown.minY().value(), 0.0);
    EXPECT_EQ(grown.width().value(), 120.0);
    // The label's height is rounded up to a whole unit before 10 of padding is added, so
    // fractional font metrics cannot leave the container too short for its text.
    EXPECT_EQ(grown.height().value(), std::ceil(frame.height().value()) + 10);
    EXPECT_GE(frame.minY().value(), grown.minY().value());
    EXPECT_LE(frame.maxY().value(), grown.maxY().value());
}
