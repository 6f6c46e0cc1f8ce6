#include <gtest/gtest.h>

#include "error/NotBuilt.h"

TEST(NotBuilt, RaisesWithTheNameAndPlace)
{
    try {
        QV_NOT_BUILT("someService");
        FAIL() << "the marker returned";
    } catch (const NotBuiltError& e) {
        EXPECT_EQ(e.name(), "someService");
        EXPECT_NE(std::string(e.what()).find("someService"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("NotBuilt_test.cpp"), std::string::npos);
    }
}
