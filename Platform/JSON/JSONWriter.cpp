#include "Platform/JSON/JSONWriter.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantiro {

namespace JSON {
namespace {

// Strict UTF-8 check of one multi-byte sequence starting at text[i]; returns its length or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// The escape of a byte that cannot stand in a JSON string as itself, or nothing.
std::string_view escapeOf(unsigned char c, char (&scratch)[6]) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (c >= 0x20)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    scratch[0] = '\\';
    scratch[1] = 'u';
    scratch[2] = '0';
    scratch[3] = '0';
    scratch[4] = hex[c >> 4];
    scratch[5] = hex[c & 0xF];
    return std::string_view(scratch, 6);
}

// The text of a value with one to three decimals (0.5, 12.25, -3.125), which stored points and pressures
// mostly are, written without the general shortest-form search; null for any other value. A decimal of
// at most 15 significant digits that reads back as the value is the only one of so few digits that does,
// so it is the shortest form; from 0.1 up, plain notation is shorter than an exponent, so the text is the
// one std::to_chars would give.
const char* shortDecimal(double value, char* buffer) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 0.1) || !(magnitude < 1e12))
        return nullptr;
    constexpr double scales[] = {10.0, 100.0, 1000.0};
    for (std::size_t decimals = 1; decimals <= 3; ++decimals) {
        const double scale = scales[decimals - 1];
        const double scaled = std::round(magnitude * scale);
        if (scaled / scale != magnitude)
            continue;
        auto digits = static_cast<std::uint64_t>(scaled);
        std::size_t fraction = decimals;
        while (fraction > 0 && digits % 10 == 0) {
            digits /= 10;
            --fraction;
        }
        char reversed[24];
        std::size_t count = 0;
        for (std::size_t place = 0; place < fraction; ++place) {
            reversed[count++] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        if (fraction > 0)
            reversed[count++] = '.';
        do {
            reversed[count++] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        } while (digits > 0);
        char* out = buffer;
        if (value < 0)
            *out++ = '-';
        while (count > 0)
            *out++ = reversed[--count];
        return out;
    }
    return nullptr;
}

} // namespace

Writer::Writer(Layout layout, std::size_t reserve) : layout_(layout) {
    out_.reserve(reserve);
}

void Writer::newline(std::size_t level) {
    out_.push_back('\n');
    out_.append(level * 2, ' ');
}

void Writer::beginValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0)
        return;
    if (!first_)
        out_.push_back(',');
    if (layout_ == Layout::pretty)
        newline(depth_);
    first_ = false;
}

void Writer::openContainer(char bracket) {
    beginValue();
    out_.push_back(bracket);
    ++depth_;
    first_ = true;
}

void Writer::closeContainer(char bracket) {
    --depth_;
    if (!first_ && layout_ == Layout::pretty)
        newline(depth_);
    out_.push_back(bracket);
    first_ = false; // the container just closed is an element of its parent
}

void Writer::beginArray() {
    openContainer('[');
}
void Writer::endArray() {
    closeContainer(']');
}
void Writer::beginObject() {
    openContainer('{');
}
void Writer::endObject() {
    closeContainer('}');
}

// Bytes that cannot be copied as they stand: quote, backslash, controls, and the start of any
// multi-byte sequence (checked for well-formed UTF-8).
constexpr std::array<bool, 256> needsAttention = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 256; ++c)
        table[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

bool Writer::quoted(std::string_view text) {
    const std::size_t mark = out_.size();
    out_.push_back('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    char scratch[6];
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsAttention[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) {
                out_.resize(mark);
                return false;
            }
            i += length;
            continue;
        }
        out_.append(text.data() + runStart, i - runStart);
        out_.append(escapeOf(c, scratch));
        ++i;
        runStart = i;
    }
    out_.append(text.data() + runStart, text.size() - runStart);
    out_.push_back('"');
    return true;
}

bool Writer::key(std::string_view key) {
    const std::size_t mark = out_.size();
    const bool wasFirst = first_;
    beginValue();
    if (!quoted(key)) {
        out_.resize(mark);
        first_ = wasFirst;
        return false;
    }
    out_.append(layout_ == Layout::pretty ? std::string_view(": ") : std::string_view(":"));
    afterKey_ = true;
    return true;
}

bool Writer::string(std::string_view text) {
    const std::size_t mark = out_.size();
    const bool wasFirst = first_;
    const bool wasAfterKey = afterKey_;
    beginValue();
    if (!quoted(text)) {
        out_.resize(mark);
        first_ = wasFirst;
        afterKey_ = wasAfterKey;
        return false;
    }
    return true;
}

bool Writer::number(double value) {
    if (!std::isfinite(value))
        return false;
    beginValue();
    char buffer[32];
    std::to_chars_result result;
    // Integral values below 2^63 go through the integer path: no fraction, no exponent. Larger ones take
    // the shortest round-trip form, which may use an exponent (1e+21) and still reads back exactly.
    if (value == 0.0 && std::signbit(value)) {
        out_.append("-0");
        return true;
    }
    if (std::trunc(value) == value && std::fabs(value) < 9223372036854775808.0)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    else if (const char* end = shortDecimal(value, buffer))
        result.ptr = const_cast<char*>(end);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    return true;
}

void Writer::boolean(bool value) {
    beginValue();
    out_.append(value ? "true" : "false");
}

void Writer::null() {
    beginValue();
    out_.append("null");
}

std::string Writer::take() {
    std::string text = std::move(out_);
    out_.clear();
    depth_ = 0;
    first_ = true;
    afterKey_ = false;
    return text;
}

void Writer::continueInside(std::size_t depth, bool hasEntries) {
    depth_ = depth;
    first_ = !hasEntries;
    afterKey_ = false;
}

} // namespace JSON

} // namespace vantiro
