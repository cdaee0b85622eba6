/*
 * Picks one screen colour on X11: begin covers the desktop with a transparent window that grabs
 * mouse and keyboard, and a click or Escape ends the pick. The window closes first, then a zero
 * timer runs finish, which hands the result to the stored completion. A new begin replaces the
 * waiting completion and closes the earlier window without a report.
 */
#include "Vantiro/StyleInspector/NativeColorSampler.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace vantiro {

namespace {

// The transparent full-screen surface that takes the one click; it reports through a callback that the
// sampler can outlive.
class SamplerSurface final : public QWidget {
public:
    explicit SamplerSurface(std::function<void(std::optional<StyleColor>)> picked)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
          picked_(std::move(picked)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint global = event->globalPosition().toPoint();
        std::optional<StyleColor> color;
        if (QScreen* screen = QGuiApplication::screenAt(global)) {
            // grabWindow counts from the screen's own corner: on a screen that starts at x 1920, a
            // click at 2000 reads column 80.
            const QPoint local = global - screen->geometry().topLeft();
            const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
            // A failed grab, like a click outside the known screens, leaves the colour empty and
            // is delivered as Escape would be.
            if (!pixel.isNull()) {
                const QColor sampled = pixel.pixelColor(0, 0).toRgb();
                color =
                    NativeColorSampler::fromUnitChannels(sampled.redF(), sampled.greenF(), sampled.blueF());
            }
        }
        deliver(color);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            deliver(std::nullopt);
    }

private:
    void deliver(std::optional<StyleColor> color) {
        // Held in a local because close schedules this surface for deletion, and the callback
        // should not depend on it.
        auto picked = std::move(picked_);
        close();
        if (picked)
            picked(color);
    }

    std::function<void(std::optional<StyleColor>)> picked_;
};

} // namespace

// The completion is dropped before the surface closes. A result already waiting on the timer finds
// alive_ expired, since that member goes with the sampler.
NativeColorSampler::~NativeColorSampler() {
    completion_ = nullptr;
    if (activeSampler_)
        activeSampler_->close();
}

bool NativeColorSampler::isAvailable() const {
    return QGuiApplication::platformName() == "xcb";
}

StyleColor NativeColorSampler::fromUnitChannels(double red, double green, double blue) {
    const auto channel = [](double value) {
        // Comparisons with not-a-number are false, so it needs its own test to keep it from the
        // integer cast. For example, 0.5 gives 127.5 and rounds to 128, while 1.7 is held at 1 and
        // gives 255.
        const double unit = std::isnan(value) || value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
        return static_cast<std::uint8_t>(std::round(unit * 255.0));
    };
    return StyleColor::rgb(channel(red), channel(green), channel(blue));
}

void NativeColorSampler::begin(Completion completion) {
    completion_ = std::move(completion);
    if (activeSampler_)
        activeSampler_->close();
    if (!isAvailable()) {
        // Answers at once, so the completion can run before begin returns.
        finish(std::nullopt);
        return;
    }
    // The pick reaches the sampler weakly: a sampler destroyed before it drops the colour.
    const std::weak_ptr<bool> alive = alive_;
    auto* surface = new SamplerSurface([this, alive](std::optional<StyleColor> color) {
        // Waits for the event loop, so the completion runs after the surface's mouse or key
        // handler has returned.
        QTimer::singleShot(0, qApp, [this, alive, color] {
            if (alive.lock())
                finish(color);
        });
    });
    activeSampler_ = surface;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        surface->setGeometry(screen->virtualGeometry());
    surface->show();
    surface->activateWindow();
    // Grabs work only for a visible widget, so they come after show.
    surface->grabMouse();
    surface->grabKeyboard();
}

void NativeColorSampler::finish(std::optional<StyleColor> color) {
    activeSampler_ = nullptr;
    // Taken out and cleared before the call, so a completion that starts another pick does not
    // have its new completion erased here.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion(color);
}

} // namespace vantiro
