/*
 * Checks the value type that wraps a raw order key: what it accepts, how it compares and hashes,
 * and how it hands key generation to the algebra. Construction is more lenient than generation, so
 * a value can hold text that the algebra later refuses as a bound. The tests use this to reach the
 * error paths. Bounds are passed as pointers, with null for an open side, and results come back as
 * wrapped keys or as the algebra's errors.
 */
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"

#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "tests/DrawModel/FractionalIndex/FractionalIndexTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// Dereferences without a check, so the text must not be empty, the one input that make refuses.
FractionalIndex index(const char* rawValue) {
    return *FractionalIndex::make(rawValue);
}

// Unwraps the keys in order, so that a whole list can be compared with plain strings.
std::vector<std::string> rawValues(const std::vector<FractionalIndex>& keys) {
    std::vector<std::string> values;
    for (const FractionalIndex& key : keys)
        values.push_back(key.rawValue());
    return values;
}

} // namespace

// A space and "a00" are both refused by the algebra as order keys, yet they are kept here
// unchanged.
TEST(FractionalIndex, MakeRefusesOnlyTheEmptyString) {
    EXPECT_FALSE(FractionalIndex::make("").has_value());
    ASSERT_TRUE(FractionalIndex::make(" ").has_value());
    EXPECT_EQ(FractionalIndex::make(" ")->rawValue(), " ");
    // Digits are the algebra's concern, not the value's.
    EXPECT_EQ(FractionalIndex::make("a00")->rawValue(), "a00");
}

