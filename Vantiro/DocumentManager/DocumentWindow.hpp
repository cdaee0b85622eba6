// What the document manager needs of a document window, which the window itself implements: showing the
// document's title and modified marker, coming to the front, and getting ready to close (finishing or
// refusing what is still running in it). Windows are made by a factory the application provides and
// destroyed by the manager when their document closes; a window asks the manager to close, never itself.
#pragma once

#include "Vantiro/Document/VantiroDocument.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vantiro {

// One open document in the manager, for as long as it is open; never reused.
struct OpenDocumentID {
    std::uint64_t rawValue = 0;

    auto operator<=>(const OpenDocumentID&) const = default;
};

struct DocumentTitle {
    // The file's name, or "Untitled", "Untitled 2", ... before the first save.
    std::string name;
    bool isModified = false;

    // Qt's form: "name[*] — Vantiro", the marker shown while the window is set modified.
    std::string windowTitle() const { return name + "[*] — Vantiro"; }

    bool operator==(const DocumentTitle&) const = default;
};

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual void showTitle(const DocumentTitle& title) = 0;
    virtual void raise() = 0;
    // False keeps the window open (a running interaction refused to end).
    virtual bool prepareForClose() { return true; }
};

class DocumentWindowFactory {
public:
    virtual ~DocumentWindowFactory() = default;

    // The window shows its document at once; the manager then shows its title.
    virtual std::unique_ptr<DocumentWindow> makeWindow(OpenDocumentID id, VantiroDocument& document) = 0;
};

} // namespace vantiro
