#include "Platform/JSON/JSONReader.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace vantiro {

namespace JSON {
namespace {

namespace bj = boost::json;

// Whether a number's text has an exponent part.
bool hasExponent(std::string_view text) {
    for (const char c : text)
        if ((c | 0x20) == 'e')
            return true;
    return false;
}

// Adapts Boost's event interface to ours: joins string pieces, turns every number into a double and
// applies the depth rule to scalars (Boost's max_depth limits arrays and objects only).
class Adapter {
public:
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);

    Adapter(ReadHandler& handler, std::size_t maximumDepth, std::size_t enclosingDepth)
        : handler_(handler), maximumDepth_(maximumDepth), depth_(enclosingDepth) {}

    std::optional<ReadError> failure() const { return failure_; }

    bool on_document_begin(bj::error_code&) { return true; }
    bool on_document_end(bj::error_code&) { return true; }

    bool on_array_begin(bj::error_code& ec) {
        ++depth_;
        return deliver(handler_.beginArray(), ec);
    }
    bool on_array_end(std::size_t count, bj::error_code& ec) {
        --depth_;
        return deliver(handler_.endArray(count), ec);
    }
    bool on_object_begin(bj::error_code& ec) {
        ++depth_;
        return deliver(handler_.beginObject(), ec);
    }
    bool on_object_end(std::size_t count, bj::error_code& ec) {
        --depth_;
        return deliver(handler_.endObject(count), ec);
    }

    bool on_string_part(bj::string_view part, std::size_t, bj::error_code&) {
        pending_.append(part.data(), part.size());
        return true;
    }
    bool on_string(bj::string_view last, std::size_t, bj::error_code& ec) {
        if (!scalarFits(ec))
            return false;
        return deliver(handler_.string(joined(last)), ec);
    }
    bool on_key_part(bj::string_view part, std::size_t, bj::error_code&) {
        pending_.append(part.data(), part.size());
        return true;
    }
    bool on_key(bj::string_view last, std::size_t, bj::error_code& ec) {
        return deliver(handler_.key(joined(last)), ec);
    }

    bool on_number_part(bj::string_view part, bj::error_code&) {
        pending_.append(part.data(), part.size());
        return true;
    }
    bool on_int64(std::int64_t value, bj::string_view last, bj::error_code& ec) {
        const std::string_view text = joined(last);
        // Keep the sign of a written "-0", which the integer path would lose.
        const double number =
            value == 0 && !text.empty() && text.front() == '-' ? -0.0 : static_cast<double>(value);
        return scalarFits(ec) && deliver(handler_.number(number), ec);
    }
    bool on_uint64(std::uint64_t value, bj::string_view last, bj::error_code& ec) {
        joined(last);
        return scalarFits(ec) && deliver(handler_.number(static_cast<double>(value)), ec);
    }
    bool on_double(double value, bj::string_view last, bj::error_code& ec) {
        // Boost's own conversion can be off in the last bit; a value that is read and written back must
        // not drift, so the text is converted again with correct rounding. Out-of-range text keeps
        // Boost's value, which the caller rejects as not finite.
        // Boost divides or multiplies the integer of the digits by a power of ten, a single correctly
        // rounded operation when both are exact: digits below 2^53 and powers up to 10^22. A text of at
        // most 16 characters without an exponent has at most 15 digits, and at most 15 after the point.
        const std::string_view text = joined(last);
        if (text.size() > 16 || hasExponent(text)) {
            double precise = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), precise);
            if (error == std::errc() && end == text.data() + text.size())
                value = precise;
        }
        return scalarFits(ec) && deliver(handler_.number(value), ec);
    }
    bool on_bool(bool value, bj::error_code& ec) {
        return scalarFits(ec) && deliver(handler_.boolean(value), ec);
    }
    bool on_null(bj::error_code& ec) { return scalarFits(ec) && deliver(handler_.null(), ec); }

    bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
    bool on_comment(bj::string_view, bj::error_code&) { return true; }