TEST(FractionalIndex, OrdersByRawText) {
    struct Case {
        const char* label;
        const char* lower;
        const char* upper;
    };
    // In ASCII numerals come before upper-case letters and those before lower-case ones, so "a09"
    // sorts below "a0A" and "Zz" below "a0". The last row has a byte of 0xC3 where its neighbour
    // has 'z' (0x7A), so it sorts above.
    const Case cases[] = {
        {"fraction after its integer", "a0", "a0V"},
        {"fraction before the next integer", "a0V", "a1"},
        {"shorter integer part first", "a1", "b00"},
        {"upper-case head below lower-case head", "Zz", "a0"},
        {"upper case before lower case", "A", "a"},
        {"digits before letters", "a09", "a0A"},
        {"prefix first", "a0V", "a0V1"},
        {"ASCII before other text", "a0z", "a0\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FractionalIndex lower = index(c.lower);
        const FractionalIndex upper = index(c.upper);
        // Each operator is tried, in both directions where it matters, so that none of them can
        // disagree with the others about the same pair.
        EXPECT_TRUE(lower < upper);
        EXPECT_TRUE(lower <= upper);
        EXPECT_TRUE(upper > lower);
        EXPECT_TRUE(upper >= lower);
        EXPECT_FALSE(upper < lower);
        EXPECT_FALSE(lower == upper);
    }
}

TEST(FractionalIndex, EqualKeysAreNeitherSmallerNorGreaterAndHashAlike) {
    const FractionalIndex key = index("a0V");
    const FractionalIndex same = index("a0V");
    EXPECT_TRUE(key == same);
    EXPECT_FALSE(key < same);
    EXPECT_FALSE(key > same);
    EXPECT_TRUE(key <= same && key >= same);
    EXPECT_EQ(std::hash<FractionalIndex>{}(key), std::hash<FractionalIndex>{}(same));
    // Unequal keys may share a hash in general; this checks only that the hash tells this one pair
    // apart.
    EXPECT_NE(std::hash<FractionalIndex>{}(key), std::hash<FractionalIndex>{}(index("a0G")));
}

TEST(FractionalIndex, BetweenWrapsTheAlgebra) {
    const FractionalIndex a0 = index("a0");
    const FractionalIndex a1 = index("a1");
    // A value that make accepts but the algebra rejects, used below as an invalid bound.
    const FractionalIndex blank = index(" ");
    using Result = std::expected<FractionalIndex, FractionalIndexError>;
    struct Case {
        const char* label;
        // Null means that the side is open. The pointers refer to the local keys above, which
        // outlive the table.
        const FractionalIndex* lower;
        const FractionalIndex* upper;
        Result between;
    };
    const Case cases[] = {
        {"open on both sides", nullptr, nullptr, index("a0")},
        {"after a key", &a0, nullptr, index("a1")},
        {"before a key", nullptr, &a0, index("Zz")},
        {"inside a gap", &a0, &a1, index("a0V")},
        {"reversed bounds", &a1, &a0, std::unexpected(FractionalIndexError::invalidBoundOrder("a1", "a0"))},
        {"key that is not a valid order key", &blank, nullptr,
         std::unexpected(FractionalIndexError::invalidOrderKey(" "))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result between = FractionalIndex::between(c.lower, c.upper);
        // Both results must be in the same state before either is read, because the lines below
        // take the value or the error from both.
        ASSERT_EQ(between.has_value(), c.between.has_value());
        if (between) {
            // Compares raw text, which is stricter than key equality: two spellings of the same
            // characters count as equal keys.
            EXPECT_EQ(between->rawValue(), c.between->rawValue());
        } else
            EXPECT_EQ(between.error(), c.between.error());
    }
}

TEST(FractionalIndex, KeysAscendStrictlyInsideTheBounds) {
    const FractionalIndex a0 = index("a0");
    const FractionalIndex a1 = index("a1");
    // A long run of top digits leaves little room below "a1", so keys above this bound have to
    // grow longer still.
    const FractionalIndex deep = index("a0zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzV");
    struct Case {
        const char* label;
        const FractionalIndex* lower;
        const FractionalIndex* upper;
    };
    const Case cases[] = {
        {"open on both sides", nullptr, nullptr}, {"after a key", &a0, nullptr},
        {"before a key", nullptr, &a0},           {"inside a gap", &a0, &a1},
        {"above a deep key", &deep, &a1},
    };
    for (const Case& c : cases) {
        // Count 0 must succeed with an empty list, in which case the loop below does nothing.
        // Count 1 has no neighbours to compare, so only the bounds constrain it.
        for (int count : {0, 1, 2, 1000}) {
            SCOPED_TRACE(std::string(c.label) + ", count " + std::to_string(count));
            const auto keys = FractionalIndex::keys(c.lower, c.upper, count);
            ASSERT_TRUE(keys.has_value()) << ::testing::PrintToString(keys.error());
            ASSERT_EQ(keys->size(), static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < keys->size(); ++i) {
                EXPECT_TRUE(FractionalIndexAlgebra::isValidOrderKey((*keys)[i].rawValue()));
                if (i > 0) {
                    // Uses the ordering of the wrapped type, so generation and comparison are
                    // shown to agree with each other.
                    EXPECT_LT((*keys)[i - 1], (*keys)[i]);
                }
                if (c.lower) {
                    EXPECT_LT(*c.lower, (*keys)[i]);
                }
                if (c.upper) {
                    EXPECT_LT((*keys)[i], *c.upper);
                }
            }
        }
    }
}

TEST(FractionalIndex, KeysMatchTheAlgebraAndShareItsErrors) {
    const FractionalIndex a0 = index("a0");
    const FractionalIndex a1 = index("a1");
    // Make accepts this key although its fraction ends in zero, so the fault surfaces only when
    // the algebra validates the bound.
    const FractionalIndex bad = index("a00");

    // The same five keys as the algebra gives for this gap, in the same order.
    const auto five = FractionalIndex::keys(&a0, &a1, 5);
    ASSERT_TRUE(five.has_value());
    EXPECT_EQ(rawValues(*five), (std::vector<std::string>{"a08", "a0G", "a0V", "a0d", "a0l"}));

    const auto negative = FractionalIndex::keys(&a0, &a1, -3);
    ASSERT_FALSE(negative.has_value());
    EXPECT_EQ(negative.error(), FractionalIndexError::invalidCount(-3));

    // The count is checked before the bounds, so the invalid lower key goes unmentioned.
    const auto negativeWithBadBound = FractionalIndex::keys(&bad, nullptr, -1);
    ASSERT_FALSE(negativeWithBadBound.has_value());
    EXPECT_EQ(negativeWithBadBound.error(), FractionalIndexError::invalidCount(-1));

    // Asking for no keys succeeds without the bounds being validated.
    const auto noneWithBadBound = FractionalIndex::keys(&bad, nullptr, 0);
    ASSERT_TRUE(noneWithBadBound.has_value());
    EXPECT_TRUE(noneWithBadBound->empty());

    // With a positive count the bound is finally examined and its error is passed on.
    const auto badBound = FractionalIndex::keys(&bad, nullptr, 2);
    ASSERT_FALSE(badBound.has_value());
    EXPECT_EQ(badBound.error(), FractionalIndexError::invalidOrderKey("a00"));
}

TEST(FractionalIndexError, EqualOnlyForTheSameCaseAndPayload) {
    using Error = FractionalIndexError;
    EXPECT_EQ(Error::invalidOrderKey("a00"), Error::invalidOrderKey("a00"));
    EXPECT_NE(Error::invalidOrderKey("a00"), Error::invalidOrderKey("b1"));
    EXPECT_EQ(Error::invalidBoundOrder("a1", "a0"), Error::invalidBoundOrder("a1", "a0"));
    // The two bounds are not interchangeable: the same texts in swapped positions make a different
    // error.
    EXPECT_NE(Error::invalidBoundOrder("a1", "a0"), Error::invalidBoundOrder("a0", "a1"));
    EXPECT_NE(Error::invalidCount(-1), Error::invalidCount(-2));
    // All the texts are empty, so only the kind of error can make these two unequal.
    EXPECT_NE(Error::invalidOrderKey(""), Error::invalidBoundOrder("", ""));
}

// The two spellings differ in bytes but stand for the same characters, so they must count as one
// key.
TEST(FractionalIndex, ComposedAndDecomposedSpellingsAreOneKey) {
    const auto composed = FractionalIndex::make("a\xC3\xA9");    // a, e with acute
    const auto decomposed = FractionalIndex::make("ae\xCC\x81"); // a, e, combining acute
    ASSERT_TRUE(composed && decomposed);
    EXPECT_EQ(*composed, *decomposed);
    // The ordering must agree with equality: if either were smaller, a sorted container would hold
    // both spellings as separate keys.
    EXPECT_FALSE(*composed < *decomposed || *decomposed < *composed);
    EXPECT_EQ(std::hash<FractionalIndex>{}(*composed), std::hash<FractionalIndex>{}(*decomposed));
}

} // namespace vantiro
