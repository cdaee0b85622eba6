// The document read with its elements on several threads against the read on one: over documents that
// take the threaded path and documents that leave it, both give the same scene, diagnostics and error.
#include "DrawPersistence/Document/ElementsArrayLayout.hpp"
#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"
#include "DrawPersistence/Document/ParallelDocumentRead.hpp"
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

using ParallelLoad = std::expected<DocumentRestoreResult, ExcalidrawCodecError>;

// No text reaches the largest size_t, so this read stays on one thread and serves as the reference
// for the threaded one.
ParallelLoad parallelReadSerially(std::string_view bytes, const ExcalidrawRestoreLimits& limits,
                                  const RestoreCancellation& cancellation) {
    return ExcalidrawDocumentReader::read(bytes, limits, FixedProviders::deterministic(), cancellation,
                                          {.parallelFromBytes = std::numeric_limits<std::size_t>::max()});
}

// The text is taken by value and moved on, so the reader owns it and may release it while reading.
// The caller's document stays whole for the other reads.
ParallelLoad parallelReadThreaded(std::string bytes, const ExcalidrawRestoreLimits& limits,
                                  const RestoreCancellation& cancellation) {
    // Taking the text: its pages are given back as the read goes on.
    Executor executor(4);
    // A threshold of 0 lets even the smallest test document qualify for the threaded path. The
    // executor is a local that outlives the call, which only borrows its address.
    return ExcalidrawDocumentReader::read(
        std::move(bytes), limits, FixedProviders::deterministic(), cancellation,
        {.parallelFromBytes = 0, .executor = &executor, .textGivenBackAsRead = true});
}

