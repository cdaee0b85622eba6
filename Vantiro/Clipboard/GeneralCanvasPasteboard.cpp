#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"

#include "Vantiro/Document/MainThread.hpp"

#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <limits>

namespace vantiro {

namespace {

bool isPlainTextFormat(const QString& format) {
    return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
}

} // namespace

GeneralCanvasPasteboard::GeneralCanvasPasteboard(QClipboard* pasteboard, QClipboard::Mode mode)
    : pasteboard_(pasteboard != nullptr ? pasteboard : QGuiApplication::clipboard()), mode_(mode) {
    if (pasteboard_)
        connect(pasteboard_, &QClipboard::changed, this, [this](QClipboard::Mode changed) {
            if (changed == mode_)
                bump();
        });
}

void GeneralCanvasPasteboard::bump() {
    if (changeCount_ < std::numeric_limits<std::int64_t>::max())
        ++changeCount_;
    else
        changeCount_ = 0;
}

std::vector<std::string> GeneralCanvasPasteboard::availableTypes() const {
    MainThread::require("GeneralCanvasPasteboard::availableTypes");
    std::vector<std::string> types;
    const QMimeData* content = pasteboard_ ? pasteboard_->mimeData(mode_) : nullptr;
    if (content == nullptr)
        return types;
    for (const QString& format : content->formats()) {
        std::string type = isPlainTextFormat(format)
                               ? std::string(ClipboardRepresentation::plainTextIdentifier)
                               : format.toStdString();
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(std::move(type));
    }
    return types;
}

std::expected<std::optional<std::string>, PasteboardOversize>
GeneralCanvasPasteboard::data(std::string_view type, std::int64_t maximumBytes) const {
    MainThread::require("GeneralCanvasPasteboard::data");
    const QMimeData* content = pasteboard_ ? pasteboard_->mimeData(mode_) : nullptr;
    if (content == nullptr)
        return std::optional<std::string>();
    QByteArray bytes;
    if (type == ClipboardRepresentation::plainTextIdentifier) {
        if (!content->hasText())
            return std::optional<std::string>();
        bytes = content->text().toUtf8();
    } else {
        const QString format = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
        if (!content->hasFormat(format))
            return std::optional<std::string>();
        bytes = content->data(format);
    }
    const std::int64_t byteCount = bytes.size();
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
    pasteboard_->setMimeData(item.release(), mode_);
    bump();
    return true;
}

} // namespace vantiro
