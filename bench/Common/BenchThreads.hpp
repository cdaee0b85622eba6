// The threads of a benchmark program, as the application keeps its own: one executor as wide as the cores
// the process may run on, made on first use and kept for the program's life, and a codec that loads and
// saves large documents on it.
#pragma once

#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Concurrency/Executor.hpp"

namespace vantiro::BenchThreads {

inline Executor& executor() {
    static Executor shared;
    return shared;
}

inline ExcalidrawCodec codec() {
    ExcalidrawCodec codec;
    codec.executor = &executor();
    return codec;
}

} // namespace vantiro::BenchThreads
