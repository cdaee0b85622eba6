/*
 * Checks the thin value types that wrap one stored JSON string or number: what each accepts on
 * reading, which error it gives otherwise, and what it writes back. Element IDs are the strict
 * ones, refusing empty text, while colour and open strings take whatever string is stored.
 * Equality follows canonical Unicode equivalence, and open integers take just those numbers that
 * are whole and fit 64 signed bits.
 */
#include "DrawModel/Values/ColorString.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/OpenString.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vantiro {

namespace {

// Dereferences the conversion unchecked, so callers must pass a double that JSONNumber accepts.
JSONValue numberValue(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}

TEST(ElementID, IsNeverEmpty) {
    EXPECT_FALSE(ElementID::fromRawValue("").has_value());
    // One space counts as content: nothing is trimmed before the emptiness check.
    ASSERT_TRUE(ElementID::fromRawValue(" ").has_value());
    EXPECT_EQ(ElementID::fromRawValue(" ")->rawValue(), " ");
    EXPECT_EQ(ElementID::read(JSONValue::string("")), std::unexpected(StoredValueError::emptyElementID));
    EXPECT_EQ(emptyElementIDMessage, "Element IDs must not be empty.");
    // A number gives a different error from an empty string, so a caller can tell a wrong type
    // from a missing identity.
    EXPECT_EQ(ElementID::read(numberValue(1)), std::unexpected(StoredValueError::typeMismatch));
    EXPECT_EQ(ElementID::read(JSONValue::string("a1"))->rawValue(), "a1");
    EXPECT_EQ(ElementID::fromRawValue("a1")->stored(), JSONValue::string("a1"));
}

TEST(ElementID, ComparesAsCanonicalText) {
    const ElementID composed = *ElementID::fromRawValue("r\u00e9f");
    const ElementID decomposed = *ElementID::fromRawValue("re\u0301f");
    EXPECT_EQ(composed, decomposed);
    // Hash and equality have to agree, or a lookup by the other spelling would miss the element.
    EXPECT_EQ(std::hash<ElementID>{}(composed), std::hash<ElementID>{}(decomposed));
    // The set sorts by code point and not by alphabet: B is 0x42, a is 0x61 and b is 0x62, hence
    // the order B, a, b.
    const std::set<ElementID> ordered{*ElementID::fromRawValue("b"), *ElementID::fromRawValue("B"),
                                      *ElementID::fromRawValue("a")};
    std::vector<std::string> texts;
    for (const ElementID& id : ordered)
        texts.push_back(id.rawValue());
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "b"}));
}

TEST(WrapperValues, KeepAnyStoredValue) {
    // No colour syntax is checked on reading; only the JSON type matters.
    EXPECT_EQ(ColorString::read(JSONValue::string("not a colour"))->rawValue, "not a colour");
    EXPECT_EQ(ColorString::read(JSONValue::null()), std::unexpected(StoredValueError::typeMismatch));
    EXPECT_EQ(ColorString{"#ABC"}.stored(), JSONValue::string("#ABC"));
    // Letter case is kept and compared, even though both spell the same colour.
    EXPECT_NE(ColorString{"#abc"}, ColorString{"#ABC"});
    // Empty text is a legal value here, unlike for an element ID.
    EXPECT_EQ(OpenString::read(JSONValue::string(""))->rawValue, "");
    EXPECT_EQ(OpenString{"\u00e9"}, OpenString{"e\u0301"});
    EXPECT_EQ(std::hash<OpenString>{}(OpenString{"\u00e9"}), std::hash<OpenString>{}(OpenString{"e\u0301"}));
}

TEST(WrapperValues, OpenIntegerReadsWholeNumbersOnly) {
    struct Case {
        const char* label;
        JSONValue stored;
        std::expected<std::int64_t, StoredValueError> result;
    };
    // The bounds are not symmetric: -2^63 is exactly INT64_MIN and fits, while 2^63 is one more
    // than INT64_MAX. A fraction such as 1.5 shares the out-of-range error, and 2.0 reads as 2.
    const Case cases[] = {
        {"integer", numberValue(3), 3},
        {"integral double", numberValue(2.0), 2},
        {"negative", numberValue(-7), -7},
        {"smallest", numberValue(-9223372036854775808.0), INT64_MIN},
        {"2^63 does not fit", numberValue(9223372036854775808.0),
         std::unexpected(StoredValueError::integerOutOfRange)},
        {"fraction", numberValue(1.5), std::unexpected(StoredValueError::integerOutOfRange)},
        {"string", JSONValue::string("1"), std::unexpected(StoredValueError::typeMismatch)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = OpenInteger::read(c.stored);
        // The expected column holds either a plain integer, which is wrapped before comparing, or
        // the error that reading must give.
        if (c.result) {
            EXPECT_EQ(read, OpenInteger{*c.result});
        } else {
            EXPECT_EQ(read, std::unexpected(c.result.error()));
        }
    }
    EXPECT_EQ(OpenInteger{42}.stored(), numberValue(42));
}

} // namespace

} // namespace vantiro
