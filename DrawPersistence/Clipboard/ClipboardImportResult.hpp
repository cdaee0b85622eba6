// What a paste imports: a decoded fragment with the identifier of the representation it came from, or
// plain text that no decoder claimed.
#pragma once

#include "DrawPersistence/Clipboard/DecodedClipboardFragment.hpp"

#include <string>
#include <variant>

namespace vantiro {

class ClipboardImportResult {
public:
    struct Fragment {
        DecodedClipboardFragment decoded;
        std::string identifier;
        bool operator==(const Fragment&) const = default;
    };
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };

    static ClipboardImportResult fragment(DecodedClipboardFragment decoded, std::string identifier) {
        return ClipboardImportResult(Fragment{std::move(decoded), std::move(identifier)});
    }
    static ClipboardImportResult text(std::string text) {
        return ClipboardImportResult(Text{std::move(text)});
    }

    // Null unless the case matches.
    const Fragment* asFragment() const { return std::get_if<Fragment>(&value_); }
    const Text* asText() const { return std::get_if<Text>(&value_); }

    bool operator==(const ClipboardImportResult&) const = default;

private:
    explicit ClipboardImportResult(std::variant<Fragment, Text> value) : value_(std::move(value)) {}
    std::variant<Fragment, Text> value_;
};

} // namespace vantiro
