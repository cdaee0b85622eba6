/*
 * Checks turning stored fields back into an element. Helpers fill in a complete set of fields
 * around a given kind and frame, and the tests then either unwrap the restored element or inspect
 * the error. Shapes, text and unsupported elements must come back unchanged, while lines and
 * strokes get a frame recomputed from their points. Triangles also have their custom data
 * completed. None of this counts as an edit, so the stored version stamps have to survive.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Restore/ElementRestore.hpp"
#include "Platform/Expected.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

using namespace EditTest;

namespace {

// The values are distinct and mostly not defaults, such as the lock, the link and the four
// different numbers, so that a field lost or swapped during the restore breaks an equality check.
ElementRestoreFields stored(ElementKind kind, Rect frame, double radians = 0.0) {
    return ElementRestoreFields{
        .common =
            ElementCommon{
                .id = elementID("stored"),
                .index = FractionalIndex::make("a5"),
                .geometry = ElementGeometry{frame, angle(radians)},
                .style = ElementStyle::defaults(),
                .seed = 11,
                .version = 3,
                .versionNonce = 12,
                .updated = 13,
                .relationships = ElementRelationships{{*GroupID::fromRawValue("g")},
                                                      elementID("frame"),
                                                      std::vector<BoundElement>{}},
                .customData = std::nullopt,
                .link = "https://example.org",
                .locked = true,
                .isDeleted = false,
            },
        .kind = std::move(kind),
        .extraProperties = extras("elementExtra"),
    };
}

ElementKind storedLine(std::vector<Point> points, std::optional<Point> lastCommittedPoint = std::nullopt) {
    return ElementKind::linear(*LinearElement::make(LinearElementType::line, std::move(points), std::nullopt,
                                                    Arrowhead(Arrowhead::Kind::bar), std::nullopt,
                                                    std::nullopt, lastCommittedPoint, extras("linearExtra")));
}

// For cases that must succeed. The refusal test calls the restore directly, because it needs the
// error.
Element restored(ElementRestoreFields fields) {
    // There is no element to go on with when the restore refuses: the program stops, saying where.
    return VANTIRO_MUST(ElementRestore::restoring(std::move(fields)));
}

} // namespace

TEST(ElementRestore, ShapesAndTextComeBackExactlyAsStored) {
    const ElementKind kinds[] = {
        ElementKind::rectangle(), ElementKind::ellipse(), ElementKind::diamond(),
        ElementKind::text(textPayload("Hi", extras("textExtra"))),
        ElementKind::unsupported(UnsupportedElement{"magicWand", extras("raw"), rect(1, 2, 3, 4)})};
    for (const ElementKind& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.which()));
        const ElementRestoreFields fields = stored(kind, rect(10, 20, 30, 40), 0.7);
        const Element element = restored(fields);
        // The expected element is built straight from the same fields, so this covers the common
        // data, the payload and the extra properties in one comparison.
        EXPECT_EQ(element, Element(fields.common, kind, extras("elementExtra")));
    }
}

TEST(ElementRestore, Refusals) {
    struct Case {
        const char* label;
        ElementRestoreFields fields;
        ElementRestoreError error;
    };
    // This row breaks two rules at once, version zero and an empty type name. Expecting the
    // version error fixes the order of the two checks.
    ElementRestoreFields versionZero =
        stored(ElementKind::unsupported(UnsupportedElement{"", {}, std::nullopt}), rect(0, 0, 1, 1));
    versionZero.common.version = 0;
    ElementRestoreFields negativeVersion = stored(ElementKind::rectangle(), rect(0, 0, 1, 1));
    negativeVersion.common.version = std::numeric_limits<std::int64_t>::min();
    // The geometry rows overflow when the frame origin is added to a local point: 1e308 + 1e308
    // exceeds the largest double, about 1.8e308. In the row for the last committed point the
    // line's own points stay finite, so that point must be checked separately.
    const Case cases[] = {
        {"version 0 is tested before the empty type", versionZero, ElementRestoreError::invalidVersion},
        {"negative version", negativeVersion, ElementRestoreError::invalidVersion},
        {"empty unsupported type",
         stored(ElementKind::unsupported(UnsupportedElement{"", {}, std::nullopt}), rect(0, 0, 1, 1)),
         ElementRestoreError::emptyUnsupportedType},
        {"line beyond the largest number",
         stored(storedLine({point(0, 0), point(1e308, 0)}), rect(1e308, 0, 1, 1)),
         ElementRestoreError::invalidDerivedGeometry},
        {"last committed point beyond the largest number",
         stored(storedLine({point(0, 0), point(1, 0)}, point(1e308, 0)), rect(1e308, 0, 1, 1)),
         ElementRestoreError::invalidDerivedGeometry},
        {"stroke beyond the largest number",
         stored(ElementKind::freeDraw(*FreeDrawElement::make(inkPath({{{point(1e308, 0), std::nullopt}}}),
                                                             true, FreeDrawStrokeOptions::defaults(), {})),
                rect(1e308, 0, 1, 1)),
         ElementRestoreError::invalidDerivedGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::expected<Element, ElementRestoreError> result = ElementRestore::restoring(c.fields);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.error);
    }
}

TEST(ElementRestore, LinesKeepTheirScenePointsInANormalisedFrame) {
    const Element line =
        restored(stored(storedLine({point(0, 0), point(50, -20)}, point(60, 0)), rect(100, 100, 1, 1), 0.3));
    // The points span y from -20 to 0, so the frame's top moves from 100 to 80 and its size
    // becomes 50 by 20; the stored 1 by 1 size is dropped. Each point gains 20 in y to make up for
    // it: 100 - 20 and 80 + 0 are both 80.
    EXPECT_EQ(line.common().geometry, (ElementGeometry{rect(100, 80, 50, 20), angle(0.3)}));
    const LinearElement& payload = *line.kind().asLinear();
    EXPECT_EQ(payload.points(), (std::vector<Point>{point(0, 20), point(50, 0)}));
    // Shifted like the other points, but it does not widen the frame: x = 60 lies outside the
    // width of 50.
    EXPECT_EQ(payload.lastCommittedPoint(), point(60, 20));
    EXPECT_EQ(payload.endArrowhead(), Arrowhead(Arrowhead::Kind::bar));
    EXPECT_EQ(payload.extraProperties(), extras("linearExtra"));
    // Renormalising is not an edit: the stored version stamps stay.
    EXPECT_EQ(line.common().version, 3);
    EXPECT_EQ(line.common().versionNonce, 12);
    EXPECT_EQ(line.common().updated, 13);

    // Restoring an element that is already normalised must change nothing, otherwise each save and
    // load could move the line.
    const Element again = restored(stored(line.kind(), line.common().geometry.frame, 0.3));
    EXPECT_EQ(again.common().geometry, line.common().geometry);
    EXPECT_EQ(again.kind(), line.kind());
}

TEST(ElementRestore, StrokesKeepTheirScenePointsInANormalisedFrame) {
    const ElementKind ink = ElementKind::freeDraw(
        *FreeDrawElement::make(inkPath({{{point(5, 5), 0.5}, {point(15, -5), 1.0}}}), false,
                               FreeDrawStrokeOptions::defaults(), extras("inkExtra")));
    const Element stroke = restored(stored(ink, rect(100, 100, 3, 3), -1));
    // The samples span 5 to 15 in x and -5 to 5 in y, so the origin moves by (5, -5) to (105, 95).
    // The samples move the opposite way, (5, 5) becoming (0, 10), and keep their second value.
    EXPECT_EQ(stroke.common().geometry, (ElementGeometry{rect(105, 95, 10, 10), angle(-1)}));
    EXPECT_EQ(stroke.kind().asFreeDraw()->path(), inkPath({{{point(0, 10), 0.5}, {point(10, 0), 1.0}}}));
    EXPECT_FALSE(stroke.kind().asFreeDraw()->simulatePressure());
    EXPECT_EQ(stroke.kind().asFreeDraw()->extraProperties(), extras("inkExtra"));
}

TEST(ElementRestore, TrianglesAlwaysCarryTheMarker) {
    EXPECT_EQ(restored(stored(ElementKind::triangle(), rect(0, 0, 10, 10))).common().customData,
              ElementFactory::triangleMarker());

    ElementRestoreFields fields = stored(ElementKind::triangle(), rect(0, 0, 10, 10));
    // The stored value under this key is a string where an object is expected. It must give way to
    // the marker without causing a refusal, while the unrelated entry "mine" is kept.
    fields.common.customData = JSONObject{{"com.vantiro.mac", JSONValue::string("not an object")},
                                          {"mine", JSONValue::boolean(false)}};
    EXPECT_EQ(restored(fields).common().customData,
              ElementFactory::triangleMarker().merging(JSONObject{{"mine", JSONValue::boolean(false)}}));
}

} // namespace vantiro
