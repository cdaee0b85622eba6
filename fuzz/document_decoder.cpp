// Feeds arbitrary bytes to the document decoder. Beyond not crashing, a document that loads and saves
// must load again, and its saves must settle into bytes that reproduce themselves.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

using namespace vantiro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every load logs its outcome; millions of lines on standard error would only slow the run.
    static Log::ScopedSink quiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ExcalidrawCodec codec;
    const auto loaded = codec.decode(bytes, FixedProviders::deterministic());
    if (!loaded)
        return 0;
    const auto saved = codec.encode(loaded->scene.snapshot());
    if (!saved)
        return 0; // values the writer cannot store faithfully (an inexact integer) are refused, not lost
    // What was written always loads and saves again. The first save may still settle (a marked line
    // whose stored size disagrees with its points is written as the triangle it draws); the second
    // must reproduce itself byte for byte.
    const auto settled = codec.decode(*saved, FixedProviders::deterministic());
    if (!settled)
        std::abort();
    const auto second = codec.encode(settled->scene.snapshot());
    if (!second)
        std::abort();
    const auto reloaded = codec.decode(*second, FixedProviders::deterministic());
    if (!reloaded)
        std::abort();
    const auto third = codec.encode(reloaded->scene.snapshot());
    if (!third || *third != *second)
        std::abort();
    return 0;
}
