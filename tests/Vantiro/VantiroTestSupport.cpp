/*
 * Gives the tests a shared Qt application, throwaway folders, redirected settings, and documents
 * whose new identifiers, time and random numbers are predictable. Documents are opened from
 * fixtures with those fixed providers, and the editing helpers then change them through the store
 * or the command registry. A held load blocks a document load until the test releases or cancels
 * it, so the states in between can be checked.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Vantiro/Document/MainThread.hpp"
#include "Vantiro/Menus/EditorCommandFocus.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QSettings>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace vantiro {

namespace VantiroTest {

std::function<void(std::function<void()>)> offMainThread() {
    // The test program owns its threads: one executor for every test.
    static Executor executor(2);
    return SerialQueue::poster(executor.serialQueue());
}

void ensureApplication() {
    // A program whose main made the application (the window tests, on either platform) keeps it.
    if (QApplication::instance() != nullptr)
        return;
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // not locals.
    static int argc = 1;
    static char name[] = "VantiroTests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // Offscreen unless a run names its platform (the Xvfb entry runs the X11 clipboard tests on xcb).
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt picks its platform while the application is constructed, so the variable must be set
        // before this.
        auto* made = new QApplication(argc, argv);
        // fontconfig's start-up, reached by the first text a widget measures, drops a few blocks it never
        // frees; they are its, not ours.
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler notLeaksOfOurs;
#endif
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Regular and bold are both measured now, so that the font start-up happens inside the
        // scope where leak recording is off.
        for (const QFont& font : {QApplication::font(), bold})
            (void)QFontMetrics(font).horizontalAdvance(QString::fromUtf8("Ag \u2014 #%"));
        return made;
    }();
    (void)application;
}

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter = 0;
    std::random_device random;
    // The counter separates folders within one process and the random number separates processes
    // running at once: the first folder ends in -0, the next in -1.
    path_ = std::filesystem::temp_directory_path() /
            ("vantiro-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code form does not throw on a file system error, which would end the program from
    // a destructor. A folder that can't be removed is left behind.
    std::filesystem::remove_all(path_, ignored);
}

namespace {

void redirectSettings(const std::string& path) {
    // This affects QSettings objects made afterwards; those that already exist keep their path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(path));
}

} // namespace

SettingsFolder::SettingsFolder() {
    redirectSettings(folder_.path().string());
}

SettingsFolder::~SettingsFolder() {
    // The destructor body runs before folder_ is destroyed, so new settings stop going there
    // first. Without XDG_CONFIG_HOME they go to .config in the home folder.
    redirectSettings(qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config").toStdString());
}

// Paths are relative to the folder and include nested files. The directory iterator promises no
// order, so sort before comparing several.
std::vector<std::string> SettingsFolder::files() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path()))
        if (entry.is_regular_file())
            found.push_back(std::filesystem::relative(entry.path(), folder_.path()).string());
    return found;
}

std::string fixture(const std::string& name) {
    return std::string(VANTIRO_TEST_FIXTURES) + "/" + name;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

DocumentDependencies testDependencies() {
    DocumentDependencies dependencies = DocumentDependencies::live();
    // Copies of the provider share this count, so identifiers run made-1, made-2 and so on without
    // repeating. Each call of testDependencies starts again at made-1.
    auto counter = std::make_shared<int>(0);
    dependencies.providers = ElementProviders{
        ElementIDProvider(
            [counter] { return *ElementID::fromRawValue("made-" + std::to_string(++*counter)); }),
        ClockProvider([] { return std::int64_t{1'700'000'000'000}; }),
        RandomProvider([] { return std::int64_t{7}; }),
    };
    return dependencies;
}

std::unique_ptr<VantiroDocument> twoRectangles() {
    auto document = VantiroDocument::open(fixture("two-rectangles.excalidraw"), testDependencies());
    EXPECT_TRUE(document.has_value());
    // The expectation above marks the test as failed but does not stop it, so a new document
    // stands in for the one that did not open.
    return document ? std::move(*document) : VantiroDocument::makeNew(testDependencies());
}

EditorWindowObjects::EditorWindowObjects(std::shared_ptr<EditorStore> store, bool gridSnapping)
    : store(store), session(store, ToolID::select, false, gridSnapping), viewportState(Viewport::initial()) {}

EditorCommandContext EditorWindowObjects::context() {
    return EditorCommandContext{session, *store, viewportState, defaults, exportActions};
}

void addRectangle(EditorStore& store) {
    const Element rectangle = ElementFactory(store.providers()).makeRectangle(*Rect::make(0, 0, 10, 10), {});
    const auto added =
        store.perform("Rectangle", TransactionCapture::immediate,
                      [&](SceneTransaction& transaction) { return transaction.insert(rectangle); });
    // There are two results, one inside the other: the outer from perform, the inner from the
    // insert. The outer is asserted first because the inner is read through it. A failed assertion
    // returns from this helper, not from the calling test.
    ASSERT_TRUE(added.has_value());
    EXPECT_TRUE(added->has_value());
}

std::vector<Element> visibleElements(const EditorStore& store) {
    std::vector<Element> visible;
    // Deleted elements can remain in the snapshot with a flag, so its size alone does not tell how
    // many are visible.
    for (const Element& element : store.snapshot().elements)
        if (!element.common().isDeleted)
            visible.push_back(element);
    return visible;
}

void duplicateEverything(EditorWindowObjects& window) {
    const auto registry = makeDefaultCommandRegistry();
    // The command works on the session passed in the context, so the selection has to be made
    // before it runs.
    window.session.selectAll();
    const auto outcome = registry->command(EditorCommandID::duplicate())->run(window.context());
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, CommandOutcome::performed(EditorCommandID::duplicate()));
}

// The returned function captures this, so the object must outlive every load started with it.
DocumentFileLoad HeldDocumentLoad::load() {
    return
        [this](const std::string& path, const DocumentDependencies& dependencies,
               const RestoreCancellation& cancellation) -> std::expected<LoadedDocumentFile, DocumentError> {
            if (MainThread::isCurrent())
                ranOnMainThread_ = true;
            // Counted before the wait, so a load that is still held already shows as started.
            ++started_;
            {
                std::unique_lock lock(mutex_);
                // Release is tested before cancellation, so a load that finds itself released goes
                // on to the real load and is not counted as cancelled here.
                while (!isReleased_) {
                    if (cancellation.isCancelled()) {
                        ++cancelled_;
                        return std::unexpected(DocumentError{DocumentErrorCategory::cancelled, std::nullopt});
                    }
                    // Cancelling does not notify this condition variable, so the wait ends every 2
                    // ms to look at the cancellation again.
                    released_.wait_for(lock, std::chrono::milliseconds(2));
                }
            }
            // The lock is gone by now, so several released loads can read their files at the same
            // time.
            return loadDocumentFile(path, dependencies, cancellation);
        };
}

void HeldDocumentLoad::release() {
    {
        const std::lock_guard lock(mutex_);
        // The flag is not reset here, so loads started after the release pass straight through.
        isReleased_ = true;
    }
    released_.notify_all();
}

} // namespace VantiroTest

} // namespace vantiro