// A document shaped as real ones are: every kind, keys in no order, fields missing here and there
// (identifiers, seeds, nonces, times included), escapes, brackets inside strings, nested arrays.
std::string parallelReadDocument(int elementCount, bool padToLargeSize = false) {
    // The app state puts a "]}" inside a string and nests arrays ahead of the elements, so a scan
    // that merely counted brackets would lose its place before reaching them.
    std::string out = R"({"type":"excalidraw","version":2,"source":"test","appState":{"gridSize":null,)"
                      R"("viewBackgroundColor":"#fafafa","extra":{"a":[1,2,{"b":"]}"}]}},"elements":[)";
    const char* kinds[] = {"rectangle", "ellipse",  "diamond", "text",       "arrow",
                           "line",      "freedraw", "image",   "embeddable", "frame"};
    // The fields depend on remainders by different divisors, so gaps and extras fall together in
    // many combinations. Entry 10, for example, is a rectangle with a height of -4 and no id,
    // while entry 3 is a text that also lacks its id.
    for (int i = 0; i < elementCount; ++i) {
        if (i > 0)
            out += i % 3 == 0 ? " ,\n " : ",";
        const std::string kind = kinds[i % 10];
        std::vector<std::string> members;
        // Leaves out the id of entries 3, 10, 17 and so on, which makes the reader generate one
        // for each of them.
        if (i % 7 != 3)
            members.push_back("\"id\":\"el-" + std::to_string(i) + "\"");
        members.push_back("\"type\":\"" + kind + "\"");
        // Coordinates come in different spellings: entry 2 has x 6.25 and y -2e0, so both
        // fractions and exponents are parsed.
        members.push_back("\"x\":" + std::to_string(i * 3) + ".25");
        members.push_back("\"y\":" + std::to_string(-i) + "e0");
        members.push_back("\"width\":" + std::to_string(10 + i % 40));
        members.push_back("\"height\":" + std::to_string(i % 5 == 0 ? -4 : 20));
        if (i % 5 != 1)
            members.push_back("\"seed\":" + std::to_string(1000 + i));
        if (i % 6 != 2)
            members.push_back("\"versionNonce\":" + std::to_string(7 * i));
        if (i % 4 != 0)
            members.push_back("\"updated\":" + std::to_string(1700000000000LL + i));
        // The other entries have no index at all, so the reader meets both a missing order key and
        // an unusable one.
        if (i % 11 == 5)
            members.push_back(R"("index":"not an index")");
        members.push_back(R"("groupIds":["g)" + std::to_string(i % 4) + R"("])");
        // Decoded, this string is 22 bytes long, since the escaped é takes two in UTF-8. The
        // 20-byte limit used in the cases below relies on it being longer than that.
        if (kind == "text")
            members.push_back(
                R"("text":"say \"hi\" [x] {y} \\ \u00e9\n","fontSize":20,"originalText":"q\"}")");
        // Three points per element, which is one more than the limit of two that some cases set.
        if (kind == "arrow" || kind == "line" || kind == "freedraw")
            members.push_back(R"("points":[[0,0],[10,)" + std::to_string(i % 9) + R"(],[20,5]])");
        if (kind == "freedraw")
            members.push_back(R"("pressures":[0.5,0.25,1])");
        // The brackets inside the string do not balance, while the real ones around it do.
        if (i % 9 == 4)
            members.push_back(R"("customData":{"nested":[[["deep"]],{"k":"{["}]})");
        // The second entry is a bare number where an object belongs, so the list holds one usable
        // and one unusable binding.
        if (i % 13 == 6)
            members.push_back(R"("boundElements":[{"id":"el-1","type":"arrow"},5])");
        // Keys in no particular order.
        for (std::size_t k = 0; k + 1 < members.size(); k += 3)
            std::swap(members[k], members[k + 1]);
        out += "{";
        for (std::size_t k = 0; k < members.size(); ++k)
            out += (k > 0 ? "," : "") + members[k];
        out += "}";
    }
    // `later` is a root member behind the elements. Some cases replace it with an overlong string
    // to put trouble after the array.
    out += R"(],"files":{},"later":"after"})";
    // Whitespace after the root is valid JSON, so the padding changes the size of the text but not
    // the scene.
    if (padToLargeSize)
        out.append(std::size_t{5} << 20, ' '); // past the size from which the text's pages are given back
    return out;
}

// A case with empty `counts` runs under the default test limits. `name` is what a failure is
// traced by.
struct ParallelReadCase {
    std::string name;
    std::string document;
    DocumentTest::Counts counts;
    bool threaded = true; // the threaded read has its own outcome rather than leaving it to the whole read
};

// Places the text between two good entries, so trouble in it has neighbours on both sides.
// `element` may hold several entries separated by commas, and `after` must start with its own
// comma because it follows the app state directly.
std::string parallelReadWithElement(std::string_view element, std::string_view after = "") {
    return R"({"type":"excalidraw","elements":[{"id":"a","type":"rectangle"},)" + std::string(element) +
           R"(,{"id":"z","type":"ellipse"}],"appState":{})" + std::string(after) + "}";
}

// A depth of 3 gives [[[1]]].
std::string parallelReadDeepArray(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "1" +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The document with `replacement` in place of the first `pattern` from `fraction` of the way in.
std::string parallelReadBroken(std::string document, double fraction, std::string_view pattern,
                               std::string_view replacement) {
    // A fraction of 0.5 starts the search at the middle byte, which places the damage in a middle
    // batch without tying the case to a certain entry.
    const std::size_t at = document.find(pattern, static_cast<std::size_t>(document.size() * fraction));
    // ASSERT cannot be used in a function that returns a value. If the pattern is absent, the
    // replace below throws for the position npos, so an undamaged document is not returned by
    // mistake.
    EXPECT_NE(at, std::string::npos);
    return document.replace(at, pattern.size(), replacement);
}

std::vector<ParallelReadCase> parallelReadCases() {
    const std::string realistic = parallelReadDocument(1200);
    // Many batches of entries, with trouble in some of them.
    const std::string large = parallelReadDocument(7000);
    // With 20 bytes allowed, the text elements break the limit while the keys do not: the longest,
    // viewBackgroundColor, has 19.
    DocumentTest::Counts tightLarge;
    tightLarge.stringBytes = 20;
    DocumentTest::Counts tight;
    tight.stringBytes = 40;
    DocumentTest::Counts fewPoints;
    fewPoints.pointsPerElement = 2;
    // Of 1200 elements, 360 are arrows, lines or freedraws with three points each. That makes 1080
    // points against a total of 100, though no single element has many.
    DocumentTest::Counts fewTotalPoints;
    fewTotalPoints.totalPoints = 100;
    DocumentTest::Counts fewElements;
    fewElements.elements = 10;
    // In the cases using this, the root, the elements array, the entry, customData and two more
    // containers make six levels around the innermost number.
    DocumentTest::Counts shallow;
    shallow.nestingDepth = 6;
    // Breaks two limits in one document, so the case shows whether both reads settle on the same
    // one.
    DocumentTest::Counts fewElementsAndPoints = fewElements;
    fewElementsAndPoints.pointsPerElement = 2;
    DocumentTest::Counts fewElementsShortStrings = fewElements;
    fewElementsShortStrings.stringBytes = 40;
    // A false last value marks a document the threaded read must decline, leaving the outcome to
    // the whole read. That includes malformed structure around the entries, and an excess of
    // elements when an error the whole read would meet first is also present. Numbers such as
    // 1e400 follow JSON's grammar but exceed the range of a double, so they are paired with syntax
    // errors to test which error is reported. Several damaged documents nest parallelReadBroken
    // calls; the inner change is made first.
    return {
        {"realistic", realistic, {}},
        {"realistic large, pages given back", parallelReadDocument(7000, true), {}},
        {"syntax error in a middle batch", parallelReadBroken(large, 0.5, R"("type":)", R"("type":,)"), {}},
        {"syntax error after a non-finite number",
         parallelReadBroken(parallelReadBroken(large, 0.2, R"("width":)", R"("width":1e400,"w":)"), 0.7,
                            R"("type":)", R"("type" )"),
         {}},
        {"non-finite numbers in two batches",
         parallelReadBroken(parallelReadBroken(large, 0.2, R"("width":)", R"("width":1e400,"w":)"), 0.7,
                            R"("width":)", R"("width":-1e400,"w":)"),
         {}},
        {"too deep in a late batch",
         parallelReadBroken(large, 0.9, R"("type":)", "\"d\":" + parallelReadDeepArray(70) + ",\"type\":"),
         {}},
        {"strings over the limit in several batches", large, tightLarge},
        {"empty elements", R"({"type":"excalidraw","elements":[],"appState":{}})", {}},
        {"whitespace everywhere",
         " {\n \"elements\" : [ {\"id\":\"a\"} , {\"id\":\"b\"}\n ] , \"type\" : \"excalidraw\" } \n",
         {}},
        {"element syntax error", parallelReadWithElement(R"({"id":"b",,"x":1})"), {}},
        {"element unterminated inside", parallelReadWithElement(R"({"id":"b","x":[1,2})"), {}, false},
        {"element invalid UTF-8", parallelReadWithElement("{\"id\":\"b\xff\"}"), {}},
        {"element too deep",
         parallelReadWithElement(R"({"id":"b","customData":{"d":)" + parallelReadDeepArray(70) + "}}"),
         {}},
        {"element too deep for a low limit",
         parallelReadWithElement(R"({"id":"b","customData":{"d":[[1]]}})"), shallow},
        {"scalar too deep for a low limit",
         parallelReadWithElement(R"({"id":"b","customData":{"d":[{"e":1}]}})"), shallow},
        {"non-finite number", parallelReadWithElement(R"({"id":"b","x":1e999})"), {}},
        {"non-finite then a syntax error",
         parallelReadWithElement(R"({"id":"b","x":1e999})", R"(,"q":[1,])"),
         {},
         false},
        {"non-finite then a bad element",
         parallelReadWithElement(R"({"id":"b","x":1e999},{"id":"c" "x":1})"),
         {}},
        {"repeated key in an element",
         parallelReadWithElement(R"({"id":"b","points":[[0,0],[1,1],[2,2]],"type":"line","points":[[0,0]]})"),
         fewPoints},
        {"non-ASCII key in an element",
         parallelReadWithElement(R"({"id":"b","caf\u00e9":1,"cafe\u0301":2})"),
         {}},
        {"string over the limit in an element",
         parallelReadWithElement(R"({"id":"b","text":"this text is far longer than forty bytes, isn't it"})"),
         tight},
        {"string over the limit before and in elements",
         R"({"appState":{"k":"this text is far longer than forty bytes, isn't it"},"elements":[{"id":"b","text":"this text is far longer than forty bytes too"}]})",
         tight},
        {"string over the limit after elements",
         R"({"elements":[{"id":"b"}],"files":{"f":{"dataURL":"this text is far longer than forty bytes, isn't it"}}})",
         tight},
        {"points per element", realistic, fewPoints},
        {"total points", realistic, fewTotalPoints},
        // Refused for their count without a tree where nothing the whole read meets first is there.
        {"too many elements", realistic, fewElements},
        {"too many elements, too many points too", realistic, fewElementsAndPoints},
        {"too many elements after a syntax error",
         parallelReadBroken(realistic, 0.8, R"("type":)", R"("type":,)"), fewElements, false},
        {"too many elements after a non-finite number",
         parallelReadBroken(realistic, 0.6, R"("width":)", R"("width":1e400,"w":)"), fewElements, false},
        {"too many elements after one too deep",
         parallelReadBroken(realistic, 0.3, R"("type":)",
                            "\"d\":" + parallelReadDeepArray(70) + ",\"type\":"),
         fewElements, false},
        {"too many elements after a string over the limit",
         parallelReadBroken(realistic, 0.7, R"("type":)", R"("t":")" + std::string(50, 's') + R"(","type":)"),
         fewElementsShortStrings, false},
        {"too many elements, strings within the limit", realistic, fewElementsShortStrings},
        {"too many elements after a string over the limit in the root",
         parallelReadBroken(realistic, 0, R"("later":"after")", R"("later":")" + std::string(50, 'x') + "\""),
         fewElementsShortStrings, false},
        {"too many elements after a key over the limit in the root",
         parallelReadBroken(realistic, 0, R"("source":)", R"(")" + std::string(50, 'k') + R"(":1,"source":)"),
         fewElementsShortStrings, false},
        {"elements that cannot be built",
         parallelReadWithElement(
             R"({"id":"b","type":"line","points":[[0,0]]},{"id":"c","type":"arrow","points":[],"version":0})"),
         {}},
        {"invalid type", R"({"type":"other","elements":[{"id":"a","x":"bad"}]})", {}},
        {"files not an object", R"({"elements":[{"id":"a"}],"files":[]})", {}},
        // The envelope's own errors come after the strings and counts of the entries.
        {"invalid type after a string over the limit in an element",
         R"({"type":"other","elements":[{"id":"b","text":"this text is far longer than forty bytes, isn't it"}]})",
         tight},
        {"files not an object after too many points",
         R"({"elements":[{"id":"b","type":"line","points":[[0,0],[1,1],[2,2]]}],"files":[]})", fewPoints},
        {"invalid type before an element that cannot be built",
         R"({"type":"other","elements":[{"id":"b","type":"line","points":[[0,0]]}]})",
         {}},
        {"non-object entry", parallelReadWithElement("5"), {}, false},
        {"array entry", parallelReadWithElement("[{}]"), {}, false},
        {"elements not an array", R"({"elements":{"a":{}}})", {}, false},
        {"duplicate elements keys", R"({"elements":[{"id":"a"}],"elements":[{"id":"b"}]})", {}, false},
        {"escaped elements key", R"({"elem\u0065nts":[{"id":"a"}]})", {}, false},
        {"repeated root key", R"({"elements":[{"id":"a"}],"files":{},"files":{"x":1}})", {}, false},
        {"no elements", R"({"type":"excalidraw","appState":{}})", {}, false},
        {"garbage after the root", parallelReadWithElement("{}", "") + "x", {}, false},
        {"garbage between entries", R"({"elements":[{"id":"a"} x {"id":"b"}]})", {}, false},
        {"trailing comma", R"({"elements":[{"id":"a"},]})", {}, false},
        {"root not an object", R"([{"elements":[]}])", {}, false},
    };
}

TEST(ParallelRead, GivesTheWholeReadsOutcome) {
    for (const ParallelReadCase& test : parallelReadCases()) {
        SCOPED_TRACE(test.name);
        const ExcalidrawRestoreLimits limits = DocumentTest::limits(test.counts);
        const ParallelLoad serial = parallelReadSerially(test.document, limits, RestoreCancellation::never());
        const ParallelLoad threaded =
            parallelReadThreaded(test.document, limits, RestoreCancellation::never());
        // Stops at the first difference in the described outcome, before the threaded result is
        // dereferenced below.
        ASSERT_EQ(DocumentTest::describe(serial), DocumentTest::describe(threaded));
        if (serial) {
            EXPECT_EQ(serial->scene.snapshot(), threaded->scene.snapshot());
            EXPECT_EQ(serial->diagnostics, threaded->diagnostics);
        } else {
            EXPECT_EQ(serial.error(), threaded.error());
        }
        // Calls the threaded read directly, without the reader that can fall back to the whole
        // read. The comparisons above would also pass if it declined all documents; this check
        // shows which ones it really handles, since an empty optional means it declined.
        const std::optional<ParallelDocumentRead::Outcome> own = ParallelDocumentRead::read(
            test.document, limits, FixedProviders::deterministic(), RestoreCancellation::never(), {});
        EXPECT_EQ(own.has_value(), test.threaded);
    }
}

TEST(ParallelRead, RepairsDrawProvidersInElementOrder) {
    const std::string document = parallelReadDocument(400);
    const ParallelLoad threaded =
        parallelReadThreaded(document, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
    ASSERT_TRUE(threaded.has_value());
    // Ids are left out where i % 7 is 3, which is 57 of the 400 entries: 3, 10 and so on up to
    // 395. The bound of 50 below leaves a little room under that.
    std::size_t generated = 0;
    for (const DocumentDiagnostic& diagnostic : threaded->diagnostics)
        generated += diagnostic.code == DocumentDiagnosticCode::generatedElementID ? 1 : 0;
    EXPECT_GT(generated, 50U); // the comparison above then covers drawn identifiers, seeds and times
}

TEST(ParallelRead, CancelledReadsAreCancelled) {
    const std::string document = parallelReadDocument(50);
    // The callback reports cancellation from its first call, so no timing is involved.
    const RestoreCancellation cancelled([] { return true; });
    DocumentTest::Counts fewElements;
    fewElements.elements = 10;
    // The second set of limits allows 10 elements where the document has 50. Cancellation must win
    // over the refusal for the count as well as over a normal read.
    for (const ExcalidrawRestoreLimits& limits :
         {ExcalidrawRestoreLimits::defaults(), DocumentTest::limits(fewElements)}) {
        const ParallelLoad threaded = parallelReadThreaded(document, limits, cancelled);
        ASSERT_FALSE(threaded.has_value());
        EXPECT_EQ(threaded.error(), ExcalidrawCodecError::cancelled());
    }
}

TEST(ParallelRead, LayoutFollowsStringsAndNesting) {
    // The first string holds an escaped quote between two brackets. The string in the first entry
    // ends in an escaped backslash, so the quote after it really closes the string. Mistaking
    // either would shift the entries found.
    const std::string text = R"({"a":"[\"{","elements":[ {"t":"}\\"} ,{"p":[[1],[2]]}],"b":{}})";
    const std::optional<ElementsArrayLayout> layout = ElementsArrayLayout::find(text);
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->entries.size(), 2U);
    // An entry's range is half open and leaves out the spaces around it, running from the opening
    // brace to just past the closing one.
    EXPECT_EQ(text.substr(layout->entries[0].begin, layout->entries[0].end - layout->entries[0].begin),
              R"({"t":"}\\"})");
    EXPECT_EQ(text.substr(layout->entries[1].begin, layout->entries[1].end - layout->entries[1].begin),
              R"({"p":[[1],[2]]})");
    // `close` is the position of the bracket that ends the elements array itself, not one of the
    // nested brackets in the second entry.
    EXPECT_EQ(text[layout->close], ']');
    EXPECT_EQ(text.substr(layout->close + 1), R"(,"b":{}})");
}

TEST(ParallelRead, LayoutScannedInStretchesIsTheWholeScans) {
    // Long texts full of "},{" inside strings, where most guesses at an entry's start are wrong.
    std::string tricky = R"({"elements":[)";
    // Entries come to about 255 bytes each, so 5000 of them make some 1.27 million bytes, above
    // the size asserted below.
    for (int i = 0; i < 5000; ++i) {
        // The separator also closes the entry before it, so the braces only balance once the last
        // one is closed after the loop.
        tricky += i > 0 ? "}, {" : "{";
        tricky += R"("id":"t)" + std::to_string(i) + R"(","text":")";
        // Of the 40 pieces, 14 contain escaped quotes around the false boundary. A scan starting
        // in the middle of the string cannot tell from the nearest quote whether it is inside or
        // outside.
        for (int k = 0; k < 40; ++k)
            tricky += k % 3 == 0 ? R"(x\"},{\"y)" : "},{";
        tricky += R"(","p":[[1,2],{"q":"}, {"}])";
    }
    tricky += R"(}],"files":{"f":"},{"}})";
    // The third text goes on after its root has closed, with brackets that do not match. A layout
    // is still expected, and it must be the same however the scan is divided.
    const std::string documents[] = {parallelReadDocument(7000), tricky,
                                     parallelReadDocument(7000) + R"(,"after":[},{"x":1}])"};
    for (const std::string& document : documents) {
        // Catches a change to the generators that would shrink the texts and leave the scan with
        // too little to divide.
        ASSERT_GT(document.size(), std::size_t{1} << 20);
        const std::optional<ElementsArrayLayout> whole = ElementsArrayLayout::find(document);
        ASSERT_TRUE(whole.has_value());
        // Different thread counts put the borders between stretches in different places, so the
        // guesses at where an entry starts are tested at more than one set of positions.
        for (const int threadCount : {2, 3, 8}) {
            SCOPED_TRACE(threadCount);
            Executor executor(threadCount);
            EXPECT_EQ(ElementsArrayLayout::find(document, &executor), whole);
        }
    }
}

} // namespace

