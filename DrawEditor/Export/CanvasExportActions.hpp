// The export entry the application lends the canvas: whether an export can start, and starting it. The
// canvas holds the application's object weakly and falls back on one that is never available.
#pragma once

#include <memory>

namespace vantiro {

class CanvasExportActions {
public:
    virtual ~CanvasExportActions() = default;

    virtual bool isExportAvailable() const = 0;
    virtual void presentExport() = 0;
};

class UnavailableCanvasExportActions final : public CanvasExportActions {
public:
    bool isExportAvailable() const override { return false; }
    void presentExport() override {}
};

// The canvas's hold on the lent actions: weak, so that the application's export controller decides how
// long it lives; while none was lent or it has gone, the never-available fallback answers.
class LentCanvasExportActions {
public:
    explicit LentCanvasExportActions(std::weak_ptr<CanvasExportActions> lent = {}) : lent_(std::move(lent)) {}

    bool isExportAvailable() const {
        const std::shared_ptr<CanvasExportActions> actions = lent_.lock();
        return actions ? actions->isExportAvailable() : fallback_.isExportAvailable();
    }
    void presentExport() {
        if (const std::shared_ptr<CanvasExportActions> actions = lent_.lock())
            actions->presentExport();
        else
            fallback_.presentExport();
    }

private:
    std::weak_ptr<CanvasExportActions> lent_;
    UnavailableCanvasExportActions fallback_;
};

} // namespace vantiro
