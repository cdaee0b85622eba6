/*
 * Checks and generates order keys, texts whose text order is the list order and which leave room
 * for more keys in between. A key is a head letter that fixes the length of an integer part, the
 * integer's remaining digits, and an optional fraction in base 62. keyBetween validates its
 * bounds, steps the integer part where that gives a fitting key, and otherwise has midpoint
 * lengthen the fraction. keysBetween repeats this: runs with one open end step outwards key by
 * key, and runs between two bounds split the gap in halves.
 */
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"

#include "Platform/Expected.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace vantiro {

namespace FractionalIndexAlgebra {

static_assert(digits.size() == 62);
static_assert(smallestInteger.size() == 27 && largestInteger.size() == 27);

namespace {

using Error = FractionalIndexError;

constexpr int noDigit = -1;

// Reverse table from byte to digit value, built at compile time. The entries are signed so that
// noDigit fits beside the values 0 to 61.
constexpr std::array<std::int8_t, 256> digitValues = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(noDigit);
    for (std::size_t value = 0; value < digits.size(); ++value)
        table[static_cast<unsigned char>(digits[value])] = static_cast<std::int8_t>(value);
    return table;
}();

int digitValue(char c) {
    // The cast matters where char is signed: a byte of 0x80 or above would otherwise give a
    // negative index.
    return digitValues[static_cast<unsigned char>(c)];
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Lengths count characters. Validated keys are ASCII, where characters are bytes; integer parts handed
// in directly may not be, and their length and head payload are still taken by character.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return !isContinuationByte(c); }));
}

std::string_view firstCharacter(std::string_view text) {
    std::size_t end = 1;
    while (end < text.size() && isContinuationByte(text[end]))
        ++end;
    return text.substr(0, end);
}

// The same comparison that orders FractionalIndex values, so bounds are judged in the order their
// keys will sort in.
bool isBelow(std::string_view lhs, std::string_view rhs) {
    return Unicode::canonicalCompare(lhs, rhs) < 0;
}

struct KeyParts {
    std::string_view integer;
    std::string_view fraction;
};

// Only for keys that passed validation, whose head is a letter and which hold the whole integer part.
KeyParts split(std::string_view key) {
    const std::size_t length = VANTIRO_MUST(integerLength(key.front()));
    return {key.substr(0, length), key.substr(length)};
}

// The integer part's digits must be alphabet digits before they are stepped; validation of an integer
// part checks only its head and length.
std::expected<std::string, Error> checkedIntegerDigits(std::string_view integer) {
    VANTIRO_TRY(validateInteger(integer));
    const std::string_view tail = integer.substr(1);
    if (!std::ranges::all_of(tail, [](char c) { return digitValue(c) != noDigit; }))
        return std::unexpected(Error::invalidOrderKey(std::string(integer)));
    return std::string(tail);
}

std::expected<void, Error> appendKeysBetween(std::string_view lower, std::string_view upper, int count,
                                             std::vector<std::string>& keys) {
    if (count == 0)
        return {};
    std::string middle = VANTIRO_TRY(keyBetween(lower, upper));
    if (count == 1) {
        keys.push_back(std::move(middle));
        return {};
    }
    // Halving keeps the keys shorter than stepping through the gap one by one would. For a count
    // of 5, two keys go below the middle and 5 - 2 - 1 = 2 above; for a count of 2, one goes below
    // and the upper call ends at once with 0.
    const int below = count / 2;
    if (auto done = appendKeysBetween(lower, middle, below, keys); !done)
        return done;
    // Copied rather than moved, because the next call still reads middle as its lower bound.
    // Appending below, middle, above is what makes the list ascend.
    keys.push_back(middle);
    return appendKeysBetween(middle, upper, count - below - 1, keys);
}

} // namespace

