// Fonts made by the application's font service need the display.
#include <gtest/gtest.h>

#include "app/AppServices.h"

namespace
{
TEST(AppServicesFont, DefaultsForMissingValues)
{
    wxFont font = createGdiFont(0, 0, 0, "");
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), "Arial");
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    // Missing values are those of the default font.
    EXPECT_TRUE(font == createGdiFont(15, 5, 400, "Arial"));
    EXPECT_TRUE(font == createGdiFont(-1, -1, -1, ""));

    wxFont bold = createGdiFont(20, 8, 700, "DejaVu Sans");
    ASSERT_TRUE(bold.IsOk());
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_GT(bold.GetPixelSize().GetHeight(), font.GetPixelSize().GetHeight());
}
}
