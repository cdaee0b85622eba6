/*
 * Checks that restore limits scanned with the help of facts gathered during parsing give the same
 * answer as scans that walk the finished tree. Each document text is parsed once into a tree and
 * its facts; both scan routes then run over that result under the same limits, and their outcomes
 * and cancellation poll counts are compared. A second test pins the facts themselves for small
 * documents. The helpers share no state, so each run starts with a fresh poll count.
 */
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <utility>

namespace vantiro {

namespace {

using DocumentTest::describe;

struct Parsed {
    JSONValue root;
    DocumentTreeFacts facts;
};

// The facts are taken from the builder after decoding, by moving from it, so a builder serves one
// text here. A failed decode is recorded without ending the test, and a default value takes the
// place of the root.
Parsed parse(const std::string& text) {
    DocumentTreeBuilder builder;
    std::expected<JSONValue, JSONValueError> root = builder.decode(text, JSONValue::Limits::defaults());
    EXPECT_TRUE(root.has_value()) << text;
    return Parsed{root ? std::move(*root) : JSONValue(), std::move(builder).facts()};
}

// The outcome of a scan and how often it asked the cancellation, which answers true from the given poll
// on (never when 0).
struct Outcome {
    std::string result;
    int polls = 0;
    bool operator==(const Outcome&) const = default;
};

// The callback counts into the local outcome by reference, so the scan has to be done asking
// before this returns. With cancelFrom 3, polls 1 and 2 answer false and every later one answers
// true.
template <typename Scan> Outcome run(int cancelFrom, Scan scan) {
    Outcome outcome;
    const RestoreCancellation cancellation([&outcome, cancelFrom] {
        ++outcome.polls;
        return cancelFrom > 0 && outcome.polls >= cancelFrom;
    });
    const std::expected<void, ExcalidrawCodecError> scanned = scan(cancellation);
    outcome.result = scanned ? "passed" : describe(scanned.error());
    return outcome;
}

// Strings are scanned before counts and the first failure ends the run, so an overlong string is
// reported ahead of too many points. The root has to be an object, because the counts scan
// receives the dereferenced asObject.
Outcome treeScans(const ExcalidrawRestoreLimits& limits, const JSONValue& root, int cancelFrom) {
    return run(cancelFrom,
               [&](const RestoreCancellation& cancellation) -> std::expected<void, ExcalidrawCodecError> {
                   if (auto done = ExcalidrawRestoreLimitScans::scanStrings(limits, root, DocumentLocation(),
                                                                            cancellation);
                       !done)
                       return done;
                   return ExcalidrawRestoreLimitScans::scanCounts(limits, *root.asObject(), cancellation);
               });
}

Outcome documentScans(const ExcalidrawRestoreLimits& limits, const Parsed& parsed, int cancelFrom) {
    return run(cancelFrom, [&](const RestoreCancellation& cancellation) {
        return ExcalidrawRestoreLimitScans::scanDocument(limits, parsed.root, parsed.facts, cancellation);
    });
}

TEST(DocumentTreeFacts, ScansFromTheParseAnswerAsTheTreeScansDoPollForPoll) {
    // Small enough for short texts to cross: lists of 2 and 3 points respect the 3 per element but
    // total 5 against 4, two pairs of pressures total 4 against 3, and 0123456789abc has 13 bytes
    // against 12.
    const ExcalidrawRestoreLimits small = DocumentTest::limits({.elements = 3,
                                                                .pointsPerElement = 3,
                                                                .totalPoints = 4,
                                                                .pressuresPerElement = 2,
                                                                .totalPressures = 3,
                                                                .stringBytes = 12});
    struct Case {
        const char* label;
        std::string text;
        // The table expects false where a key is repeated or an element key is not ASCII. The
        // outcomes must still agree in those cases.
        bool exact;
    };
    const Case cases[] = {
        {"every kind of element", CodecTest::fixture("documents/every-kind.json"), true},
        {"repairs", CodecTest::fixture("documents/repairs.json"), true},
        {"no elements", R"({"type":"excalidraw"})", true},
        {"elements not an array", R"({"elements":{"points":[[0,0],[1,1],[2,2],[3,3]]}})", true},
        {"entries of every kind",
         R"({"elements":[7,"s",null,[[1,2],[3,4],[5,6],[7,8]],{"points":{"a":[1,2,3,4]}},{"points":[[0,0]],"k":[[1,1],[2,2],[3,3],[4,4]]},{"pressures":[0.5,0.5]}]})",
         true},
        {"points past the element limit", R"({"elements":[{"points":[[0,0],[1,1],[2,2],[3,3]]}]})", true},
        {"points past the total", R"({"elements":[{"points":[[0,0],[1,1]]},{"points":[[0,0],[1,1],[2,2]]}]})",
         true},
        {"pressures past the total", R"({"elements":[{"pressures":[1,1]},{"pressures":[1,1]}]})", true},
        {"too many elements", R"({"elements":[{},{},{},{}]})", true},
        {"a long string", R"({"elements":[{"points":[[0,0],[1,1],[2,2],[3,3]]}],"a":"0123456789abc"})", true},
        {"a long key", R"({"elements":[],"b":{"0123456789abc":1}})", true},
        {"a repeated element key: the last one counts",
         R"({"elements":[{"points":[[0,0],[1,1],[2,2],[3,3]],"points":{}}]})", false},
        {"a repeated key hiding a long string", R"({"elements":[],"a":"0123456789abc","a":1})", false},
        {"a repeated key hiding containers", R"({"elements":[],"a":[[1],{}],"a":2})", false},
        {"repeated elements", R"({"elements":[{},{},{},{}],"elements":[]})", false},
        {"a key that is not ASCII", R"({"elements":[{"pöints":[[0,0],[1,1],[2,2],[3,3]]}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Parsed parsed = parse(c.text);
        EXPECT_EQ(parsed.facts.exact, c.exact);
        for (const ExcalidrawRestoreLimits& limits : {ExcalidrawRestoreLimits::defaults(), small}) {
            // The uncancelled run also tells how many polls there are to cancel at. If it made 4,
            // k runs from 1 to 4, and each k must leave both routes with the same result and
            // count.
            const Outcome expected = treeScans(limits, parsed.root, 0);
            EXPECT_EQ(documentScans(limits, parsed, 0), expected);
            // Cancelled at any of those polls, both give up at the same one.
            for (int k = 1; k <= expected.polls; ++k)
                EXPECT_EQ(documentScans(limits, parsed, k), treeScans(limits, parsed.root, k)) << k;
        }
    }
}

TEST(DocumentTreeFacts, CountTheLongestStringContainersAndEachEntry) {
    const Parsed parsed = parse(
        R"({"elements":[{"points":[[0,0],[1,1]],"pressures":[1]},5,{"points":"no"}],"k":{"kéy":"abcdefghijk"}})");
    EXPECT_TRUE(parsed.facts.exact); // only the root's and the elements' keys need to be ASCII
    // The value abcdefghijk has 11 bytes; the longest key, pressures, has 9.
    EXPECT_EQ(parsed.facts.longestString, 11U);
    // The root, the elements array, two element objects, the points array with its two pairs, the
    // pressures array and the object under k make nine.
    EXPECT_EQ(parsed.facts.containers, 9U);
    // An entry that is not an object still takes its place, so positions match the array: the
    // number 5 gives false and zeros. A string under points counts as no points.
    EXPECT_EQ(parsed.facts.elements,
              (std::vector<ElementEntryCounts>{{true, 2, 1}, {false, 0, 0}, {true, 0, 0}}));
    // An object under elements has no entries to count, which is reported as no list at all rather
    // than an empty one.
    EXPECT_EQ(parse(R"({"elements":{}})").facts.elements, std::nullopt);
}

} // namespace

} // namespace vantiro