// Lengths include the head: 'a' gives 2 and 'z' 27, while 'Z' gives 2 and 'A' 27. Among lower-case
// heads a longer integer sorts higher, among upper-case ones lower, so plain text order matches
// the order of the integers.
std::expected<std::size_t, FractionalIndexError> integerLength(char head) {
    if (head >= 'a' && head <= 'z')
        return static_cast<std::size_t>(head - 'a') + 2;
    if (head >= 'A' && head <= 'Z')
        return static_cast<std::size_t>('Z' - head) + 2;
    return std::unexpected(Error::invalidOrderKey(std::string(1, head)));
}

std::expected<void, FractionalIndexError> validateOrderKey(std::string_view key) {
    // The smallest integer with no fraction is refused as a key because nothing could be placed
    // below it. keyBetween relies on this when it takes a midpoint below its fraction.
    if (key == smallestInteger)
        return std::unexpected(Error::invalidOrderKey(std::string(key)));
    if (!std::ranges::all_of(key, [](char c) { return digitValue(c) != noDigit; }))
        return std::unexpected(Error::invalidOrderKey(std::string(key)));
    // An empty key passes the digit test above, having no character to fail it, so it must be
    // caught before front() is read.
    if (key.empty())
        return std::unexpected(Error::invalidOrderKey(std::string(key)));
    const std::size_t length = VANTIRO_TRY(integerLength(key.front()));
    if (key.size() < length)
        return std::unexpected(Error::invalidOrderKey(std::string(key)));
    // A zero is allowed at the end of the integer part, as in "a0", but not at the end of a
    // fraction: between "a0" and "a00" there would be no room for another key.
    if (key.size() > length && key.back() == '0')
        return std::unexpected(Error::invalidOrderKey(std::string(key)));
    return {};
}

bool isValidOrderKey(std::string_view key) {
    return validateOrderKey(key).has_value();
}

std::expected<void, FractionalIndexError> validateInteger(std::string_view integer) {
    if (integer.empty())
        return std::unexpected(Error::invalidOrderKey(std::string(integer)));
    const std::string_view head = firstCharacter(integer);
    // A head of several bytes cannot be a letter from a to z; the error then names the whole
    // character instead of its first byte.
    if (head.size() != 1)
        return std::unexpected(Error::invalidOrderKey(std::string(head)));
    const std::size_t length = VANTIRO_TRY(integerLength(head.front()));
    if (characterCount(integer) != length)
        return std::unexpected(Error::invalidOrderKey(std::string(integer)));
    return {};
}

std::expected<std::optional<std::string>, FractionalIndexError> incrementInteger(std::string_view integer) {
    std::string tail = VANTIRO_TRY(checkedIntegerDigits(integer));
    const char head = integer.front();
    // Adds one from the right with carry: a 'z' turns to '0' and the carry moves left, and the
    // first other digit takes it and ends the loop. Running out of digits means the tail was all
    // 'z' and the head must change.
    for (std::size_t position = tail.size(); position-- > 0;) {
        if (tail[position] == 'z') {
            tail[position] = '0';
            continue;
        }
        tail[position] = digits[static_cast<std::size_t>(digitValue(tail[position]) + 1)];
        return head + tail;
    }
    // 'Z' and 'a' are not neighbours in ASCII, so the step between them is written out.
    if (head == 'Z')
        return std::string("a0");
    if (head == 'z')
        return std::nullopt;
    const char next = static_cast<char>(head + 1);
    // The tail must match the length the new head calls for. "az" becomes "b00", one digit longer,
    // while "Yzz" becomes "Z0", one shorter.
    if (next > 'a')
        tail.push_back('0');
    else
        tail.pop_back();
    return next + tail;
}

