// What every document is built with: the sources of new identifiers, times and random numbers that each
// element created in the drawing uses, the codec that reads and writes its file, and the threads that
// reading and writing a large file may share. `live` is the set the application uses for every document.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"
#include "DrawPersistence/Codec/DocumentCodec.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vantiro {

struct DocumentDependencies {
    ElementProviders providers;
    std::shared_ptr<const DocumentCodec> codec;
    // Borrowed from the process; absent: reading and writing run on the calling thread alone.
    Executor* executor = nullptr;

    // The scene source written into every saved document.
    static std::string_view sceneSource();

    // An Excalidraw codec with the scene source and the default restore limits, and the three live
    // providers below.
    static DocumentDependencies live(Executor* executor = nullptr);

    // A fresh random version 4 UUID in its 36-character text form.
    static ElementID makeElementID();
    // The wall clock in whole milliseconds since 1970, halves rounded away from zero.
    static std::int64_t currentTimeMilliseconds();
    // Uniform in 0 to 2^31 - 1, without modulo bias.
    static std::int64_t randomSeed();
};

} // namespace vantiro
