/*
 * Feeds stored line and arrow JSON through the element reader and compares three things: the
 * repairs reported, the LinearElement that results, and the JSON written back from it. A type name
 * and a JSON object of further members go through wellFormed and read, and the checks then look at
 * the typed fields and at the unknown keys that were kept. Separate tests cover the size limit
 * that turns a line into a deleted stub, a full round trip, and a marked closed line that is read
 * as a triangle rather than as a linear element.
 */
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vantiro {

using namespace CodecTest;

namespace {

// Dereferences the pointer without a check, so the element must be a linear one. The first test
// asserts this before it runs a case's check. The result refers to the element's own kind, so the
// element has to outlive it.
const LinearElement& linear(const Element& element) {
    return *element.kind().asLinear();
}

// Point::make gives an optional that is dereferenced here unchecked, so list only coordinates it
// accepts.
std::vector<Point> points(std::initializer_list<std::pair<double, double>> list) {
    std::vector<Point> out;
    for (const auto& [x, y] : list)
        out.push_back(*Point::make(x, y));
    return out;
}

} // namespace

TEST(LinearFields, PointsArrowheadsBindingsAndFlagAreReadWithTheirRepairs) {
    // `more` is the text of a JSON object whose members join those wellFormed supplies for `type`.
    // `repairs` is the full expected list in order, so an empty list means that the reader must
    // change nothing it would report.
    struct Case {
        const char* label;
        const char* type;
        const char* more;
        std::vector<std::string> repairs;
        std::function<void(const Element&)> check;
    };
    const Case cases[] = {
        {"an arrow without points spans its frame",
         "arrow",
         R"({"width":40,"height":30,"endArrowhead":null,"elbowed":false})",
         {"missing elements.0.points"},
         [](const Element& e) {
             // With no points stored, two are made from the frame's size: width 40 and height 30
             // give (0,0) and (40,30).
             EXPECT_EQ(linear(e).points(), points({{0, 0}, {40, 30}}));
             EXPECT_EQ(e.common().geometry.frame, *Rect::make(10, 20, 40, 30));
         }},
        {"fewer than two usable points take the default",
         "line",
         R"({"points":[[0,0],[10]],"polygon":false})",
         {"invalid elements.0.points.1", "invalid elements.0.points"},
         [](const Element& e) {
             // [10] has one coordinate and is dropped, which leaves a single point. A linear
             // element needs two, so the whole list is replaced by the default and a second repair
             // follows, naming the list itself.
             EXPECT_EQ(linear(e).points(), points({{0, 0}, {100, 80}}));
         }},
        {"bad entries are dropped and their neighbours kept",
         "line",
         R"({"points":[[0,0],[1,2,3],[5,5],[1000001,0],[9,9]],"polygon":false})",
         {"invalid elements.0.points.1", "invalid elements.0.points.3"},
         [](const Element& e) {
             // [1,2,3] has one number too many and 1000001 is out of range. The repairs name the
             // stored positions 1 and 3, not positions in the shortened list.
             EXPECT_EQ(linear(e).points(), points({{0, 0}, {5, 5}, {9, 9}}));
         }},
        {"points are rebased onto their bounds",
         "line",
         R"({"points":[[0,0],[50,-20]],"polygon":false})",
         {},
         [](const Element& e) {
             // The bounds start at y = -20, so 20 is added to both y values: 0 becomes 20 and -20
             // becomes 0. The frame moves the other way, from y = 20 to 0, which leaves the line
             // where it was on the canvas. This is not reported as a repair.
             EXPECT_EQ(linear(e).points(), points({{0, 20}, {50, 0}}));
             EXPECT_EQ(e.common().geometry.frame, *Rect::make(10, 0, 50, 20));
         }},
        {"an arrow without an end arrowhead points",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":true})",
         {"missing elements.0.endArrowhead"},
         [](const Element& e) {
             // For an arrow, an absent key means the default head and is reported, while an
             // explicit null means no head and is not. The cases below keep the two apart, along
             // with the line, whose absent key is no repair at all.
             EXPECT_EQ(linear(e).endArrowhead(), Arrowhead(Arrowhead::Kind::arrow));
             EXPECT_EQ(linear(e).type(), LinearElementType::arrow);
         }},
        {"an arrow whose end arrowhead is a number points",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":true,"endArrowhead":4})",
         {"invalid elements.0.endArrowhead"},
         [](const Element& e) { EXPECT_EQ(linear(e).endArrowhead(), Arrowhead(Arrowhead::Kind::arrow)); }},
        {"a null end arrowhead removes it",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":true,"endArrowhead":null})",
         {},
         [](const Element& e) { EXPECT_FALSE(linear(e).endArrowhead().has_value()); }},
        {"a line without an end arrowhead has none",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":false})",
         {},
         [](const Element& e) { EXPECT_FALSE(linear(e).endArrowhead().has_value()); }},
        {"unknown arrowheads are kept open",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":false,"startArrowhead":"star","endArrowhead":"triangle_outline"})",
         {},
         [](const Element& e) {
             // A name without a known kind keeps its raw string so that it can be written back,
             // while "triangle_outline" resolves to a known kind.
             EXPECT_EQ(linear(e).startArrowhead()->rawString(), "star");
             EXPECT_EQ(linear(e).endArrowhead(), Arrowhead(Arrowhead::Kind::triangleOutline));
         }},
        {"a start arrowhead that is not a string",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":false,"startArrowhead":true})",
         {"invalid elements.0.startArrowhead"},
         [](const Element& e) { EXPECT_FALSE(linear(e).startArrowhead().has_value()); }},
        {"a binding to an empty identifier is dropped whole",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":false,"endArrowhead":null,"startBinding":{"elementId":"","focus":"x"}})",
         {"invalid elements.0.startBinding.elementId"},
         [](const Element& e) { EXPECT_FALSE(linear(e).startBinding().has_value()); }},
        {"a binding loses only its unusable focus",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":false,"endArrowhead":null,"endBinding":{"elementId":"box","focus":"x","gap":4}})",
         {"invalid elements.0.endBinding.focus"},
         [](const Element& e) {
             // The ASSERT stops this lambda before the dereferences below. It can be used here
             // because the lambda returns nothing.
             ASSERT_TRUE(linear(e).endBinding().has_value());
             EXPECT_FALSE(linear(e).endBinding()->focus.has_value());
             EXPECT_EQ(linear(e).endBinding()->gap, Scalar::make(4));
         }},
        {"fixed points, modes and unknown binding keys are kept",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":true,"endArrowhead":null,)"
         R"("startBinding":{"elementId":"box","fixedPoint":[0.5,0.5],"mode":"orbit","since":9}})",
         {},
         [](const Element& e) {
             // "since" is not a binding field, so it has to land in the binding's own
             // extraProperties and not in those of the element.
             const ElementBinding& binding = *linear(e).startBinding();
             EXPECT_EQ(binding.elementID.rawValue(), "box");
             EXPECT_EQ(binding.fixedPoint, Point::make(0.5, 0.5));
             EXPECT_EQ(binding.mode, std::optional(OpenString{"orbit"}));
             EXPECT_EQ(binding.extraProperties, object(R"({"since":9})"));
         }},
        {"a fixed point of one number is dropped",
         "arrow",
         R"({"points":[[0,0],[1,1]],"elbowed":true,"endArrowhead":null,"startBinding":{"elementId":"box","fixedPoint":[0.5]}})",
         {"invalid elements.0.startBinding.fixedPoint"},
         [](const Element& e) { EXPECT_FALSE(linear(e).startBinding()->fixedPoint.has_value()); }},
        {"a binding that is not an object",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":false,"endBinding":[]})",
         {"invalid elements.0.endBinding"},
         [](const Element& e) { EXPECT_FALSE(linear(e).endBinding().has_value()); }},
        {"an arrow drops a line's flag and defaults its own",
         "arrow",
         R"({"points":[[0,0],[1,1]],"endArrowhead":null,"polygon":true})",
         {"missing elements.0.elbowed"},
         [](const Element& e) {
             // `polygon` belongs to lines, so an arrow drops it without a repair and it turns up
             // in neither set of extra properties. Only the arrow's own missing flag is reported,
             // with false as its value.
             EXPECT_EQ(linear(e).extraProperties(), object(R"({"elbowed":false})"));
             EXPECT_TRUE(e.extraProperties().empty());
         }},
        {"a flag that is not a boolean",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":"yes"})",
         {"invalid elements.0.polygon"},
         [](const Element& e) { EXPECT_EQ(linear(e).extraProperties(), object(R"({"polygon":false})")); }},
        {"a stored last committed point stays an unknown key",
         "line",
         R"({"points":[[0,0],[1,1]],"polygon":false,"lastCommittedPoint":[4,4]})",
         {},
         [](const Element& e) {
             // The typed field stays empty even though the key was stored. The value survives as
             // an extra property, which is how the writing test below gets it back.
             EXPECT_FALSE(linear(e).lastCommittedPoint().has_value());
             EXPECT_EQ(linear(e).extraProperties(),
                       object(R"({"polygon":false,"lastCommittedPoint":[4,4]})"));
         }},
        {"repairs come in reading order",
         "arrow",
         R"({"points":[[0,0],"a",[1,1]],"startArrowhead":1,"endArrowhead":2,"startBinding":{"elementId":"b","gap":"g"},)"
         R"("endBinding":{"elementId":7},"elbowed":0})",
         {"invalid elements.0.points.1", "invalid elements.0.startArrowhead",
          "invalid elements.0.endArrowhead", "invalid elements.0.startBinding.gap",
          "invalid elements.0.endBinding.elementId", "invalid elements.0.elbowed"},
         [](const Element& e) { EXPECT_EQ(linear(e).points().size(), 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(wellFormed(c.type, c.more));
        // Comparing whole vectors makes the order and number of repairs part of the test, not just
        // which ones occur.
        EXPECT_EQ(result.repairs(), c.repairs);
        // Both ASSERTs guard the dereferences in the checks. They leave the whole test, so a
        // failure here also skips the cases after it.
        ASSERT_TRUE(result.element.has_value());
        ASSERT_NE(result.element->kind().asLinear(), nullptr);
        c.check(*result.element);
    }
}

// The limit applies to the span between the lowest and highest coordinate on an axis, not to the
// distance from the origin. From -37500 to 37500 is exactly 75000 and passes, while from 10 down
// to -74990.5 is 75000.5 and does not.
TEST(LinearFields, ALineWiderThanTheExtentLimitBecomesADeletedStub) {
    struct Case {
        const char* label;
        const char* points;
        bool stub;
    };
    const Case cases[] = {
        {"exactly the limit across", "[[0,0],[75000,0]]", false},
        {"exactly the limit down", "[[0,-37500],[3,37500]]", false},
        {"half a unit wider", "[[0,0],[75000.5,0]]", true},
        {"half a unit taller", "[[0,0],[0,10],[0,-74990.5]]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The arrowhead, the binding and the unknown key are there so that the stub can show which
        // of them it gives up and which it keeps.
        const JSONObject stored = wellFormed(
            "line",
            std::string(R"({"polygon":false,"startArrowhead":"bar","startBinding":{"elementId":"b"},)") +
                R"("future":1,"points":)" + c.points + "}");
        // Read as entry 6, so the expected repair path shows that the index passed in is used.
        const Read result = read(stored, 6);
        const Element element = result.ok();
        EXPECT_EQ(element.common().isDeleted, c.stub);
        EXPECT_EQ(result.repairs(),
                  c.stub ? std::vector<std::string>{"unsafe elements.6"} : std::vector<std::string>{});
        if (!c.stub)
            continue;
        EXPECT_EQ(linear(element).type(), LinearElementType::line);
        // The stub does not keep the oversized points: it gets a 100 by 100 diagonal, with a
        // matching unrotated frame at the origin in place of the stored position.
        EXPECT_EQ(linear(element).points(), points({{0, 0}, {100, 100}}));
        EXPECT_FALSE(linear(element).startArrowhead().has_value());
        EXPECT_FALSE(linear(element).startBinding().has_value());
        // Unknown keys outlive the replacement, so saving the stub does not lose them.
        EXPECT_EQ(linear(element).extraProperties(), object(R"({"future":1,"polygon":false})"));
        EXPECT_EQ(element.common().geometry, (ElementGeometry{*Rect::make(0, 0, 100, 100), Angle::zero()}));
    }
}

TEST(LinearFields, WritingKeepsPointsBindingsFlagsAndUnknownKeys) {
    // The width of 30 and height of 40 match the bounds of the points, which start at (0,0).
    // Rebasing therefore changes nothing, and the final comparison with the stored object can
    // hold.
    const JSONObject stored = wellFormed(
        "arrow",
        R"({"width":30,"height":40,"points":[[0,0],[30,40]],"startArrowhead":"star","endArrowhead":"dot","elbowed":true,)"
        R"("lastCommittedPoint":[4,4],"startBinding":{"elementId":"box","focus":0.25,"gap":3,"since":9},)"
        R"("endBinding":{"elementId":"other","fixedPoint":[0.5,1],"mode":"inside"}})");
    const JSONObject out = written(read(stored).ok());
    EXPECT_EQ(text(*out["points"]), "[[0,0],[30,40]]");
    EXPECT_EQ(text(*out["startArrowhead"]), R"("star")");
    EXPECT_EQ(text(*out["endArrowhead"]), R"("dot")");
    // Comparing text also fixes the order of the keys and the spelling of the numbers, with the
    // unknown key after the known ones.
    EXPECT_EQ(text(*out["startBinding"]), R"({"elementId":"box","focus":0.25,"gap":3,"since":9})");
    EXPECT_EQ(text(*out["endBinding"]), R"({"elementId":"other","fixedPoint":[0.5,1],"mode":"inside"})");
    EXPECT_EQ(text(*out["elbowed"]), "true");
    EXPECT_EQ(text(*out["lastCommittedPoint"]), "[4,4]");
    EXPECT_FALSE(out.contains("polygon"));
    // Stored with its frame fitting its points, the element is written back exactly as stored.
    EXPECT_EQ(out, stored);
}

TEST(LinearFields, ATriangleIsWrittenAsAClosedMarkedLine) {
    // The shape mark in customData comes with a closed outline: the fourth point repeats the
    // first, and polygon is true.
    const Element triangle =
        read(wellFormed("line", R"({"customData":{"com.vantiro.mac":{"shape":"triangle"}},)"
                                R"("points":[[50,0],[100,80],[0,80],[50,0]],"polygon":true})"))
            .ok();
    ASSERT_EQ(triangle.kind().which(), ElementKind::Case::triangle);
    const JSONObject out = written(triangle);
    EXPECT_EQ(text(*out["type"]), R"("line")");
    EXPECT_EQ(text(*out["points"]), "[[50,0],[100,80],[0,80],[50,0]]");
    EXPECT_EQ(text(*out["polygon"]), "true");
    // The triangle has no arrowheads or bindings, yet the line it is written as must carry these
    // keys with null values.
    for (const char* key : {"startBinding", "endBinding", "startArrowhead", "endArrowhead"})
        EXPECT_TRUE((*out[key]).isNull()) << key;
    EXPECT_EQ(text(*out["customData"]), R"({"com.vantiro.mac":{"shape":"triangle"}})");
}

} // namespace vantiro