private:
    bool deliver(bool accepted, bj::error_code& ec) {
        if (accepted)
            return true;
        failure_ = ReadError::stoppedByHandler;
        ec = bj::error::syntax;
        return false;
    }

    bool scalarFits(bj::error_code& ec) {
        if (depth_ < maximumDepth_)
            return true;
        failure_ = ReadError::tooDeep;
        ec = bj::error::too_deep;
        return false;
    }

    std::string_view joined(bj::string_view last) {
        if (pending_.empty())
            return std::string_view(last.data(), last.size());
        pending_.append(last.data(), last.size());
        joinedBuffer_.swap(pending_);
        pending_.clear();
        return joinedBuffer_;
    }

    ReadHandler& handler_;
    std::size_t maximumDepth_;
    std::size_t depth_; // arrays and objects open around the next value
    std::string pending_;
    std::string joinedBuffer_;
    std::optional<ReadError> failure_;
};

// The pieces of a text read with ReadOptions::passed.
constexpr std::size_t passedPiece = std::size_t{1} << 20;

// How many bytes at the start of the text are JSON whitespace.
std::size_t trailingWhitespace(std::string_view text) {
    const std::size_t end = text.find_first_not_of(" \t\n\r");
    return end == std::string_view::npos ? text.size() : end;
}

} // namespace

namespace {

bj::parse_options parseOptionsFor(const ReadOptions& options) {
    bj::parse_options parseOptions;
    // Containers only; the adapter counts scalars. The parser counts from the text's own top.
    const std::size_t containers = std::min(options.maximumDepth, nestingCeiling);
    parseOptions.max_depth = containers > options.enclosingDepth ? containers - options.enclosingDepth : 0;
    parseOptions.allow_comments = false;
    parseOptions.allow_trailing_commas = false;
    parseOptions.allow_invalid_utf8 = false;
    return parseOptions;
}

std::expected<void, ReadError> outcome(const bj::basic_parser<Adapter>& parser, const ReadOptions& options,
                                       const bj::error_code& ec, bool wholeTextTaken) {
    if (const std::optional<ReadError> failure = parser.handler().failure())
        return std::unexpected(*failure);
    if (ec == bj::error::too_deep)
        return std::unexpected(options.maximumDepth <= nestingCeiling ? ReadError::tooDeep
                                                                      : ReadError::invalid);
    if (ec || !wholeTextTaken)
        return std::unexpected(ReadError::invalid);
    return {};
}

} // namespace

std::expected<void, ReadError> read(std::string_view text, const ReadOptions& options, ReadHandler& handler) {
    bj::basic_parser<Adapter> parser(parseOptionsFor(options), handler, options.maximumDepth,
                                     options.enclosingDepth);
    bj::error_code ec;
    std::size_t consumed = 0;
    if (!options.passed) {
        consumed = parser.write_some(false, text.data(), text.size(), ec);
    } else {
        // Piece by piece, the last one saying that no more follows. Once the value is complete the
        // parser takes nothing more; what is left must then be whitespace, as a whole read would accept.
        while (!ec && consumed < text.size() && !parser.done()) {
            const std::size_t piece = std::min(passedPiece, text.size() - consumed);
            const bool more = consumed + piece < text.size();
            const std::size_t taken = parser.write_some(more, text.data() + consumed, piece, ec);
            consumed += taken;
            if (!ec)
                options.passed(consumed);
            if (taken < piece)
                break;
        }
        if (!ec && parser.done())
            consumed += trailingWhitespace(text.substr(consumed));
    }
    return outcome(parser, options, ec, consumed == text.size());
}

std::expected<void, ReadError> readPieces(std::span<const std::string_view> pieces,
                                          const ReadOptions& options, ReadHandler& handler) {
    bj::basic_parser<Adapter> parser(parseOptionsFor(options), handler, options.maximumDepth,
                                     options.enclosingDepth);
    bj::error_code ec;
    bool wholeTextTaken = true;
    for (std::size_t i = 0; i < pieces.size() && !ec; ++i) {
        const std::string_view piece = pieces[i];
        const bool more = i + 1 < pieces.size();
        if (parser.done()) {
            wholeTextTaken = wholeTextTaken && trailingWhitespace(piece) == piece.size();
            continue;
        }
        const std::size_t taken = parser.write_some(more, piece.data(), piece.size(), ec);
        if (!ec && taken < piece.size())
            wholeTextTaken =
                wholeTextTaken && trailingWhitespace(piece.substr(taken)) == piece.size() - taken;
    }
    if (!ec && !parser.done() && pieces.empty())
        parser.write_some(false, nullptr, 0, ec);
    return outcome(parser, options, ec, wholeTextTaken);
}

} // namespace JSON

} // namespace vantiro
