// Helpers for the document, clipboard and telemetry tests: loads with repeatable providers, limits with
// chosen counts, and readable forms of codec errors.
#pragma once

#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/CodecCaseNames.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "tests/DrawPersistence/ElementCodecTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

namespace DocumentTest {

// Loads log their outcome; the tests read the log through sinks of their own where it matters and keep
// standard error quiet otherwise. One environment for the whole program, however many files include this.
class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { guard_.emplace(std::make_shared<Log::StandardErrorSink>(std::nullopt)); }
    void TearDown() override { guard_.reset(); }

private:
    std::optional<Log::ScopedSink> guard_;
};
inline ::testing::Environment* const quietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

using Load = std::expected<DocumentRestoreResult, ExcalidrawCodecError>;

inline Load load(std::string_view bytes,
                 const ExcalidrawRestoreLimits& limits = ExcalidrawRestoreLimits::defaults(),
                 const RestoreCancellation& cancellation = RestoreCancellation::never()) {
    return ExcalidrawCodec(std::string(ExcalidrawCodec::defaultSource), limits)
        .decode(bytes, FixedProviders::deterministic(), cancellation);
}

// The restored scene of a load, failing the test when it failed.
inline const DocumentRestoreResult& loaded(const Load& load) {
    static const DocumentRestoreResult none{Scene(DocumentSettings::defaults()), {}};
    EXPECT_TRUE(load.has_value());
    return load ? *load : none;
}

inline std::string save(const SceneSnapshot& snapshot) {
    const std::expected<std::string, ExcalidrawCodecError> bytes = ExcalidrawCodec().encode(snapshot);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? *bytes : std::string();
}

struct Counts {
    std::int64_t documentBytes = 67108864;
    std::int64_t elements = 10000;
    std::int64_t pointsPerElement = 10000;
    std::int64_t totalPoints = 100000;
    std::int64_t pressuresPerElement = 10000;
    std::int64_t totalPressures = 100000;
    std::int64_t stringBytes = 8388608;
    std::int64_t nestingDepth = 64;
};

inline ExcalidrawRestoreLimits limits(const Counts& counts) {
    return *ExcalidrawRestoreLimits::make(counts.documentBytes, counts.elements, counts.pointsPerElement,
                                          counts.totalPoints, counts.pressuresPerElement,
                                          counts.totalPressures, counts.stringBytes, counts.nestingDepth,
                                          1000000.0, 75000.0);
}

inline ExcalidrawCodecError exceeded(ExcalidrawRestoreLimitKind kind, std::int64_t maximum,
                                     std::int64_t observed,
                                     std::optional<DocumentLocation> location = std::nullopt) {
    return ExcalidrawCodecError::restoreLimitExceeded({kind, maximum, observed, std::move(location)});
}

// "restoreLimitExceeded stringBytes 16/17 at appState.k", "elementNotObject 0", ...
inline std::string describe(const ExcalidrawCodecError& error) {
    std::string out(CodecCaseNames::name(error.kind()));
    if (const auto& violation = error.violation()) {
        out += " " + std::string(CodecCaseNames::name(violation->kind)) + " " +
               std::to_string(violation->observed) + "/" + std::to_string(violation->maximum);
        if (violation->location)
            out += " at " + CodecTest::describe(*violation->location);
    }
    if (error.index())
        out += " " + std::to_string(*error.index());
    if (error.byteOffset())
        out += " byte " + std::to_string(*error.byteOffset());
    if (error.location())
        out += " at " + CodecTest::describe(*error.location());
    return out;
}

inline std::string describe(const Load& load) {
    return load ? std::string("loaded") : describe(load.error());
}

} // namespace DocumentTest

} // namespace vantiro
