// Runs work on the application's main thread and waits for it: at once when called there (or before the
// application exists), otherwise by a blocking hop through the application object's event queue. The
// store is a main-thread object, so a document made on another thread builds and observes it through this.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantiro {

namespace MainThread {

inline bool isCurrent() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

// Stops the program when an entry point of a main-thread object is called from another thread, rather than
// let it race the store or the windows.
inline void require(const char* entry) {
    if (!isCurrent()) {
        std::fprintf(stderr, "fatal: %s called off the main thread\n", entry);
        std::abort();
    }
}

template <class Body> auto run(Body&& body) -> decltype(body()) {
    if (isCurrent())
        return body();
    using Result = decltype(body());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Body>(body),
                                  Qt::BlockingQueuedConnection);
    } else {
        std::optional<Result> result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result.emplace(body()); }, Qt::BlockingQueuedConnection);
        return std::move(*result);
    }
}

} // namespace MainThread

} // namespace vantiro
