// Metafiles of a view area: frame and mapping, the records written for
// what a window context draws, the file read back, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <uemf.h>

#include "app/PrefMgr.h"
#include "document/Document.h"
#include "document/plan.h"
#include "drawing/MetafileOutput.h"
#include "geometry/devTrans3.h"
#include "layers/LayerGroup.h"
#include "platform/Emf.h"
#include "support/TestFolders.h"
#include "utility/WaitCursorManager.h"
#include "views/VadreView.h"

TEST(MetafileFrame, SizeInInchesGivesFrameAndExtents)
{
    const auto f = createEnhMetaFileFrame(6, 3, 96, emf::PointL{1920, 1080}, emf::PointL{508, 286});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->frame.right, 15240);
    EXPECT_EQ(f->frame.bottom, 7620);
    EXPECT_EQ(f->windowExt.x, 576);
    EXPECT_EQ(f->windowExt.y, 288);
    EXPECT_EQ(f->viewportExt.x, 576);
    EXPECT_EQ(f->viewportExt.y, static_cast<int32_t>(std::ceil(3 * 25.4 * 1080 / 286)));
    EXPECT_FALSE(createEnhMetaFileFrame(0, 3, 96, emf::PointL{1, 1}, emf::PointL{1, 1}));
    EXPECT_FALSE(createEnhMetaFileFrame(6, 3, 96, emf::PointL{1, 1}, emf::PointL{0, 1}));
}

