/*
 * Checks that drawing defaults survive from one store to the next and are written only when a
 * change is final. One path goes from launch arguments to a suite name to a settings file, which a
 * second store made from the same arguments reads back. The other swaps in an in-memory backend,
 * so that writes can be counted while the change signals are recorded. Previews follow an order:
 * begin, set, then revert or commit, and only the commit reaches the backend.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "Vantiro/Defaults/DrawingDefaultsRecord.hpp"
#include "Vantiro/Defaults/SharedDrawingDefaultsStore.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace VantiroTest;

namespace {

DrawingDefaults redStroke() {
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.strokeColor = StyleColor::rgb(0xe0, 0x31, 0x31);
    return defaults;
}

std::unique_ptr<SharedDrawingDefaultsStore> launchedWith(std::vector<std::string> arguments) {
    return SharedDrawingDefaultsStore::makeFromLaunchArguments(arguments);
}

// Both functions handed out by backend() capture this, so the object must stay where it is and
// outlive the store that uses them.
struct CountingBackend {
    std::optional<std::string> stored;
    int writes = 0;

    DrawingDefaultsBackend backend() {
        return {[this] { return stored; },
                [this](const std::string& bytes) {
                    stored = bytes;
                    ++writes;
                }};
    }
};

} // namespace

TEST(SharedDrawingDefaultsStore, PersistsAcrossTwoStoresOfOneSuite) {
    ensureApplication();
    SettingsFolder settings;
    const std::vector<std::string> arguments{"drawing.excalidraw", "-VantiroDrawingDefaultsSuite",
                                             "test-suite"};
    {
        const auto first = launchedWith(arguments);
        EXPECT_EQ(first->drawingDefaults(), DrawingDefaults::standard());
        // Reading the defaults of a suite that has nothing stored must not create its file.
        EXPECT_TRUE(settings.files().empty());
        first->update(redStroke());
    }
    const auto second = launchedWith(arguments);
    EXPECT_EQ(second->drawingDefaults(), redStroke());
    EXPECT_EQ(settings.files(), std::vector<std::string>{"Vantiro/test-suite.conf"});

    // The standard domain is another file, untouched by the suite.
    EXPECT_EQ(launchedWith({})->drawingDefaults(), DrawingDefaults::standard());
}

TEST(SharedDrawingDefaultsStore, RefusedSuiteNamesKeepNothing) {
    ensureApplication();
    SettingsFolder settings;
    // The last launch names the suite twice: the refused ".." comes first, and the usable "fine"
    // after it must not rescue the launch.
    const std::vector<std::vector<std::string>> launches{
        {"-VantiroDrawingDefaultsSuite"},
        {"-VantiroDrawingDefaultsSuite", ""},
        {"-VantiroDrawingDefaultsSuite", "../outside"},
        {"-VantiroDrawingDefaultsSuite", "nested/suite"},
        {"-VantiroDrawingDefaultsSuite", "..", "-VantiroDrawingDefaultsSuite", "fine"},
    };
    for (const auto& arguments : launches) {
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "last argument");
        launchedWith(arguments)->update(redStroke());
        EXPECT_EQ(launchedWith(arguments)->drawingDefaults(), DrawingDefaults::standard());
    }
    // An empty folder also shows that a refused name does not fall back to the standard domain's
    // file.
    EXPECT_TRUE(settings.files().empty());
    EXPECT_FALSE(DrawingDefaultsBackend::isUsableSuiteName("a..b"));
    EXPECT_TRUE(DrawingDefaultsBackend::isUsableSuiteName("com.example.tests"));
}

TEST(SharedDrawingDefaultsStore, WritesCommittedChangesOnly) {
    CountingBackend counting;
    SharedDrawingDefaultsStore store(counting.backend());
    std::vector<DrawingDefaults> published;
    int announced = 0;
    QObject::connect(&store, &SharedDrawingDefaultsStore::drawingDefaultsWillChange, [&] { ++announced; });
    QObject::connect(&store, &SharedDrawingDefaultsStore::drawingDefaultsChanged,
                     [&](const DrawingDefaults& defaults) { published.push_back(defaults); });

    // An update equal to the current value is no change, so it costs no write.
    store.update(DrawingDefaults::standard());
    EXPECT_EQ(counting.writes, 0);

    store.beginPreview();
    store.setPreview(redStroke());
    // Beginning again inside a running preview must keep the first baseline. Were red taken as the
    // new one, the revert below would publish red instead of the standard defaults.
    store.beginPreview();
    store.revertPreview();
    EXPECT_EQ(published, (std::vector<DrawingDefaults>{redStroke(), DrawingDefaults::standard()}));
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(counting.writes, 0);

    store.beginPreview();
    store.setPreview(redStroke());
    store.commitPreview();
    EXPECT_EQ(counting.writes, 1);
    ASSERT_TRUE(counting.stored.has_value());
    EXPECT_EQ(DrawingDefaultsRecord::decode(*counting.stored)->merged(DrawingDefaults::standard()),
              redStroke());

    // The commit ended the preview, so with no new begin this value is dropped: the defaults stay
    // red and the write count stays at 1.
    store.setPreview(DrawingDefaults::standard());
    store.commitPreview();
    store.revertPreview();
    EXPECT_EQ(store.drawingDefaults(), redStroke());
    EXPECT_EQ(counting.writes, 1);
    EXPECT_FALSE(store.previewBaseline().has_value());
}
