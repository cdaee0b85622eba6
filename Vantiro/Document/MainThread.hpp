// Runs work on the application's main thread: `run` waits for it (at once when called there, or before the
// application exists; otherwise by a blocking hop through the application object's event queue), `post`
// queues it there without waiting. The store is a main-thread object, so a document made on another thread
// builds and observes it through this, and every result a background task hands back goes through `post`.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define VANTIRO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTIRO_THREAD_SANITIZER 1
#endif
#endif
#ifdef VANTIRO_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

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

namespace detail {

// Qt orders a queued call by locks inside Qt, which ThreadSanitizer cannot see when Qt is not built with
// it; in such a build the hand-over is announced to the sanitizer instead: the thread that gives writes
// everything it hands over and then releases the token, the thread that takes acquires the token before
// reading any of it. Elsewhere these do nothing.
inline void handOver([[maybe_unused]] const void* token) {
#ifdef VANTIRO_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void takeOver([[maybe_unused]] const void* token) {
#ifdef VANTIRO_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// A body as Qt queues it. Qt moves the body into the call it posts (in code the sanitizer sees) after the
// caller has built it, so every move hands the body over again from its new place; the main thread takes
// it over from that place before it touches the body. Whichever thread drops the last reference to the
// call destroys it (the waiting caller of a blocking call may), so the run hands the body back once more.
template <class Body> class QueuedBody {
public:
    explicit QueuedBody(Body body) : body_(std::move(body)) { handOver(this); }
    QueuedBody(QueuedBody&& other) : body_(std::move(other.body_)) { handOver(this); }
    QueuedBody(const QueuedBody&) = delete;
    QueuedBody& operator=(const QueuedBody&) = delete;
    QueuedBody& operator=(QueuedBody&&) = delete;
    ~QueuedBody() { takeOver(this); }

    decltype(auto) operator()() {
        takeOver(this);
        const HandBack handBack{this};
        return body_();
    }

private:
    struct HandBack {
        const void* token;
        ~HandBack() { handOver(token); }
    };

    Body body_;
};

} // namespace detail

// Queues the body to run on the main thread in a later turn of its event loop, from any thread, and returns
// at once. The body runs through the context, a main-thread object that drops it unrun when it goes.
template <class Body> void post(QObject* context, Body body) {
    QMetaObject::invokeMethod(context, detail::QueuedBody<Body>(std::move(body)), Qt::QueuedConnection);
}

// As above, through the application object, which outlives every window: whatever the body acts on must be
// looked up again there.
template <class Body> void post(Body body) {
    post(QCoreApplication::instance(), std::move(body));
}

template <class Body> auto run(Body&& body) -> decltype(body()) {
    if (isCurrent())
        return body();
    using Result = decltype(body());
    // What the body did on the main thread is handed back to the waiting caller the same way.
    const char returned = 0;
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), detail::QueuedBody([&] {
                                      body();
                                      detail::handOver(&returned);
                                  }),
                                  Qt::BlockingQueuedConnection);
        detail::takeOver(&returned);
    } else {
        std::optional<Result> result;
        QMetaObject::invokeMethod(QCoreApplication::instance(), detail::QueuedBody([&] {
                                      result.emplace(body());
                                      detail::handOver(&returned);
                                  }),
                                  Qt::BlockingQueuedConnection);
        detail::takeOver(&returned);
        return std::move(*result);
    }
}

} // namespace MainThread

} // namespace vantiro
