#include "Vantiro/Document/VantiroDocument.hpp"

#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawPersistence/Files/AtomicFileWriter.hpp"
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
      })) {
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
    std::expected<LoadedDocumentFile, DocumentError> loaded = loadDocumentFile(path, dependencies);
    if (!loaded)
        return std::unexpected(std::move(loaded.error()));
    auto document = std::unique_ptr<VantiroDocument>(new VantiroDocument(
        std::move(loaded->scene), std::move(loaded->diagnostics), std::move(dependencies)));
    document->filePath_ = path;
    document->fileIdentity_ = loaded->identity;
    return onMainThreadObject(std::move(document));
}

std::unique_ptr<VantiroDocument> VantiroDocument::loading(const std::string& path,
                                                          DocumentDependencies dependencies) {
    MainThread::require("VantiroDocument::loading");
    auto document = std::unique_ptr<VantiroDocument>(
        new VantiroDocument(Scene(DocumentSettings::defaults()), {}, std::move(dependencies)));
    document->filePath_ = path;
    document->isLoading_ = true;
    return document;
}

void VantiroDocument::finishLoading(LoadedDocumentFile file) {
    MainThread::require("VantiroDocument::finishLoading");
    if (!isLoading_)
        return;
    // Nothing could edit the empty drawing meanwhile, so its history is empty: the replacement leaves the
    // document at its saved point. The mirror follows the committed change as for any other.
    if (!store_->replaceScene(std::move(file.scene)))
        return;
    diagnostics_ = std::move(file.diagnostics);
    fileIdentity_ = file.identity;
    isLoading_ = false;
    emit loaded();
}

std::expected<std::string, DocumentError> VantiroDocument::fileContents(const SceneSnapshot& snapshot) const {
    std::expected<std::string, ExcalidrawCodecError> bytes = dependencies_.codec->encode(snapshot);
    if (!bytes)
        return std::unexpected(DocumentError::encoding(bytes.error()));
    return std::move(*bytes);
}

std::expected<void, DocumentSaveError> VantiroDocument::save(const std::string& path) {
    // The empty drawing shown while the file is read must never be written over it.
    if (isLoading_)
        return std::unexpected(DocumentError{DocumentErrorCategory::encodingFailed, std::nullopt});
    const CommittedSnapshotMirror::Entry entry = mirror_.read();
    std::expected<std::string, DocumentError> encoded = fileContents(entry.snapshot);
    if (!encoded) {
        // The usual reason: one element the reader would not take back as it stands.
        for (const Element& element : entry.snapshot.elements)
            if (!StorableRange::holds(element))
                return std::unexpected(ElementOutsideStorableRange{
                    element.id(), element.kind().asLinear() != nullptr ||
                                      element.kind().which() == ElementKind::Case::triangle});
        return std::unexpected(std::move(encoded.error()));
    }
    const std::string bytes = std::move(*encoded);
    VANTIRO_TRY(AtomicFileWriter::write(path, bytes));
    AtomicFileWriter::removeAbandonedTemporaries(path);
    fileIdentity_ = FileIdentity::of(path);
    // The mirror follows every committed change at once on the main thread, so what was written is the
    // store's current state; a mirror behind the store would leave the document modified.
    if (entry.durableRevision == store_->durableRevision())
        stepsFromSaved_ = 0;
    else
        stepsFromSaved_.reset();
    publishModified();
    if (filePath_ != path) {
        filePath_ = path;
        emit filePathChanged();
    }
    return {};
}

bool VantiroDocument::isFileChangedOnDisk() const {
    if (!filePath_)
        return false;
    const std::optional<FileIdentity> current = FileIdentity::of(*filePath_);
    return current && current != fileIdentity_;
}

bool VantiroDocument::isModified() const {
    return stepsFromSaved_ != 0;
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
        break;
    case EditorStoreEventKind::historyChanged:
        followHistory(std::get<EditorStoreEvent::HistoryChanged>(event.value).change);
        publishModified();
        break;
    case EditorStoreEventKind::historyReset:
        // Emptied: only a document standing at its saved point stays unmodified.
        if (stepsFromSaved_ != 0)
            stepsFromSaved_.reset();
        publishModified();
        break;
    case EditorStoreEventKind::gesturePreviewChanged:
        break;
    }
}

void VantiroDocument::followHistory(const HistoryChange& change) {
    if (!stepsFromSaved_)
        return;
    std::int64_t& steps = *stepsFromSaved_;
    switch (change.reason.kind) {
    case HistoryChangeReason::Kind::committed:
        // A new edit after undoing past the saved point drops the redo steps that led back to it.
        if (steps < 0) {
            stepsFromSaved_.reset();
            return;
        }
        ++steps;
        break;
    case HistoryChangeReason::Kind::undone:
        --steps;
        break;
    case HistoryChangeReason::Kind::redone:
        ++steps;
        break;
    }
    // The limits dropped the oldest undo steps: a saved point below what is left cannot be reached.
    if (steps > change.state.undoCount || -steps > change.state.redoCount)
        stepsFromSaved_.reset();
}

void VantiroDocument::publishModified() {
    const bool modified = isModified();
    if (modified == publishedModified_)
        return;
    publishedModified_ = modified;
    emit modifiedChanged(modified);
}

} // namespace vantiro
