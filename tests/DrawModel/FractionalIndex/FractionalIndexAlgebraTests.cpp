/*
 * Pins down the arithmetic on order keys, from single digits up to long runs of generated keys. A
 * key is an integer part, whose head character fixes its length, followed by an optional fraction
 * that may not end in zero. The tests build up in that order: integer length, validation, stepping
 * an integer part, the midpoint of two fractions, then one key or several between two bounds. Most
 * are tables whose expected outcome is either a value or an exact error, so they also fix which
 * check reports first. Plain string comparison is the order that generated keys must satisfy.
 */
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"

#include "tests/DrawModel/FractionalIndex/FractionalIndexTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace {

using Error = FractionalIndexError;
using Bound = std::optional<std::string>;
template <typename T> using Result = std::expected<T, Error>;

// Copied into strings so that the tables can append fractions and cut substrings from the two
// limits.
const std::string smallest(FractionalIndexAlgebra::smallestInteger);
const std::string largest(FractionalIndexAlgebra::largestInteger);

// Wraps an expected key as a success, so that table rows can hold a key or an error in the same
// column.
Result<std::string> key(std::string text) {
    return text;
}
Result<std::vector<std::string>> keys(std::vector<std::string> list) {
    return list;
}
// Returns the bare unexpected wrapper, which converts to a Result of any value type. The same
// helper therefore serves the tables for validation, integer steps, midpoints and key lists.
std::unexpected<Error> invalidOrderKey(std::string text) {
    return std::unexpected(Error::invalidOrderKey(text));
}
std::unexpected<Error> invalidBoundOrder(std::string lower, std::string upper) {
    return std::unexpected(Error::invalidBoundOrder(lower, upper));
}

// An absent bound stays absent, which is different from an empty one. The view points into the
// given bound and does not own the text, so the bound must outlive it; the callers pass members of
// their case tables.
std::optional<std::string_view> view(const Bound& bound) {
    if (!bound)
        return std::nullopt;
    return std::string_view(*bound);
}

std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

} // namespace

