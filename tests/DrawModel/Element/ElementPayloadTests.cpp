/*
 * Checks what the element payload types accept and how they compare. The two factories under test
 * return an optional, so small helpers either hand that optional to a test that expects refusals,
 * or dereference it where the arguments are known to be acceptable. The equality tests build one
 * base value, then table rows that depart from it in a single argument, and require inequality and
 * a different hash for each row. A field left out of either operation therefore shows up under its
 * own label. The last test does the same by hand for the payload that keeps raw JSON.
 */
#include "DrawModel/Element/ElementKind.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace ElementTestValues;

namespace {

// Returns the optional undereferenced, so that a test can see a refusal. Everything but the points
// is absent or empty, which leaves the points as the only possible reason for one.
std::optional<LinearElement> line(std::vector<Point> points) {
    return LinearElement::make(LinearElementType::line, std::move(points), std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, JSONObject());
}

// Uses the content as both current and original text and fixes the other arguments to acceptable
// values, so that the outcome depends on the content, the font size and the line height.
std::optional<TextElement> textWithMetrics(std::string content, double fontSize, double lineHeight) {
    return TextElement::make(content, content, scalar(fontSize), OpenInteger{1},
                             TextAlign(TextAlign::Kind::center), VerticalAlign(VerticalAlign::Kind::middle),
                             scalar(lineHeight), std::nullopt, scalar(0), true, JSONObject());
}

} // namespace

