// The application's documents and their windows: New, Open, Save, Save As, Close and Quit as a desktop
// editor offers them. One window per file (opening a file that is open brings its window to the front);
// the title carries the file's name and the modified marker, which follows the document's durable
// revision; closing or quitting a window with unsaved changes asks first, and Cancel keeps it open; the
// program ends when its last window has closed. Files given at launch open in their own windows and then no
// untitled window is made. A file's window shows at once, over an empty drawing that takes no edit and no
// save, while its loader reads the file; a file that cannot be opened takes its window away again and says
// why, and when that leaves no window the program ends. Windows, questions and the reading of files are
// behind interfaces; main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "Vantiro/Document/VantiroDocument.hpp"
#include "Vantiro/DocumentManager/DocumentLoader.hpp"
#include "Vantiro/DocumentManager/DocumentPrompts.hpp"
#include "Vantiro/DocumentManager/DocumentWindow.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantiro {

struct ElementOutsideStorableRange;

// What a failed save tells the user of the element that made it fail and the limit it met.
std::string outsideStorableRangeDetail(const ElementOutsideStorableRange& outside);

class DocumentManager : public QObject {
    Q_OBJECT

public:
    // Without a loader, files are read on the caller, at once.
    DocumentManager(DocumentWindowFactory& windows, DocumentPrompts& prompts,
                    std::function<DocumentDependencies()> dependencies, std::function<void()> endProgram,
                    DocumentLoader* loader = nullptr);
    ~DocumentManager() override;

    // Opens the files, each in its window; with none, one untitled window. Ends the program when no
    // window could be made.
    void launch(std::span<const std::string> files);

    OpenDocumentID newDocument();
    // Asks for files and opens each.
    void openWithDialog();
    // The file's window: the one already showing it, raised, or a new one, whose document is loading until
    // the loader has read the file; none when it could not be opened before this returned (the problem has
    // been shown).
    std::optional<OpenDocumentID> open(const std::string& path);
    // False when cancelled or failed (the problem has been shown; the old file is whole), and, without a
    // word, while the document is still loading.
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
    OpenDocumentID add(std::unique_ptr<VantiroDocument> document, bool withWindow = true);
    void showWindow(Entry& entry);
    void showTitle(Entry& entry);
    bool writeTo(Entry& entry, const std::string& path);
    // Asks before a save replaces a file another program changed or that is read-only; false: cancelled.
    bool confirmReplacing(Entry& entry, const std::string& path);
    void remove(OpenDocumentID id);
    void finishLoading(OpenDocumentID id, DocumentLoader::Outcome outcome);
    // Shows the problems one at a time, even when more arrive while one is shown, then ends the program
    // when no window is left.
    void report(DocumentProblem problem);
    void endIfNoWindow();

    DocumentWindowFactory& windows_;
    DocumentPrompts& prompts_;
    std::function<DocumentDependencies()> dependencies_;
    std::function<void()> endProgram_;
    std::unique_ptr<DocumentLoader> ownLoader_;
    DocumentLoader* loader_;
    std::vector<DocumentProblem> problemsToShow_;
    bool isShowingProblems_ = false;
    bool isLaunching_ = false;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::optional<OpenDocumentID> active_;
    std::uint64_t nextID_ = 1;
    int untitledCount_ = 0;
};

} // namespace vantiro
