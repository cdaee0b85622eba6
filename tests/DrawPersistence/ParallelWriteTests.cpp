// The document written with its elements on several threads against the write on one: over scenes of
// every kind, both give the same bytes, and over scenes that fail in different batches, the same error.
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawPersistence/Document/ExcalidrawDocumentWriter.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/Common/SyntheticDocument.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using ParallelWriteResult = std::expected<std::string, ExcalidrawCodecError>;

// The threshold is the largest std::size_t, which no scene's element count can reach, and no
// executor is passed. Both tests take this result as the reference for the threaded writes.
ParallelWriteResult parallelWriteSerially(const SceneSnapshot& snapshot) {
    return ExcalidrawDocumentWriter::write(snapshot, "test",
                                           {.parallelFromElements = std::numeric_limits<std::size_t>::max()});
}

// A threshold of 0 sends even tiny scenes, and the one with no elements, down the threaded road. A
// small elementsPerBatch splits a handful of elements over several batches, so the order in which
// batches finish can differ from the order of the elements.
ParallelWriteResult parallelWriteThreaded(const SceneSnapshot& snapshot, std::size_t elementsPerBatch,
                                          int threadCount = 3) {
    // The options hold only a pointer to this executor, so it has to outlive the write. Each call
    // builds its own, so no threads are shared between calls.
    Executor executor(threadCount);
    return ExcalidrawDocumentWriter::write(
        snapshot, "test",
        {.parallelFromElements = 0, .executor = &executor, .elementsPerBatch = elementsPerBatch});
}

// Used only for failure messages. A success is reduced to its byte count, so that a failing test
// does not print a whole document.
std::string parallelWriteDescribe(const ParallelWriteResult& result) {
    return result ? "written, " + std::to_string(result->size()) + " bytes"
                  : DocumentTest::describe(result.error());
}

// Returns the snapshot by value, because the load result it comes from is a temporary that ends
// with the return statement.
SceneSnapshot parallelWriteLoaded(const std::string& bytes) {
    return DocumentTest::loaded(DocumentTest::load(bytes)).scene.snapshot();
}

// Unknown keys at every level, texts with escapes, controls and characters beyond ASCII.
const char* const parallelWriteEscapes =
    R"({"type":"excalidraw","version":2,"source":"s","zz":{"k":[1,"\u00e9"]},
"appState":{"viewBackgroundColor":"#fafafa","theme\u00e9":"dark"},"elements":[
{"id":"t1","type":"text","x":1,"y":2,"width":30,"height":20,"text":"say \"hi\"\n\t\u0001 \u00e9 \u65e5\u672c \ud83c\udfa8 \\",
 "originalText":"say \"hi\"","fontSize":20,"customData":{"note":"\u00fcber","list":[null,true,0.1]},"later":{"a":"b"}},
{"id":"r1","type":"rectangle","x":-5.5,"y":1e3,"width":10,"height":10,"mystery":[[["x"]]]},
{"id":"f1","type":"freedraw","x":0,"y":0,"width":20,"height":5,"points":[[0,0],[10,2.5],[20,5]],"pressures":[0.5,0.25,1]},
{"id":"a1","type":"arrow","x":0,"y":0,"width":20,"height":5,"points":[[0,0],[20,5]],"endArrowhead":"arrow"}
]})";

// Each scene is written once on one thread, then with batches of 1, 7 and 128 elements. For the
// 300 elements of the realistic scene that means 300 batches, 43 batches with 6 elements in the
// last, and 3 batches with 44 in the last, so both full and partly filled batches have to join up
// without a gap or a doubled separator.
TEST(ParallelWrite, GivesTheSameBytesAsTheOneThreadWrite) {
    SyntheticDocument::Options realistic =
        SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
    realistic.elementCount = 300;
    struct Scene {
        const char* label;
        SceneSnapshot snapshot;
    };
    const Scene scenes[] = {
        {"realistic, 300 elements", parallelWriteLoaded(SyntheticDocument::text(realistic))},
        {"every kind of element", parallelWriteLoaded(CodecTest::fixture("current-elements.json"))},
        {"elements of older writers", parallelWriteLoaded(CodecTest::fixture("older-elements.json"))},
        {"unknown keys and escapes", parallelWriteLoaded(parallelWriteEscapes)},
        {"no elements", parallelWriteLoaded(R"({"type":"excalidraw","version":2,"elements":[]})")},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.label);
        const ParallelWriteResult serial = parallelWriteSerially(scene.snapshot);
        ASSERT_TRUE(serial.has_value()) << parallelWriteDescribe(serial);
        for (const std::size_t perBatch : {std::size_t{1}, std::size_t{7}, std::size_t{128}}) {
            const ParallelWriteResult threaded = parallelWriteThreaded(scene.snapshot, perBatch);
            ASSERT_TRUE(threaded.has_value()) << parallelWriteDescribe(threaded);
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both documents on a
            // mismatch. The batch size is enough to repeat the failure.
            EXPECT_TRUE(*threaded == *serial) << perBatch << " per batch";
        }
        // The default road takes the threads it is given from its threshold on, and what it writes reads
        // back whole.
        Executor executor(3);
        // Only the executor is set here, so the threshold and the batch size keep their defaults.
        const ParallelWriteResult byDefault =
            ExcalidrawDocumentWriter::write(scene.snapshot, "test", {.executor = &executor});
        // The result is tested before it is dereferenced, so a failed write fails the expectation
        // and does not read a missing value.
        EXPECT_TRUE(byDefault && *byDefault == *serial);
        const SceneSnapshot back = parallelWriteLoaded(*parallelWriteThreaded(scene.snapshot, 5));
        EXPECT_EQ(back.elements.size(), scene.snapshot.elements.size());
        // Writing the reloaded scene has to give the first bytes again, which catches a loss that
        // the element count above would miss.
        EXPECT_TRUE(parallelWriteThreaded(back, 5) == serial);
    }
}

