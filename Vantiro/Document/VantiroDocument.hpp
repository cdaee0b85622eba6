// One open drawing: its one store for as long as it lives, the repairs reported when its file was read,
// the dependencies it was built with, the locked mirror of the committed scene that saving reads, and the
// file it was opened from or last saved to.
// Whether it has unsaved changes follows the store's history, not undo registration, so edits stay marked
// even when a window has no undo attached: the document is unmodified while the history stands at the
// point of the last save (undoing back to it clears the marker) and modified for good once the history
// that led back there is gone (dropped by a new edit after an undo, by the limits, or emptied).
// A document opened in the background exists, empty and with its file, while its file is read elsewhere:
// it is loading until the restored scene is handed to it, and takes no save meanwhile.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "Vantiro/Document/CommittedSnapshotMirror.hpp"
#include "Vantiro/Document/DocumentDependencies.hpp"
#include "Vantiro/Document/DocumentError.hpp"
#include "Vantiro/Document/DocumentFileLoad.hpp"
#include "Vantiro/Document/FileIdentity.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// Defined in DocumentSaveError.hpp, which the Qt meta-object compiler cannot read.
struct DocumentSaveError;

class VantiroDocument : public QObject {
    Q_OBJECT

public:
    // A new, empty drawing with default settings. Never fails.
    static std::unique_ptr<VantiroDocument> makeNew(DocumentDependencies dependencies);
    // The bytes of a file; absent bytes (nothing that is a regular file's contents) are unreadable, empty
    // ones go to the codec like any other.
    static std::expected<std::unique_ptr<VantiroDocument>, DocumentError>
    fromData(std::optional<std::string> data, DocumentDependencies dependencies);
    // A regular file within the codec's byte limit, checked before anything is read; the path becomes the
    // document's file as given.
    static std::expected<std::unique_ptr<VantiroDocument>, DocumentError>
    open(const std::string& path, DocumentDependencies dependencies);
    // The document of the file at the path while the file is read elsewhere: an empty drawing that is
    // loading until finishLoading hands it the restored scene. Main thread.
    static std::unique_ptr<VantiroDocument> loading(const std::string& path,
                                                    DocumentDependencies dependencies);

    ~VantiroDocument() override;
    VantiroDocument(const VantiroDocument&) = delete;
    VantiroDocument& operator=(const VantiroDocument&) = delete;

    const std::shared_ptr<EditorStore>& store() const { return store_; }
    const std::vector<DocumentDiagnostic>& diagnostics() const { return diagnostics_; }
    const DocumentDependencies& dependencies() const { return dependencies_; }

    // The committed scene as of the last committed change; safe on any thread, never touches the store.
    SceneSnapshot snapshot() const { return mirror_.read().snapshot; }
    // The encoded file contents of a snapshot.
    std::expected<std::string, DocumentError> fileContents(const SceneSnapshot& snapshot) const;
    // Encodes the mirrored scene and replaces the file atomically; on success the document is unmodified
    // as of the revision that was written and the path is its file. A failed save changes neither. Main
    // thread.
    std::expected<void, DocumentSaveError> save(const std::string& path);

    // None for a new document before its first save.
    const std::optional<std::string>& filePath() const { return filePath_; }
    // The document's file is no longer the one it read or last wrote: another program replaced or changed
    // it. False while there is no file there.
    bool isFileChangedOnDisk() const;

    bool isModified() const;

    // Whether the scene read from the file is still to come. A loading document is never saved.
    bool isLoading() const { return isLoading_; }
    // Installs the scene read from the file, its repairs and the file's identity as of the read; the
    // history stays empty and the document unmodified. Only once, on the main thread.
    void finishLoading(LoadedDocumentFile file);

signals:
    // An undoable change, undo or redo reached the committed scene.
    void willChange();
    // The unsaved-changes state flipped.
    void modifiedChanged(bool modified);
    // A save went to another file than the document's (the first save of a new document, Save As).
    void filePathChanged();
    // The scene read from the file is in place (finishLoading).
    void loaded();

private:
    VantiroDocument(Scene scene, std::vector<DocumentDiagnostic> diagnostics,
                    DocumentDependencies dependencies);

    void storeDidChange(const EditorStoreEvent& event);
    void followHistory(const HistoryChange& change);
    void publishModified();

    DocumentDependencies dependencies_;
    std::shared_ptr<EditorStore> store_;
    std::vector<DocumentDiagnostic> diagnostics_;
    CommittedSnapshotMirror mirror_;
    std::optional<EditorStoreObserverID> observerID_;
    std::optional<std::string> filePath_;
    std::optional<FileIdentity> fileIdentity_;
    // Undo steps from the saved point to the current state: positive after edits or redos, negative after
    // undoing past it. None once the history can no longer lead back to it.
    std::optional<std::int64_t> stepsFromSaved_ = 0;
    bool publishedModified_ = false;
    bool isLoading_ = false;
};

} // namespace vantiro
