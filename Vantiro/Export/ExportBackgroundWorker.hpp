// The thread an export window's background work runs on: the preparation and the job, one after the other
// in the order given. The heavy steps inside them spread over the application's executor; this thread
// only keeps them off the main thread. Work still queued when the worker goes is run first, so a started
// export always finishes writing its file.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vantiro {

class ExportBackgroundWorker {
public:
    ExportBackgroundWorker() = default;
    ExportBackgroundWorker(const ExportBackgroundWorker&) = delete;
    ExportBackgroundWorker& operator=(const ExportBackgroundWorker&) = delete;
    ~ExportBackgroundWorker();

    // The thread starts with the first work.
    void start(std::function<void()> work);

private:
    void drain();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vantiro
