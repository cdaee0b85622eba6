/*
 * Pins the module's name string and checks that its dependency list is empty.
 */
#include "DrawGeometry/GeometryModule.hpp"

#include <gtest/gtest.h>

namespace vantiro {

TEST(GeometryModule, NamesItselfAndDependsOnNothing) {
    EXPECT_EQ(GeometryModule::name, "DrawGeometry");
    EXPECT_TRUE(GeometryModule::dependencies().empty());
}

} // namespace vantiro
