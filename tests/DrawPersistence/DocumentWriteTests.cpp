/*
 * Pins what the codec writes for a scene: the exact layout, which value wins when a kept key
 * clashes with a known one, which failure is reported when several apply, and when a save is
 * refused. Most tests build a snapshot in memory, encode it and look at single values by path or
 * at the error. The limit tests also load what was written, since a successful save has to be
 * readable again. The round-trip tests start from fixtures, load and save repeatedly, and compare
 * whole texts byte for byte.
 */
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using CodecTest::at;
using DocumentTest::load;
using DocumentTest::loaded;
using DocumentTest::save;

// Without a grid size the settings hold nullopt, which is written as null. The last two members
// are the kept files and the kept top-level keys, both empty here.
SceneSnapshot emptySnapshot(std::optional<Scalar> gridSize = std::nullopt) {
    return SceneSnapshot{ElementList(), DocumentSettings{ColorString{"#ffffff"}, gridSize, JSONObject()},
                         JSONObject(), JSONObject()};
}

// The written value under a path of keys and positions, as compact text; "absent" when there is none.
std::string valueAt(const std::string& document, std::initializer_list<CodecTest::Part> path) {
    JSONValue value = CodecTest::json(document);
    for (const CodecTest::Part& part : path) {
        const JSONValue* next = nullptr;
        if (const std::string* key = part.component.fieldKey()) {
            if (const JSONObject* object = value.asObject())
                next = (*object)[*key];
        } else if (const JSONValue::Elements* array = value.asArray()) {
            const std::size_t index = *part.component.indexPosition();
            next = index < array->size() ? &(*array)[index] : nullptr;
        }
        if (next == nullptr)
            return "absent";
        // The pointer leads into the tree held by value, so the part is copied out before value is
        // overwritten. Assigning straight from it could release the storage being read.
        const JSONValue copy = *next;
        value = copy;
    }
    return CodecTest::text(value);
}

// Compares the whole text, so key order, two-space indentation, empty containers kept on one line
// and the final line feed are all fixed by this one case.
TEST(DocumentWrite, AnEmptySnapshotIsWrittenSortedPrettyAndEndsInOneLineFeed) {
    const std::string bytes = save(emptySnapshot());
    EXPECT_EQ(bytes, "{\n"
                     "  \"appState\": {\n"
                     "    \"gridSize\": null,\n"
                     "    \"viewBackgroundColor\": \"#ffffff\"\n"
                     "  },\n"
                     "  \"elements\": [],\n"
                     "  \"files\": {},\n"
                     "  \"source\": \"com.vantiro.mac\",\n"
                     "  \"type\": \"excalidraw\",\n"
                     "  \"version\": 2\n"
                     "}\n");
}