// The digits stand in ascending ASCII order, which lets string comparison agree with digit order.
// 'V' follows 10 numerals and 21 letters, so its index is 31, the middle of 62; this is why it
// turns up in so many expected keys.
TEST(FractionalIndexAlgebra, DigitsAndIntegerBounds) {
    EXPECT_EQ(FractionalIndexAlgebra::digits,
              "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(FractionalIndexAlgebra::digits[31], 'V');
    // Both limits have 27 characters, a head and 26 digits, which is the length that the heads 'A'
    // and 'z' call for in the next test.
    EXPECT_EQ(smallest, "A" + repeated('0', 26));
    EXPECT_EQ(largest, "z" + repeated('z', 26));
}

// The length counts the head itself. Lower-case heads grow away from 'a' and upper-case heads grow
// away from 'Z': 'b' is one step from 'a' and gives 3, 'Y' is one step from 'Z' and gives 3, and
// both 'z' and 'A' are 25 steps out and give 27.
TEST(FractionalIndexAlgebra, IntegerLengthFollowsTheHead) {
    struct Case {
        char head;
        Result<std::size_t> length;
    };
    const Case cases[] = {
        {'a', 2},
        {'b', 3},
        {'z', 27},
        {'Z', 2},
        {'Y', 3},
        {'A', 27},
        {'1', std::unexpected(Error::invalidOrderKey("1"))},
        {'!', std::unexpected(Error::invalidOrderKey("!"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.head));
        EXPECT_EQ(FractionalIndexAlgebra::integerLength(c.head), c.length);
    }
}

TEST(FractionalIndexAlgebra, ValidationReportsTheFirstFailingCheck) {
    // A default-constructed expected of void holds success.
    const Result<void> valid;
    struct Case {
        const char* label;
        std::string key;
        Result<void> outcome;
    };
    // The error text shows which check failed. "1a" has only known digits but a bad head, so just
    // "1" is named; "1!" fails the alphabet check first, so the whole key is named. The smallest
    // integer is refused on its own but accepted with a fraction, as in the row that appends "1".
    const Case cases[] = {
        {"smallest integer part", "a0", valid},
        {"three-character integer", "b10", valid},
        {"fractional digit", "a0V", valid},
        {"just above the smallest integer", smallest + "1", valid},
        {"largest integer", largest, valid},
        {"fraction ends in zero", "a00", invalidOrderKey("a00")},
        {"longer fraction ends in zero", "b100", invalidOrderKey("b100")},
        {"head alone", "a", invalidOrderKey("a")},
        {"upper-case head alone", "A", invalidOrderKey("A")},
        {"integer part cut short", "b1", invalidOrderKey("b1")},
        {"empty", "", invalidOrderKey("")},
        {"character outside the alphabet", "a0!", invalidOrderKey("a0!")},
        {"non-ASCII character", "a0\xC3\xA9", invalidOrderKey("a0\xC3\xA9")},
        {"space", " ", invalidOrderKey(" ")},
        {"smallest integer alone", smallest, invalidOrderKey(smallest)},
        {"digit head names the head", "1a", invalidOrderKey("1")},
        {"alphabet check comes before the head check", "1!", invalidOrderKey("1!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FractionalIndexAlgebra::validateOrderKey(c.key), c.outcome);
        // The yes-or-no form must agree with the detailed one on each row, valid or not.
        EXPECT_EQ(FractionalIndexAlgebra::isValidOrderKey(c.key), c.outcome.has_value());
    }
}

TEST(FractionalIndexAlgebra, IntegerPartsStepUpAndDown) {
    using Step = Result<std::optional<std::string>>;
    struct Case {
        const char* label;
        std::string integer;
        // Two layers: the outer result carries an error for a malformed integer part, while an
        // empty optional inside a success means that there is no further integer in that
        // direction.
        Step incremented;
        Step decremented;
    };
    // A carry out of the last digit moves the head and can change the length: "az" becomes "b00",
    // and "Yzz" shrinks to "Z0". Borrowing mirrors it, so "Y00" becomes "Xzzz". Between "Zz" and
    // "a0" the case of the head changes but the length stays 2. For the limits, substr keeps 26 of
    // the 27 characters and replaces the last.
    const Case cases[] = {
        {"within a0..az", "a1", std::optional<std::string>("a2"), std::optional<std::string>("a0")},
        {"bottom of the a range", "a0", std::optional<std::string>("a1"), std::optional<std::string>("Zz")},
        {"top of the a range", "az", std::optional<std::string>("b00"), std::optional<std::string>("ay")},
        {"bottom of the b range", "b00", std::optional<std::string>("b01"), std::optional<std::string>("az")},
        {"top of the Z range", "Zz", std::optional<std::string>("a0"), std::optional<std::string>("Zy")},
        {"top of the Y range", "Yzz", std::optional<std::string>("Z0"), std::optional<std::string>("Yzy")},
        {"bottom of the Z range", "Z0", std::optional<std::string>("Z1"), std::optional<std::string>("Yzz")},
        {"bottom of the Y range", "Y00", std::optional<std::string>("Y01"),
         std::optional<std::string>("Xzzz")},
        {"largest integer", largest, std::optional<std::string>(),
         std::optional<std::string>(largest.substr(0, 26) + "y")},
        {"smallest integer", smallest, std::optional<std::string>(smallest.substr(0, 26) + "1"),
         std::optional<std::string>()},
        {"empty", "", invalidOrderKey(""), invalidOrderKey("")},
        {"digit head", "1a", invalidOrderKey("1"), invalidOrderKey("1")},
        {"wrong length", "a00", invalidOrderKey("a00"), invalidOrderKey("a00")},
        {"non-ASCII head names the whole character",
         "\xC3\xA9"
         "0",
         invalidOrderKey("\xC3\xA9"), invalidOrderKey("\xC3\xA9")},
        {"digit outside the alphabet", "a!", invalidOrderKey("a!"), invalidOrderKey("a!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FractionalIndexAlgebra::incrementInteger(c.integer), c.incremented);
        EXPECT_EQ(FractionalIndexAlgebra::decrementInteger(c.integer), c.decremented);
    }
}

// Works on fractions alone, without an integer part. An empty lower acts as zero and an absent
// upper as one past the top digit, while an empty upper is an error because nothing lies below it.
TEST(FractionalIndexAlgebra, MidpointOfFractionalParts) {
    struct Case {
        const char* label;
        std::string lower;
        Bound upper;
        Result<std::string> middle;
    };
    // Halves round up: between 0 and 'V' (31) the middle 15.5 gives 'G' (16), and between 31 and
    // the open end 62 it gives 'l' (47). With consecutive digits there is no digit between them,
    // so "1" and "2" give "1V", but "2V" as upper allows the shorter "2". For "" and "01" the
    // missing lower digit counts as 0, which gives "00V". In the last row the two characters share
    // their first byte, yet the error names a whole character.
    const Case cases[] = {
        {"open on both sides", "", std::nullopt, key("V")},
        {"below the first digit", "", "V", key("G")},
        {"above a digit", "V", std::nullopt, key("l")},
        {"shared prefix is kept", "V1", "V3", key("V2")},
        {"lower ran out inside the shared prefix", "", "01", key("00V")},
        {"consecutive digits, longer upper", "1", "2V", key("2")},
        {"consecutive digits, one-digit upper", "1", "2", key("1V")},
        {"top digit grows the key", "z", std::nullopt, key("zV")},
        {"lower not below upper", "V", "V", invalidBoundOrder("V", "V")},
        {"empty upper", "", "", invalidBoundOrder("", "")},
        {"lower ends in zero", "10", std::nullopt, invalidOrderKey("10")},
        {"upper ends in zero", "1", "20", invalidOrderKey("20")},
        {"lower digit outside the alphabet", "!", std::nullopt, invalidOrderKey("!")},
        {"upper digit outside the alphabet after the shared prefix", "1", "1~", invalidOrderKey("~")},
        {"shared prefix never splits a character", "\xC3\xA9", "\xC3\xAA", invalidOrderKey("\xC3\xA9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FractionalIndexAlgebra::midpoint(c.lower, view(c.upper)), c.middle);
    }
}

// Covers the choice between a neighbouring integer and a longer fraction, then the order in which
// bad bounds are reported.
TEST(FractionalIndexAlgebra, KeyBetweenNeighbours) {
    struct Case {
        const char* label;
        Bound lower;
        Bound upper;
        Result<std::string> between;
    };
    // The next integer is used if it fits: "a1" and "b00" give "a2". Between "a0" and "a1" it does
    // not, so the fraction grows to "a0V". Below "a0V" the bare "a0" is already smaller and is
    // enough. Past the largest integer only a fraction can grow. Below smallest + "1" the bare
    // smallest integer is not a valid key, so the answer is smallest + "0V". A bad lower is
    // reported before a bad upper, and both before the bound order.
    const Case cases[] = {
        {"empty scene", std::nullopt, std::nullopt, key("a0")},
        {"after the first key", "a0", std::nullopt, key("a1")},
        {"before the first key", std::nullopt, "a0", key("Zz")},
        {"between consecutive integers", "a0", "a1", key("a0V")},
        {"below a fraction", "a0", "a0V", key("a0G")},
        {"above a fraction", "a0V", "a1", key("a0l")},
        {"integer part grows", "az", std::nullopt, key("b00")},
        {"upper case to lower case", "Zz", std::nullopt, key("a0")},
        {"below a longer integer", std::nullopt, "b00", key("az")},
        {"integer part grows downwards", std::nullopt, "Y00", key("Xzzz")},
        {"below a key with a fraction", std::nullopt, "a0V", key("a0")},
        {"lower runs out inside the shared prefix", "a0", "a01", key("a00V")},
        {"top digit in the fraction", "a0z", "a1", key("a0zV")},
        {"next integer fits", "a1", "b00", key("a2")},
        {"above the largest integer", largest, std::nullopt, key(largest + "V")},
        {"below the smallest valid key", std::nullopt, smallest + "1", key(smallest + "0V")},
        {"equal bounds", "a1", "a1", invalidBoundOrder("a1", "a1")},
        {"reversed bounds", "a2", "a1", invalidBoundOrder("a2", "a1")},
        {"invalid lower is reported before the bound order", "a00", "a0", invalidOrderKey("a00")},
        {"invalid upper is reported before the bound order", "a2", "a00", invalidOrderKey("a00")},
        {"invalid lower is reported before an invalid upper", "1a", "b1", invalidOrderKey("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<std::string> between = FractionalIndexAlgebra::keyBetween(view(c.lower), view(c.upper));
        EXPECT_EQ(between, c.between);
        // Rows that expect an error have no key to examine. For the others these checks hold the
        // expected text itself to the rules: it must be valid and lie strictly between the bounds
        // that are present.
        if (between) {
            EXPECT_TRUE(FractionalIndexAlgebra::isValidOrderKey(*between));
            if (c.lower) {
                EXPECT_LT(*c.lower, *between);
            }
            if (c.upper) {
                EXPECT_LT(*between, *c.upper);
            }
        }
    }
}

// The number of keys decides first: a negative count is an error and zero gives an empty list,
// both without regard to the bounds. Only then do invalid or misordered bounds matter.
TEST(FractionalIndexAlgebra, KeysBetweenNeighbours) {
    struct Case {
        const char* label;
        Bound lower;
        Bound upper;
        int count;
        Result<std::vector<std::string>> keys;
    };
    // With an open end the keys are successive integers, and they are listed in ascending order
    // even when they are made below an upper bound. In a closed gap the middle key splits the
    // range. For five keys in "a0" to "a1" that is "a0V", with two keys on each side: "a0G" and
    // then "a08" below it, "a0l" and then "a0d" above it.
    const Case cases[] = {
        {"open on both sides", std::nullopt, std::nullopt, 3, keys({"a0", "a1", "a2"})},
        {"after a key", "a0", std::nullopt, 3, keys({"a1", "a2", "a3"})},
        {"before a key", std::nullopt, "a0", 3, keys({"Zx", "Zy", "Zz"})},
        {"two in a gap", "a0", "a1", 2, keys({"a0G", "a0V"})},
        {"three in a gap", "a0", "a1", 3, keys({"a0G", "a0V", "a0l"})},
        {"four in a gap", "a0", "a1", 4, keys({"a08", "a0G", "a0V", "a0l"})},
        {"five in a gap", "a0", "a1", 5, keys({"a08", "a0G", "a0V", "a0d", "a0l"})},
        {"one is the key between", "a0", "a1", 1, keys({"a0V"})},
        {"none", "a0", "a1", 0, keys({})},
        {"none even with invalid bounds", "a00", "!", 0, keys({})},
        {"negative count", "a0", "a1", -1, std::unexpected(Error::invalidCount(-1))},
        {"negative count wins over invalid bounds", "a00", "!", -1, std::unexpected(Error::invalidCount(-1))},
        {"bound order checked for one key", "a1", "a1", 1, invalidBoundOrder("a1", "a1")},
        {"bound order checked for many keys", "a2", "a1", 4, invalidBoundOrder("a2", "a1")},
        {"invalid lower with an open upper", "a00", std::nullopt, 3, invalidOrderKey("a00")},
        {"invalid upper with an open lower", std::nullopt, "b1", 3, invalidOrderKey("b1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FractionalIndexAlgebra::keysBetween(view(c.lower), view(c.upper), c.count), c.keys);
    }
}

TEST(FractionalIndexAlgebra, ManyKeysAscendStrictlyInsideTheBounds) {
    struct Case {
        const char* label;
        Bound lower;
        Bound upper;
    };
    // These bounds put pressure on different parts of the generation: the narrow gap forces each
    // key to begin with "a00", and the rows at the two limits leave no further integer to step to.
    const Case cases[] = {
        {"open on both sides", std::nullopt, std::nullopt},
        {"after a key", "a0", std::nullopt},
        {"before a key", std::nullopt, "a0"},
        {"narrow gap", "a0", "a01"},
        {"across integer parts", "Zz", "a1"},
        {"above the largest integer", largest, std::nullopt},
        {"below the smallest valid key", std::nullopt, smallest + "1"},
    };
    for (const Case& c : cases) {
        // There are 62 digits, so 61 and 62 sit at the edge of what one digit can tell apart, and
        // 500 needs longer keys inside a closed gap.
        for (int count : {2, 61, 62, 500}) {
            SCOPED_TRACE(std::string(c.label) + ", count " + std::to_string(count));
            const auto made = FractionalIndexAlgebra::keysBetween(view(c.lower), view(c.upper), count);
            // Stops the test here on failure, because the lines below dereference the result.
            ASSERT_TRUE(made.has_value()) << ::testing::PrintToString(made);
            ASSERT_EQ(made->size(), static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < made->size(); ++i) {
                EXPECT_TRUE(FractionalIndexAlgebra::isValidOrderKey((*made)[i])) << (*made)[i];
                if (i > 0) {
                    // Strict comparison of neighbours rules out duplicates as well as wrong order.
                    EXPECT_LT((*made)[i - 1], (*made)[i]);
                }
            }
            // Since the keys ascend, testing the first against the lower bound and the last
            // against the upper bound covers those in between. The size check above makes front
            // and back valid.
            if (c.lower) {
                EXPECT_LT(*c.lower, made->front());
            }
            if (c.upper) {
                EXPECT_LT(made->back(), *c.upper);
            }
        }
    }
}

// Keys read from files can be arbitrarily long; generation must work through them without recursing once
// per character.
TEST(FractionalIndexAlgebra, KeysBetweenVeryLongKeys) {
    const std::size_t length = 10'000;
    struct Case {
        const char* label;
        std::string lower;
        Bound upper;
        std::string between;
    };
    // In the first row the last digits are the consecutive 'V' and 'W', so the lower digit stays
    // and one more 'V' follows, giving length + 1 of them. In the second the missing lower digits
    // count as zeros until 0 meets 1, which adds one zero and then 'V'. A run of 'z' leaves no
    // digit above it, so the run is kept whole and 'V' is appended.
    const Case cases[] = {
        {"long shared prefix", "a0" + repeated('V', length), "a0" + repeated('V', length - 1) + "W",
         "a0" + repeated('V', length + 1)},
        {"lower runs out inside a long run of zeros", "a0", "a0" + repeated('0', length) + "1",
         "a0" + repeated('0', length + 1) + "V"},
        {"long run of top digits below the next integer", "a0" + repeated('z', length), "a1",
         "a0" + repeated('z', length) + "V"},
        {"long run of top digits above the largest integer", largest + repeated('z', length), std::nullopt,
         largest + repeated('z', length) + "V"},
        {"a million top digits", "a0" + repeated('z', 1'000'000), "a1",
         "a0" + repeated('z', 1'000'000) + "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<std::string> between = FractionalIndexAlgebra::keyBetween(c.lower, view(c.upper));
        ASSERT_TRUE(between.has_value()) << ::testing::PrintToString(between.error());
        // Compared inside EXPECT_TRUE so that a mismatch reports the length instead of printing
        // two strings of up to a million characters.
        EXPECT_TRUE(*between == c.between) << "length " << between->size();
        EXPECT_LT(c.lower, *between);
        if (c.upper) {
            EXPECT_LT(*between, *c.upper);
        }
    }
}

} // namespace vantiro
