/*
 * Checks the module's name and dependency list, and how a render colour limits its channels and
 * opacity.
 */
#include "DrawRendering/RenderingModule.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantiro {
namespace {

TEST(RenderingModule, NamesItselfAndItsDependencies) {
    EXPECT_EQ(RenderingModule::name, "DrawRendering");
    const auto dependencies = RenderingModule::dependencies();
    // The comparison covers order as well as content, so the same two names the other way round
    // would fail.
    EXPECT_EQ(std::vector<std::string_view>(dependencies.begin(), dependencies.end()),
              (std::vector<std::string_view>{"DrawGeometry", "DrawModel"}));
}

TEST(RenderColor, ClampsEveryChannelAndOpacity) {
    EXPECT_EQ(RenderColor::make(2, -1, NAN, 0.5), (RenderColor{1, 0, 0, 0.5}));
    const RenderColor color = RenderColor::make(0.2, 0.4, 0.6, 0.8);
    struct Case {
        const char* label;
        double factor;
        double alpha;
    };
    // The factor is limited to 0...1 before it multiplies the alpha of 0.8: 0.5 gives 0.4, and 1.5
    // counts as 1 and keeps 0.8, where limiting the product 1.2 would give 1. Infinity is not
    // taken as a large factor; like NaN, it gives 0.
    const Case cases[] = {{"half", 0.5, 0.4},
                          {"above one is one", 1.5, 0.8},
                          {"negative", -0.2, 0},
                          {"infinite", INFINITY, 0},
                          {"NaN", NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(color.applyingOpacity(c.factor), (RenderColor{0.2, 0.4, 0.6, c.alpha}));
    }
    EXPECT_FALSE(RenderColor::clear().isVisible());
    EXPECT_TRUE(color.isVisible());
}

} // namespace
} // namespace vantiro