// `offset` counts bytes from the start of the document to the first byte of the fault, or to the
// backslash of an escaped surrogate. `location` is the path to the string that contains it, and is
// empty when the fault lies outside all strings.
TEST(DocumentRead, TextThatIsNotUTF8IsRefusedWithWhereItBreaks) {
    struct Case {
        const char* label;
        std::string bytes;
        std::size_t offset;
        std::optional<DocumentLocation> location;
    };
    // Already holds one complete entry, so the element appended to it has index 1 in the expected
    // paths.
    const std::string head = R"({"type":"excalidraw","elements":[{"id":"a","type":"rectangle"},)";
    // In the first case the bad byte follows 21 bytes of the second element: {"id":"b","text":"ok
    // and a space. A fault inside a key is placed at the object holding that key, because the key
    // itself cannot be named; hence the path ends at appState. In the pair case the first two
    // escapes form one valid character, so the offset of 25 points at the third.
    const Case cases[] = {
        {"a stray byte in an element's text", head + "{\"id\":\"b\",\"text\":\"ok \xff\"}]}",
         head.size() + 21, CodecTest::at({"elements", 1, "text"})},
        {"a cut sequence in a key", "{\"appState\":{\"th\xc3(\":1}}", 16, CodecTest::at({"appState"})},
        {"an encoded surrogate", head + "{\"groupIds\":[\"g\",\"\xed\xa0\x80\"]}]}", head.size() + 18,
         CodecTest::at({"elements", 1, "groupIds", 1})},
        {"a lone leading surrogate", R"({"source":"x\ud800y"})", 12, CodecTest::at({"source"})},
        {"a lone trailing surrogate after a pair", R"({"k\n":{"v":"\ud83d\ude00\udc00"}})", 25,
         CodecTest::at({"k\n", "v"})},
        {"a byte outside every string", "{\"k\":1}\xff", 7, std::nullopt},
        // Whichever byte stops the parse, both reads name the document's first encoding fault.
        {"a control character before the fault, in an earlier element",
         R"({"type":"excalidraw","elements":[{"id":"a)" + std::string(1, '\0') + R"("},{"id":"b","text":")" +
             "\xad\"}]}",
         63, CodecTest::at({"elements", 1, "text"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ExcalidrawCodecError expected = ExcalidrawCodecError::malformedText(c.offset, c.location);
        const ParallelLoad serial =
            parallelReadSerially(c.bytes, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
        // Reading error() from a result that holds a value is undefined, so the failure is
        // asserted first.
        ASSERT_FALSE(serial.has_value());
        EXPECT_EQ(serial.error(), expected) << DocumentTest::describe(serial.error());
        const ParallelLoad threaded =
            parallelReadThreaded(c.bytes, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
        ASSERT_FALSE(threaded.has_value());
        EXPECT_EQ(threaded.error(), expected) << DocumentTest::describe(threaded.error());
    }
    // Text broken before the fault leaves its path to chance; the two reads still agree on it.
    const std::string broken = R"({"type":"excalidraw","elements":[{"id":"a","k{"x":"y\"}}}
,{"id":"b","text":")" + std::string("\xff\"}]}");
    const ParallelLoad serial =
        parallelReadSerially(broken, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
    const ParallelLoad threaded =
        parallelReadThreaded(broken, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
    ASSERT_FALSE(serial.has_value());
    ASSERT_FALSE(threaded.has_value());
    // Only the offset is compared with a known value. The path is checked solely by comparing the
    // two errors with each other.
    EXPECT_EQ(serial.error().byteOffset(), broken.find('\xff'));
    EXPECT_EQ(threaded.error(), serial.error()) << DocumentTest::describe(threaded.error());
}

TEST(ParallelRead, TextGivenBackAsItIsReadStillSaysWhereItBreaks) {
    // A document large enough that its text goes back to the system behind the batches parsed, with a
    // stray byte in a text far into it: whichever batches are parsed first, the offset is the byte's.
    SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::older);
    // Larger than the five megabytes named above as the size from which text is given back during
    // the read.
    options.minimumBytes = std::size_t{6} << 20;
    std::string document = SyntheticDocument::text(options);
    const std::size_t text = document.find("\"text\": \"", document.size() * 4 / 5);
    ASSERT_NE(text, std::string::npos);
    // The pattern is 9 bytes long, including the space and the opening quote, so this is the first
    // byte of the text's value.
    const std::size_t stray = text + 9;
    // 0xff does not occur in valid UTF-8. Overwriting a byte instead of inserting one leaves the
    // length and the other offsets as they were.
    document[stray] = '\xff';
    // The order in which the threads finish can differ from run to run, so repeating the read
    // gives other orders a chance to occur.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        const ParallelLoad threaded =
            parallelReadThreaded(document, ExcalidrawRestoreLimits::defaults(), RestoreCancellation::never());
        ASSERT_FALSE(threaded.has_value());
        // The error here is expected to carry the offset alone, without the path that the small
        // documents above also get.
        EXPECT_EQ(threaded.error(), ExcalidrawCodecError::malformedText(stray, std::nullopt))
            << DocumentTest::describe(threaded.error());
    }
}

} // namespace vantiro
