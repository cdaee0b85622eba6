/*
 * Checks which stored keys each key set claims and how those sets decide what counts as an extra
 * property. A key claimed by none of the excluded sets is carried along instead of being lost. The
 * exclusion is tested in two forms, with a list of sets and with a bit mask over the stored
 * fields.
 */
#include "DrawPersistence/Elements/ElementKeySet.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace CodecTest;

// Every key is tried against all four sets, so a key that slips into a wrong set fails as well.
// "points" belongs to both linear and freeDraw. Matching is exact: "Points", "ids" and the empty
// key belong to none.
TEST(ElementKeys, EachKeyBelongsExactlyToItsSets) {
    struct Case {
        const char* key;
        bool common, linear, freeDraw, text;
    };
    const Case cases[] = {
        {.key = "id", .common = true, .linear = false, .freeDraw = false, .text = false},
        {.key = "x", .common = true, .linear = false, .freeDraw = false, .text = false},
        {.key = "backgroundColor", .common = true, .linear = false, .freeDraw = false, .text = false},
        {.key = "isDeleted", .common = true, .linear = false, .freeDraw = false, .text = false},
        {.key = "points", .common = false, .linear = true, .freeDraw = true, .text = false},
        {.key = "elbowed", .common = false, .linear = true, .freeDraw = false, .text = false},
        {.key = "polygon", .common = false, .linear = true, .freeDraw = false, .text = false},
        {.key = "simulatePressure", .common = false, .linear = false, .freeDraw = true, .text = false},
        {.key = "strokeOptions", .common = false, .linear = false, .freeDraw = true, .text = false},
        {.key = "baseline", .common = false, .linear = false, .freeDraw = false, .text = true},
        {.key = "containerId", .common = false, .linear = false, .freeDraw = false, .text = true},
        {.key = "Points", .common = false, .linear = false, .freeDraw = false, .text = false},
        {.key = "ids", .common = false, .linear = false, .freeDraw = false, .text = false},
        {.key = "", .common = false, .linear = false, .freeDraw = false, .text = false},
        {.key = "strokeSharpness", .common = false, .linear = false, .freeDraw = false, .text = false},
        {.key = "lastCommittedPoint", .common = false, .linear = false, .freeDraw = false, .text = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ElementKeySet::common().contains(c.key), c.common);
        EXPECT_EQ(ElementKeySet::linear().contains(c.key), c.linear);
        EXPECT_EQ(ElementKeySet::freeDraw().contains(c.key), c.freeDraw);
        EXPECT_EQ(ElementKeySet::text().contains(c.key), c.text);
    }
    EXPECT_TRUE(ElementKeySet::binding().contains("fixedPoint"));
    EXPECT_FALSE(ElementKeySet::binding().contains("points"));
}

// A key is left out only if an excluded set names it. "text" therefore counts as extra when
// reading a linear element, and "points" when reading a text.
TEST(ElementKeys, ExtraPropertiesLeaveOutTheExcludedSetsOnly) {
    const JSONObject stored = object(R"({"id":"a","points":[],"text":"t","future":1,"pressures":[]})");
    EXPECT_EQ(extraProperties(stored, {&ElementKeySet::common(), &ElementKeySet::linear()}),
              object(R"({"text":"t","future":1,"pressures":[]})"));
    EXPECT_EQ(extraProperties(stored, {&ElementKeySet::common(), &ElementKeySet::text()}),
              object(R"({"points":[],"future":1,"pressures":[]})"));
    const ElementKeys::StoredElementFields fields(stored);
    // "pressures" disappears here but stayed above, because only the freeDraw set claims it along
    // with "points".
    EXPECT_EQ(fields.extraProperties(ElementKeys::common | ElementKeys::freeDraw),
              object(R"({"text":"t","future":1})"));
    EXPECT_EQ(fields.extraProperties(ElementKeys::common | ElementKeys::freeDraw | ElementKeys::text),
              object(R"({"future":1})"));
    // An empty mask excludes nothing, so the whole object comes back, known keys included.
    EXPECT_EQ(fields.extraProperties(0), stored);
    EXPECT_EQ(text(*fields.find("text")), R"("t")");
    // "width" is a known key, but this object does not store it, so the lookup gives null.
    // "future" is in no set and is still found.
    EXPECT_EQ(fields.find("width"), nullptr);
    EXPECT_EQ(text(*fields.find("future")), "1");
}

} // namespace vantiro