TEST(MetafileOutput, AreaIsWrittenAndReadBack)
{
    MainLayerGroup group{nullptr, true};
    MetafileArea request;
    request.area = DoubleRect(0, 0, 200, 100);
    request.sizeInches = 2.0;
    request.resolution = 100;
    request.layers = &group;
    PrefMgr::setBoolPref(bufferingPreferencesOff::prefDoubleBuffer2D, true);
    bool bufferingDuringDraw = true;
    bool waitCursorDuringDraw = true;
    ASSERT_TRUE(getWaitCursorManager().isEnabled());
    DoubleRect clipSeen;
    const std::vector<uint8_t> bytes = renderAreaToMetafile(request, [&](windContext& context, const DoubleRect& clip) {
        bufferingDuringDraw = PrefMgr::getBoolPref(bufferingPreferencesOff::prefDoubleBuffer2D) != 0;
        waitCursorDuringDraw = getWaitCursorManager().isEnabled();
        clipSeen = clip;
        EXPECT_TRUE(context.isMetafileOutput());
        EXPECT_EQ(context.getDeviceResolutionX(), 100.0);
        drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));
        context.drawLine(Location(0, 50), Location(200, 50));
        context.fillAreaFlags({{10, 10}, {50, 10}, {50, 40}}, 1, 1.0, 0.0, rgbColor(255, 0, 0), 0, 0, 5);
        gdi::LogFont font;
        font.height = -12;
        font.setFace("Arial");
        drawingContext::fontSelector select(&context, font);
        context.drawText(Location(20, 20), "Room", 1, 0);
    });
    EXPECT_FALSE(bufferingDuringDraw);
    EXPECT_TRUE(PrefMgr::getBoolPref(bufferingPreferencesOff::prefDoubleBuffer2D) != 0);
    EXPECT_FALSE(waitCursorDuringDraw) << "the wait cursor is off while the area draws";
    EXPECT_TRUE(getWaitCursorManager().isEnabled()) << "and on again afterwards";
    EXPECT_EQ(clipSeen, DoubleRect(0, 0, 200, 100));
    ASSERT_FALSE(bytes.empty());

    const std::string path = (qvtest::freshFolder("metafile") / "area.emf").string();
    ASSERT_TRUE(emf::writeFile(path, bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(emf::readFile(path, back));
    const emf::Summary s = emf::readSummary(back);
    ASSERT_TRUE(s.valid) << s.error;
    EXPECT_EQ(s.headerSize, emf::headerSize);
    EXPECT_EQ(s.bytes, back.size());
    EXPECT_EQ(s.frame.right, 5080);
    EXPECT_EQ(s.frame.bottom, 2540);
    EXPECT_EQ(s.types.front(), static_cast<uint32_t>(U_EMR_HEADER));
    EXPECT_EQ(s.types.back(), static_cast<uint32_t>(U_EMR_EOF));
    EXPECT_EQ(s.count(U_EMR_SETMAPMODE), 1u);
    EXPECT_EQ(s.count(U_EMR_LINETO), 1u);
    EXPECT_EQ(s.count(U_EMR_POLYGON16), 1u);
    EXPECT_GE(s.count(U_EMR_CREATEPEN), 1u);
    EXPECT_EQ(s.count(U_EMR_CREATEBRUSHINDIRECT), 1u);
    EXPECT_EQ(s.count(U_EMR_EXTTEXTOUTA), 1u);
}

TEST(MetafileOutput, NarrowOrEmptyAreasAreRefused)
{
    MetafileArea request;
    request.area = DoubleRect(0, 0, 200, 0);
    bool drawn = false;
    EXPECT_TRUE(renderAreaToMetafile(request, [&](windContext&, const DoubleRect&) { drawn = true; }).empty());
    request.area = DoubleRect(0, 0, 12, 50);
    EXPECT_TRUE(renderAreaToMetafile(request, [&](windContext&, const DoubleRect&) { drawn = true; }).empty());
    EXPECT_FALSE(drawn);
    bool cancelled = true;
    EXPECT_TRUE(renderViewAreaToMetafile(nullptr, 0, 0, 10, 10, nullptr, cancelled).empty());
    EXPECT_FALSE(cancelled);
}

TEST(MetafileOutput, AreasAreMeasuredByTheTransformOfTheirView)
{
    devTrans plan;
    plan.scale(2.0, 2.0);
    devTrans3 scene(800.0, 600.0);
    struct Case
    {
        const char* name;
        const genTrans& transform;
        DoubleRect area;
        bool special;
        bool picture;
    };
    const double sceneWidth = 13.0 * scene.getAbsScale();
    const Case cases[] = {
        {"plan, 13 units wide", plan, DoubleRect(0, 0, 26, 10), false, true},
        {"plan, 12 units wide", plan, DoubleRect(0, 0, 24, 10), false, false},
        {"plan, 12 units in a special window", plan, DoubleRect(0, 0, 24, 10), true, true},
        {"plan, no height", plan, DoubleRect(0, 10, 100, 10), true, false},
        {"scene, 13 units wide", scene, DoubleRect(0, 0, sceneWidth, 10), false, scene.getAbsScale() > 0.0},
        {"scene, not finite", scene, DoubleRect(0, 0, HUGE_VAL, 10), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(metafileAreaGivesPicture(c.transform, c.area, c.special), c.picture) << c.name;
}

TEST(MetafileOutput, SceneAreasProjectStraightToOutputPixelsAndColourFollowsTheView)
{
    MainLayerGroup group{nullptr, true};
    MetafileArea request;
    request.sceneTransform = std::make_shared<devTrans3>(800.0, 600.0);
    request.area = DoubleRect(100, 100, 300, 200);
    request.specialWindow = true;
    request.sizeInches = 2.0;
    request.resolution = 50;
    request.colorOutput = false;
    request.layers = &group;
    bool drawn = false;
    const std::vector<uint8_t> bytes = renderAreaToMetafile(request, [&](windContext& context, const DoubleRect& clip) {
        drawn = true;
        EXPECT_EQ(clip, DoubleRect(0, 0, 100, 50));
        // The scene is limited to the area and sized to the output.
        EXPECT_EQ(request.sceneTransform->getXDev(), 100.0);
        EXPECT_EQ(request.sceneTransform->getYDev(), 50.0);
        const Location p = context.modelToDevice(Location(7.0, 9.0));
        EXPECT_NEAR(p.x, 7.0, 1e-9) << "the context leaves projected points alone";
        EXPECT_NEAR(p.y, 9.0, 1e-9);
        EXPECT_FALSE(context.isColorOutput()) << "the view's plan has colour off";
        drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));
        context.drawLine(Location(0, 0), Location(90, 40));
    });
    EXPECT_TRUE(drawn);
    const emf::Summary s = emf::readSummary(bytes);
    ASSERT_TRUE(s.valid) << s.error;
    EXPECT_EQ(s.count(U_EMR_LINETO), 1u);
}

TEST(MetafileOutput, PlanViewDrawsThroughTheAreaTransformAndTheDocumentKeepsItsOwn)
{
    MainLayerGroup group{nullptr, true};
    auto document = std::make_shared<Document>();
    document->ensureGenInfo();
    plan floor{document.get()};
    VadreView view;
    view.VadreViewBase::setDocument(document);
    view.setPlan(&floor);
    view.setType(vwPLAN);
    // The screen: twice the plan units, y up, the plan origin in the middle
    // of an 800 x 600 window. A plan view's transform is the document's.
    devTrans screen;
    screen.scale(2.0, -2.0);
    screen.setWindow(DoubleRect(-400, -300, 400, 300));
    view.setConversion2D(screen);
    ASSERT_EQ(document->getViewTransform().getXDev(), 800.0);

    // The area (100, 50)-(300, 150) of the window, 2 inches at 100 dots.
    MetafileArea request;
    request.viewTransform = view.getDevTrans();
    request.area = DoubleRect(100, 50, 300, 150);
    request.sizeInches = 2.0;
    request.resolution = 100;
    request.view = &view;
    request.layers = &group;
    const Location areaTopLeft = screen.fromDevice(Location(100, 50));
    const Location areaBottomRight = screen.fromDevice(Location(300, 150));

    // The document's saved transform and the view's own, as they are now.
    auto expectScreenTransforms = [&](const char* when) {
        EXPECT_EQ(view.getDevTrans().getXDev(), 800.0) << when;
        const Location p = view.getDevTrans().toDevice(areaTopLeft);
        EXPECT_NEAR(p.x, 100.0, 1e-9) << when;
        EXPECT_NEAR(p.y, 50.0, 1e-9) << when;
        const devTrans& saved = document->getViewTransform();
        EXPECT_EQ(saved.getXDev(), 800.0) << when;
        EXPECT_EQ(saved.getYDev(), 600.0) << when;
        const Location q = saved.toDevice(areaBottomRight);
        EXPECT_NEAR(q.x, 300.0, 1e-9) << when;
        EXPECT_NEAR(q.y, 150.0, 1e-9) << when;
    };

    bool drawn = false;
    const std::vector<uint8_t> bytes = renderAreaToMetafile(request, [&](windContext& context, const DoubleRect&) {
        drawn = true;
        // The view draws through the area's transform, sized to 200 x 100
        // output pixels, as does the context made from it.
        const devTrans& installed = view.getDevTrans();
        EXPECT_EQ(installed.getXDev(), 200.0);
        EXPECT_EQ(installed.getYDev(), 100.0);
        for (const Location& point : {areaTopLeft, areaBottomRight}) {
            const Location byView = installed.toDevice(point);
            const Location byContext = context.modelToDevice(point);
            EXPECT_NEAR(byView.x, byContext.x, 1e-9);
            EXPECT_NEAR(byView.y, byContext.y, 1e-9);
        }
        const Location corner = installed.toDevice(areaBottomRight);
        EXPECT_NEAR(corner.x, 200.0, 1e-9);
        EXPECT_NEAR(corner.y, 100.0, 1e-9);
        // The document still saves the screen's transform.
        EXPECT_EQ(document->getViewTransform().getXDev(), 800.0);
        drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));
        context.drawLine(areaTopLeft, areaBottomRight);
    });
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(emf::readSummary(bytes).valid);
    expectScreenTransforms("after the drawing");

    // A drawing that fails leaves both transforms as they were too.
    EXPECT_THROW(renderAreaToMetafile(request, [](windContext&, const DoubleRect&) {
                     throw std::runtime_error("drawing failed");
                 }),
                 std::runtime_error);
    expectScreenTransforms("after a failed drawing");
    view.VadreViewBase::setDocument(nullptr);
}

