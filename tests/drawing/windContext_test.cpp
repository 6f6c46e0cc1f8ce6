// The window context family on a device without pixels: clipping, line
// direction, circles, fills, dialog layers and the helpers of fills, text
// and alpha.
#include <gtest/gtest.h>

#include "drawing/AreaFill.h"
#include "drawing/MemoryContext.h"
#include "drawing/TextDraw.h"
#include "drawing/doubleBufferContext.h"
#include "drawing/windContext.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "layers/LayerGroup.h"
#include "cad/BoxInterface.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "drawing/MetafileOutput.h"
#include "drawing/Projected3DFeedback.h"
#include "views/VadreView.h"
#include "objectmodel/LineStyleTable.h"

namespace
{
using Kind = gdi::LoggedPrimitive::Kind;

class WindContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holder = windContext::makeBookkeepingHolder();
        context = std::make_unique<windContext>(&group, holder);
        context->setThickLines(false);
    }

    std::vector<gdi::LoggedPrimitive> logged(Kind kind) const
    {
        std::vector<gdi::LoggedPrimitive> out;
        for (const auto& p : holder->log())
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }

    MainLayerGroup group{nullptr, true};
    windContext::DCHolder holder;
    std::unique_ptr<windContext> context;
};
} // namespace

TEST_F(WindContextTest, ClipBoundsAndDevice)
{
    const DoubleRect clip = context->getClipBounds();
    EXPECT_EQ(clip, DoubleRect(-32788, -32788, 32787, 32787));
    EXPECT_TRUE(context->hasDevice());
    EXPECT_EQ(context->getHDC(), holder.get());
    // A context made from another shares the device.
    windContext copy(*context);
    EXPECT_EQ(copy.getHDC(), holder.get());
    // A device without a wxDC is kept by deleteHeldDC.
    context->deleteHeldDC();
    EXPECT_TRUE(context->hasDevice());
    windContext none(static_cast<VadreViewBase*>(nullptr));
    EXPECT_FALSE(none.hasDevice());
    EXPECT_FALSE(none.isRectVisible(DoubleRect(0, 0, 10, 10)));
}

TEST_F(WindContextTest, LinesAreClippedAndNormalized)
{
    context->drawLine(Location(-100000, 5), Location(-90000, 5));
    EXPECT_TRUE(holder->log().empty());

    struct Case
    {
        Location from, to;
        gdi::Point first, last;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {10, 0}, {0, 0}},
        {{10, 0}, {0, 0}, {10, 0}, {0, 0}},
        {{0, 0}, {0, 10}, {0, 0}, {0, 10}},
    };
    context->setOptionFlag(true);
    for (const Case& c : cases) {
        holder->clearLog();
        context->drawLine(c.from, c.to);
        const auto lines = logged(Kind::line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points.front(), c.first);
        EXPECT_EQ(lines[0].points.back(), c.last);
    }
    // Without the option the direction is kept.
    context->setOptionFlag(false);
    holder->clearLog();
    context->drawLine(Location(0, 0), Location(10, 0));
    ASSERT_EQ(logged(Kind::line).size(), 1u);
    EXPECT_EQ(logged(Kind::line)[0].points.front(), (gdi::Point{0, 0}));
}

TEST_F(WindContextTest, ArcOfZeroRadiusIsItsChord)
{
    context->drawArc(Location(5, 5), 0.0, Location(1, 2), Location(8, 2), true);
    const auto lines = logged(Kind::line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.front(), (gdi::Point{1, 2}));
    EXPECT_EQ(lines[0].points.back(), (gdi::Point{8, 2}));
}

TEST_F(WindContextTest, CircleIsPolygonOnlyUnderUnequalScales)
{
    struct Case
    {
        double sy;
        size_t lines;
    };
    // 36 sides under unequal scales; the full arc (72 chords in the log)
    // otherwise.
    for (const Case c : {Case{1.04, 72}, Case{1.06, 36}}) {
        devTrans t;
        t.scale(1.0, c.sy);
        context->setDeviceTransform(t);
        context->setThickLines(false);
        holder->clearLog();
        context->drawCurve(Location(100, 100), 50, 0, rgbColor(0, 0, 0), 0, 0, 0, 0);
        EXPECT_EQ(logged(Kind::line).size(), c.lines) << c.sy;
    }
    holder->clearLog();
    context->drawCurve(Location(100, 100), 0.0, 0, rgbColor(0, 0, 0), 0, 0, 0, 0);
    context->drawCurve(Location(100, 100), -3.0, 0, rgbColor(0, 0, 0), 0, 0, 0, 0);
    EXPECT_TRUE(holder->log().empty());
    // The brush in force before is back.
    EXPECT_NE(holder->currentBrush(), gdi::stockNullBrush());
}

