/*
 * Checks the limits on restored documents, both through a full load and through the two scans
 * called directly. The load tests pair a text exactly at a limit with one just above it and
 * compare the whole error: kind, limit, observed value and location. The scan tests cover what a
 * complete load shows less clearly, namely which violation is reported first, what counts as an
 * entry and how often cancellation is polled. Small helpers generate the texts, so that each size
 * follows from a number.
 */
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "tests/DrawPersistence/DocumentTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantiro {

namespace {

using CodecTest::at;
using DocumentTest::describe;
using DocumentTest::exceeded;
using Kind = ExcalidrawRestoreLimitKind;

// For 3 this gives [[0,0],[1,1],[2,2]], and for 0 an empty array.
std::string pointsText(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::string("[") + std::to_string(i) + "," + std::to_string(i) + "]";
    return out + "]";
}

// Produces the given number of equal values; only their count matters to the limits.
std::string pressures(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += i ? ",0.5" : "0.5";
    return out + "]";
}

// Holds just a type and points, which is enough for a document to load.
std::string line(int pointCount) {
    return R"({"type":"line","points":)" + pointsText(pointCount) + "}";
}

// A stroke with as many points as pressures, so that only the pressure counts differ between rows.
std::string inkText(int pointCount, int pressureCount) {
    return R"({"type":"freedraw","simulatePressure":false,"points":)" + pointsText(pointCount) +
           R"(,"pressures":)" + pressures(pressureCount) + "}";
}

// Takes the elements as comma-separated text, so an empty string gives an empty list.
std::string document(const std::string& elements) {
    return R"({"type":"excalidraw","elements":[)" + elements + "]}";
}

// With 0 the value is a bare number inside the object; each further array moves that number one
// level deeper.
std::string nested(int arrays) {
    return R"({"k":)" + std::string(arrays, '[') + "0" + std::string(arrays, ']') + "}";
}

TEST(RestoreLimits, EachLimitHoldsAtItsValueAndFailsOneAbove) {
    // Small limits so that the documents stay small; every other limit is far from being reached.
    const ExcalidrawRestoreLimits limits = DocumentTest::limits({.documentBytes = 4096,
                                                                 .elements = 3,
                                                                 .pointsPerElement = 4,
                                                                 .totalPoints = 6,
                                                                 .pressuresPerElement = 4,
                                                                 .totalPressures = 6,
                                                                 .stringBytes = 16,
                                                                 .nestingDepth = 8});
    // `atLimit` must load and `aboveLimit` must fail with exactly `expected`. A row should break
    // one limit only, or the error would depend on which check runs first.
    struct Case {
        const char* label;
        std::string atLimit;
        std::string aboveLimit;
        ExcalidrawCodecError expected;
    };
    // The totals are tested with elements that each stay within their own limit of 4: 3 + 3 points
    // load, 3 + 4 = 7 exceed the total of 6, and the error points at the second element, where the
    // sum goes over. In the byte case, eight two-byte characters and one "a" make 17 bytes but
    // only 9 characters.
    const Case cases[] = {
        {"document bytes", "{}" + std::string(4094, ' '), "{}" + std::string(4095, ' '),
         exceeded(Kind::documentBytes, 4096, 4097)},
        {"oversize input is refused before it is parsed", "{}", std::string(4097, '!'),
         exceeded(Kind::documentBytes, 4096, 4097)},
        // The top object is at depth 1 and scalars count: six arrays put the 0 at depth 8.
        {"nesting depth", nested(6), nested(7), exceeded(Kind::nestingDepth, 8, 9)},
        {"string value", R"({"k":")" + std::string(16, 's') + R"("})",
         R"({"k":")" + std::string(17, 's') + R"("})", exceeded(Kind::stringBytes, 16, 17, at({"k"}))},
        {"key, reported at its object", R"({")" + std::string(16, 'k') + R"(":1})",
         R"({")" + std::string(17, 'k') + R"(":1})", exceeded(Kind::stringBytes, 16, 17, at({}))},
        {"string bytes, not characters", R"({"k":")" + std::string(8 * 2, 'x') + R"("})",
         R"({"k":")" + std::string("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9") + R"(a"})",
         exceeded(Kind::stringBytes, 16, 17, at({"k"}))},
        {"element count", document("{},{},{}"), document("{},{},{},{}"),
         exceeded(Kind::elementCount, 3, 4, at({"elements"}))},
        {"points of one element", document(line(4)), document(line(5)),
         exceeded(Kind::pointsPerElement, 4, 5, at({"elements", 0, "points"}))},
        {"points in all", document(line(3) + "," + line(3)), document(line(3) + "," + line(4)),
         exceeded(Kind::totalPoints, 6, 7, at({"elements", 1, "points"}))},
        {"pressures of one element", document(inkText(4, 4)), document(inkText(4, 5)),
         exceeded(Kind::pressuresPerElement, 4, 5, at({"elements", 0, "pressures"}))},
        {"pressures in all", document(inkText(2, 3) + "," + inkText(3, 3)),
         document(inkText(2, 3) + "," + inkText(3, 4)),
         exceeded(Kind::totalPressures, 6, 7, at({"elements", 1, "pressures"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Shows that the limit itself is still allowed, so a check that refused equal values would
        // fail here.
        EXPECT_EQ(describe(DocumentTest::load(c.atLimit, limits)), "loaded");
        const DocumentTest::Load above = DocumentTest::load(c.aboveLimit, limits);
        // The error may only be read when the load has failed, so a success has to stop the test
        // first.
        ASSERT_FALSE(above.has_value());
        EXPECT_EQ(above.error(), c.expected) << describe(above.error());
    }
}

TEST(RestoreLimits, DefaultDepthAndSizeAreRefusedAsThemselves) {
    // 65 levels under the default limit of 64, whatever else is wrong with the text.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    // The text is an array and not a document object, so it would be refused for its content as
    // well; the depth must be the reason given.
    EXPECT_EQ(DocumentTest::load(deep).error(), exceeded(Kind::nestingDepth, 64, 65));
    // One byte more than 64 MiB, all of it blanks. There is no JSON value in it, so the expected
    // size error also shows that size is judged before content.
    const std::string huge(64 * 1024 * 1024 + 1, ' ');
    EXPECT_EQ(DocumentTest::load(huge).error(), exceeded(Kind::documentBytes, 67108864, 67108865));
}

TEST(RestoreLimitScans, StringScanReportsTheFirstViolationInKeyOrder) {
    // "elements" and "appState" are exactly 8 bytes long.
    const ExcalidrawRestoreLimits limits = DocumentTest::limits({.stringBytes = 8});
    // `observed` is the byte length of the string that must be reported, which helps to tell two
    // violations in the same text apart.
    struct Case {
        const char* label;
        const char* json;
        DocumentLocation location;
        std::int64_t observed;
    };
    // In the first case "b" holds 10 bytes and "a" holds 9, so an observed value of 9 can only
    // come from "a". In the last case the key has 9 bytes and its value 11, so 9 means that the
    // key was checked first.
    const Case cases[] = {
        {"the key that sorts first wins, whatever the file order", R"({"b":"xxxxxxxxxx","a":"yyyyyyyyy"})",
         at({"a"}), 9},
        {"a key of appState is reported at appState", R"({"appState":{"kkkkkkkkk":1}})", at({"appState"}), 9},
        {"a string inside points", R"({"elements":[{"points":[[0,0],[1,1],"xxxxxxxxx"]}]})",
         at({"elements", 0, "points", 2}), 9},
        {"a key is checked before its value", R"({"kkkkkkkkk":"vvvvvvvvvvv"})", at({}), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The empty location stands for the top of the document, and the reported path is built
        // from there.
        const auto scanned = ExcalidrawRestoreLimitScans::scanStrings(
            limits, CodecTest::json(c.json), DocumentLocation(), RestoreCancellation::never());
        ASSERT_FALSE(scanned.has_value());
        EXPECT_EQ(scanned.error(), exceeded(Kind::stringBytes, 8, c.observed, c.location))
            << describe(scanned.error());
    }
    // Key and first value are exactly 8 bytes long and must pass; the number, the null and the
    // boolean have no string length to check.
    EXPECT_TRUE(ExcalidrawRestoreLimitScans::scanStrings(
        limits, CodecTest::json(R"({"abcdefgh":["stuvwxyz",1,null,true]})"), DocumentLocation(),
        RestoreCancellation::never()));
}

TEST(RestoreLimitScans, CountScanCountsOnlyArraysOfObjectEntries) {
    // With limits of 1, anything wrongly counted as two or more points or pressures would make the
    // scan fail.
    const ExcalidrawRestoreLimits limits =
        DocumentTest::limits({.pointsPerElement = 1, .pressuresPerElement = 1});
    // None of these may be counted: `elements` that is absent, `elements` that is an object, an
    // entry that is a plain string, `points` that is an object with two members, and `pressures`
    // that is a string.
    const char* const passing[] = {
        R"({})",
        R"({"elements":{"a":[1,2,3]}})",
        R"({"elements":["points",{"points":{"a":1,"b":2}},{"pressures":"long text"}]})",
    };
    for (const char* json : passing) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(ExcalidrawRestoreLimitScans::scanCounts(limits, CodecTest::object(json),
                                                            RestoreCancellation::never()));
    }
}

TEST(RestoreLimitScans, ElevenFullElementsBreakTheDefaultTotalAtTheEleventh) {
    std::string elements;
    // Each element stays within the limit for one element, so that only the total can be exceeded.
    const std::string full = R"({"points":)" + pointsText(10000) + "}";
    for (int i = 0; i < 11; ++i)
        elements += (i ? "," : "") + full;
    const auto scanned = ExcalidrawRestoreLimitScans::scanCounts(
        ExcalidrawRestoreLimits::defaults(), CodecTest::object(R"({"elements":[)" + elements + "]}"),
        RestoreCancellation::never());
    ASSERT_FALSE(scanned.has_value());
    // Ten elements reach 100000 exactly, which is allowed. The observed value is 110000 and not
    // 100001, because the eleventh array is added as a whole before the comparison.
    EXPECT_EQ(scanned.error(), exceeded(Kind::totalPoints, 100000, 110000, at({"elements", 10, "points"})));
}

TEST(RestoreLimitScans, PollTheCancellationPerContainerAndPerEntry) {
    // Counted polls: the string scan asks once per array and object, the count scan once and then once
    // per element entry.
    int polls = 0;
    // Returning false lets the scan run to its end, so the counter holds the number of polls for a
    // complete pass. It is reset before the second scan.
    const RestoreCancellation counting([&polls] {
        ++polls;
        return false;
    });
    // The 7 is an entry but not a container, so it tells the two ways of counting apart.
    const JSONValue root = CodecTest::json(R"({"elements":[{"points":[[0,0]]},7],"k":{}})");
    ASSERT_TRUE(ExcalidrawRestoreLimitScans::scanStrings(ExcalidrawRestoreLimits::defaults(), root,
                                                         DocumentLocation(), counting));
    EXPECT_EQ(polls, 6); // root, elements, element 0, its points, the point, "k"
    polls = 0;
    ASSERT_TRUE(ExcalidrawRestoreLimitScans::scanCounts(ExcalidrawRestoreLimits::defaults(), *root.asObject(),
                                                        counting));
    // One poll at the start and one for each of the two entries, including the 7, which is no
    // object.
    EXPECT_EQ(polls, 3);

    // Asks to stop at the first poll, so both scans must return the cancellation error even though
    // the document breaks no limit.
    const RestoreCancellation cancelled([] { return true; });
    EXPECT_EQ(ExcalidrawRestoreLimitScans::scanStrings(ExcalidrawRestoreLimits::defaults(), root,
                                                       DocumentLocation(), cancelled)
                  .error(),
              ExcalidrawCodecError::cancelled());
    EXPECT_EQ(ExcalidrawRestoreLimitScans::scanCounts(ExcalidrawRestoreLimits::defaults(), *root.asObject(),
                                                      cancelled)
                  .error(),
              ExcalidrawCodecError::cancelled());
}

} // namespace

} // namespace vantiro
