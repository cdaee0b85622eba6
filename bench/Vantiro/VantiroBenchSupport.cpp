/*
 * Function-local statics hold the shared objects, so later calls get what the first one built. A
 * drawing is generated as text, decoded like a document, and its snapshot kept under its element
 * count.
 */
#include "bench/Vantiro/VantiroBenchSupport.hpp"

#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <QApplication>

namespace vantiro::VantiroBench {

namespace {

// The fonts and the other rendering resources come from the source tree.
const bool bundleFromSource = [] {
    // The final 0 leaves a value already in the environment in place, so a run can name another
    // bundle.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

} // namespace

void application() {
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "bench_Vantiro";
    static char* argv[] = {name, nullptr};
    static QApplication* made = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)made;
}

Executor& executor() {
    static Executor executor;
    return executor;
}

const ExportFormatRegistry& registry() {
    // Calling executor() here finishes its construction first, so at exit the registry is
    // destroyed before the executor it was given.
    static const ExportFormatRegistry registry = ExportFormatRegistry::standard(&executor());
    return registry;
}

const SceneSnapshot& drawing(int count) {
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
        // Map nodes stay put on insertion, so references returned for 1,000 elements survive
        // adding 10,000.
        found = drawings.emplace(count, loaded->scene.snapshot()).first;
    }
    return found->second;
}

} // namespace vantiro::VantiroBench
