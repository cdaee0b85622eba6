// Where log records go. The process has one current sink (standard error unless a test or tool has put
// another in place); loggers ask whether a level is enabled before they format anything.
#pragma once

#include "Platform/Log/LogLevel.hpp"
#include "Platform/Log/LogRecord.hpp"

#include <memory>

namespace vantiro {

namespace Log {

class Sink {
public:
    virtual ~Sink() = default;
    virtual bool isEnabled(Level level) const = 0;
    // Called from any thread; implementations serialise their own output.
    virtual void write(const Record& record) = 0;
};

// The sink records go to now.
std::shared_ptr<Sink> currentSink();

// Puts a sink in place for its own lifetime and restores the previous one afterwards; the log stands in
// for the operating system's, which is one per process. Guards must end in the reverse order of their
// creation.
class ScopedSink {
public:
    explicit ScopedSink(std::shared_ptr<Sink> sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    std::shared_ptr<Sink> previous_;
};

} // namespace Log

} // namespace vantiro