TEST_F(WindContextTest, PolygonsAndSolidFills)
{
    context->fillPolygon({Location(1, 1)});
    EXPECT_TRUE(holder->log().empty());

    const std::vector<Location> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case
    {
        uint32_t flags;
        bool painted;
        gdi::ColorRef fill;
    };
    gdi::Brush* callers = gdi::createSolidBrush(gdi::rgb(0, 0, 255));
    gdi::Object* before = holder->selectObject(callers);
    for (const Case c : {Case{5, true, gdi::rgb(255, 0, 0)}, Case{1, true, gdi::rgb(255, 255, 255)},
                         Case{0, true, gdi::rgb(0, 0, 255)}}) {
        holder->clearLog();
        context->fillAreaFlags(square, 1, 1.0, 0.0, rgbColor(255, 0, 0), 0, 0, c.flags);
        const auto polys = logged(Kind::polygon);
        ASSERT_EQ(polys.size(), 1u) << c.flags;
        EXPECT_EQ(polys[0].fill, c.fill) << c.flags;
        EXPECT_EQ(polys[0].pen.style, gdi::psNull) << c.flags;
    }
    EXPECT_EQ(holder->currentBrush(), callers);
    holder->selectObject(before);
    gdi::deleteObject(callers);

    // Highlighted: the outline instead of a hatch fill.
    context->setHighlighted(true);
    holder->clearLog();
    context->fillAreaFlags({{0, 0}, {10, 0}, {5, 8}}, 7, 1.0, 0.0, rgbColor(0, 0, 0), 0, 0, 0);
    EXPECT_EQ(logged(Kind::line).size(), 3u);
    EXPECT_TRUE(logged(Kind::polygon).empty());
}

TEST_F(WindContextTest, MetafileOutputSavesStateAroundFills)
{
    context->setMetafileOutput(true);
    const int32_t levels = holder->savedLevels();
    context->fillAreaFlags({{0, 0}, {10, 0}, {10, 10}}, 1, 0.0, 0.0, rgbColor(255, 0, 0), 0, 0, 5);
    EXPECT_EQ(holder->savedLevels(), levels);
    EXPECT_EQ(logged(Kind::polygon).size(), 1u);
    EXPECT_NE(holder->currentPen(), gdi::stockNullPen());
}

TEST_F(WindContextTest, LineStylesComeFromTheTable)
{
    EXPECT_ANY_THROW(context->getLineStyle(1));
    LineStyleTable table;
    table.addLineStyle(lineStyle());
    lineStyle dashed;
    lineStyleElement d;
    d.length = 1;
    dashed.addElement(d);
    d.length = -1;
    dashed.addElement(d);
    const int16_t index = table.addLineStyle(dashed);
    context->setLineStyleTable(&table);
    EXPECT_EQ(context->getLineStyle(static_cast<uint16_t>(index)), dashed);
}

TEST_F(WindContextTest, DialogContextShowsAndRestoresItsLayers)
{
    const layerSpec* spec = context->getLayerSpec(dialogContext::previewLayerB);
    ASSERT_NE(spec, nullptr);
    for (bool before : {false, true}) {
        context->setLayerDisplayed(dialogContext::previewLayerB, before);
        {
            dialogContext dialog(&group, windContext::makeBookkeepingHolder(), false, true);
            EXPECT_TRUE(spec->isDisplayed());
            EXPECT_FALSE(dialog.isColorOutput());
            EXPECT_FALSE(dialog.getThickLines());
        }
        EXPECT_EQ(spec->isDisplayed(), before);
    }
}

TEST_F(WindContextTest, ScreenDefaultsAndOutputFlags)
{
    context->setGrayscale(true);
    context->setColorOutput(false);
    EXPECT_TRUE(context->isGrayscale());
    EXPECT_FALSE(context->isColorOutput());
    context->useScreenDefaults();
    EXPECT_FALSE(context->getThickLines());
    EXPECT_EQ(context->getDeviceResolutionX(), 96.0);
    EXPECT_EQ(context->getExplicitLineWeight(), 0);
    const int32_t previous = context->setROP2(gdi::r2NotXorPen);
    EXPECT_EQ(previous, gdi::r2CopyPen);
    EXPECT_EQ(context->getROP2(), gdi::r2NotXorPen);
    context->setTransparentBk(true);
    EXPECT_EQ(holder->getBkMode(), gdi::bkTransparent);
}

