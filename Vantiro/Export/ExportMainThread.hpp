// The export flow's objects live on the application's main thread; each entry point checks it, and a
// call from another thread stops the program rather than race the sheet, the controller or the store.
#pragma once

#include "Vantiro/Document/MainThread.hpp"

#include <cstdio>
#include <cstdlib>

namespace vantiro {

namespace ExportMainThread {

inline void require(const char* entry) {
    if (!MainThread::isCurrent()) {
        std::fprintf(stderr, "fatal: %s called off the main thread\n", entry);
        std::abort();
    }
}

} // namespace ExportMainThread

} // namespace vantiro
