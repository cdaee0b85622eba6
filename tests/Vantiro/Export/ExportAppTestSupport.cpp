/*
 * Gives the export tests a prepared application, small drawings and the bytes an export should
 * produce. Drawings are written as document text and decoded by the real codec, so they go through
 * the same loading as a file. The application must be prepared before any rendering resource or
 * setting is read, and the global environment at the end sees to that for each test program that
 * links this code.
 */
#include "tests/Vantiro/Export/ExportAppTestSupport.hpp"

#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace vantiro::ExportAppTest {

namespace {

std::filesystem::path makeSettingsFolder() {
    // The process number keeps test programs running side by side out of each other's settings.
    // Numbers are reused, so whatever an earlier process left under this name is removed first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantiro-export-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Takes the elements as JSON objects joined by commas, without a trailing one. A drawing that
// fails to decode marks the test as failed and gives an empty snapshot, so the caller still runs
// on.
SceneSnapshot load(const std::string& elements) {
    const std::string text = R"({"type":"excalidraw","version":2,"source":"test","elements":[)" + elements +
                             R"(],"appState":{"viewBackgroundColor":"#ffffff"},"files":{}})";
    auto loaded = ExcalidrawCodec().decode(text, FixedProviders::deterministic());
    if (!loaded) {
        ADD_FAILURE() << "the test drawing did not load";
        return {};
    }
    return loaded->scene.snapshot();
}

// Type and id go into the text unescaped, so they must be plain words. Extra fields follow the
// last member directly and must begin with a comma.
std::string shape(const std::string& type, const std::string& id, double x, double y, double width,
                  double height, bool deleted, const std::string& extra = "") {
    return R"({"type":")" + type + R"(","id":")" + id + R"(","x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"width":)" + std::to_string(width) + R"(,"height":)" +
           std::to_string(height) +
           R"(,"angle":0,"strokeColor":"#1e1e1e","backgroundColor":"#a5d8ff","fillStyle":"hachure",)"
           R"("strokeWidth":2,"strokeStyle":"solid","roughness":0,"opacity":100,"seed":1,"version":1,)"
           R"("versionNonce":1,"isDeleted":)" +
           (deleted ? "true" : "false") +
           R"(,"groupIds":[],"boundElements":null,"updated":1,)"
           R"("link":null,"locked":false)" +
           extra + "}";
}

} // namespace

void prepareApplication() {
    // The static makes the work happen once per process, however many tests call this.
    static const bool prepared = [] {
        setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(),
               VANTIRO_RENDERING_BUNDLE_SOURCE, 1);
        // Never the user's own settings, whatever reads them.
        setenv("XDG_CONFIG_HOME", settingsFolder().c_str(), 1);
        const QString folder = QString::fromStdString(settingsFolder().string());
        // QSettings applies a new path only to objects made afterwards, so both formats are
        // redirected before the application is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        VantiroTest::ensureApplication();
        return true;
    }();
    (void)prepared;
}

// Runs what is already queued for this thread and returns. It does not wait for work that another
// thread has yet to post.
void deliverQueuedCalls() {
    QCoreApplication::processEvents();
}

std::filesystem::path settingsFolder() {
    // Created on the first call only. Making it again would delete the settings written since.
    static const std::filesystem::path folder = makeSettingsFolder();
    return folder;
}

// The flag marks only the rectangle as deleted; the ellipse and the text are there in either case.
SceneSnapshot smallDrawing(bool deleted) {
    return load(shape("rectangle", "box", 10, 20, 200, 100, deleted) + "," +
                shape("ellipse", "round", 240, 40, 80, 60, false) + "," +
                shape("text", "label", 30, 160, 120, 25, false,
                      R"(,"text":"Plan","originalText":"Plan","fontSize":20,"fontFamily":5,)"
                      R"("textAlign":"left","verticalAlign":"top","containerId":null,"lineHeight":1.25)"));
}

SceneSnapshot rectangles(int count) {
    std::string elements;
    // Lays out rows of 100 squares, 20 wide at steps of 30, so neighbours stay 10 apart. Number
    // 205 lands at x 150, y 60, because the row comes from an integer division. A count of zero
    // gives an empty drawing.
    for (int i = 0; i < count; ++i)
        elements += (i == 0 ? "" : ",") + shape("rectangle", "r" + std::to_string(i), (i % 100) * 30.0,
                                                (i / 100) * 30.0, 20, 20, false);
    return load(elements);
}

std::string commandLineExportBytes(const SceneSnapshot& snapshot, const ExportFormatRegistry& registry,
                                   const ExportFormatID& format, const ExportCommonOptions& options,
                                   const ExportSettingDraft& changes) {
    const AnyExportFormatBackend* backend = registry.backend(format);
    if (backend == nullptr) {
        ADD_FAILURE() << "no backend for " << format.rawValue;
        return {};
    }
    // Starts from the backend's defaults and lays the caller's changes over them, so a setting not
    // named in the changes keeps its default.
    ExportSettingDraft draft = backend->descriptor().resolvedValues({});
    for (const auto& [id, value] : changes.values)
        draft.setValue(value, id);
    const PreparedExportSource source = ExportPreparation::prepareSource({snapshot, {}, nullptr});
    const auto document = ExportPreparation::prepareDocument(options, source);
    // The fatal assertions of GoogleTest need a function that returns nothing, so each step
    // records its failure and then returns empty bytes by hand.
    EXPECT_TRUE(document.has_value());
    if (!document)
        return {};
    auto job = backend->makeJob(draft, *document);
    EXPECT_TRUE(job.has_value());
    if (!job)
        return {};
    const auto artifact = job->run();
    EXPECT_TRUE(artifact.has_value());
    return artifact ? artifact->data : std::string();
}

} // namespace vantiro::ExportAppTest

namespace {

// Before any test: the registry's SVG backend reads the bundle's fonts when it is first built.
struct ExportAppEnvironment : ::testing::Environment {
    void SetUp() override { vantiro::ExportAppTest::prepareApplication(); }
};

// Initialised before main, and so registered before the tests start. GoogleTest takes ownership of
// the environment and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const exportAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new ExportAppEnvironment);

} // namespace
