/*
 * Feeds JSON text through the codec and checks the two possible outcomes: an error that ends the
 * load, or a scene together with an ordered list of the repairs made to it. Every load uses
 * deterministic providers, so generated identifiers can be compared literally and two loads of the
 * same bytes can be compared with each other. Envelope cases come first, then element repairs and
 * the findings of the scene restore, then agreement between the viewing and the byte-taking entry
 * points, and cancellation. Most checks reach the scene through a helper that records a test
 * failure and hands back an empty default scene when the load failed.
 */
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantiro {

namespace {

using CodecTest::at;
using DocumentTest::describe;
using DocumentTest::load;
using DocumentTest::loaded;

// Returns copies of the texts, so it can be given a temporary load. A failed load yields an empty
// list plus a recorded failure, so a case that expects no repairs still fails.
std::vector<std::string> repairs(const DocumentTest::Load& result) {
    return CodecTest::describe(loaded(result).diagnostics);
}

// A missing appState is reported twice, once for itself and once for the background colour inside
// it. A missing grid size is not reported, because having none is a valid setting.
TEST(DocumentRead, AnEmptyObjectLoadsWithSevenDefaultsInOrder) {
    const DocumentTest::Load result = load("{}");
    EXPECT_EQ(repairs(result),
              (std::vector<std::string>{"missing type", "missing version", "missing source",
                                        "missing elements", "missing appState",
                                        "missing appState.viewBackgroundColor", "missing files"}));
    // The reference points into `result`, which therefore has to stay alive for the checks below.
    const SceneSnapshot& snapshot = loaded(result).scene.snapshot();
    EXPECT_EQ(snapshot.elements.size(), 0u);
    EXPECT_EQ(snapshot.settings.viewBackgroundColor.rawValue, "#ffffff");
    EXPECT_EQ(snapshot.settings.gridSize, std::nullopt);
    EXPECT_TRUE(snapshot.files.empty());
    EXPECT_TRUE(snapshot.envelopeExtraProperties.empty());
    // Filling in defaults does not count as a change to the scene: the revision is still the
    // default-constructed one.
    EXPECT_EQ(loaded(result).scene.revision(), SceneRevision{});
}

// What separates these from the repaired cases is mostly presence: an absent type, elements or
// files gets a default, while one that is present with the wrong JSON type, null included, ends
// the load.
TEST(DocumentRead, StructuralBreaksEndTheLoad) {
    struct Case {
        const char* label;
        std::string bytes;
        ExcalidrawCodecError expected;
    };
    // Offsets and indices count from zero. In the invalid UTF-8 case the bytes before the bad one
    // are the brace, the three of the quoted key, the colon and the opening quote, so it sits at
    // offset 6. In `[{},1]` the empty object is acceptable as an element and the number at index 1
    // is what fails.
    const Case cases[] = {
        {"empty input", "", ExcalidrawCodecError::malformedJSON(JSONValueError::invalidData())},
        {"not JSON", "{\"type\":", ExcalidrawCodecError::malformedJSON(JSONValueError::invalidData())},
        {"a number beyond double", R"({"k":1e999})",
         ExcalidrawCodecError::malformedJSON(JSONValueError::nonFiniteNumber())},
        {"invalid UTF-8", "{\"k\":\"\xff\"}", ExcalidrawCodecError::malformedText(6, at({"k"}))},
        {"an array", "[]", ExcalidrawCodecError::rootNotObject()},
        {"a string", R"("excalidraw")", ExcalidrawCodecError::rootNotObject()},
        {"type in another case", R"({"type":"Excalidraw"})", ExcalidrawCodecError::invalidType()},
        {"type null", R"({"type":null})", ExcalidrawCodecError::invalidType()},
        {"type a number", R"({"type":2})", ExcalidrawCodecError::invalidType()},
        {"elements an object", R"({"elements":{}})", ExcalidrawCodecError::elementsNotArray()},
        {"elements null", R"({"elements":null})", ExcalidrawCodecError::elementsNotArray()},
        {"an element that is not an object", R"({"elements":[{},1]})",
         ExcalidrawCodecError::elementNotObject(1)},
        {"files an array", R"({"files":[]})", ExcalidrawCodecError::filesNotObject()},
        {"files null", R"({"files":null})", ExcalidrawCodecError::filesNotObject()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DocumentTest::Load result = load(c.bytes);
        // Has to stop the test here, since asking a successful load for its error is undefined.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.expected) << describe(result.error());
    }
}

TEST(DocumentRead, EnvelopeFieldsAreRepairedAndReported) {
    // Leaves out the braces, version and appState. Each case supplies those two, so any repair
    // reported comes from the case's own fields.
    const std::string rest = R"("type":"excalidraw","source":"s","elements":[],"files":{})";
    struct Case {
        const char* label;
        std::string fields;
        std::vector<std::string> repairs;
        std::optional<double> gridSize;
        const char* background;
    };
    // Versions 1, 2 and 3 pass without a report, while 0, 2.5 and text are invalid. A grid size of
    // 0 is kept as 0, but -1 is reported and becomes none. An appState that is not an object is
    // reported as invalid and then treated as having no fields, which is why the background is
    // also reported missing and falls back to #ffffff.
    const Case cases[] = {
        {"all well formed, grid size null",
         R"("version":2,"appState":{"viewBackgroundColor":"#000","gridSize":null})",
         {},
         std::nullopt,
         "#000"},
        {"later and earlier versions",
         R"("version":3,"appState":{"viewBackgroundColor":"","gridSize":0})",
         {},
         0.0,
         ""},
        {"version 1", R"("version":1,"appState":{"viewBackgroundColor":"x"})", {}, std::nullopt, "x"},
        {"version 0",
         R"("version":0,"appState":{"viewBackgroundColor":"x"})",
         {"invalid version"},
         std::nullopt,
         "x"},
        {"fractional version",
         R"("version":2.5,"appState":{"viewBackgroundColor":"x"})",
         {"invalid version"},
         std::nullopt,
         "x"},
        {"version as text",
         R"("version":"2","appState":{"viewBackgroundColor":"x"})",
         {"invalid version"},
         std::nullopt,
         "x"},
        {"negative grid size",
         R"("version":2,"appState":{"viewBackgroundColor":"x","gridSize":-1})",
         {"invalid appState.gridSize"},
         std::nullopt,
         "x"},
        {"grid size as text",
         R"("version":2,"appState":{"viewBackgroundColor":"x","gridSize":"20"})",
         {"invalid appState.gridSize"},
         std::nullopt,
         "x"},
        {"appState an array",
         R"("version":2,"appState":[])",
         {"invalid appState", "missing appState.viewBackgroundColor"},
         std::nullopt,
         "#ffffff"},
        {"appState null",
         R"("version":2,"appState":null)",
         {"invalid appState", "missing appState.viewBackgroundColor"},
         std::nullopt,
         "#ffffff"},
        {"background a number",
         R"("version":2,"appState":{"viewBackgroundColor":7,"gridSize":15})",
         {"invalid appState.viewBackgroundColor"},
         15.0,
         "#ffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DocumentTest::Load result = load("{" + rest + "," + c.fields + "}");
        EXPECT_EQ(repairs(result), c.repairs);
        const DocumentSettings& settings = loaded(result).scene.snapshot().settings;
        // Unwraps the stored grid size to a plain double, so that none and 0 remain different
        // results.
        EXPECT_EQ(settings.gridSize ? std::optional(settings.gridSize->value()) : std::nullopt, c.gridSize);
        EXPECT_EQ(settings.viewBackgroundColor.rawValue, c.background);
    }
    // A source that is present but null is reported as invalid rather than missing. The absent
    // type is listed before it.
    EXPECT_EQ(
        repairs(load(
            R"({"version":2,"source":null,"elements":[],"appState":{"viewBackgroundColor":"x"},"files":{}})")),
        (std::vector<std::string>{"missing type", "invalid source"}));
}

// Keys are matched by exact case, so "Type" is an unknown key beside the real "type". Recognised
// fields such as gridSize do not turn up among the extras. The expected texts have their keys in
// byte order, not input order: "Type" before "library", and "theme" before "zoom".
TEST(DocumentRead, UnknownEnvelopeKeysAreKeptWhole) {
    const DocumentTest::Load result = load(
        R"({"type":"excalidraw","version":7,"source":"elsewhere","elements":[],"files":{"f":{"a":[1]}},)"
        R"("library":{"items":[1,{"x":null}]},"Type":"upper",)"
        R"("appState":{"viewBackgroundColor":"#fff","gridSize":null,"zoom":{"value":2},"theme":"dark"}})");
    const SceneSnapshot& snapshot = loaded(result).scene.snapshot();
    EXPECT_EQ(CodecTest::text(snapshot.envelopeExtraProperties),
              R"({"Type":"upper","library":{"items":[1,{"x":null}]}})");
    EXPECT_EQ(CodecTest::text(snapshot.settings.extraProperties), R"({"theme":"dark","zoom":{"value":2}})");
    EXPECT_EQ(CodecTest::text(snapshot.files), R"({"f":{"a":[1]}})");
}

TEST(DocumentRead, SceneRestoreFindingsComeAfterTheElementRepairs) {
    // Element 1 repeats element 0's identifier and has an unusable order key; element 2 has no identifier
    // at all; no other element has an order key.
    const DocumentTest::Load result = load(CodecTest::fixture("documents/repairs.json"));
    const std::vector<std::string> found = repairs(result);
    // Guards the fixed indices below and the step of four back from the end.
    ASSERT_GE(found.size(), 4u);
    EXPECT_EQ(found[0], "invalid version");
    EXPECT_EQ(found[1], "missing source");
    EXPECT_EQ(found[2], "invalid appState");
    // Then the elements' own repairs, then the restore's: the duplicate first, then the order keys.
    const std::vector<std::string> tail(found.end() - 4, found.end());
    // The duplicate takes the next identifier after the one generated for element 2; the keys name the
    // identifiers after the restore.
    EXPECT_EQ(tail, (std::vector<std::string>{"duplicate elements.1.id a id-2", "index elements.0.index a",
                                              "index elements.1.index id-2", "index elements.2.index id-1"}))
        << ::testing::PrintToString(found);
    // These two lie somewhere between the envelope repairs and the last four, so they are searched
    // for and their exact position is left open.
    EXPECT_NE(std::find(found.begin(), found.end(), "invalid elements.0.x"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "generated elements.2.id id-1"), found.end());
}

// A document of several megabytes whose elements need repairs of every sort, with escaped text that
// crosses the pieces a large owned text is read in.
std::string largeRepairedDocument() {
    std::string bytes = R"({"type":"excalidraw","version":2,"elements":[)";
    // Identifiers wrap at 8500, so elements 8500 to 8999 repeat e0 to e499 and give 500
    // duplicates.
    for (int i = 0; i < 9000; ++i) {
        bytes += i > 0 ? "," : "";
        bytes += R"({"id":"e)" + std::to_string(i % 8500) + R"(","type":")" +
                 (i % 3 == 0 ? "text" : "rectangle") + R"(","x":)" + std::to_string(i) +
                 R"(.25,"y":-7,"width":40,"height":20)";
        // Two elements in three carry an order key, drawn from only ten values (a0 to a9), so keys
        // are both missing and repeated.
        if (i % 3 != 1)
            bytes += R"(,"index":"a)" + std::to_string(i % 10) + R"(")";
        if (i % 5 != 0)
            bytes += R"(,"locked":false,"updated":1700000000000,"seed":4,"version":2,"versionNonce":9)";
        // The raw string keeps its backslashes, so the JSON itself holds the escapes. The 3000
        // text elements contribute about 3.6 million bytes, the bulk of the document.
        if (i % 3 == 0)
            bytes += R"(,"text":")" + std::string(1200, 'w') + R"(\n\u00e9\"q\"","fontSize":20)";
        bytes += "}";
    }
    // Source and background colour are absent as well, so the envelope needs repairs too.
    return bytes + R"(],"appState":{"gridSize":null},"files":{}})";
}

TEST(DocumentRead, TakingTheBytesLoadsTheSameAsViewingThem) {
    const std::string large = largeRepairedDocument();
    // Fails if a change to the generator shrinks the document, which would quietly weaken the
    // cases built from it.
    ASSERT_GT(large.size(), std::size_t{4} << 20);
    // Cutting three characters removes `{}}` and leaves the text ending right after the "files"
    // colon.
    const std::string cases[] = {
        large,
        CodecTest::fixture("documents/every-kind.json"),
        CodecTest::fixture("documents/repairs.json"),
        large.substr(0, large.size() - 3), // cut short
        large + std::string(3, ' ') + "x", // trailing data
        std::string(5 << 20, ' ') + "{}",  // all in the last piece
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        const DocumentTest::Load viewed = load(bytes);
        // The call consumes its argument, so it gets a copy. Fresh deterministic providers on both
        // sides let the generated identifiers agree.
        const DocumentTest::Load taken =
            ExcalidrawCodec().decodeTakingBytes(std::string(bytes), FixedProviders::deterministic());
        ASSERT_EQ(viewed.has_value(), taken.has_value());
        // With both failed there is no scene to compare, only the errors, which must be equal.
        if (!viewed) {
            EXPECT_EQ(viewed.error(), taken.error());
            continue;
        }
        EXPECT_EQ(viewed->diagnostics, taken->diagnostics);
        // Scenes are compared by their saved text, which covers everything the encoder writes.
        EXPECT_EQ(DocumentTest::save(viewed->scene.snapshot()), DocumentTest::save(taken->scene.snapshot()));
    }
}

TEST(DocumentRead, CancellationIsNoticedAtEveryPoll) {
    const std::string bytes = CodecTest::fixture("documents/every-kind.json");
    int polls = 0;
    // A callback that never cancels lets the load run to its end, which gives the total number of
    // polls.
    ASSERT_TRUE(load(bytes, ExcalidrawRestoreLimits::defaults(), RestoreCancellation([&polls] {
                         ++polls;
                         return false;
                     })));
    // With few or no polls the loop below would prove next to nothing.
    ASSERT_GT(polls, 10);
    // Cancelling from the k-th poll on ends the load with cancelled, whichever poll it is.
    for (int k = 1; k <= polls; ++k) {
        SCOPED_TRACE(k);
        int asked = 0;
        // The same bytes poll the same number of times, so poll k is reached for each k up to the
        // total. At k equal to `polls`, even the very last poll must still discard the finished
        // work. Once k is reached the answer stays true.
        const DocumentTest::Load result = load(bytes, ExcalidrawRestoreLimits::defaults(),
                                               RestoreCancellation([&asked, k] { return ++asked >= k; }));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), ExcalidrawCodecError::cancelled());
    }
    // Cancelled from the start, even bytes that are not JSON give cancelled.
    EXPECT_EQ(load("not json", ExcalidrawRestoreLimits::defaults(), RestoreCancellation([] { return true; }))
                  .error(),
              ExcalidrawCodecError::cancelled());
}

TEST(DocumentRead, ElementsComeBackInDocumentOrderWithTheirKinds) {
    const DocumentTest::Load result = load(CodecTest::fixture("documents/every-kind.json"));
    EXPECT_EQ(repairs(result), std::vector<std::string>{});
    const ElementList& elements = loaded(result).scene.snapshot().elements;
    // Must hold before the loop, which indexes `kinds` by element position and would run past its
    // seven entries.
    ASSERT_EQ(elements.size(), 7u);
    const ElementKind::Case kinds[] = {ElementKind::Case::rectangle, ElementKind::Case::text,
                                       ElementKind::Case::linear,    ElementKind::Case::freeDraw,
                                       ElementKind::Case::triangle,  ElementKind::Case::unsupported,
                                       ElementKind::Case::linear};
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i].kind().which(), kinds[i]) << i;
    // A deleted element stays in the element list but drops out of the visible order, hence seven
    // elements and six visible.
    EXPECT_TRUE(elements[6].common().isDeleted);
    EXPECT_EQ(loaded(result).scene.visibleOrder().size(), 6u);
}

} // namespace

} // namespace vantiro
