// One open drawing: its one store for as long as it lives, the repairs reported when its file was read,
// the dependencies it was built with, the locked mirror of the committed scene that saving reads, and the
// file it was opened from or last saved to.
// Whether it has unsaved changes comes from the store's durable revision against the revision last
// saved, not from undo registration, so edits stay marked even when a window has no undo attached.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawPersistence/Codec/DocumentDiagnostic.hpp"
#include "Vantiro/Document/CommittedSnapshotMirror.hpp"
#include "Vantiro/Document/DocumentDependencies.hpp"
#include "Vantiro/Document/DocumentError.hpp"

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

    bool isModified() const;

signals:
    // An undoable change, undo or redo reached the committed scene.
    void willChange();
    // The unsaved-changes state flipped.
    void modifiedChanged(bool modified);
    // A save went to another file than the document's (the first save of a new document, Save As).
    void filePathChanged();

private:
    VantiroDocument(Scene scene, std::vector<DocumentDiagnostic> diagnostics,
                    DocumentDependencies dependencies);

    void storeDidChange(const EditorStoreEvent& event);
    void publishModified();

    DocumentDependencies dependencies_;
    std::shared_ptr<EditorStore> store_;
    std::vector<DocumentDiagnostic> diagnostics_;
    CommittedSnapshotMirror mirror_;
    std::optional<EditorStoreObserverID> observerID_;
    std::optional<std::string> filePath_;
    StoreRevision savedRevision_;
    bool publishedModified_ = false;
};

} // namespace vantiro
