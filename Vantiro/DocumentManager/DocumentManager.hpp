// The application's documents and their windows: New, Open, Save, Save As, Close and Quit as a desktop
// editor offers them. One window per file (opening a file that is open brings its window to the front);
// the title carries the file's name and the modified marker, which follows the document's durable
// revision; closing or quitting a window with unsaved changes asks first, and Cancel keeps it open; the
// program ends when its last window has closed. Files given at launch open in their own windows and then no
// untitled window is made. Windows and questions are behind interfaces; main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "Vantiro/Document/VantiroDocument.hpp"
#include "Vantiro/DocumentManager/DocumentPrompts.hpp"
#include "Vantiro/DocumentManager/DocumentWindow.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantiro {

class DocumentManager : public QObject {
    Q_OBJECT

public:
    DocumentManager(DocumentWindowFactory& windows, DocumentPrompts& prompts,
                    std::function<DocumentDependencies()> dependencies, std::function<void()> endProgram);
    ~DocumentManager() override;

    // Opens the files, each in its window; with none, one untitled window. Ends the program when no
    // window could be made.
    void launch(std::span<const std::string> files);

    OpenDocumentID newDocument();
    // Asks for files and opens each.
    void openWithDialog();
    // The file's window: the one already showing it, raised, or a new one; none when it cannot be opened
    // (the problem has been shown).
    std::optional<OpenDocumentID> open(const std::string& path);
    // False when cancelled or failed (the problem has been shown; the old file is whole).
    bool save(OpenDocumentID id);
    bool saveAs(OpenDocumentID id);
    // False when the user cancelled or the window refused to close.
    bool close(OpenDocumentID id);
    // Close for a window whose own close handling has already prepared it (its close button): the window
    // is not asked again.
    bool closePrepared(OpenDocumentID id);
    // Closes every window in turn; false, keeping the rest, at the first that stays open.
    bool quit();

    // The document the File menu acts on: the window last activated.
    void setActive(OpenDocumentID id);
    std::optional<OpenDocumentID> active() const { return active_; }

    std::vector<OpenDocumentID> documents() const;
    VantiroDocument* document(OpenDocumentID id) const;
    // The document's file; absent before the first save of a new document.
    std::optional<std::string> path(OpenDocumentID id) const;
    std::optional<DocumentTitle> title(OpenDocumentID id) const;

signals:
    // A document opened or closed, or the active one changed: the menus build again.
    void documentsChanged();

private:
    struct Entry;

    Entry* find(OpenDocumentID id) const;
    OpenDocumentID add(std::unique_ptr<VantiroDocument> document);
    void showTitle(Entry& entry);
    bool writeTo(Entry& entry, const std::string& path);
    void remove(OpenDocumentID id);

    DocumentWindowFactory& windows_;
    DocumentPrompts& prompts_;
    std::function<DocumentDependencies()> dependencies_;
    std::function<void()> endProgram_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::optional<OpenDocumentID> active_;
    std::uint64_t nextID_ = 1;
    int untitledCount_ = 0;
};

} // namespace vantiro
