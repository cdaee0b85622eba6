// The canvas widget tests run inside one QApplication: offscreen under ./test, on a real X server under
// Xvfb for the second run. The rendering bundle comes from the source tree.
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    setenv(std::string(vantiro::RenderingResourceBundle::environmentVariable).c_str(),
           VANTIRO_RENDERING_BUNDLE_SOURCE, 0);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
