// Feeds arbitrary bytes to the document decoder. Beyond not crashing: a document that loads either saves
// or fails with one of the writer's own errors; what was saved loads back to the same scene, with every
// live element at the same absolute canvas positions; and the saves settle into bytes that reproduce
// themselves. The read with its elements on threads gives exactly what the read on one thread gives.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/CodecCaseNames.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "fuzz/ReloadComparison.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace vantiro;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "document fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

// Errors a save may give for a document that loaded: values it cannot store faithfully (an inexact
// integer, text too deep to write) and documents the reader would refuse once written.
bool isWriterError(const ExcalidrawCodecError& error) {
    switch (error.kind()) {
    case ExcalidrawCodecError::Kind::integerNotExactlyRepresentable:
    case ExcalidrawCodecError::Kind::invalidOutputJSON:
    case ExcalidrawCodecError::Kind::outputLimitExceeded:
        return true;
    default:
        return false;
    }
}

// The threaded read, forced whatever the size, against the load on one thread.
void compareThreadedRead(std::string_view bytes, const ExcalidrawCodec& codec,
                         const std::expected<DocumentRestoreResult, ExcalidrawCodecError>& serial) {
    // Kept for every input: the fuzzer is the process that owns the threads.
    static Executor executor(2);
    const auto threaded = ExcalidrawDocumentReader::read(bytes, codec.limits, FixedProviders::deterministic(),
                                                         RestoreCancellation::never(),
                                                         {.parallelFromBytes = 0, .executor = &executor});
    if (serial.has_value() != threaded.has_value())
        fail("the threaded read differs in success");
    if (!serial) {
        if (!(serial.error() == threaded.error()))
            fail("the threaded read fails otherwise:",
                 std::string(CodecCaseNames::name(threaded.error().kind())));
        return;
    }
    if (!(serial->scene.snapshot() == threaded->scene.snapshot()))
        fail("the threaded read gives another scene");
    if (serial->diagnostics != threaded->diagnostics)
        fail("the threaded read gives other diagnostics");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every load logs its outcome; millions of lines on standard error would only slow the run.
    static Log::ScopedSink quiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ExcalidrawCodec codec;
    const auto loaded = codec.decode(bytes, FixedProviders::deterministic());
    compareThreadedRead(bytes, codec, loaded);
    if (!loaded)
        return 0;
    const SceneSnapshot& first = loaded->scene.snapshot();
    const auto saved = codec.encode(first);
    if (!saved) {
        if (!isWriterError(saved.error()))
            fail("save failed with", std::string(CodecCaseNames::name(saved.error().kind())));
        return 0;
    }
    const auto settled = codec.decode(*saved, FixedProviders::deterministic());
    if (!settled)
        fail("saved bytes do not load:", std::string(CodecCaseNames::name(settled.error().kind())));
    if (const std::optional<std::size_t> at =
            ReloadComparison::firstDifference(first, settled->scene.snapshot()))
        fail("the reload differs at element", std::to_string(*at));
    // The saves settle: the second reproduces itself byte for byte.
    const auto second = codec.encode(settled->scene.snapshot());
    if (!second)
        fail("the reload does not save");
    const auto reloaded = codec.decode(*second, FixedProviders::deterministic());
    if (!reloaded)
        fail("the second save does not load");
    const auto third = codec.encode(reloaded->scene.snapshot());
    if (!third || *third != *second)
        fail("the saves do not settle");
    return 0;
}
