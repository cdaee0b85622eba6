// Holds Qt's process-wide compression of pointer and tablet events off while a freehand stroke runs, so
// that every reading of the pen reaches the ink, and gives back the settings it found when it goes: the
// stroke's end, its cancellation, a deactivation or the canvas's destruction all restore them.
#pragma once

namespace vantiro {

class EventCompressionGuard {
public:
    EventCompressionGuard();
    ~EventCompressionGuard();
    EventCompressionGuard(const EventCompressionGuard&) = delete;
    EventCompressionGuard& operator=(const EventCompressionGuard&) = delete;

    // Whether Qt compresses pointer events right now.
    static bool isPointerCompressionEnabled();

private:
    bool restoredPointerCompression_;
    bool restoredTabletCompression_;
};

} // namespace vantiro
