#include "Vantiro/Document/VantiroDocument.hpp"

#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "Vantiro/Document/DocumentSaveError.hpp"
#include "Vantiro/Document/MainThread.hpp"

#include <QCoreApplication>

#include <type_traits>

namespace vantiro {

namespace {

// The store and everything that observes it live on the main thread; a document made elsewhere is handed
// over there once it is complete.
std::unique_ptr<VantiroDocument> onMainThreadObject(std::unique_ptr<VantiroDocument> document) {
    if (!MainThread::isCurrent())
        document->moveToThread(QCoreApplication::instance()->thread());
    return document;
}

} // namespace

VantiroDocument::VantiroDocument(Scene scene, std::vector<DocumentDiagnostic> diagnostics,
                                 DocumentDependencies dependencies)
    : dependencies_(std::move(dependencies)), store_(MainThread::run([&] {
          return std::make_shared<EditorStore>(std::move(scene), dependencies_.providers,
                                               HistoryLimits::defaults());
      })),
      diagnostics_(std::move(diagnostics)), mirror_(MainThread::run([&] {
          return CommittedSnapshotMirror::Entry{store_->snapshot(), store_->durableRevision()};
      })),
      savedRevision_(mirror_.read().durableRevision) {
    observerID_ = MainThread::run([&] {
        return store_->addObserver([this](const EditorStoreEvent& event) { storeDidChange(event); });
    });
}

VantiroDocument::~VantiroDocument() {
    // The window may keep the store a little longer; the observer must not outlive the document it calls.
    if (observerID_)
        MainThread::run([&] { store_->removeObserver(*observerID_); });
}

std::unique_ptr<VantiroDocument> VantiroDocument::makeNew(DocumentDependencies dependencies) {
    Scene scene(DocumentSettings::defaults());
    return onMainThreadObject(
        std::unique_ptr<VantiroDocument>(new VantiroDocument(std::move(scene), {}, std::move(dependencies))));
}

std::expected<std::unique_ptr<VantiroDocument>, DocumentError>
VantiroDocument::fromData(std::optional<std::string> data, DocumentDependencies dependencies) {
    if (!data)
        return std::unexpected(DocumentError{DocumentErrorCategory::unreadable, std::nullopt});
    std::expected<DocumentRestoreResult, ExcalidrawCodecError> restored =
        dependencies.codec->decode(*data, dependencies.providers);
    if (!restored)
        return std::unexpected(DocumentError::decoding(restored.error()));
    return onMainThreadObject(std::unique_ptr<VantiroDocument>(new VantiroDocument(
        std::move(restored->scene), std::move(restored->diagnostics), std::move(dependencies))));
}

std::expected<std::unique_ptr<VantiroDocument>, DocumentError>
VantiroDocument::open(const std::string& path, DocumentDependencies dependencies) {
    const auto limit = static_cast<std::uint64_t>(ExcalidrawRestoreLimits::defaults().maximumDocumentBytes());
    std::expected<std::string, DocumentFileError> bytes =
        DocumentFileReader::read(path, limit, dependencies.executor);
    if (!bytes) {
        // What is not a regular file has no contents to read; a file over the limit is the codec's
        // limitExceeded, found before a byte is read.
        return std::unexpected(DocumentError::reading(bytes.error()));
    }
    AtomicFileWriter::removeAbandonedTemporaries(path);
    std::expected<std::unique_ptr<VantiroDocument>, DocumentError> document =
        fromData(std::move(*bytes), std::move(dependencies));
    if (document)
        (*document)->filePath_ = path;
    return document;
}

std::expected<std::string, DocumentError> VantiroDocument::fileContents(const SceneSnapshot& snapshot) const {
    std::expected<std::string, ExcalidrawCodecError> bytes = dependencies_.codec->encode(snapshot);
    if (!bytes)
        return std::unexpected(DocumentError::encoding(bytes.error()));
    return std::move(*bytes);
}

std::expected<void, DocumentSaveError> VantiroDocument::save(const std::string& path) {
    const CommittedSnapshotMirror::Entry entry = mirror_.read();
    const std::string bytes = VANTIRO_TRY(fileContents(entry.snapshot));
    VANTIRO_TRY(AtomicFileWriter::write(path, bytes));
    AtomicFileWriter::removeAbandonedTemporaries(path);
    savedRevision_ = entry.durableRevision;
    publishModified();
    if (filePath_ != path) {
        filePath_ = path;
        emit filePathChanged();
    }
    return {};
}

bool VantiroDocument::isModified() const {
    return store_->durableRevision() != savedRevision_;
}

void VantiroDocument::storeDidChange(const EditorStoreEvent& event) {
    switch (event.kind()) {
    case EditorStoreEventKind::committedSceneChanged: {
        CommittedSnapshotMirror::Entry entry{store_->snapshot(), store_->durableRevision()};
        mirror_.replace(std::move(entry));
        break;
    }
    case EditorStoreEventKind::durableDocumentChanged:
        emit willChange();
        publishModified();
        break;
    case EditorStoreEventKind::gesturePreviewChanged:
    case EditorStoreEventKind::historyChanged:
    case EditorStoreEventKind::historyReset:
        break;
    }
}

void VantiroDocument::publishModified() {
    const bool modified = isModified();
    if (modified == publishedModified_)
        return;
    publishedModified_ = modified;
    emit modifiedChanged(modified);
}

} // namespace vantiro