std::expected<std::optional<std::string>, FractionalIndexError> decrementInteger(std::string_view integer) {
    std::string tail = VANTIRO_TRY(checkedIntegerDigits(integer));
    const char head = integer.front();
    // The mirror of incrementInteger, borrowing instead of carrying: '0' turns to 'z' and the
    // borrow moves left.
    for (std::size_t position = tail.size(); position-- > 0;) {
        if (tail[position] == '0') {
            tail[position] = 'z';
            continue;
        }
        tail[position] = digits[static_cast<std::size_t>(digitValue(tail[position]) - 1)];
        return head + tail;
    }
    if (head == 'a')
        return std::string("Zz");
    if (head == 'A')
        return std::nullopt;
    const char previous = static_cast<char>(head - 1);
    // Lengths go the other way here: "Z0" becomes "Yzz", and "b00" becomes "az".
    if (previous < 'Z')
        tail.push_back('z');
    else
        tail.pop_back();
    return previous + tail;
}

std::expected<std::string, FractionalIndexError> midpoint(std::string_view lower,
                                                          std::optional<std::string_view> upper) {
    // Each pass does what one level of a recursive midpoint would: a shared prefix is copied and the
    // rest continues with both parts shortened; consecutive first digits copy the lower digit and continue
    // with no upper bound. Errors name the parts as that level would have seen them.
    std::string result;
    std::string_view a = lower;
    std::optional<std::string_view> b = upper;
    for (;;) {
        if (b && !isBelow(a, *b))
            return std::unexpected(Error::invalidBoundOrder(std::string(a), std::string(*b)));
        // Neither part may end in '0', and the results keep to that as well: the last digit added
        // is above the lower digit, hence at least 1.
        if (a.ends_with('0'))
            return std::unexpected(Error::invalidOrderKey(std::string(a)));
        if (b && b->ends_with('0'))
            return std::unexpected(Error::invalidOrderKey(std::string(*b)));

        if (b) {
            // Past its end the lower part reads as zeros. With an empty lower part and "01" above,
            // the '0' is shared, and the search goes on between the empty text and the remaining
            // digit.
            std::size_t shared = 0;
            while (shared < b->size() && (shared < a.size() ? a[shared] : '0') == (*b)[shared])
                ++shared;
            // Never split a character: a prefix that ends inside one is shortened to the last whole one.
            while (shared > 0 && shared < b->size() && isContinuationByte((*b)[shared]))
                --shared;
            if (shared > 0) {
                result.append(b->substr(0, shared));
                a = a.substr(std::min(shared, a.size()));
                b = b->substr(shared);
                continue;
            }
        }

        int lowDigit = 0;
        if (!a.empty()) {
            lowDigit = digitValue(a.front());
            if (lowDigit == noDigit)
                return std::unexpected(Error::invalidOrderKey(std::string(a)));
        }
        // Without an upper bound the limit is 62, one past the largest digit, so that even the
        // last digit can still be chosen.
        int highDigit = static_cast<int>(digits.size());
        if (b) {
            if (b->empty())
                return std::unexpected(Error::invalidOrderKey(std::string()));
            highDigit = digitValue(b->front());
            if (highDigit == noDigit)
                return std::unexpected(Error::invalidOrderKey(std::string(*b)));
        }

        // A gap of 2 or more leaves a digit strictly between, and halves round up: 0 and 62 give
        // 31, 1 and 4 give 3.
        if (highDigit - lowDigit >= 2) {
            result.push_back(digits[static_cast<std::size_t>((lowDigit + highDigit + 1) / 2)]);
            return result;
        }
        // The upper part's first digit alone is enough here. It is above the lower digit, and it
        // sorts before the upper part because that has more digits.
        if (b && b->size() >= 2) {
            result.push_back(b->front());
            return result;
        }
        // With neighbouring digits such as 1 and 2 and nothing after the 2, the lower digit is
        // kept and the next place is free upwards, which gives digit 1 followed by digit 31. A
        // lower part of all 'z' is copied through until it runs out.
        result.push_back(digits[static_cast<std::size_t>(lowDigit)]);
        a = a.empty() ? a : a.substr(1);
        b.reset();
    }
}

