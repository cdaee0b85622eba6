// The export flow's objects live on the application's main thread; each entry point checks it, and a
// call from another thread stops the program rather than race the sheet, the controller or the store.
#pragma once

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace vantiro {

namespace ExportMainThread {

// Before the application object exists (tests, start-up) the calling thread counts as the main one.
inline bool isCurrent() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

inline void require(const char* entry) {
    if (!isCurrent()) {
        std::fprintf(stderr, "fatal: %s called off the main thread\n", entry);
        std::abort();
    }
}

} // namespace ExportMainThread

} // namespace vantiro