TEST(AreaFillSteps, MirrorAngleAndSolidPart)
{
    EXPECT_EQ(areaFill::mirrorFactor(4, 0.0), -1.0);
    EXPECT_EQ(areaFill::mirrorFactor(7, 45.0), -1.0);
    EXPECT_EQ(areaFill::mirrorFactor(7, 180.0), 1.0);
    EXPECT_DOUBLE_EQ(areaFill::engineAngle(0.0), 180.0);
    EXPECT_DOUBLE_EQ(areaFill::engineAngle(90.0), 90.0);
    EXPECT_DOUBLE_EQ(areaFill::engineAngle(-180.0), 360.0);
    EXPECT_EQ(areaFill::solidPart(1, 0), areaFill::SolidPart::callerBrush);
    EXPECT_EQ(areaFill::solidPart(7, 1), areaFill::SolidPart::none);
    EXPECT_EQ(areaFill::solidPart(7, 0), areaFill::SolidPart::ownBrush);
}

TEST(TextDrawSteps, FacesAndAlignment)
{
    EXPECT_EQ(gdi::mapFaceName("Arial"), "Liberation Sans");
    EXPECT_EQ(gdi::mapFaceName("TIMES NEW ROMAN"), "Liberation Serif");
    EXPECT_EQ(gdi::mapFaceName("Courier New"), "Liberation Mono");
    EXPECT_EQ(gdi::mapFaceName("Symbol"), "Symbol");
    EXPECT_EQ(textDraw::alignFlags(1, 0), textDraw::taBaseline | textDraw::taCenter);
    EXPECT_EQ(textDraw::alignFlags(2, 0), textDraw::taBaseline | textDraw::taRight);
    EXPECT_EQ(textDraw::alignFlags(3, gdi::taUpdateCP), gdi::taUpdateCP | textDraw::taBaseline);
    EXPECT_EQ(textDraw::fromStored("\x80"), wxString(wxUniChar(0x20AC)));
}

TEST(MemoryContextBuffer, SmallBuffersNeedNoQuestion)
{
    EXPECT_TRUE(hasMemoryForBuffer(0, 100000));
    EXPECT_TRUE(hasMemoryForBuffer(100, 100));
}

TEST(MemoryContextAlpha, PixelRules)
{
    // B, G, R, reserved.
    uint8_t px[] = {
        0, 255, 0, 0,     // the transparent colour with reserved 0
        0, 255, 0, 7,     // the transparent colour, reserved set: scaled
        0, 0, 255, 0,     // the opaque colour
        200, 100, 50, 0,  // anything else
    };
    MemoryContext::alphaPixels(px, 4, rgbColor(0, 255, 0), rgbColor(255, 0, 0), 128);
    const uint8_t expected[] = {0, 0, 0, 0, 0, 127, 0, 128, 0, 0, 255, 255, 100, 50, 25, 128};
    for (size_t i = 0; i < sizeof(px); ++i)
        EXPECT_EQ(px[i], expected[i]) << i;
}

TEST_F(WindContextTest, MemoryContextWithoutBitmapDrawsOnTheTarget)
{
    MemoryContext memory(*context, gdi::Rect{0, 0, 10, 10}, false, false);
    EXPECT_FALSE(memory.isValid());
    EXPECT_EQ(memory.getHDC(), holder.get());
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(memory.readPixels(pixels));
    EXPECT_FALSE(memory.prepareAlpha(rgbColor(0, 0, 0), rgbColor(1, 1, 1), 10));
}

namespace
{
// A plain box for the outline test.
class PlainBox : public BoxInterface
{
public:
    int16_t which() const override { return 33; }
};

struct DocumentView
{
    DocumentView()
    {
        document->ensureGenInfo();
        view.VadreViewBase::setDocument(document);
        view.setPlan(&floor);
        view.setType(1);
    }
    ~DocumentView() { view.VadreViewBase::setDocument(nullptr); }
    std::shared_ptr<Document> document = std::make_shared<Document>();
    VadreView view;
    plan floor{document.get()};
};
} // namespace

