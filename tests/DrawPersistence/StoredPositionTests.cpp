// Lines, arrows and strokes stored with a negative width or height (drawn upwards or leftwards; some
// writers store them so) stay where their file puts them: their points are relative to the stored x and
// y, whatever the sign of the stored size. Shapes keep the rule that a negative size extends the frame
// from x and y towards lower coordinates.
#include "CanvasPositions.hpp"
#include "DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using CanvasPositions::Position;

double number(const JSONObject& stored, std::string_view key) {
    const JSONValue* value = stored[key];
    return value && value->asNumber() ? value->asNumber()->value() : 0.0;
}

// What the file itself says: a line's, arrow's or stroke's points plus its x and y (without points, the
// default line from x and y across the stored size made positive); a shape's frame corners.
std::vector<Position> positionsInFile(const JSONObject& stored) {
    const double x = number(stored, "x");
    const double y = number(stored, "y");
    const double width = number(stored, "width");
    const double height = number(stored, "height");
    const std::string_view type = *stored["type"]->asString();
    std::vector<Position> positions;
    if (type == "line" || type == "arrow" || type == "freedraw") {
        const JSONValue* points = stored["points"];
        if (points == nullptr)
            return {{x, y}, {x + std::fabs(width), y + std::fabs(height)}};
        for (const JSONValue& point : *points->asArray())
            positions.push_back({x + (*point.asArray())[0].asNumber()->value(),
                                 y + (*point.asArray())[1].asNumber()->value()});
        return positions;
    }
    return {{x + std::min(width, 0.0), y + std::min(height, 0.0)},
            {x + std::max(width, 0.0), y + std::max(height, 0.0)}};
}

void expectWhereTheFileSays(const SceneSnapshot& snapshot, const JSONValue::Elements& stored) {
    ASSERT_EQ(snapshot.elements.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(snapshot.elements[i].id().rawValue());
        const std::vector<Position> expected = positionsInFile(*stored[i].asObject());
        const std::vector<Position> found = CanvasPositions::of(snapshot.elements[i]);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(found[k].x, expected[k].x) << "point " << k;
            EXPECT_EQ(found[k].y, expected[k].y) << "point " << k;
        }
    }
}

TEST(StoredPositions, UpwardAndLeftwardLinesArrowsAndStrokesStayWhereTheFileSays) {
    const std::string file = CodecTest::fixture("documents/upward-and-leftward.json");
    const JSONValue root = CodecTest::json(file);
    const JSONValue::Elements& stored = *(*root.asObject())["elements"]->asArray();

    const DocumentTest::Load first = DocumentTest::load(file);
    const SceneSnapshot& loaded = DocumentTest::loaded(first).scene.snapshot();
    {
        SCOPED_TRACE("after the load");
        expectWhereTheFileSays(loaded, stored);
    }
    const std::vector<ElementKind::Case> kinds = {ElementKind::Case::linear,   ElementKind::Case::linear,
                                                  ElementKind::Case::linear,   ElementKind::Case::linear,
                                                  ElementKind::Case::freeDraw, ElementKind::Case::triangle,
                                                  ElementKind::Case::rectangle};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(loaded.elements[i].kind().which(), kinds[i]) << i;

    const DocumentTest::Load second = DocumentTest::load(DocumentTest::save(loaded));
    const SceneSnapshot& reloaded = DocumentTest::loaded(second).scene.snapshot();
    {
        SCOPED_TRACE("after a save and a reload");
        expectWhereTheFileSays(reloaded, stored);
    }
    EXPECT_EQ(reloaded, loaded);
}

TEST(StoredPositions, TheUpwardArrowIsSavedWhereItWasDrawn) {
    // x 0, y 100, height -40, points [[0, 0], [30, -40]]: drawn from (0, 100) up to (30, 60). Its frame
    // is the points' bounding box from (0, 60), so the saved points start from there.
    const std::string saved = DocumentTest::save(
        DocumentTest::loaded(DocumentTest::load(CodecTest::fixture("documents/upward-and-leftward.json")))
            .scene.snapshot());
    const JSONObject arrow = *(*(*CodecTest::json(saved).asObject())["elements"]->asArray())[0].asObject();
    EXPECT_EQ(CodecTest::text(*arrow["x"]), "0");
    EXPECT_EQ(CodecTest::text(*arrow["y"]), "60");
    EXPECT_EQ(CodecTest::text(*arrow["height"]), "40");
    EXPECT_EQ(CodecTest::text(*arrow["points"]), "[[0,40],[30,0]]");
}

} // namespace

} // namespace vantiro
