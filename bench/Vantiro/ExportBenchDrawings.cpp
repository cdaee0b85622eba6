/*
 * Gives benchmarks one shared executor, one format registry and one drawing per element count,
 * each built on first request and kept until the program ends, so repeated requests cost no setup.
 */
#include "bench/Vantiro/ExportBenchDrawings.hpp"

#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace vantiro::ExportBenchDrawings {

Executor& executor() {
    static Executor executor;
    return executor;
}

const ExportFormatRegistry& registry() {
    // The initializer calls executor() first, so the executor is destroyed after the registry that
    // was given its address.
    static const ExportFormatRegistry registry = ExportFormatRegistry::standard(&executor());
    return registry;
}

const SceneSnapshot& drawing(int count) {
    // Map nodes do not move on insertion, so references returned for earlier counts stay valid.
    static std::map<int, SceneSnapshot> drawings;
    auto found = drawings.find(count);
    if (found == drawings.end()) {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::quarters);
        options.elementCount = count;
        auto loaded =
            ExcalidrawCodec().decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the benchmark drawing did not load\n");
            std::abort();
        }
        found = drawings.emplace(count, loaded->scene.snapshot()).first;
    }
    return found->second;
}

} // namespace vantiro::ExportBenchDrawings