// The rule counts points and does not ask for distinct ones: two copies of (1, 1) make a line of
// no length and are accepted, while a single point is refused.
TEST(LinearElement, NeedsAtLeastTwoPoints) {
    struct Case {
        const char* label;
        std::vector<Point> points;
        bool accepted;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"one", {point(1, 1)}, false},
        {"two equal points", {point(1, 1), point(1, 1)}, true},
        {"three", {point(0, 0), point(5, 5), point(10, 0)}, true},
        {"not normalised", {point(-4, 7), point(3, 9)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The helper takes its vector by value, so the row keeps its own points for the comparison
        // below.
        const std::optional<LinearElement> linear = line(c.points);
        // A mismatch here ends the whole test, so later rows are not run; the trace label names
        // the row that stopped it.
        ASSERT_EQ(linear.has_value(), c.accepted);
        if (linear) {
            // Construction must store the points untouched. The row starting at (-4, 7) would fail
            // if the factory shifted points to begin at the origin; that shift belongs to the
            // restore step.
            EXPECT_EQ(linear->points(), c.points);
        }
    }
}

TEST(LinearElement, EveryFieldTakesPartInEquality) {
    const std::vector<Point> points = {point(0, 0), point(10, 5)};
    // The binding is filled in completely, so that a copy with one member cleared or replaced
    // differs from it in that member alone.
    const ElementBinding binding{elementID("box"), scalar(0.5),         scalar(4),
                                 point(1, 0.5),    OpenString{"orbit"}, JSONObject()};
    // The dereference relies on the two points above being enough for the factory. The start
    // arrowhead, start binding and last committed point stay absent here, so their rows test
    // absent against present.
    const LinearElement base = *LinearElement::make(LinearElementType::arrow, points, std::nullopt,
                                                    Arrowhead(Arrowhead::Kind::arrow), std::nullopt, binding,
                                                    std::nullopt, JSONObject());
    struct Case {
        const char* label;
        LinearElement changed;
    };
    // Takes the factory's arguments in the same order and unwraps the result, so each row below
    // can be read against the base argument by argument. A new row should change exactly one of
    // them, or it no longer shows which field was ignored.
    const auto make = [&](LinearElementType type, std::vector<Point> p, std::optional<Arrowhead> start,
                          std::optional<Arrowhead> end, std::optional<ElementBinding> startBinding,
                          std::optional<ElementBinding> endBinding, std::optional<Point> last,
                          JSONObject extra) {
        return *LinearElement::make(type, std::move(p), std::move(start), std::move(end),
                                    std::move(startBinding), std::move(endBinding), last, std::move(extra));
    };
    // Both copies go into the end binding only. They prove that comparison reaches inside a
    // binding, to a missing gap and to a different mode, and does not stop at whether a binding is
    // present.
    ElementBinding gapless = binding;
    gapless.gap = std::nullopt;
    ElementBinding otherMode = binding;
    otherMode.mode = OpenString{"inside"};
    const Case cases[] = {
        {"type", make(LinearElementType::line, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow),
                      std::nullopt, binding, std::nullopt, JSONObject())},
        {"points",
         make(LinearElementType::arrow, {point(0, 0), point(10, 6)}, std::nullopt,
              Arrowhead(Arrowhead::Kind::arrow), std::nullopt, binding, std::nullopt, JSONObject())},
        {"start arrowhead",
         make(LinearElementType::arrow, points, Arrowhead(Arrowhead::Kind::bar),
              Arrowhead(Arrowhead::Kind::arrow), std::nullopt, binding, std::nullopt, JSONObject())},
        {"end arrowhead absent", make(LinearElementType::arrow, points, std::nullopt, std::nullopt,
                                      std::nullopt, binding, std::nullopt, JSONObject())},
        {"start binding",
         make(LinearElementType::arrow, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow), binding,
              binding, std::nullopt, JSONObject())},
        {"binding gap absent",
         make(LinearElementType::arrow, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow), std::nullopt,
              gapless, std::nullopt, JSONObject())},
        {"binding mode",
         make(LinearElementType::arrow, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow), std::nullopt,
              otherMode, std::nullopt, JSONObject())},
        {"last committed point",
         make(LinearElementType::arrow, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow), std::nullopt,
              binding, point(10, 5), JSONObject())},
        {"extra properties",
         make(LinearElementType::arrow, points, std::nullopt, Arrowhead(Arrowhead::Kind::arrow), std::nullopt,
              binding, std::nullopt, object("elbowed", 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(c.changed, base);
        // Unequal values may legally share a hash, so this asks for more than std::hash promises.
        // It catches a field that equality reads but the hash skips; a new row whose values happen
        // to collide would fail as well.
        EXPECT_NE(std::hash<LinearElement>{}(c.changed), std::hash<LinearElement>{}(base));
    }
}

// A name outside the known kinds must survive as its raw string, so it can be written back
// unchanged. Comparison is by exact spelling: "crescent" and "Crescent" differ in case alone and
// are unequal, and neither falls back to a known kind.
TEST(LinearElement, AnUnknownArrowheadIsKeptAndEqualsOnlyTheSameName) {
    const std::vector<Point> points = {point(0, 0), point(1, 1)};
    const auto withEnd = [&](Arrowhead end) {
        return *LinearElement::make(LinearElementType::arrow, points, std::nullopt, std::move(end),
                                    std::nullopt, std::nullopt, std::nullopt, JSONObject());
    };
    const LinearElement crescent = withEnd(Arrowhead::fromRawString("crescent"));
    EXPECT_EQ(crescent.endArrowhead()->rawString(), "crescent");
    EXPECT_EQ(crescent, withEnd(Arrowhead::fromRawString("crescent")));
    EXPECT_NE(crescent, withEnd(Arrowhead::fromRawString("Crescent")));
    EXPECT_NE(crescent, withEnd(Arrowhead(Arrowhead::Kind::arrow)));
}

// Both metrics must be strictly above zero, with no larger minimum: 0.0001 passes for each. Minus
// zero compares equal to zero, so it is refused like plain zero. Empty content is no reason for
// refusal.
TEST(TextElement, FontSizeAndLineHeightMustBePositive) {
    struct Case {
        const char* label;
        const char* content;
        double fontSize;
        double lineHeight;
        bool accepted;
    };
    const Case cases[] = {
        {.label = "tiny metrics", .content = "a", .fontSize = 0.0001, .lineHeight = 0.0001, .accepted = true},
        {.label = "empty text", .content = "", .fontSize = 20, .lineHeight = 1.25, .accepted = true},
        {.label = "font size zero", .content = "a", .fontSize = 0, .lineHeight = 1.25, .accepted = false},
        {.label = "font size minus zero",
         .content = "a",
         .fontSize = -0.0,
         .lineHeight = 1.25,
         .accepted = false},
        {.label = "negative font size",
         .content = "a",
         .fontSize = -3,
         .lineHeight = 1.25,
         .accepted = false},
        {.label = "line height zero", .content = "a", .fontSize = 20, .lineHeight = 0, .accepted = false},
        {.label = "line height minus one",
         .content = "a",
         .fontSize = 20,
         .lineHeight = -1,
         .accepted = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(textWithMetrics(c.content, c.fontSize, c.lineHeight).has_value(), c.accepted);
    }
}

TEST(TextElement, EveryFieldTakesPartInEquality) {
    // Current and original text are separate parameters, unlike in the helper above, so that the
    // rows can change one while the other stays "Hi".
    const auto make = [](std::string content, std::string original, double fontSize, std::int64_t family,
                         TextAlign align, VerticalAlign vertical, double lineHeight,
                         std::optional<ElementID> container, double baseline, bool autoResize,
                         JSONObject extra) {
        return *TextElement::make(std::move(content), std::move(original), scalar(fontSize),
                                  OpenInteger{family}, std::move(align), std::move(vertical),
                                  scalar(lineHeight), std::move(container), scalar(baseline), autoResize,
                                  std::move(extra));
    };
    // Every row below repeats these arguments except for one. When a base value changes, the rows
    // must change with it, or they would differ in two places and hide a field missing from the
    // comparison.
    const TextElement base =
        make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
             1.25, std::nullopt, 18, false, JSONObject());
    struct Case {
        const char* label;
        TextElement changed;
    };
    const Case cases[] = {
        {"text", make("Ho", "Hi", 20, 5, TextAlign(TextAlign::Kind::left),
                      VerticalAlign(VerticalAlign::Kind::top), 1.25, std::nullopt, 18, false, JSONObject())},
        {"original text only",
         make("Hi", "Hi!", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, false, JSONObject())},
        {"font size",
         make("Hi", "Hi", 21, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, false, JSONObject())},
        {"font family",
         make("Hi", "Hi", 20, 6, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, false, JSONObject())},
        {"text align",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::right), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, false, JSONObject())},
        {"vertical align",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::bottom),
              1.25, std::nullopt, 18, false, JSONObject())},
        {"line height",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.5, std::nullopt, 18, false, JSONObject())},
        {"container",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, elementID("box"), 18, false, JSONObject())},
        {"baseline only",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 19, false, JSONObject())},
        {"auto-resize only",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, true, JSONObject())},
        {"extra properties",
         make("Hi", "Hi", 20, 5, TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
              1.25, std::nullopt, 18, false, object("wrap", 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(c.changed, base);
        // As for linear elements, a differing hash is stricter than the standard's contract, and
        // it holds for these fixed values.
        EXPECT_NE(std::hash<TextElement>{}(c.changed), std::hash<TextElement>{}(base));
    }
}

// The bounds are optional extra knowledge about an element whose raw JSON is kept. Having them or
// not makes two different values, even though the type name and the raw object agree.
TEST(UnsupportedElement, BestEffortBoundsPresentAndAbsentDiffer) {
    const JSONObject raw{{"type", JSONValue::string("frame")},
                         {"width", JSONValue::number(*JSONNumber::from(5))}};
    const UnsupportedElement without{"frame", raw, std::nullopt};
    const UnsupportedElement with{"frame", raw, rect(0, 0, 5, 5)};
    EXPECT_NE(without, with);
    EXPECT_NE(std::hash<UnsupportedElement>{}(without), std::hash<UnsupportedElement>{}(with));
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas that
    // only braces enclose, so without them the check would receive too many arguments.
    EXPECT_EQ(with, (UnsupportedElement{"frame", raw, rect(0, 0, 5, 5)}));
    // Only the stored type name changes here, while the raw object still says "frame". The name
    // must therefore be compared by itself; the next check does the same for the raw object.
    EXPECT_NE(without, (UnsupportedElement{"embeddable", raw, std::nullopt}));
    EXPECT_NE(without, (UnsupportedElement{"frame", JSONObject(), std::nullopt}));
}

} // namespace vantiro