TEST(DocumentWrite, KnownKeysWinOverKeptOnes) {
    SceneSnapshot snapshot = emptySnapshot();
    // Each kept object mixes keys the codec writes itself with one it does not know. The known
    // ones must lose even when the kept value has another type, such as a number for the
    // background, while extra and theme must come through unchanged.
    snapshot.envelopeExtraProperties =
        CodecTest::object(R"({"type":"other","version":9,"source":"x","extra":[1]})");
    snapshot.settings.extraProperties =
        CodecTest::object(R"({"gridSize":5,"viewBackgroundColor":1,"theme":"dark"})");
    const std::string bytes =
        ExcalidrawCodec("my source", ExcalidrawRestoreLimits::defaults()).encode(snapshot).value();
    struct Case {
        const char* label;
        // The list only refers to its elements. Brace-initialising the array below keeps them
        // alive as long as the array itself; a Case handed out of a function would be left with a
        // dangling path.
        std::initializer_list<CodecTest::Part> path;
        const char* value;
    };
    const Case cases[] = {
        {"type", {"type"}, R"("excalidraw")"},
        {"version", {"version"}, "2"},
        {"the codec's source", {"source"}, R"("my source")"},
        {"an unknown top-level key", {"extra"}, "[1]"},
        {"grid size from the settings, not the kept key", {"appState", "gridSize"}, "null"},
        {"background from the settings", {"appState", "viewBackgroundColor"}, R"("#ffffff")"},
        {"an unknown appState key", {"appState", "theme"}, R"("dark")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(valueAt(bytes, c.path), c.value);
    }
}

// Zero is a grid size of its own and is written as 0, not as null. A negative size fails the save
// and names the path of the setting.
TEST(DocumentWrite, GridSizesAndFailures) {
    EXPECT_EQ(valueAt(save(emptySnapshot(Scalar::constant(0))), {"appState", "gridSize"}), "0");
    EXPECT_EQ(valueAt(save(emptySnapshot(Scalar::constant(12.5))), {"appState", "gridSize"}), "12.5");
    EXPECT_EQ(ExcalidrawCodec().encode(emptySnapshot(Scalar::constant(-1))).error(),
              ExcalidrawCodecError::invalidGridSize(at({"appState", "gridSize"})));

    // Kept keys nested beyond the writer's depth of 64 cannot be written.
    SceneSnapshot deep = emptySnapshot();
    JSONValue nested = JSONValue::null();
    // 64 arrays around a null, placed under a top-level key, put the null at depth 66: the
    // document is 1, the arrays are 2 to 65. That is two beyond the limit.
    for (int i = 0; i < 64; ++i)
        nested = JSONValue::array({nested});
    deep.envelopeExtraProperties = JSONObject{{"deep", nested}};
    EXPECT_EQ(ExcalidrawCodec().encode(deep).error(),
              ExcalidrawCodecError::invalidOutputJSON(JSONValueError::nestingLimitExceeded(64)));
}

// Three kinds of failure are combined in different positions. Since keys are written sorted, a
// kept appState value precedes the elements and a top-level zz follows them, which lets each case
// put the lower-ranking failure earlier in the text than the higher one.
TEST(DocumentWrite, AnElementThatCannotBeWrittenOutranksTooDeepWhichOutranksBrokenText) {
    // Elements are written one by one between the other keys; whatever comes first in the text, the
    // failure reported is the one writing the whole tree first and serialising it afterwards would give.
    JSONValue deep = JSONValue::null();
    for (int i = 0; i < 64; ++i)
        deep = JSONValue::array({deep});
    // The byte 0xFF cannot occur in UTF-8, so this string can be held in the tree but not written
    // as JSON text.
    const JSONValue brokenText = JSONValue::string("\xff");
    const Element box =
        ElementFactory(FixedProviders::deterministic()).makeRectangle(*Rect::make(1, 2, 3, 4), {});
    ElementCommon inexactCommon = box.common();
    // 2^53 + 1 is 9007199254740993, the first positive integer a double cannot hold; it would
    // round to a neighbour. The seed is therefore refused rather than changed.
    inexactCommon.seed = (std::int64_t{1} << 53) + 1;
    const Element inexact = box.withCommon(std::move(inexactCommon));
    const Element deepInside = box.withExtraProperties(JSONObject{{"deep", deep}});
    const Element brokenInside = box.withExtraProperties(JSONObject{{"bad", brokenText}});

    const auto snapshot = [](std::vector<Element> elements, JSONObject appState, JSONObject envelope) {
        return SceneSnapshot{ElementList(std::move(elements)),
                             DocumentSettings{ColorString{"#ffffff"}, std::nullopt, std::move(appState)},
                             JSONObject(), std::move(envelope)};
    };
    const ExcalidrawCodecError tooDeep =
        ExcalidrawCodecError::invalidOutputJSON(JSONValueError::nestingLimitExceeded(64));
    const ExcalidrawCodecError broken =
        ExcalidrawCodecError::invalidOutputJSON(JSONValueError::invalidData());
    // The path names position 2, so the inexact element has to stay third in each case that
    // expects this error.
    const ExcalidrawCodecError notExact =
        ExcalidrawCodecError::integerNotExactlyRepresentable(at({"elements", 2, "seed"}));
    struct Case {
        const char* label;
        SceneSnapshot snapshot;
        ExcalidrawCodecError failure;
    };
    // The key "a\xff" begins with an a, so it is written ahead of elements, as its label says. The
    // last three cases have a single kind of failure each and show that the lower ranks are still
    // reported when nothing outranks them.
    const Case cases[] = {
        {"too deep before the elements, an inexact element after",
         snapshot({box, deepInside, inexact}, JSONObject{{"a", deep}}, JSONObject()), notExact},
        {"broken text before the elements, an inexact element after",
         snapshot({brokenInside, box, inexact}, JSONObject{{"a", brokenText}}, JSONObject()), notExact},
        {"broken text in an element, too deep after the elements",
         snapshot({brokenInside}, JSONObject(), JSONObject{{"zz", deep}}), tooDeep},
        {"broken text before the elements, too deep in the last element",
         snapshot({box, deepInside}, JSONObject{{"a", brokenText}}, JSONObject()), tooDeep},
        {"a broken key before the elements, too deep after them",
         snapshot({}, JSONObject(), JSONObject{{"a\xff", JSONValue::null()}, {"zz", deep}}), tooDeep},
        {"only broken text, after the elements",
         snapshot({box}, JSONObject(), JSONObject{{"zz", brokenText}}), broken},
        {"only broken text, in an element", snapshot({box, brokenInside}, JSONObject(), JSONObject()),
         broken},
        {"only too deep, in an element", snapshot({deepInside}, JSONObject(), JSONObject()), tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ExcalidrawCodec().encode(c.snapshot), std::unexpected(c.failure));
    }
    // The depth counts from the document's top: a kept value of an element lies two levels deeper than a
    // kept top-level or appState value (null at depth 64 passes, at 65 fails).
    const auto nested = [](int arrays) {
        JSONValue value = JSONValue::null();
        for (int i = 0; i < arrays; ++i)
            value = JSONValue::array({value});
        return value;
    };
    const auto inElement = [&](int arrays) {
        return snapshot({box.withExtraProperties(JSONObject{{"deep", nested(arrays)}})}, JSONObject(),
                        JSONObject());
    };
    // The document, the elements array and the element take depths 1 to 3, so 60 arrays reach 63
    // and the null sits at 64. One more array pushes it to 65.
    EXPECT_TRUE(ExcalidrawCodec().encode(inElement(60)));
    EXPECT_EQ(ExcalidrawCodec().encode(inElement(61)), std::unexpected(tooDeep));
    // Both largest passing values at once: under appState 61 arrays fill depths 3 to 63, and at
    // the top level 62 arrays fill depths 2 to 63, so each null lies at 64.
    EXPECT_TRUE(ExcalidrawCodec().encode(
        snapshot({box}, JSONObject{{"a", nested(61)}}, JSONObject{{"zz", nested(62)}})));
    EXPECT_EQ(ExcalidrawCodec().encode(snapshot({box}, JSONObject(), JSONObject{{"zz", nested(63)}})),
              std::unexpected(tooDeep));
}

// A save must never report success for a file the reader refuses: the writer fails instead, naming the
// limit, the value found and where, as the reader would have reported them.
TEST(DocumentWrite, ADocumentTheReaderWouldRefuseIsNotWritten) {
    const ElementFactory factory(FixedProviders::deterministic());
    const Element box = factory.makeRectangle(*Rect::make(0, 0, 10, 10), {});
    // Copies of one element, so that large counts are cheap to build. The extras go into every
    // copy.
    const auto boxes = [&](std::size_t count, JSONObject extras = JSONObject()) {
        return std::vector<Element>(count, box.withExtraProperties(std::move(extras)));
    };
    // The points run from x 0 to count - 1 while y stays between 0 and 6. Even 10,001 of them span
    // just 10,000, far below the extent limit of 75,000, so these lines can only fail by their
    // number of points.
    const auto line = [&](std::size_t points) {
        ElementFactory::LinearContent content;
        for (std::size_t k = 0; k < points; ++k)
            content.points.push_back(*Point::make(static_cast<double>(k), static_cast<double>(k % 7)));
        return *factory.makeLine(content, {});
    };
    // Passing an original text keeps the body from being written twice. The overlong case relies
    // on this: with "short" as the original, the one overlong value is under text, which is the
    // path it expects.
    const auto text = [&](std::string body, std::optional<std::string> original,
                          Scalar baseline = Scalar::constant(18)) {
        return *factory.makeText(ElementFactory::TextContent{.frame = *Rect::make(0, 0, 10, 10),
                                                             .text = std::move(body),
                                                             .originalText = std::move(original),
                                                             .fontSize = std::nullopt,
                                                             .fontFamily = OpenInteger{5},
                                                             .textAlign = TextAlign::Kind::left,
                                                             .verticalAlign = VerticalAlign::Kind::top,
                                                             .lineHeight = std::nullopt,
                                                             .containerID = std::nullopt,
                                                             .baseline = baseline,
                                                             .autoResize = true,
                                                             .extraProperties = {}},
                                 {});
    };
    // Put on a rectangle, this is a kept key and not stroke data. It still counts against the
    // pressure limits, as a load counts the list by its key.
    const auto pressures = [](std::size_t count) {
        return JSONObject{{"pressures", JSONValue::array(JSONValue::Array(
                                            count, JSONValue::number(*JSONNumber::from(0.5))))}};
    };
    const auto path = [&](LinearElementType type, std::vector<Point> points) {
        ElementFactory::LinearContent content;
        content.points = std::move(points);
        return *(type == LinearElementType::arrow ? factory.makeArrow(content, {})
                                                  : factory.makeLine(content, {}));
    };
    // Three points whose bounding box is the given width by height, with signs allowed. The middle
    // point stays at y 0 and half the width, so it never widens the box.
    const auto across = [](double width, double height) {
        return std::vector<Point>{Point::zero(), *Point::make(width / 2, 0), *Point::make(width, height)};
    };
    const auto deleted = [](const Element& element) {
        ElementCommon common = element.common();
        common.isDeleted = true;
        return element.withCommon(std::move(common));
    };
    const auto rectangle = [&](double x, double y, double width, double height) {
        return factory.makeRectangle(*Rect::make(x, y, width, height), {});
    };
    // One byte more than 8,388,608, the string limit of 8 MiB. It serves both as a text and as a
    // key.
    const std::string overlong(8388609, 'x');
    // Keyed in order, so that a load repairs nothing but what a case is about.
    const auto snapshot = [](std::vector<Element> elements, JSONObject appState = JSONObject()) {
        const std::vector<FractionalIndex> keys =
            FractionalIndex::keys(nullptr, nullptr, static_cast<int>(elements.size())).value();
        for (std::size_t k = 0; k < elements.size(); ++k) {
            ElementCommon common = elements[k].common();
            common.index = keys[k];
            elements[k] = elements[k].withCommon(std::move(common));
        }
        return SceneSnapshot{ElementList(std::move(elements)),
                             DocumentSettings{ColorString{"#ffffff"}, std::nullopt, std::move(appState)},
                             JSONObject(), JSONObject()};
    };
    using Kind = ExcalidrawRestoreLimitKind;
    // Builds the expected violation. The observed amount is a whole number even for a measured
    // length, and the location is absent when the document as a whole is at fault.
    const auto over = [](Kind kind, std::int64_t maximum, std::int64_t observed,
                         std::optional<DocumentLocation> location) {
        return std::optional<ExcalidrawRestoreLimitViolation>({kind, maximum, observed, std::move(location)});
    };
    struct Case {
        const char* label;
        SceneSnapshot snapshot;
        std::optional<ExcalidrawRestoreLimitViolation> violation; // none: written
    };
    // Ten of these lines reach exactly 100,000 points, which is still allowed. The eleventh brings
    // the total to 110,000, so the expected path names position 10, where the running total
    // crosses the limit.
    std::vector<Element> manyLines(11, line(10000));
    // Its points are [1000000, 0] and [-1000000, 0] from x -1000000: written from its first sample, the
    // second lies 2,000,000 away, which a load would drop.
    const SceneSnapshot farStroke =
        loaded(load(CodecTest::fixture("documents/stroke-two-million-across.json"))).scene.snapshot();
    // Limits are inclusive: 10,000 points, an extent of 75,000 and a coordinate of 1,000,000 are
    // written. Measured amounts are reported as magnitudes rounded up, so 75,000.01 becomes 75001
    // and -1,000,000.5 becomes 1000001; rounding to the nearest would show 75000, which looks
    // within the limit. Where several limits are crossed, strings come before counts, and counts
    // before extents even if the long line stands first. An overlong key is located by the object
    // that holds it.
    const Case cases[] = {
        {"10,001 elements", snapshot(boxes(10001)), over(Kind::elementCount, 10000, 10001, at({"elements"}))},
        {"a line of 10,000 points", snapshot({box, line(10000)}), std::nullopt},
        {"a line of 10,001 points", snapshot({box, line(10001)}),
         over(Kind::pointsPerElement, 10000, 10001, at({"elements", 1, "points"}))},
        {"11 lines of 10,000 points", snapshot(manyLines),
         over(Kind::totalPoints, 100000, 110000, at({"elements", 10, "points"}))},
        {"a kept pressures list of 10,001 entries", snapshot(boxes(1, pressures(10001))),
         over(Kind::pressuresPerElement, 10000, 10001, at({"elements", 0, "pressures"}))},
        {"11 kept pressures lists of 10,000 entries", snapshot(boxes(11, pressures(10000))),
         over(Kind::totalPressures, 100000, 110000, at({"elements", 10, "pressures"}))},
        {"an overlong text", snapshot({box, text(overlong, "short")}),
         over(Kind::stringBytes, 8388608, 8388609, at({"elements", 1, "text"}))},
        {"an overlong key, before a line of too many points",
         snapshot({line(10001)}, JSONObject{{overlong, JSONValue::null()}}),
         over(Kind::stringBytes, 8388608, 8388609, at({"appState"}))},
        // Beyond the extent a line reads back as a deleted stub, beyond the magnitude a value reads as 0 or
        // is dropped: a live element is refused, a deleted one reads back deleted anyway.
        {"a line 75,000 across", snapshot({box, path(LinearElementType::line, across(75000, 20))}),
         std::nullopt},
        {"a line 75,000.5 across", snapshot({box, path(LinearElementType::line, across(75000.5, 20))}),
         over(Kind::linearExtent, 75000, 75001, at({"elements", 1, "points"}))},
        {"an arrow 75,000 tall", snapshot({path(LinearElementType::arrow, across(-30, 75000))}),
         std::nullopt},
        {"an arrow 75,000.01 tall", snapshot({path(LinearElementType::arrow, across(-30, -75000.01))}),
         over(Kind::linearExtent, 75000, 75001, at({"elements", 0, "points"}))},
        {"a triangle, written as a line, 80,000 wide",
         snapshot({box, factory.makeTriangle(*Rect::make(0, 0, 80000, 10), {})}),
         over(Kind::linearExtent, 75000, 80000, at({"elements", 1, "points"}))},
        {"deleted: a line 80,000 across, a rectangle beyond the magnitude",
         snapshot({deleted(path(LinearElementType::line, across(80000, 0))),
                   deleted(rectangle(2000000, 0, 10, 10))}),
         std::nullopt},
        {"a line too long, before a line of too many points",
         snapshot({path(LinearElementType::line, across(80000, 0)), line(10001)}),
         over(Kind::pointsPerElement, 10000, 10001, at({"elements", 1, "points"}))},
        {"a rectangle at the magnitude", snapshot({rectangle(1000000, -1000000, 10, 10)}), std::nullopt},
        {"a rectangle just beyond it", snapshot({box, rectangle(-1000000.5, 0, 10, 10)}),
         over(Kind::coordinateMagnitude, 1000000, 1000001, at({"elements", 1, "x"}))},
        {"a line with a point beyond the magnitude, before its extent",
         snapshot({path(LinearElementType::line, across(10, 1500000))}),
         over(Kind::coordinateMagnitude, 1000000, 1500000, at({"elements", 0, "points", 2}))},
        {"a stroke 2,000,000 across",
         snapshot(std::vector<Element>(farStroke.elements.begin(), farStroke.elements.end())),
         over(Kind::coordinateMagnitude, 1000000, 2000000, at({"elements", 0, "points", 1}))},
        {"a text whose baseline is beyond the magnitude",
         snapshot({box, text("far", std::nullopt, Scalar::constant(1500000.25))}),
         over(Kind::coordinateMagnitude, 1000000, 1500001, at({"elements", 1, "baseline"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::expected<std::string, ExcalidrawCodecError> saved = ExcalidrawCodec().encode(c.snapshot);
        // Being written is not enough for a case without a violation: the text must load again
        // with the same number of elements and the same deleted flags in the same order.
        if (!c.violation) {
            ASSERT_TRUE(saved.has_value()) << DocumentTest::describe(saved.error());
            // Every live element reads back live and unrepaired.
            const DocumentTest::Load back = load(*saved);
            ASSERT_TRUE(back.has_value()) << DocumentTest::describe(back);
            const ElementList& elements = back->scene.snapshot().elements;
            ASSERT_EQ(elements.size(), c.snapshot.elements.size());
            for (std::size_t k = 0; k < elements.size(); ++k)
                EXPECT_EQ(elements[k].common().isDeleted, c.snapshot.elements[k].common().isDeleted) << k;
            // A repair is accepted where the original element was already deleted, as with the
            // rectangle at x 2,000,000. The second component of a diagnostic's path is taken as
            // the element's position, so a diagnostic located elsewhere does not pass.
            for (const DocumentDiagnostic& diagnostic : back->diagnostics)
                EXPECT_TRUE(c.snapshot.elements[*diagnostic.location.components().at(1).indexPosition()]
                                .common()
                                .isDeleted)
                    << CodecTest::describe(diagnostic);
        } else {
            // The whole violation is compared, so a case fails when the kind is right but the
            // amount or the path differs.
            const ExcalidrawCodecError wanted = ExcalidrawCodecError::outputLimitExceeded(*c.violation);
            EXPECT_EQ(saved, std::unexpected(wanted))
                << (saved ? std::string("written") : DocumentTest::describe(saved.error())) << ", not "
                << DocumentTest::describe(wanted);
        }
    }

    // Texts without an original text are written with one: 3 texts of 3 MiB each become 18 MiB, which a
    // save writes and a load reads again.
    const std::string third(3 << 20, 'y');
    const std::expected<std::string, ExcalidrawCodecError> doubled = ExcalidrawCodec().encode(
        snapshot({text(third, std::nullopt), text(third, std::nullopt), text(third, std::nullopt), box}));
    ASSERT_TRUE(doubled.has_value());
    EXPECT_GT(doubled->size(), std::size_t{6} * (3 << 20));
    EXPECT_EQ(loaded(load(*doubled)).scene.snapshot().elements.size(), 4u);

    // Where only the indentation carries a document past the size the reader admits, the same JSON is
    // written compact. Ten lines of 10,000 points bring the indentation; ten texts, each written twice,
    // fill the rest up to halfway into it.
    std::vector<Element> wide(10, line(10000));
    std::string lines = save(snapshot(wide));
    const std::size_t prettyLines = lines.size();
    // Dropping spaces and line feeds gives the size of the compact form, which holds as long as no
    // string in these lines contains either. The difference is what the indentation costs.
    std::erase_if(lines, [](char c) { return c == ' ' || c == '\n'; });
    const std::size_t indentation = prettyLines - lines.size();
    constexpr std::size_t readable = 67108864;
    // The divisor 20 is ten texts times the two copies written of each. The compact form then ends
    // about half the indentation below the limit and the indented one about half above it. That
    // half also has to absorb the other keys of the ten texts. Each text stays under 67,108,864 /
    // 20, about 3.4 million bytes, so the string limit is not what decides.
    const std::size_t textBytes = (readable - lines.size() - indentation / 2) / 20;
    for (int k = 0; k < 10; ++k)
        wide.push_back(text(std::string(textBytes, 'y'), std::nullopt));
    const std::expected<std::string, ExcalidrawCodecError> compact = ExcalidrawCodec().encode(snapshot(wide));
    ASSERT_TRUE(compact.has_value()) << DocumentTest::describe(compact.error());
    EXPECT_LE(compact->size(), readable);
    // The first line feed is the last byte, so the text has no indentation but still ends as the
    // indented form does.
    EXPECT_EQ(compact->find('\n'), compact->size() - 1);
    EXPECT_EQ(loaded(load(*compact)).scene.snapshot().elements.size(), 20u);

    // Past the size even compact, the save is refused.
    wide.push_back(text(std::string(textBytes, 'y'), std::nullopt));
    const std::expected<std::string, ExcalidrawCodecError> large = ExcalidrawCodec().encode(snapshot(wide));
    ASSERT_FALSE(large.has_value());
    ASSERT_EQ(large.error().kind(), ExcalidrawCodecError::Kind::outputLimitExceeded);
    EXPECT_EQ(large.error().violation()->kind, Kind::documentBytes);
    EXPECT_EQ(large.error().violation()->maximum, 67108864);
    EXPECT_GT(large.error().violation()->observed, 67108864);
    // The size belongs to the document as a whole, so no path is given.
    EXPECT_EQ(large.error().violation()->location, std::nullopt);
}

TEST(DocumentWrite, LoadSaveLoadSaveGivesIdenticalBytesAndKeepsEveryUnknownKey) {
    // The first save may differ from the fixture in layout and order, so the comparison starts
    // from its output and not from the fixture.
    const std::string first =
        save(loaded(load(CodecTest::fixture("documents/every-kind.json"))).scene.snapshot());
    const DocumentTest::Load reloaded = load(first);
    // What a save writes must need no repair, so the second load reports nothing.
    EXPECT_EQ(CodecTest::describe(loaded(reloaded).diagnostics), std::vector<std::string>{});
    const std::string second = save(loaded(reloaded).scene.snapshot());
    EXPECT_EQ(first, second);
    EXPECT_EQ(save(loaded(reloaded).scene.snapshot()), second) << "writing twice";
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second.substr(second.size() - 2), "}\n");

    struct Case {
        const char* label;
        std::initializer_list<CodecTest::Part> path;
        const char* value;
    };
    // Values are looked up in the second save, so each kept key has survived two loads and two
    // saves. The cases cover the top level, appState, files, nested objects of an element and an
    // element type the program does not know; the absent case checks that nothing is added.
    const Case cases[] = {
        {"top level", {"librarySnapshot"}, R"({"count":3,"items":[1,2,{"deep":[true,null,"x"]}]})"},
        {"appState", {"appState", "zoom"}, R"({"value":1.5})"},
        {"files, whole", {"files", "file-2", "dataURL"}, R"("data:image/png;base64,BBBB")"},
        {"rectangle", {"elements", 0, "rectangleOnly"}, R"({"meta":[1,2,3]})"},
        {"roundness", {"elements", 0, "roundness"}, R"({"roundnessNote":"kept","type":3,"value":12})"},
        {"bound element entry",
         {"elements", 0, "boundElements", 0},
         R"({"boundNote":5,"id":"arrow-1","type":"arrow"})"},
        {"custom data", {"elements", 0, "customData"}, R"({"owner":{"team":"blue"}})"},
        {"text payload", {"elements", 1, "textNote"}, R"("kept")"},
        {"text itself", {"elements", 1, "text"}, R"("Café ☕")"},
        {"arrow payload", {"elements", 2, "arrowNote"}, R"({"a":1})"},
        {"binding", {"elements", 2, "startBinding", "bindingNote"}, "[7]"},
        {"open arrowhead name", {"elements", 2, "endArrowhead"}, R"("triangle_outline")"},
        {"stroke options",
         {"elements", 3, "strokeOptions"},
         R"({"optionsNote":"kept","streamline":0.4,"variability":"constant"})"},
        {"ink payload", {"elements", 3, "inkNote"}, "1"},
        {"triangle stays a marked closed line", {"elements", 4, "type"}, R"("line")"},
        {"triangle keys", {"elements", 4, "triangleNote"}, R"("kept")"},
        {"triangle outline", {"elements", 4, "points"}, "[[50,0],[100,80],[0,80],[50,0]]"},
        {"unknown element type", {"elements", 5, "type"}, R"("image")"},
        {"unknown element keys", {"elements", 5, "crop"}, R"({"natural":[64,64],"x":0,"y":0})"},
        {"no custom data invented", {"elements", 5, "customData"}, "absent"},
        {"deleted element kept", {"elements", 6, "isDeleted"}, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(valueAt(second, c.path), c.value);
    }
    // The file says line, but the marked outline, which returns to its starting point [50,0], is
    // read back as a triangle. Checking the written type alone would not show this.
    EXPECT_EQ(loaded(reloaded).scene.snapshot().elements[4].kind().which(), ElementKind::Case::triangle);
}

TEST(DocumentWrite, AMarkedLineWhoseSizeDisagreesWithItsPointsSettlesAfterOneSave) {
    // Found by fuzzing. The stored width (101) is not the width of the triangle outline in its points
    // (100), so the first read keeps a line; the line's frame comes from its points, so what is written
    // is a well-formed triangle, which reads back as one. From then on every save is the same.
    const std::string first = save(
        loaded(load(CodecTest::fixture("documents/marked-line-wider-than-points.json"))).scene.snapshot());
    EXPECT_EQ(valueAt(first, {"elements", 0, "width"}), "100");
    // The second load sees a width of 100 that agrees with the points, so the kind changes from
    // line to triangle here. The bytes are therefore compared from the second save on and not with
    // the first.
    const DocumentTest::Load second = load(first);
    EXPECT_EQ(loaded(second).scene.snapshot().elements[0].kind().which(), ElementKind::Case::triangle);
    const std::string secondBytes = save(loaded(second).scene.snapshot());
    EXPECT_EQ(valueAt(secondBytes, {"elements", 0, "polygon"}), "true");
    EXPECT_EQ(save(loaded(load(secondBytes)).scene.snapshot()), secondBytes);
}

// The load must report nothing for so small a document, and the text of its first save must come
// back unchanged from another load and save.
TEST(DocumentWrite, TheSmallestWellFormedDocumentRoundTrips) {
    const DocumentTest::Load result = load(CodecTest::fixture("documents/minimal.json"));
    EXPECT_EQ(CodecTest::describe(loaded(result).diagnostics), std::vector<std::string>{});
    const std::string bytes = save(loaded(result).scene.snapshot());
    EXPECT_EQ(save(loaded(load(bytes)).scene.snapshot()), bytes);
}

} // namespace

} // namespace vantiro
