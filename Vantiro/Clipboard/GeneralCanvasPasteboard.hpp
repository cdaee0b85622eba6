// The canvas pasteboard over Qt's clipboard. Qt keeps no change count, so this one counts by itself: on
// every change the clipboard announces and on every write of its own (a desktop that tells a window of
// changes only while it has the focus would otherwise let a stale count pass). Plain text travels as the
// clipboard's text; every other representation under its own type name.
#pragma once

#include "Vantiro/Clipboard/CanvasPasteboard.hpp"

#include <QClipboard>
#include <QObject>
#include <QPointer>

namespace vantiro {

class GeneralCanvasPasteboard final : public QObject, public CanvasPasteboard {
    Q_OBJECT

public:
    // The application's clipboard when none is given.
    explicit GeneralCanvasPasteboard(QClipboard* pasteboard = nullptr,
                                     QClipboard::Mode mode = QClipboard::Clipboard);

    std::int64_t changeCount() const override { return changeCount_; }
    std::vector<std::string> availableTypes() const override;
    std::expected<std::optional<std::string>, PasteboardOversize>
    data(std::string_view type, std::int64_t maximumBytes) const override;
    // Qt's clipboard reports no failure: true once the item is handed over.
    bool write(const std::vector<ClipboardRepresentation>& representations) override;

private:
    void bump();

    QPointer<QClipboard> pasteboard_;
    QClipboard::Mode mode_;
    std::int64_t changeCount_ = 0;
};

} // namespace vantiro
