#include <gtest/gtest.h>

#include "platform/GdiDevice.h"

using namespace gdi;

TEST(GdiDeviceBookkeeping, SelectAnswersThePreviousObjectOfItsKind)
{
    GdiDevice device;
    Pen* pen = createPen(psSolid, 2, rgb(1, 2, 3));
    Brush* brush = createSolidBrush(rgb(4, 5, 6));
    EXPECT_EQ(device.selectObject(pen), stockBlackPen());
    EXPECT_EQ(device.selectObject(brush), stockWhiteBrush());
    EXPECT_EQ(device.currentPen(), pen);
    EXPECT_FALSE(deleteObject(pen)) << "a selected pen is not deleted";
    EXPECT_EQ(device.selectObject(stockBlackPen()), pen);
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_EQ(device.selectObject(nullptr), nullptr);
    device.selectObject(stockWhiteBrush());
    EXPECT_TRUE(deleteObject(brush));
    EXPECT_FALSE(deleteObject(stockNullPen())) << "stock objects stay";
    EXPECT_FALSE(deleteObject(nullptr));
}

TEST(GdiDeviceBookkeeping, SavedStatesComeBackByLevel)
{
    GdiDevice device;
    Pen* pen = createPen(psSolid, 3, 0);
    const int32_t first = device.saveDC();
    device.selectObject(pen);
    device.setROP2(r2NotXorPen);
    device.setBkMode(bkTransparent);
    device.setViewportOrg(5, 6);
    std::unique_ptr<Region> clip(createRectRgn(0, 0, 10, 10));
    device.selectClipRgn(clip.get());
    const int32_t second = device.saveDC();
    EXPECT_EQ(second, first + 1);
    device.selectClipRgn(nullptr);
    EXPECT_TRUE(device.restoreDC(-1));
    EXPECT_TRUE(device.hasClipRegion());
    EXPECT_EQ(device.getViewportOrg(), (Point{5, 6}));
    EXPECT_FALSE(deleteObject(pen)) << "still selected";
    EXPECT_TRUE(device.restoreDC(first));
    EXPECT_EQ(device.currentPen(), stockBlackPen());
    EXPECT_EQ(device.getROP2(), r2CopyPen);
    EXPECT_EQ(device.getBkMode(), bkOpaque);
    EXPECT_FALSE(device.hasClipRegion());
    EXPECT_EQ(device.savedLevels(), 0);
    EXPECT_FALSE(device.restoreDC(1)) << "a level that does not exist changes nothing";
    EXPECT_FALSE(device.restoreDC(0));
    EXPECT_TRUE(deleteObject(pen));
}

TEST(GdiDeviceBookkeeping, RegionsCombineAndClipExcludesRightAndBottomEdges)
{
    std::unique_ptr<Region> a(createRectRgn(0, 0, 10, 10));
    std::unique_ptr<Region> b(createRectRgn(5, 5, 20, 20));
    std::unique_ptr<Region> out(createRectRgn(0, 0, 0, 0));
    EXPECT_EQ(combineRgn(out.get(), a.get(), b.get(), rgnAnd), regionSimple);
    GdiDevice device;
    device.selectClipRgn(out.get());
    EXPECT_TRUE(device.ptVisible(5, 5));
    EXPECT_TRUE(device.ptVisible(9, 9));
    EXPECT_FALSE(device.ptVisible(10, 10));
    EXPECT_EQ(device.getClipBox(), (Rect{5, 5, 10, 10}));
    std::unique_ptr<Region> far(createRectRgn(50, 50, 60, 60));
    EXPECT_EQ(combineRgn(out.get(), a.get(), far.get(), rgnAnd), regionNull);
    EXPECT_EQ(combineRgn(nullptr, a.get(), far.get(), rgnAnd), regionError);
    const Point triangle[] = {{0, 0}, {11, 0}, {0, 11}};
    std::unique_ptr<Region> tri(createPolygonRgn(triangle, 3, fillAlternate));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(createPolygonRgn(triangle, 2, fillAlternate), nullptr);
    Region copy;
    device.selectClipRgn(tri.get());
    EXPECT_EQ(device.getClipRgn(&copy), 1);
    EXPECT_TRUE(device.ptVisible(1, 1));
    EXPECT_FALSE(device.ptVisible(9, 9));
    device.selectClipRgn(nullptr);
    EXPECT_EQ(device.getClipRgn(&copy), 0);
}