TEST_F(WindContextTest, BoxOutlineIsTheInscribedEllipse)
{
    PlainBox box;
    box.setAxis(Location(0.0, 0.0), Location(100.0, 0.0));
    box.setWidth(40.0);
    context->drawBoxOutline(box);
    // Steps shorter than a pixel come out as single pixels.
    auto lines = logged(Kind::line);
    const auto pixels = logged(Kind::pixel);
    ASSERT_EQ(lines.size() + pixels.size(), 400u) << "100 steps a quarter";
    lines.insert(lines.end(), pixels.begin(), pixels.end());
    // The ellipse runs through the ends of the axis and the middle of the sides.
    int atEnds = 0;
    int atSides = 0;
    for (const auto& line : lines) {
        for (const gdi::Point& p : line.points) {
            atEnds += (std::abs(p.x) <= 1 || std::abs(p.x - 100) <= 1) && std::abs(p.y) <= 1 ? 1 : 0;
            atSides += std::abs(p.x - 50) <= 1 && std::abs(std::abs(p.y) - 20) <= 1 ? 1 : 0;
            EXPECT_GE(p.x, -1);
            EXPECT_LE(p.x, 101);
            EXPECT_LE(std::abs(p.y), 21);
        }
    }
    EXPECT_GT(atEnds, 0);
    EXPECT_GT(atSides, 0);

    holder->clearLog();
    box.setBoxFlags(BoxInterface::flagSkew);
    context->drawBoxOutline(box);
    EXPECT_TRUE(holder->log().empty()) << "a skewed box has no inscribed ellipse";
}

TEST_F(WindContextTest, LineStylesComeFromTheDocumentsTable)
{
    DocumentView setup;
    windContext viewed(&setup.view, holder);
    const LineStyleTable& table = setup.document->getGenInfo()->getLineStyleTable();
    ASSERT_GT(table.size(), 1u);
    EXPECT_EQ(&viewed.getLineStyle(1), &table.getLineStyle(1));
    EXPECT_EQ(&viewed.getLineStyleAt(1), &table.getLineStyle(1));
    // An index past the table gives the first style.
    EXPECT_EQ(&viewed.getLineStyleAt(60000), &table.getLineStyle(0));
    // Without a view the solid style stands in.
    EXPECT_TRUE(context->getLineStyleAt(3).isSolid() || context->getLineStyleAt(3).patternLength() == 0.0);
}

TEST_F(WindContextTest, ProjectedFeedbackRoundTripsThroughThePlanView)
{
    DocumentView setup;
    devTrans zoomed;
    zoomed.scale(2.0, 2.0);
    setup.view.setConversion2D(zoomed);
    windContext viewed(&setup.view, holder);
    projectedSegmentDrawer drawer(&viewed);
    EXPECT_EQ(&drawer.getDeviceTransform(), &setup.view.getDevTrans());
    const Location p = drawer.project(Location3(12.0, -7.0, 30.0));
    EXPECT_NEAR(p.x, 12.0, 1e-9);
    EXPECT_NEAR(p.y, -7.0, 1e-9);

    viewed.setProjects3D(false);
    projectedSegmentDrawer flat(&viewed);
    EXPECT_NE(&flat.getDeviceTransform(), &setup.view.getDevTrans());
    const Location q = flat.project(Location3(12.0, -7.0, 30.0));
    EXPECT_EQ(q.x, 12.0);
}

