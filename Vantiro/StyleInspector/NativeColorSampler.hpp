// The eyedropper on the desktop: on X11 a full-screen pick under a crosshair that reads the one pixel
// under the pointer and discards the rest of the grab; elsewhere (Wayland, offscreen) unavailable.
// Destroying it drops a waiting completion without calling it.
#pragma once

#include "Vantiro/StyleInspector/ColorSampler.hpp"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace vantiro {

class NativeColorSampler final : public ColorSampler {
public:
    NativeColorSampler() = default;
    ~NativeColorSampler() override;
    NativeColorSampler(const NativeColorSampler&) = delete;
    NativeColorSampler& operator=(const NativeColorSampler&) = delete;

    bool isAvailable() const override;
    void begin(Completion completion) override;
    void finish(std::optional<StyleColor> color) override;

    // Channels limited to 0...1 (not a number is 0), scaled to 255 and rounded half away from zero.
    static StyleColor fromUnitChannels(double red, double green, double blue);

private:
    QPointer<QWidget> activeSampler_;
    Completion completion_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vantiro
