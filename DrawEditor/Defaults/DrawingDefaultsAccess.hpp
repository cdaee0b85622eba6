// How the editor reads and changes the current drawing defaults, with a preview for controls that are
// dragged (the opacity slider): begin keeps the value from before (a second begin keeps the first
// baseline), set shows a value, commit keeps it, revert restores the baseline. Calls that do not fit the
// preview's state are ignored. DrawingDefaultsStore is the in-memory implementation; the application's
// own also persists and announces a changed value under the same rules.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"

#include <optional>

namespace vantiro {

class DrawingDefaultsAccess {
public:
    virtual ~DrawingDefaultsAccess() = default;

    virtual const DrawingDefaults& drawingDefaults() const = 0;
    // An open preview stays open with its baseline.
    virtual void update(const DrawingDefaults& defaults) = 0;
    virtual void beginPreview() = 0;
    virtual void setPreview(const DrawingDefaults& defaults) = 0;
    virtual void commitPreview() = 0;
    virtual void revertPreview() = 0;
};

class DrawingDefaultsStore final : public DrawingDefaultsAccess {
public:
    explicit DrawingDefaultsStore(DrawingDefaults drawingDefaults = DrawingDefaults::standard())
        : drawingDefaults_(std::move(drawingDefaults)) {}

    const DrawingDefaults& drawingDefaults() const override { return drawingDefaults_; }
    // Present exactly while a preview is open.
    const std::optional<DrawingDefaults>& previewBaseline() const { return previewBaseline_; }

    void update(const DrawingDefaults& defaults) override {
        if (!(defaults == drawingDefaults_))
            drawingDefaults_ = defaults;
    }
    void beginPreview() override {
        if (!previewBaseline_)
            previewBaseline_ = drawingDefaults_;
    }
    void setPreview(const DrawingDefaults& defaults) override {
        if (previewBaseline_)
            drawingDefaults_ = defaults;
    }
    void commitPreview() override { previewBaseline_.reset(); }
    void revertPreview() override {
        if (!previewBaseline_)
            return;
        drawingDefaults_ = *previewBaseline_;
        previewBaseline_.reset();
    }

private:
    DrawingDefaults drawingDefaults_;
    std::optional<DrawingDefaults> previewBaseline_;
};

} // namespace vantiro
