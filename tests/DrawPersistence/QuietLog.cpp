// Loads log their outcome; these tests read the log through their own sinks where it matters and keep
// standard error quiet otherwise.
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { guard_.emplace(std::make_shared<Log::StandardErrorSink>(std::nullopt)); }
    void TearDown() override { guard_.reset(); }

private:
    std::optional<Log::ScopedSink> guard_;
};

const auto* const quietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

} // namespace