TEST_F(WindContextTest, ContextsTakeTheDeviceTransformOfTheirView)
{
    // A view object of the table: its own 2D transform.
    DocumentView setup;
    devTrans zoomed;
    zoomed.scale(4.0, -4.0);
    setup.view.setConversion2D(zoomed);
    windContext viewed(&setup.view, holder);
    const Location onPlan = viewed.modelToDevice(Location(3.0, 5.0));
    EXPECT_NEAR(onPlan.x, 12.0, 1e-9);
    EXPECT_NEAR(onPlan.y, -20.0, 1e-9);

    // A bare view base has no 2D transform: points map unchanged.
    VadreViewBase bare;
    windContext plain(&bare, holder);
    EXPECT_EQ(plain.getView(), &bare);
    const Location same = plain.modelToDevice(Location(3.0, 5.0));
    EXPECT_EQ(same.x, 3.0);
    EXPECT_EQ(same.y, 5.0);

    // No view: every such context draws for the one shared default view,
    // which has an identity transform, no window and no layer group of its
    // own (the first non-const question takes the main group).
    windContext none(static_cast<VadreViewBase*>(nullptr), holder);
    windContext alone(static_cast<VadreViewBase*>(nullptr));
    ASSERT_NE(none.getView(), nullptr);
    EXPECT_EQ(none.getView(), &drawingContext::defaultView());
    EXPECT_EQ(alone.getView(), none.getView());
    EXPECT_FALSE(alone.hasDevice()) << "the default view has no window to draw on";
    EXPECT_FALSE(none.getView()->isWindowValid());
    const Location identity = none.modelToDevice(Location(-7.5, 2.25));
    EXPECT_EQ(identity.x, -7.5);
    EXPECT_EQ(identity.y, 2.25);
    EXPECT_EQ(none.getBasePlan(), nullptr);
    EXPECT_FALSE(none.is3DContext());
    EXPECT_EQ(none.getLayerGroup(), &getMainLayerGroup());
    // A context from a layer group has no view at all.
    EXPECT_EQ(context->getView(), nullptr);
}

TEST_F(WindContextTest, MetafileOfAViewAreaRefusesAreasWithoutAPicture)
{
    DocumentView setup;
    bool cancelled = true;
    // No plan or no view: nothing, and not cancelled.
    EXPECT_TRUE(renderViewAreaToMetafile(nullptr, 0, 0, 100, 100, &setup.view, cancelled).empty());
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(renderViewAreaToMetafile(&setup.floor, 0, 0, 100, 100, nullptr, cancelled).empty());
    // A zero height and a narrow area are refused before the size dialog.
    EXPECT_TRUE(renderViewAreaToMetafile(&setup.floor, 0, 50, 100, 50, &setup.view, cancelled).empty());
    EXPECT_TRUE(renderViewAreaToMetafile(&setup.floor, 0, 0, 10, 100, &setup.view, cancelled).empty());
    // Views that are neither plan views nor plain 3D views give nothing.
    setup.view.setType(5);
    EXPECT_TRUE(renderViewAreaToMetafile(&setup.floor, 0, 0, 500, 300, &setup.view, cancelled).empty());
    EXPECT_FALSE(cancelled);
    // A good area reaches the size dialog.
    setup.view.setType(2);
    EXPECT_THROW(renderViewAreaToMetafile(&setup.floor, 0, 0, 500, 300, &setup.view, cancelled), NotBuiltError);
}

TEST_F(WindContextTest, HatchFillsGoThroughThePatternEngine)
{
    const std::vector<Location> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Without a view's document the hatch is reported and left out; the
    // solid part under it is still painted.
    const size_t reportsBefore = MessagingSystem::instance().history().size();
    context->fillAreaFlags(square, 7, 1.0, 0.0, rgbColor(0, 0, 0), 0, 0, 0);
    EXPECT_EQ(logged(Kind::polygon).size(), 1u);
    ASSERT_GT(MessagingSystem::instance().history().size(), reportsBefore);
    EXPECT_NE(MessagingSystem::instance().history().back().mText.find("NULL != pDoc"), std::string::npos);

    // With one the working pattern is made and filled through the 3D
    // context of the device, which the 3D views provide.
    DocumentView setup;
    windContext viewed(&setup.view, holder);
    viewed.setThickLines(false);
    try {
        viewed.fillAreaFlags(square, 7, 1.0, 0.0, rgbColor(0, 0, 0), 0, 0, 0);
        ADD_FAILURE() << "the 3D context of the device is not there yet";
    } catch (const NotBuiltError& error) {
        EXPECT_NE(std::string(error.what()).find("GDI3DContext"), std::string::npos) << error.what();
    }
    // A custom pattern the plan does not have draws nothing.
    EXPECT_NO_THROW(viewed.fillAreaFlags(square, 25, 1.0, 0.0, rgbColor(0, 0, 0), 0, 0, 1));
}

TEST_F(WindContextTest, CapturingPixelsNeedsADevice)
{
    windContext none(static_cast<VadreViewBase*>(nullptr));
    EXPECT_EQ(none.captureRect(gdi::Rect{0, 0, 10, 10}), nullptr);
    // The picture is made by the images module.
    EXPECT_THROW(context->captureRect(gdi::Rect{0, 0, 10, 10}), NotBuiltError);
}
