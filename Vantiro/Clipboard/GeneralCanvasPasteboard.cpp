/*
 * Keeps a list of the types on Qt's clipboard and serves reads and writes against it on the main
 * thread. A change moves the count and refreshes the list: through Qt at once, or, for another
 * program's content on X11, by a numbered question that runs in the background and posts its
 * answer back to the main thread. The result goes through setTypes, which tells the observer when
 * the list differs. Reading another program's bytes depends on that list and on ownerAnswer_, so
 * data refuses until the question has been answered.
 */
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"

#include "Platform/Log/Logger.hpp"
#include "Vantiro/Document/MainThread.hpp"

#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <limits>

namespace vantiro {

namespace {

const Log::Logger& clipboardLogger() {
    static const Log::Logger logger("com.vantiro.mac.app", "clipboard");
    return logger;
}

bool isPlainTextFormat(std::string_view format) {
    return format == "text/plain" || format.starts_with("text/plain;") || format == "UTF8_STRING" ||
           format == "STRING" || format == "TEXT" || format == "COMPOUND_TEXT";
}

// Targets every X11 owner answers about the selection itself rather than its content.
bool isSelectionTarget(std::string_view format) {
    return format == "TARGETS" || format == "MULTIPLE" || format == "TIMESTAMP" || format == "SAVE_TARGETS" ||
           format == "DELETE" || format == "INSERT_SELECTION" || format == "INSERT_PROPERTY";
}

// The formats as the pasteboard's types, in order, once each.
std::vector<std::string> typesOf(const std::vector<std::string>& formats) {
    std::vector<std::string> types;
    for (const std::string& format : formats) {
        if (isSelectionTarget(format))
            continue;
        // The many spellings of plain text fold into one type, which keeps the place of the first.
        // For example, TARGETS, text/plain;charset=utf-8, UTF8_STRING, image/png becomes the plain
        // text identifier followed by image/png.
        std::string type =
            isPlainTextFormat(format) ? std::string(ClipboardRepresentation::plainTextIdentifier) : format;
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(std::move(type));
    }
    return types;
}

// A clipboard without content can hand out a null pointer; that reads as no formats.
std::vector<std::string> formatsOf(const QMimeData* content) {
    std::vector<std::string> formats;
    if (content != nullptr)
        for (const QString& format : content->formats())
            formats.push_back(format.toStdString());
    return formats;
}

} // namespace

// The order of the fields in the class matters here: asksOwnerAside_ tests the member background_,
// which has to be initialised before it, as the parameter has been moved from by then. With an
// empty background function, or on a platform other than xcb, types are read through Qt directly.
// The first refresh runs before an observer can be set, so whoever sets one should read
// availableTypes once as well.
GeneralCanvasPasteboard::GeneralCanvasPasteboard(BackgroundStart background,
                                                 std::chrono::milliseconds ownerBound, QClipboard* pasteboard,
                                                 QClipboard::Mode mode)
    : pasteboard_(pasteboard != nullptr ? pasteboard : QGuiApplication::clipboard()), mode_(mode),
      background_(std::move(background)), ownerBound_(ownerBound),
      asksOwnerAside_(QGuiApplication::platformName() == QLatin1String("xcb") && background_),
      self_(std::make_shared<GeneralCanvasPasteboard*>(this)) {
    MainThread::require("GeneralCanvasPasteboard");
    if (pasteboard_)
        connect(pasteboard_, &QClipboard::changed, this, [this](QClipboard::Mode changed) {
            // Qt announces changes of the selection and the clipboard through the same signal;
            // changes of the other mode must not move this count.
            if (changed == mode_)
                clipboardChanged();
        });
    refreshTypes();
}

GeneralCanvasPasteboard::~GeneralCanvasPasteboard() {
    // A question still waiting for its owner stops at once, and its answer finds nothing.
    cancelled_->store(true);
    self_.reset();
}

// The count moves first, because refreshTypes may call the observer, which then already sees the
// new count.
void GeneralCanvasPasteboard::clipboardChanged() {
    bump();
    refreshTypes();
}

void GeneralCanvasPasteboard::bump() {
    // Going back to 0 avoids signed overflow, which is undefined. Callers should compare counts
    // for being different, not for being greater.
    if (changeCount_ < std::numeric_limits<std::int64_t>::max())
        ++changeCount_;
    else
        changeCount_ = 0;
}

bool GeneralCanvasPasteboard::ownsContent() const {
    return pasteboard_ &&
           (mode_ == QClipboard::Selection ? pasteboard_->ownsSelection() : pasteboard_->ownsClipboard());
}

void GeneralCanvasPasteboard::refreshTypes() {
    if (!pasteboard_) {
        setTypes({}, OwnerAnswer::none);
        return;
    }
    // This program's own content needs no round trip to another program, so even on X11 it can be
    // read through Qt here.
    if (!asksOwnerAside_ || ownsContent()) {
        setTypes(typesOf(formatsOf(pasteboard_->mimeData(mode_))), OwnerAnswer::none);
        return;
    }
    // The number ties an answer to its question. If a second change asks question 5 while 4 is
    // still waiting, the answer to 4 no longer matches and is dropped.
    const std::uint64_t question = ++question_;
    // The previous owner's types go at once, so menus do not offer them while the new owner is
    // being asked.
    setTypes({}, OwnerAnswer::asking);
    // The work runs off the main thread and may outlast this object, so it captures copies, the
    // shared cancel flag and a weak pointer, but not this. The weak pointer is locked back on the
    // main thread, where the object is used.
    background_([question, bound = ownerBound_, cancelled = cancelled_,
                 selection = std::string(mode_ == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD"),
                 weak = std::weak_ptr<GeneralCanvasPasteboard*>(self_)] {
        auto answer =
            std::make_shared<const TargetsAnswer>(X11ClipboardTargets::read(selection, bound, *cancelled));
        MainThread::post([question, answer, weak] {
            if (const std::shared_ptr<GeneralCanvasPasteboard*> self = weak.lock())
                (*self)->applyOwnerAnswer(question, *answer);
        });
    });
}

void GeneralCanvasPasteboard::applyOwnerAnswer(std::uint64_t question, const TargetsAnswer& answer) {
    MainThread::require("GeneralCanvasPasteboard::applyOwnerAnswer");
    // A later change asked again.
    if (question != question_)
        return;
    // An empty list is an answer too: nobody owns the selection, or the owner refused. Errors end
    // as didNotAnswer, and data then does not read through Qt.
    if (answer) {
        setTypes(typesOf(*answer), OwnerAnswer::answered);
        return;
    }
    if (answer.error() == X11ClipboardTargetsError::ownerDidNotAnswer)
        clipboardLogger().debug("clipboard owner did not answer", {});
    setTypes({}, OwnerAnswer::didNotAnswer);
}

void GeneralCanvasPasteboard::setTypes(std::vector<std::string> types, OwnerAnswer answer) {
    // Recorded before the comparison, since the state can change while the list stays the same:
    // going from asking to didNotAnswer leaves it empty and the observer is not told. When another
    // program replaces content with the same types, the observer hears twice, once for the emptied
    // list and once for the answer.
    ownerAnswer_ = answer;
    if (types == types_)
        return;
    types_ = std::move(types);
    if (observer_)
        observer_();
}

std::vector<std::string> GeneralCanvasPasteboard::availableTypes() const {
    MainThread::require("GeneralCanvasPasteboard::availableTypes");
    return types_;
}

std::expected<std::optional<std::string>, PasteboardOversize>
GeneralCanvasPasteboard::data(std::string_view type, std::int64_t maximumBytes) const {
    MainThread::require("GeneralCanvasPasteboard::data");
    if (!pasteboard_)
        return std::optional<std::string>();
    const bool fromOwner = asksOwnerAside_ && !ownsContent();
    if (fromOwner) {
        // Only what an owner that answered has offered; Qt waits for its bytes with a bound of its own.
        if (ownerAnswer_ != OwnerAnswer::answered ||
            std::find(types_.begin(), types_.end(), type) == types_.end())
            return std::optional<std::string>();
        ++mainThreadOwnerReads_;
    }
    const QMimeData* content = pasteboard_->mimeData(mode_);
    if (content == nullptr)
        return std::optional<std::string>();
    QByteArray bytes;
    bool held = false;
    // Plain text is asked for as text, not by the identifier, because typesOf has folded several
    // formats into that one name.
    if (type == ClipboardRepresentation::plainTextIdentifier) {
        held = content->hasText();
        if (held)
            bytes = content->text().toUtf8();
    } else {
        const QString format = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
        held = content->hasFormat(format);
        if (held)
            bytes = content->data(format);
    }
    // Empty bytes count as not handed over, too. Until the next refresh, further reads of this
    // owner return none at once, so a paste that tries several types waits for a silent owner no
    // more than once. The mutable fields are changed directly because data is const and setTypes
    // is not.
    if (fromOwner && (!held || bytes.isEmpty())) {
        // Offered but not handed over: the owner stopped answering. Reading on would wait again.
        ownerAnswer_ = OwnerAnswer::didNotAnswer;
        types_.clear();
        if (observer_)
            observer_();
    }
    if (!held)
        return std::optional<std::string>();
    const std::int64_t byteCount = bytes.size();
    // The limit itself is allowed: with a maximum of 10, ten bytes are returned and eleven give an
    // oversize that carries the 11.
    if (byteCount > maximumBytes)
        return std::unexpected(PasteboardOversize{byteCount});
    return std::optional<std::string>(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool GeneralCanvasPasteboard::write(const std::vector<ClipboardRepresentation>& representations) {
    MainThread::require("GeneralCanvasPasteboard::write");
    if (!pasteboard_)
        return false;
    auto item = std::make_unique<QMimeData>();
    for (const ClipboardRepresentation& representation : representations) {
        const auto size = static_cast<qsizetype>(representation.data.size());
        if (representation.identifier == ClipboardRepresentation::plainTextIdentifier)
            item->setText(QString::fromUtf8(representation.data.data(), size));
        else
            item->setData(QString::fromStdString(representation.identifier),
                          QByteArray(representation.data.data(), size));
    }
    // The clipboard takes ownership of the item, hence the release.
    pasteboard_->setMimeData(item.release(), mode_);
    // Qt's own signal may bump again for the same write, so one write can move the count by two.
    bump();
    // Qt announces its own change too, or not at all on some platforms; the types follow either way.
    refreshTypes();
    return true;
}

} // namespace vantiro
