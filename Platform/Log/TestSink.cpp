/*
 * Collects records in memory in the order they arrive, with one mutex guarding every access to the
 * list.
 */
#include "Platform/Log/TestSink.hpp"

namespace vantiro {

namespace Log {

void TestSink::write(const Record& record) {
    const std::lock_guard lock(mutex_);
    records_.push_back(record);
}

// The copy is made while the lock is held, so the caller gets a snapshot that later writes and
// clear() leave untouched.
std::vector<Record> TestSink::records() const {
    const std::lock_guard lock(mutex_);
    return records_;
}

std::vector<Record> TestSink::records(std::string_view subsystem, std::string_view category) const {
    const std::lock_guard lock(mutex_);
    std::vector<Record> matching;
    for (const Record& record : records_)
        if (record.subsystem == subsystem && record.category == category)
            matching.push_back(record);
    return matching;
}

void TestSink::clear() {
    const std::lock_guard lock(mutex_);
    records_.clear();
}

} // namespace Log

} // namespace vantiro
