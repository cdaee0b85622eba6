// The application's clipboard entry as the canvas sees it: whether copy, cut and paste can run, and running
// them. The application's clipboard controller implements it over the pasteboard and the clipboard codec;
// the canvas calls it from its copy, cut and paste actions and from menu validation. Results come back
// only as the controller's own reports.
#pragma once

namespace vantiro {

class CanvasClipboardActions {
public:
    virtual ~CanvasClipboardActions() = default;

    virtual bool canCopy() const = 0;
    virtual bool canCut() const = 0;
    virtual bool canPaste() const = 0;
    virtual void copy() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
};

} // namespace vantiro
