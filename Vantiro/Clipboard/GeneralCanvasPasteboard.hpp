// The canvas pasteboard over Qt's clipboard. Qt keeps no change count, so this one counts by itself: on
// every change the clipboard announces and on every write of its own (a desktop that tells a window of
// changes only while it has the focus would otherwise let a stale count pass). Plain text travels as the
// clipboard's text; every other representation under its own type name.
//
// On X11 every question to the clipboard is a round trip to the program that owns it, and Qt waits
// seconds for one that does not answer. So the types are kept from the last change: this program's own
// content is read at once, another program's types are asked in the background over a connection of our
// own, with a short bound, and an owner that does not answer counts as an empty clipboard. Only a paste
// reads another program's bytes through Qt, and only from an owner that has answered.
#pragma once

#include "Vantiro/Clipboard/CanvasPasteboard.hpp"
#include "Vantiro/Clipboard/X11ClipboardTargets.hpp"

#include <QClipboard>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <memory>

namespace vantiro {

class GeneralCanvasPasteboard final : public QObject, public CanvasPasteboard {
    Q_OBJECT

public:
    // Runs work off the main thread, in the order given (a serial queue's poster).
    using BackgroundStart = std::function<void(std::function<void()>)>;

    // How the last question about another program's content ended.
    enum class OwnerAnswer { none, asking, answered, didNotAnswer };

    static constexpr std::chrono::milliseconds defaultOwnerBound{1500};

    // The application's clipboard when none is given. Another program's types are asked through
    // `background`, waiting at most `ownerBound` for its answer.
    explicit GeneralCanvasPasteboard(BackgroundStart background,
                                     std::chrono::milliseconds ownerBound = defaultOwnerBound,
                                     QClipboard* pasteboard = nullptr,
                                     QClipboard::Mode mode = QClipboard::Clipboard);
    ~GeneralCanvasPasteboard() override;

    std::int64_t changeCount() const override { return changeCount_; }
    std::vector<std::string> availableTypes() const override;
    std::expected<std::optional<std::string>, PasteboardOversize>
    data(std::string_view type, std::int64_t maximumBytes) const override;
    // Qt's clipboard reports no failure: true once the item is handed over.
    bool write(const std::vector<ClipboardRepresentation>& representations) override;
    void setChangeObserver(std::function<void()> observer) override { observer_ = std::move(observer); }

    OwnerAnswer ownerAnswer() const { return ownerAnswer_; }
    // Reads of another program's content made on the main thread, each a wait for its answer: only a
    // paste makes them.
    std::int64_t mainThreadOwnerReads() const { return mainThreadOwnerReads_; }

private:
    using TargetsAnswer = std::expected<std::vector<std::string>, X11ClipboardTargetsError>;

    void clipboardChanged();
    void bump();
    bool ownsContent() const;
    // The types again: at once for content of this program (or a clipboard without owners to wait
    // for), in the background for another program's.
    void refreshTypes();
    void applyOwnerAnswer(std::uint64_t question, const TargetsAnswer& answer);
    void setTypes(std::vector<std::string> types, OwnerAnswer answer);

    QPointer<QClipboard> pasteboard_;
    QClipboard::Mode mode_;
    BackgroundStart background_;
    std::chrono::milliseconds ownerBound_;
    // X11: another program's content is asked over a connection of our own.
    bool asksOwnerAside_ = false;
    std::int64_t changeCount_ = 0;
    mutable std::vector<std::string> types_;
    mutable OwnerAnswer ownerAnswer_ = OwnerAnswer::none;
    mutable std::int64_t mainThreadOwnerReads_ = 0;
    std::uint64_t question_ = 0;
    std::function<void()> observer_;
    // Stops a question still waiting when the pasteboard goes.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    // An answer finds the pasteboard through this on the main thread; gone with it.
    std::shared_ptr<GeneralCanvasPasteboard*> self_;
};

} // namespace vantiro