// No case spells out its expected error: the one-thread write decides it, and the threaded write
// has to agree at every batch size. A writer that reported whichever batch failed first in time
// could pass on one run and fail on the next.
TEST(ParallelWrite, FailsWithTheErrorTheOneThreadWriteFindsFirst) {
    const ElementFactory factory(FixedProviders::deterministic());
    const Element box = factory.makeRectangle(*Rect::make(0, 0, 10, 10), {});
    // Point k lies at (k * across, k % 7). The height never exceeds 6, so only the number of
    // points or the width can break a limit. For example, line(3, 40000) gives (0, 0), (40000, 1)
    // and (80000, 2).
    const auto line = [&](std::size_t points, double across = 1) {
        ElementFactory::LinearContent content;
        for (std::size_t k = 0; k < points; ++k)
            content.points.push_back(
                *Point::make(static_cast<double>(k) * across, static_cast<double>(k % 7)));
        return *factory.makeLine(content, {});
    };
    // The text is one byte longer than 2^23 while originalText stays short, so only one string of
    // this element is overlong.
    const Element overlongText =
        *factory.makeText(ElementFactory::TextContent{.frame = *Rect::make(0, 0, 10, 10),
                                                      .text = std::string(8388609, 'x'),
                                                      .originalText = "short",
                                                      .fontSize = std::nullopt,
                                                      .fontFamily = OpenInteger{5},
                                                      .textAlign = TextAlign::Kind::left,
                                                      .verticalAlign = VerticalAlign::Kind::top,
                                                      .lineHeight = std::nullopt,
                                                      .containerID = std::nullopt,
                                                      .baseline = Scalar::constant(18),
                                                      .autoResize = true,
                                                      .extraProperties = {}},
                          {});
    // Each turn wraps the value in one more array, which leaves a null inside 64 nested arrays. In
    // the document, the element, the elements array and the root object add their own levels
    // around it.
    JSONValue deep = JSONValue::null();
    for (int i = 0; i < 64; ++i)
        deep = JSONValue::array({deep});
    const Element deepInside = box.withExtraProperties(JSONObject{{"deep", deep}});
    ElementCommon brokenCommon = box.common();
    // The byte 0xff never occurs in valid UTF-8, so this string cannot be written as JSON text.
    brokenCommon.customData = JSONObject{{"bad", JSONValue::string("a\xff")}};
    const Element brokenCustomData = box.withCommon(std::move(brokenCommon));
    ElementCommon inexactCommon = box.common();
    // 2^53 + 1 is the smallest positive integer that a double cannot hold exactly.
    inexactCommon.seed = (std::int64_t{1} << 53) + 1;
    const Element inexact = box.withCommon(std::move(inexactCommon));
    const Element farLine = line(3, 40000); // 80,000 across: beyond the linear extent
    const Element tooManyPoints = line(10001);
    // The box is only 10 wide, so it is its position that goes too far, not its size.
    const Element farBox = factory.makeRectangle(*Rect::make(2000000, 0, 10, 10), {});

    struct Case {
        const char* label;
        std::vector<Element> elements;
        JSONObject appState;
    };
    // Eleven lines of 10,000 points make 110,000 in all, and each line is one point shorter than
    // tooManyPoints. With at most 3 lines per batch, no batch holds more than 30,000 points, so
    // the excess shows only when the counts of all batches are added up.
    const std::vector<Element> manyLines(11, line(10000));
    // The labels give the order of the faulty elements, not which error wins. In the first case
    // they sit at indexes 2 and 5, which fall into different batches at 1, 2 and 3 per batch.
    const Case cases[] = {
        {"an overlong string early, too many points later",
         {box, box, overlongText, box, box, tooManyPoints},
         {}},
        {"too many points early, an overlong string later", {tooManyPoints, box, box, box, overlongText}, {}},
        {"too many points in all, over many batches", manyLines, {}},
        {"beyond the extent early, beyond the magnitude later", {box, box, box, farLine, box, farBox}, {}},
        {"beyond the magnitude early, too many points later", {farBox, box, box, tooManyPoints}, {}},
        {"broken customData early, too deep later", {box, brokenCustomData, box, box, deepInside}, {}},
        {"only broken customData", {box, box, box, brokenCustomData, box}, {}},
        {"broken text before the elements, too deep in one",
         {box, box, box, deepInside},
         JSONObject{{"a", JSONValue::string("\xff")}}},
        {"too deep early, an element that cannot be written later, then another",
         {deepInside, box, box, inexact, box, inexact},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SceneSnapshot snapshot{ElementList(c.elements),
                                     DocumentSettings{ColorString{"#ffffff"}, std::nullopt, c.appState},
                                     JSONObject(), JSONObject()};
        const ParallelWriteResult serial = parallelWriteSerially(snapshot);
        // Without this check, two successful writes would compare equal and the case would prove
        // nothing about errors.
        ASSERT_FALSE(serial.has_value());
        for (const std::size_t perBatch : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            const ParallelWriteResult threaded = parallelWriteThreaded(snapshot, perBatch, 4);
            // The results are compared whole, so a threaded write that succeeds where the other
            // fails counts as a mismatch too.
            EXPECT_TRUE(threaded == serial) << perBatch << " per batch: " << parallelWriteDescribe(threaded)
                                            << ", not " << parallelWriteDescribe(serial);
        }
    }
}

} // namespace

} // namespace vantiro