std::expected<std::string, FractionalIndexError> keyBetween(std::optional<std::string_view> lower,
                                                            std::optional<std::string_view> upper) {
    // Both bounds are validated before they are compared or split, because split takes a valid
    // head and length for granted. Equal bounds are refused along with reversed ones.
    if (lower)
        VANTIRO_TRY(validateOrderKey(*lower));
    if (upper)
        VANTIRO_TRY(validateOrderKey(*upper));
    if (lower && upper && !isBelow(*lower, *upper))
        return std::unexpected(Error::invalidBoundOrder(std::string(*lower), std::string(*upper)));

    if (!lower && !upper)
        return std::string("a0");

    if (!lower) {
        const auto [integer, fraction] = split(*upper);
        if (integer == smallestInteger) {
            const std::string below = VANTIRO_TRY(midpoint({}, fraction));
            return std::string(integer) + below;
        }
        // The bare integer is a prefix of the upper key and therefore sorts below it. Without a
        // fraction the integer steps down instead, so below "a0" comes "Zz".
        if (!fraction.empty())
            return std::string(integer);
        std::optional<std::string> previous = VANTIRO_TRY(decrementInteger(integer));
        if (!previous)
            return std::unexpected(Error::invalidOrderKey(std::string(*upper)));
        return std::move(*previous);
    }

    const auto [lowInteger, lowFraction] = split(*lower);
    if (!upper) {
        // Stepping the integer drops the lower key's fraction, which keeps keys short when
        // appending. Just at the largest integer does the key grow by a fraction.
        std::optional<std::string> next = VANTIRO_TRY(incrementInteger(lowInteger));
        if (next)
            return std::move(*next);
        const std::string above = VANTIRO_TRY(midpoint(lowFraction, std::nullopt));
        return std::string(lowInteger) + above;
    }

    const auto [highInteger, highFraction] = split(*upper);
    if (lowInteger == highInteger) {
        const std::string between = VANTIRO_TRY(midpoint(lowFraction, highFraction));
        return std::string(lowInteger) + between;
    }
    std::optional<std::string> next = VANTIRO_TRY(incrementInteger(lowInteger));
    if (!next)
        return std::unexpected(Error::invalidOrderKey(std::string(*lower)));
    // The next integer is used if it lies below the upper key, as "a2" does between "a1" and "a3".
    // Between "a1" and "a2" it does not, so the lower key is extended to "a1" followed by digit
    // 31.
    if (isBelow(*next, *upper))
        return std::move(*next);
    const std::string above = VANTIRO_TRY(midpoint(lowFraction, std::nullopt));
    return std::string(lowInteger) + above;
}

std::expected<std::vector<std::string>, FractionalIndexError>
keysBetween(std::optional<std::string_view> lower, std::optional<std::string_view> upper, int count) {
    // Checked ahead of the bounds, as is a count of 0, which succeeds whatever the bounds hold.
    if (count < 0)
        return std::unexpected(Error::invalidCount(count));
    std::vector<std::string> keys;
    if (count == 0)
        return keys;
    if (count == 1) {
        std::string only = VANTIRO_TRY(keyBetween(lower, upper));
        keys.push_back(std::move(only));
        return keys;
    }

    if (!upper) {
        std::optional<std::string_view> previous = lower;
        for (int made = 0; made < count; ++made) {
            std::string next = VANTIRO_TRY(keyBetween(previous, std::nullopt));
            keys.push_back(std::move(next));
            // The view points into a string stored in the vector, and push_back may move that
            // string. It is read before the next push_back and renewed after it, and that order
            // must stay.
            previous = keys.back();
        }
        return keys;
    }
    if (!lower) {
        std::optional<std::string_view> previous = upper;
        for (int made = 0; made < count; ++made) {
            std::string next = VANTIRO_TRY(keyBetween(std::nullopt, previous));
            keys.push_back(std::move(next));
            previous = keys.back();
        }
        // Each new key was made below the one before, so the list comes out descending and is
        // turned round.
        std::ranges::reverse(keys);
        return keys;
    }

    VANTIRO_TRY(appendKeysBetween(*lower, *upper, count, keys));
    return keys;
}

} // namespace FractionalIndexAlgebra

} // namespace vantiro
