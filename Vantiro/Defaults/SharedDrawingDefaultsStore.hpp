// The one application-wide holder of the drawing defaults, shared by every window: read once at start-up
// from its backend (a record of a supported version merged over the standard defaults, anything else
// ignored as a whole), and written back on every committed change. A preview (the opacity drag) shows a
// value at once and stores it only when committed. Main thread only.
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "Vantiro/Defaults/DrawingDefaultsBackend.hpp"

#include <optional>
#include <span>
#include <string>

namespace vantiro {

class SharedDrawingDefaultsStore : public QObject, public DrawingDefaultsAccess {
    Q_OBJECT

public:
    // Reads the backend; writes nothing.
    explicit SharedDrawingDefaultsStore(DrawingDefaultsBackend backend, QObject* parent = nullptr);
    // Over the backend the process arguments select.
    static std::unique_ptr<SharedDrawingDefaultsStore>
    makeFromLaunchArguments(std::span<const std::string> arguments);

    const DrawingDefaults& drawingDefaults() const override { return drawingDefaults_; }
    const std::optional<DrawingDefaults>& previewBaseline() const { return previewBaseline_; }

    void update(const DrawingDefaults& defaults) override;
    void beginPreview() override;
    void setPreview(const DrawingDefaults& defaults) override;
    void commitPreview() override;
    void revertPreview() override;

signals:
    // Before a new value takes effect, then with it.
    void drawingDefaultsWillChange();
    void drawingDefaultsChanged(const vantiro::DrawingDefaults& defaults);

private:
    void publish(const DrawingDefaults& defaults);
    void write(const DrawingDefaults& defaults);

    DrawingDefaults drawingDefaults_;
    DrawingDefaultsBackend backend_;
    std::optional<DrawingDefaults> previewBaseline_;
};

} // namespace vantiro
