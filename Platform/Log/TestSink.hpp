// A sink that keeps every record, at every level, for tests and tools to read back. Put it in place with
// Log::ScopedSink.
#pragma once

#include "Platform/Log/LogSink.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Log {

class TestSink final : public Sink {
public:
    bool isEnabled(Level) const override { return true; }
    void write(const Record& record) override;

    std::vector<Record> records() const;
    // The records of one subsystem and category, in order.
    std::vector<Record> records(std::string_view subsystem, std::string_view category) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

} // namespace Log

} // namespace vantiro
