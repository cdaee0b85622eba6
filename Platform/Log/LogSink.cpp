#include "Platform/Log/LogSink.hpp"

#include "Platform/Log/StandardErrorSink.hpp"

#include <atomic>
#include <utility>

namespace vantiro {

namespace Log {

namespace {
// The process's log destination, as the operating system's log daemon would be: the one piece of
// process-wide state of this layer. Swapped atomically so that loggers on other threads never see a
// half-installed sink.
std::atomic<std::shared_ptr<Sink>>& destination() {
    static std::atomic<std::shared_ptr<Sink>> sink{std::make_shared<StandardErrorSink>()};
    return sink;
}
} // namespace

std::shared_ptr<Sink> currentSink() {
    return destination().load();
}

ScopedSink::ScopedSink(std::shared_ptr<Sink> sink) : previous_(destination().exchange(std::move(sink))) {}

ScopedSink::~ScopedSink() {
    destination().store(std::move(previous_));
}

} // namespace Log

} // namespace vantiro