TEST(GdiDeviceBookkeeping, PrimitivesAreLoggedWithThePenInForce)
{
    GdiDevice device;
    std::unique_ptr<Pen> pen(createPen(psSolid, 4, rgb(9, 9, 9)));
    device.selectObject(pen.get());
    device.setViewportOrg(100, 200);
    Point p{1, 2};
    device.LPtoDP(&p, 1);
    EXPECT_EQ(p, (Point{101, 202}));
    device.moveTo(1, 1);
    device.lineTo(5, 1);
    EXPECT_EQ(device.currentPosition(), (Point{5, 1}));
    device.fillRect(Rect{4, 4, 0, 0}, rgb(1, 1, 1));
    ASSERT_EQ(device.log().size(), 2u);
    EXPECT_EQ(device.log()[0].pen.width, 4);
    EXPECT_EQ(device.log()[0].points, (std::vector<Point>{{1, 1}, {5, 1}}));
    EXPECT_EQ(device.log()[1].points, (std::vector<Point>{{0, 0}, {4, 4}})) << "a rectangle given backwards is normalised";
    device.selectObject(stockBlackPen());
}

TEST(GdiDeviceBookkeeping, FontRecordIsSixtyBytesWithABoundedFaceName)
{
    LogFont font;
    font.setFace(std::string(100, 'x'));
    EXPECT_EQ(font.face().size(), 31u);
    EXPECT_EQ(createFontIndirect(LogFont{}), nullptr) << "no face name";
    font.height = 20000;
    EXPECT_EQ(createFontIndirect(font), nullptr);
    font.height = -12;
    std::unique_ptr<Font> made(createFontIndirect(font));
    EXPECT_NE(made, nullptr);
}

TEST(GdiDeviceBookkeeping, SettersAnswerThePreviousValue)
{
    GdiDevice device;
    // Colours keep their three colour bytes only.
    EXPECT_EQ(device.setBkColor(0xAB010203), rgb(255, 255, 255));
    EXPECT_EQ(device.getBkColor(), 0x010203u);
    EXPECT_EQ(device.setBkColor(0), 0x010203u);
    EXPECT_EQ(device.setTextColor(0xFF040506), 0u);
    EXPECT_EQ(device.getTextColor(), 0x040506u);
    EXPECT_EQ(device.setTextColor(rgb(9, 9, 9)), 0x040506u);
    EXPECT_EQ(device.setTextAlign(24), 0u);
    EXPECT_EQ(device.setTextAlign(6), 24u);
    EXPECT_EQ(device.getTextAlign(), 6u);
    EXPECT_EQ(device.setViewportOrg(3, 4), (Point{0, 0}));
    EXPECT_EQ(device.setViewportOrg(7, 8), (Point{3, 4}));
    EXPECT_EQ(device.moveTo(1, 2), (Point{0, 0}));
    EXPECT_EQ(device.moveTo(5, 6), (Point{1, 2}));
}

TEST(GdiDeviceBookkeeping, MutedColoursLeanHalfwayToTheBackground)
{
    struct Case
    {
        ColorRef colour;
        ColorRef background;
        ColorRef muted;
    };
    const Case cases[] = {
        {rgb(0, 0, 0), rgb(255, 255, 255), rgb(128, 128, 128)},
        {rgb(255, 0, 0), rgb(255, 255, 255), rgb(255, 128, 128)},
        {rgb(255, 255, 255), rgb(0, 0, 0), rgb(128, 128, 128)},
        {rgb(10, 20, 30), rgb(10, 20, 30), rgb(10, 20, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GdiDevice::mutedColor(c.colour, c.background), c.muted) << std::hex << c.colour;

    // The bookkeeping keeps the colours given.
    GdiDevice device;
    std::unique_ptr<Pen> pen(createPen(psSolid, 1, rgb(0, 0, 0)));
    device.selectObject(pen.get());
    EXPECT_FALSE(device.setMuted(true));
    EXPECT_TRUE(device.isMuted());
    device.moveTo(0, 0);
    device.lineTo(4, 0);
    ASSERT_EQ(device.log().size(), 1u);
    EXPECT_EQ(device.log()[0].pen.color, rgb(0, 0, 0));
    EXPECT_TRUE(device.setMuted(false));
    device.selectObject(stockBlackPen());
}
