/*
 * Checks the module's declared name and that DrawGeometry is the one dependency it lists.
 */
#include "DrawModel/ModelModule.hpp"

#include <gtest/gtest.h>

namespace vantiro {

TEST(ModelModule, NamesItselfAndDependsOnGeometry) {
    EXPECT_EQ(ModelModule::name, "DrawModel");
    ASSERT_EQ(ModelModule::dependencies().size(), 1u);
    EXPECT_EQ(ModelModule::dependencies()[0], "DrawGeometry");
}

} // namespace vantiro