TEST(EmfReader, DamagedDataIsRefused)
{
    emf::Writer w(emf::RectL{0, 0, 100, 100}, emf::RectL{0, 0, 9, 9}, emf::PointL{10, 10}, emf::PointL{1, 1});
    w.moveTo(1, 1);
    w.lineTo(5, 5);
    const std::vector<uint8_t> good = w.finish();
    EXPECT_TRUE(emf::readSummary(good).valid);

    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"short", [](std::vector<uint8_t>& d) { d.resize(40); }},
        {"signature", [](std::vector<uint8_t>& d) { d[40] = 0; }},
        {"record size", [](std::vector<uint8_t>& d) { d[emf::headerSize + 4] = 0xFF; d[emf::headerSize + 5] = 0xFF; }},
        {"zero record", [](std::vector<uint8_t>& d) { std::fill(d.begin() + emf::headerSize + 4, d.begin() + emf::headerSize + 8, 0); }},
        {"truncated", [](std::vector<uint8_t>& d) { d.resize(d.size() - 20); }},
        {"count", [](std::vector<uint8_t>& d) { d[52] = 99; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        const emf::Summary s = emf::readSummary(bad);
        EXPECT_FALSE(s.valid) << c.name;
        EXPECT_FALSE(s.error.empty()) << c.name;
    }
}
