// The pasteboard as the clipboard controller uses it: a change counter, the types of the content, the
// bytes under one type and the write of one item. The general pasteboard stands behind it in the
// application; tests put their own pasteboards in its place.
#pragma once

#include "DrawPersistence/Clipboard/ClipboardRepresentation.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

// Content under a type holds more bytes than the reader allowed; nothing of it was copied.
struct PasteboardOversize {
    std::int64_t byteCount = 0;

    bool operator==(const PasteboardOversize&) const = default;
};

class CanvasPasteboard {
public:
    virtual ~CanvasPasteboard() = default;

    // Changes whenever the pasteboard's content may have changed.
    virtual std::int64_t changeCount() const = 0;
    // In the pasteboard's order; empty when it holds nothing. Answers at once, without asking another
    // program, so that menus may ask as often as they are built.
    virtual std::vector<std::string> availableTypes() const = 0;
    // None when nothing is held under the type; oversize, before anything is copied, when it holds more
    // than maximumBytes.
    virtual std::expected<std::optional<std::string>, PasteboardOversize>
    data(std::string_view type, std::int64_t maximumBytes) const = 0;
    // One item with every representation, in list order, replacing the content. False when refused.
    virtual bool write(const std::vector<ClipboardRepresentation>& representations) = 0;
    // Told on the main thread whenever what availableTypes answers may have changed (another program
    // filled the clipboard); a pasteboard that only changes through write needs none.
    virtual void setChangeObserver(std::function<void()> observer) { (void)observer; }
};

} // namespace vantiro
