/*
 * Keeps the open drawings in one list, each entry holding a document, its window and, while the
 * file is read, the running load. Opening adds a document in its loading state, starts the read
 * and then shows the window; finishLoading later fills the document, or removes the entry and
 * reports the problem. Save, Save As and saving on close meet in writeTo, which asks before
 * replacing a file. Callbacks carry an id and look it up again, since the entry may be gone by
 * then. Closing the last entry ends the program, unless a launch or a shown problem holds that
 * back.
 */
#include "Vantiro/DocumentManager/DocumentManager.hpp"

#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "Platform/Log/Logger.hpp"
#include "Vantiro/Document/DocumentSaveError.hpp"
#include "Vantiro/Document/DocumentType.hpp"
#include "Vantiro/Document/FileIdentity.hpp"
#include "Vantiro/DocumentManager/DocumentPath.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace vantiro {

namespace {

const Log::Logger& documentsLogger() {
    static const Log::Logger instance{"com.vantiro.mac.app", "documents"};
    return instance;
}

std::string_view categoryName(DocumentErrorCategory category) {
    switch (category) {
    case DocumentErrorCategory::unreadable:
        return "unreadable";
    case DocumentErrorCategory::malformed:
        return "malformed";
    case DocumentErrorCategory::unsupportedStructure:
        return "unsupportedStructure";
    case DocumentErrorCategory::limitExceeded:
        return "limitExceeded";
    case DocumentErrorCategory::encodingFailed:
        return "encodingFailed";
    case DocumentErrorCategory::cancelled:
        return "cancelled";
    }
    // Reached when the value is none of the enumerators above. The switch has no default, so a
    // compiler can warn when a new category is left out.
    return "unknown";
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// 1000000 as "1,000,000".
std::string grouped(double value) {
    std::string digits = std::to_string(static_cast<std::int64_t>(value));
    // Works from the right, so a comma put in does not shift the places still to come: 1000000 has
    // seven digits, giving commas at 4 and then 1. Stopping at 0 keeps 100000 from starting with a
    // comma.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

std::string outsideStorableRangeDetail(const ElementOutsideStorableRange& outside) {
    std::string limit =
        "the " + grouped(StorableRange::maximumCoordinateMagnitude) + "-unit coordinate limit";
    // Saving sets this flag for triangles as well as linear elements. The error does not tell
    // which of the two limits was passed, so both are named.
    if (outside.isLinear)
        limit += " or the " + grouped(StorableRange::maximumLinearExtent) + "-unit extent of a line";
    return "the element “" + outside.id.rawValue() + "” lies beyond " + limit + " of a document.";
}

// Entries are held by pointer, so an Entry stays where it is when the list grows. Members go in
// reverse order: the load is cancelled first, then the window goes, then the document.
struct DocumentManager::Entry {
    OpenDocumentID id;
    std::string untitledName;
    // Declared before the window, which refers to it, so that the window goes first.
    std::unique_ptr<VantiroDocument> document;
    std::unique_ptr<DocumentWindow> window;
    // While the file is read; letting go of it cancels the reading.
    std::unique_ptr<DocumentLoader::Load> load;

    std::string name() const {
        const std::optional<std::string>& path = document->filePath();
        return path ? fileName(*path) : untitledName;
    }
};

// A loader passed in is not owned and must outlive the manager. Without one, files are read at
// once on the caller, so finishLoading runs inside open. The class must declare ownLoader_ before
// loader_, which is initialised from it.
DocumentManager::DocumentManager(DocumentWindowFactory& windows, DocumentPrompts& prompts,
                                 std::function<DocumentDependencies()> dependencies,
                                 std::function<void()> endProgram, DocumentLoader* loader)
    : windows_(windows), prompts_(prompts), dependencies_(std::move(dependencies)),
      endProgram_(std::move(endProgram)),
      ownLoader_(loader ? nullptr : std::make_unique<ImmediateDocumentLoader>()),
      loader_(loader ? loader : ownLoader_.get()) {}

// Defined here because destroying the entries needs the complete Entry type.
DocumentManager::~DocumentManager() = default;

void DocumentManager::launch(std::span<const std::string> files) {
    if (files.empty())
        newDocument();
    // If the first of three files fails at once, the list is empty again; without this flag the
    // program would end before the second was tried. The check after the loop covers the case
    // where every file failed.
    isLaunching_ = true;
    for (const std::string& file : files)
        open(file);
    isLaunching_ = false;
    endIfNoWindow();
}

void DocumentManager::endIfNoWindow() {
    // Not while a problem is shown (the program ends once it is read) nor before every file given at
    // launch has had its window.
    if (entries_.empty() && !isShowingProblems_ && !isLaunching_)
        endProgram_();
}

OpenDocumentID DocumentManager::newDocument() {
    ++untitledCount_;
    return add(VantiroDocument::makeNew(dependencies_()));
}

void DocumentManager::openWithDialog() {
    for (const std::string& path : prompts_.chooseFilesToOpen())
        open(path);
}

std::optional<OpenDocumentID> DocumentManager::open(const std::string& path) {
    const std::string canonical = canonicalDocumentPath(path);
    for (const std::unique_ptr<Entry>& entry : entries_) {
        // A document has its path from the moment it starts loading, so opening a file again
        // during its read finds the first entry. An untitled document has no path and never
        // matches.
        if (entry->document->filePath() == canonical) {
            if (entry->window)
                entry->window->raise();
            setActive(entry->id);
            return entry->id;
        }
    }
    DocumentDependencies dependencies = dependencies_();
    // The read starts before the window is built, which takes a while of its own.
    constexpr bool withWindow = false;
    const OpenDocumentID id = add(VantiroDocument::loading(canonical, dependencies), withWindow);
    std::unique_ptr<DocumentLoader::Load> load =
        loader_->start(canonical, dependencies, [this, id](DocumentLoader::Outcome outcome) {
            finishLoading(id, std::move(outcome));
        });
    // The loader may have delivered before start returned. After a failure the entry is already
    // removed and no window was made for it; after a success the document is no longer loading and
    // the load need not be kept.
    Entry* entry = find(id);
    if (entry == nullptr)
        return std::nullopt;
    if (entry->document->isLoading())
        entry->load = std::move(load);
    showWindow(*entry);
    return id;
}

void DocumentManager::finishLoading(OpenDocumentID id, DocumentLoader::Outcome outcome) {
    Entry* entry = find(id);
    if (entry == nullptr)
        return;
    entry->load.reset();
    if (outcome) {
        entry->document->finishLoading(std::move(*outcome));
        return;
    }
    // Copied out before the entry, and the document that owns the path, is removed.
    const std::string path = entry->document->filePath().value_or(std::string());
    documentsLogger().error("document open failed category={}",
                            {Log::Word::named(categoryName(outcome.error().category))});
    // The window shown for the file goes before the problem is told.
    remove(id);
    const std::string reason = outcome.error().failureReason();
    report({std::string(outcome.error().errorDescription()),
            fileName(path) + (reason.empty() ? "" : ": " + reason)});
}

void DocumentManager::report(DocumentProblem problem) {
    problemsToShow_.push_back(std::move(problem));
    // A problem shown waits for the user in an event loop of its own, where other loads may fail too.
    if (isShowingProblems_)
        return;
    isShowingProblems_ = true;
    while (!problemsToShow_.empty()) {
        // Taken out of the list before it is shown, because a report made meanwhile appends to the
        // same list. The loop then finds that problem once this one is dismissed.
        const DocumentProblem next = std::move(problemsToShow_.front());
        problemsToShow_.erase(problemsToShow_.begin());
        prompts_.showProblem(next);
    }
    isShowingProblems_ = false;
    endIfNoWindow();
}

// True only when the file was written. A document that has no file yet goes through Save As, so
// dismissing that dialog counts as not saved.
bool DocumentManager::save(OpenDocumentID id) {
    Entry* entry = find(id);
    if (entry == nullptr)
        return false;
    if (entry->document->isLoading())
        return false;
    if (const std::optional<std::string> path = entry->document->filePath())
        return writeTo(*entry, *path);
    return saveAs(id);
}

bool DocumentManager::saveAs(OpenDocumentID id) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->document->isLoading())
        return false;
    const std::optional<std::string> destination = prompts_.chooseSaveDestination(entry->name());
    if (!destination)
        return false;
    const std::string canonical = canonicalDocumentPath(*destination);
    for (const std::unique_ptr<Entry>& other : entries_) {
        // The document's own file is allowed as the destination and is then treated as a plain
        // save.
        if (other.get() != entry && other->document->filePath() == canonical) {
            // Two windows over one file would overwrite each other's saves.
            prompts_.showProblem(
                {std::string(DocumentError::description(DocumentErrorCategory::encodingFailed)),
                 fileName(canonical) + " is open in another window."});
            return false;
        }
    }
    // A new file for the document shows in the title and the menus through the document's announcement.
    return writeTo(*entry, canonical);
}

// The first question applies only to the document's own file, the one whose identity it remembers.
// Both questions can come up in turn, and cancelling either stops the save. A file that has since
// disappeared does not count as changed and is written anew.
bool DocumentManager::confirmReplacing(Entry& entry, const std::string& path) {
    if (entry.document->filePath() == path && entry.document->isFileChangedOnDisk() &&
        prompts_.askToOverwrite(fileName(path), OverwriteReason::changedOnDisk) == OverwriteChoice::cancel)
        return false;
    if (isReadOnlyFile(path) &&
        prompts_.askToOverwrite(fileName(path), OverwriteReason::readOnly) == OverwriteChoice::cancel)
        return false;
    return true;
}

// Shows a failed save to the user itself, so callers need only pass on the false, which also
// stands for a replacement the user declined.
bool DocumentManager::writeTo(Entry& entry, const std::string& path) {
    if (!confirmReplacing(entry, path))
        return false;
    const std::expected<void, DocumentSaveError> saved = entry.document->save(path);
    if (saved)
        return true;
    DocumentProblem problem{std::string(DocumentError::description(DocumentErrorCategory::encodingFailed)),
                            fileName(path)};
    if (const DocumentError* error = saved.error().getIf<DocumentError>()) {
        documentsLogger().error("document save failed category={}",
                                {Log::Word::named(categoryName(error->category))});
    } else if (const auto* outside = saved.error().getIf<ElementOutsideStorableRange>()) {
        documentsLogger().error("document save failed category=elementOutsideStorableRange", {});
        problem.detail += ": " + outsideStorableRangeDetail(*outside);
    } else if (const FileWriteError* error = saved.error().getIf<FileWriteError>()) {
        documentsLogger().error("document save failed write={} errno={}",
                                {static_cast<int>(error->kind), error->systemError});
        problem.detail += ": " + std::generic_category().message(error->systemError);
    }
    prompts_.showProblem(problem);
    return false;
}

bool DocumentManager::close(OpenDocumentID id) {
    Entry* entry = find(id);
    if (entry == nullptr)
        return false;
    // The window is asked before the document is checked for changes, so an edit it commits while
    // preparing still counts as unsaved.
    if (entry->window && !entry->window->prepareForClose())
        return false;
    return closePrepared(id);
}

// Closes without asking the window to prepare. A document still loading is unmodified, so it goes
// without a question and its read is cancelled with the entry.
bool DocumentManager::closePrepared(OpenDocumentID id) {
    Entry* entry = find(id);
    if (entry == nullptr)
        return false;
    if (entry->document->isModified()) {
        switch (prompts_.askToSaveChanges(entry->name())) {
        case SaveChangesChoice::cancel:
            return false;
        case SaveChangesChoice::save:
            if (!save(id))
                return false;
            break;
        case SaveChangesChoice::discard:
            break;
        }
    }
    remove(id);
    endIfNoWindow();
    return true;
}

// Closing the last document ends the program through endIfNoWindow; only with nothing open must it
// be ended here. A cancel stops the round but brings nothing back: with three open and the second
// cancelled, the first is already closed.
bool DocumentManager::quit() {
    if (entries_.empty()) {
        endProgram_();
        return true;
    }
    for (const OpenDocumentID id : documents())
        if (!close(id))
            return false;
    return true;
}

void DocumentManager::setActive(OpenDocumentID id) {
    if (find(id) == nullptr || active_ == id)
        return;
    active_ = id;
    emit documentsChanged();
}

// A copy in the order of opening, so a caller such as quit can close documents while walking it.
std::vector<OpenDocumentID> DocumentManager::documents() const {
    std::vector<OpenDocumentID> ids;
    for (const std::unique_ptr<Entry>& entry : entries_)
        ids.push_back(entry->id);
    return ids;
}

VantiroDocument* DocumentManager::document(OpenDocumentID id) const {
    const Entry* entry = find(id);
    return entry ? entry->document.get() : nullptr;
}

std::optional<std::string> DocumentManager::path(OpenDocumentID id) const {
    const Entry* entry = find(id);
    return entry ? entry->document->filePath() : std::nullopt;
}

std::optional<DocumentTitle> DocumentManager::title(OpenDocumentID id) const {
    const Entry* entry = find(id);
    if (entry == nullptr)
        return std::nullopt;
    return DocumentTitle{entry->name(), entry->document->isModified()};
}

// The pointer stays good while other entries are added, but not once this entry is removed.
DocumentManager::Entry* DocumentManager::find(OpenDocumentID id) const {
    for (const std::unique_ptr<Entry>& entry : entries_)
        if (entry->id == id)
            return entry.get();
    return nullptr;
}

OpenDocumentID DocumentManager::add(std::unique_ptr<VantiroDocument> document, bool withWindow) {
    auto entry = std::make_unique<Entry>();
    // Ids count up and are not reused, so a late callback for a closed document finds nothing
    // rather than another document.
    entry->id = OpenDocumentID{nextID_++};
    // The first new document gets the plain name, the third the name followed by 3. Documents with
    // a file get a name here too, but show their file's name.
    entry->untitledName =
        untitledCount_ <= 1 ? std::string(DocumentType::untitledName)
                            : std::string(DocumentType::untitledName) + " " + std::to_string(untitledCount_);
    entry->document = std::move(document);
    // Kept apart because the entry is moved into the list below, while the handlers and the return
    // value still need its id.
    const OpenDocumentID id = entry->id;
    connect(entry->document.get(), &VantiroDocument::modifiedChanged, this, [this, id] {
        if (Entry* found = find(id))
            showTitle(*found);
    });
    connect(entry->document.get(), &VantiroDocument::filePathChanged, this, [this, id] {
        if (Entry* found = find(id)) {
            showTitle(*found);
            emit documentsChanged();
        }
    });
    Entry& added = *entries_.emplace_back(std::move(entry));
    if (withWindow)
        showWindow(added);
    return id;
}

void DocumentManager::showWindow(Entry& entry) {
    entry.window = windows_.makeWindow(entry.id, *entry.document);
    showTitle(entry);
    // Set directly rather than through setActive, which would announce nothing if this entry were
    // already active.
    active_ = entry.id;
    emit documentsChanged();
}

void DocumentManager::showTitle(Entry& entry) {
    // A change may arrive before the window exists; showWindow sets the current title once it
    // does.
    if (entry.window)
        entry.window->showTitle(DocumentTitle{entry.name(), entry.document->isModified()});
}

// Leaves ending the program to the callers, so that a failed open can first show its problem.
void DocumentManager::remove(OpenDocumentID id) {
    std::erase_if(entries_, [id](const std::unique_ptr<Entry>& entry) { return entry->id == id; });
    // The most recently added document takes over, not the one active before: with 1, 2 and 3
    // open, removing an active 1 activates 3.
    if (active_ == id)
        active_ = entries_.empty() ? std::nullopt : std::optional<OpenDocumentID>(entries_.back()->id);
    emit documentsChanged();
}

} // namespace vantiro
