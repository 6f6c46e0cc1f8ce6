// Pixels drawn by the window context family: lines, circles, fills and
// text into a bitmap, the memory context's clear, pixels and alpha, and the
// double buffer's copy onto its target.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/region.h>

#include "drawing/MemoryContext.h"
#include "drawing/WindowBackBuffer.h"
#include "geometry/BoundingBox3D.h"
#include "objectmodel/lobject.h"
#include "drawing/doubleBufferContext.h"
#include "drawing/windContext.h"
#include "gui/BitmapFixture.h"
#include "layers/LayerGroup.h"

namespace
{
class WindContextPixels : public qvtest::BitmapFixture
{
protected:
    void SetUp() override
    {
        makeCanvas(80, 80);
        context = std::make_unique<windContext>(&group, windContext::makeHolder(&dc, false));
        context->setThickLines(false);
    }
    void TearDown() override
    {
        context.reset();
        BitmapFixture::TearDown();
    }
    static int darkCount(const wxImage& image, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += near(image, x, y, 0, 0, 0, 120) ? 1 : 0;
        return n;
    }

    MainLayerGroup group{nullptr, true};
    std::unique_ptr<windContext> context;
};
} // namespace

TEST_F(WindContextPixels, LinesCirclesAndFills)
{
    {
        drawingContext::penSelector pen(context.get(), gdi::psSolid, 1, rgbColor(0, 0, 0));
        context->drawLine(Location(5, 5), Location(70, 5));
        context->drawCurve(Location(40, 40), 15, 0, rgbColor(0, 0, 0), 0, 0, 0, 0);
    }
    context->fillAreaFlags({{60, 60}, {78, 60}, {78, 78}, {60, 78}}, 1, 1.0, 0.0, rgbColor(255, 0, 0), 0, 0, 5);
    const wxImage image = snapshot();
    EXPECT_TRUE(near(image, 30, 5, 0, 0, 0));
    EXPECT_TRUE(near(image, 30, 8, 255, 255, 255));
    // The circle's rim is dark, its middle stays white.
    EXPECT_GT(darkCount(image, 38, 23, 43, 28), 0);
    EXPECT_GT(darkCount(image, 53, 38, 58, 43), 0);
    EXPECT_TRUE(near(image, 40, 40, 255, 255, 255));
    // Red fill without an outline.
    EXPECT_TRUE(near(image, 70, 70, 255, 0, 0));
    EXPECT_TRUE(near(image, 60, 70, 255, 0, 0));
}

TEST_F(WindContextPixels, TextDrawsInTheSelectedFont)
{
    gdi::LogFont font;
    font.height = -16;
    font.weight = 700;
    font.setFace("Arial");
    context->setTransparentBk(true);
    {
        drawingContext::fontSelector select(context.get(), font);
        context->drawText(Location(10, 40), "Wall", 0, 0);
    }
    const wxImage image = snapshot();
    // Ink above the baseline, none well below it or left of the start.
    EXPECT_GT(darkCount(image, 10, 26, 50, 40), 20);
    EXPECT_EQ(darkCount(image, 10, 46, 60, 60), 0);
    EXPECT_EQ(darkCount(image, 0, 0, 9, 80), 0);
}

TEST_F(WindContextPixels, MemoryContextClearsAndReadsPixels)
{
    MemoryContext memory(*context, gdi::Rect{10, 20, 30, 30}, true, false);
    ASSERT_TRUE(memory.isValid());
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(memory.readPixels(pixels));
    ASSERT_EQ(pixels.size(), 20u * 10u * 4u);
    EXPECT_EQ(pixels[0], 255);
    memory.clearToBlack();
    // Drawing in the target's coordinates lands in the bitmap: the left
    // half white.
    memory.fillAreaFlags({{10, 20}, {20, 20}, {20, 30}, {10, 30}}, 1, 1.0, 0.0, rgbColor(255, 255, 255), 0, 0, 5);
    ASSERT_TRUE(memory.readPixels(pixels));
    const size_t leftPixel = 0;
    const size_t rightPixel = 4 * 15;
    EXPECT_EQ(pixels[leftPixel], 255);
    EXPECT_EQ(pixels[rightPixel], 0);
    ASSERT_TRUE(memory.prepareAlpha(rgbColor(0, 0, 0), rgbColor(255, 255, 255), 128));
    ASSERT_TRUE(memory.readPixels(pixels));
    EXPECT_EQ(pixels[leftPixel + 3], 255);
    EXPECT_EQ(pixels[rightPixel + 3], 0);
    // The target is untouched.
    EXPECT_TRUE(near(snapshot(), 15, 25, 255, 255, 255, 0));
}

TEST_F(WindContextPixels, DoubleBufferCopiesWhenItEnds)
{
    {
        doubleBufferContext buffer(*context, gdi::Rect{0, 0, 80, 80}, true, true);
        ASSERT_TRUE(buffer.isValid());
        buffer.fillAreaFlags({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, 1, 1.0, 0.0, rgbColor(0, 0, 255), 0, 0, 5);
        EXPECT_TRUE(near(snapshot(), 20, 20, 255, 255, 255, 0));
    }
    const wxImage image = snapshot();
    EXPECT_TRUE(near(image, 20, 20, 0, 0, 255));
    EXPECT_TRUE(near(image, 60, 60, 255, 255, 255));
}

TEST(WindContextWindow, ClipBoundsFollowTheClientArea)
{
    MainLayerGroup group{nullptr, true};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(200, 150));
    frame->SetClientSize(160, 120);
    frame->Show();
    {
        windContext context(&group, frame);
        ASSERT_TRUE(context.hasDevice());
        EXPECT_EQ(context.getWindow(), frame);
        const DoubleRect clip = context.getClipBounds();
        const wxSize client = frame->GetClientSize();
        EXPECT_EQ(clip.left, -20.0);
        EXPECT_EQ(clip.top, -20.0);
        EXPECT_EQ(clip.right, client.GetWidth() + 20.0);
        EXPECT_EQ(clip.bottom, client.GetHeight() + 20.0);
        doubleBufferContext buffer(context, gdi::Rect{0, 0, 50, 50}, true, false);
        EXPECT_TRUE(buffer.isValid());
        buffer.fillAreaFlags({{1, 1}, {40, 1}, {40, 40}}, 1, 1.0, 0.0, rgbColor(0, 0, 255), 0, 0, 5);
    }
    frame->Destroy();
}

TEST(WindContextWindow, DrawingOutsideAPaintEventGoesToTheBackBuffer)
{
    MainLayerGroup group{nullptr, true};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "buffer", wxDefaultPosition, wxSize(200, 150));
    frame->SetClientSize(100, 80);
    frame->Show();
    {
        windContext context(&group, frame);
        ASSERT_TRUE(context.hasDevice());
        context.setThickLines(false);
        drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));
        context.drawLine(Location(5, 10), Location(90, 10));
    }
    ASSERT_TRUE(WindowBackBuffer::hasBuffer(frame));
    wxBitmap* buffer = WindowBackBuffer::forWindow(frame);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetWidth(), frame->GetClientSize().GetWidth());
    const wxImage image = buffer->ConvertToImage();
    EXPECT_LT(image.GetRed(50, 10), 100) << "the line is in the buffer";
    EXPECT_GT(image.GetRed(50, 40), 200);

    // The paint handler copies the buffer.
    wxBitmap screen(100, 80, 24);
    {
        wxMemoryDC paint(screen);
        paint.SetBackground(*wxWHITE_BRUSH);
        paint.Clear();
        EXPECT_TRUE(WindowBackBuffer::blitTo(frame, paint));
    }
    EXPECT_LT(screen.ConvertToImage().GetRed(50, 10), 100);

    // The buffer goes with its window.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(WindowBackBuffer::hasBuffer(frame));
}

namespace
{
// A window whose picture is a pale blue client area crossed by a black
// horizontal line at y = 20: what its paint handler would draw.
struct PicturedWindow
{
    PicturedWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "picture", wxDefaultPosition, wxSize(200, 150));
        frame->SetClientSize(100, 80);
        frame->Show();
        WindowBackBuffer::setRenderer(frame, [this](wxDC& dc, const wxRect& area) {
            ++renders;
            rendered.Union(area);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(200, 200, 255)));
            dc.DrawRectangle(area);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(0, 20, 100, 20);
        });
    }
    ~PicturedWindow()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    // What a paint of the area shows on a white screen.
    wxImage paint(const wxRect& area)
    {
        wxBitmap screen(100, 80, 24);
        {
            wxMemoryDC paintDC(screen);
            paintDC.SetBackground(*wxWHITE_BRUSH);
            paintDC.Clear();
            EXPECT_TRUE(WindowBackBuffer::paint(frame, paintDC, area));
        }
        return screen.ConvertToImage();
    }
    // A red vertical line at x = 50 drawn outside the paint event.
    void drawOutsidePaint()
    {
        windContext context(&group, frame);
        ASSERT_TRUE(context.hasDevice());
        context.setThickLines(false);
        drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(255, 0, 0));
        context.drawLine(Location(50, 5), Location(50, 40));
    }

    MainLayerGroup group{nullptr, true};
    wxFrame* frame = nullptr;
    int renders = 0;
    wxRegion rendered;
};

bool isPlanBlue(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 200 && image.GetGreen(x, y) == 200 && image.GetBlue(x, y) == 255;
}
bool isRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}
} // namespace

TEST(WindowBackBufferPaint, PaintRendersThePictureIntoTheBufferThenCopiesIt)
{
    PicturedWindow window;
    const wxImage shown = window.paint(wxRect(0, 0, 100, 80));
    EXPECT_EQ(window.renders, 1);
    EXPECT_TRUE(isPlanBlue(shown, 10, 50));
    EXPECT_LT(shown.GetRed(30, 20), 60) << "the plan's line";
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window.frame));

    // A picture up to date is copied, not rendered again; a paint copies
    // its own area alone.
    const wxImage part = window.paint(wxRect(0, 0, 40, 30));
    EXPECT_EQ(window.renders, 1);
    EXPECT_TRUE(isPlanBlue(part, 10, 10));
    EXPECT_EQ(part.GetRed(70, 60), 255) << "outside the update area the screen is untouched";

    // A buffer of a new client size holds no picture: all of it is rendered.
    window.frame->SetClientSize(120, 90);
    window.rendered.Clear();
    window.paint(wxRect(0, 0, 100, 80));
    EXPECT_EQ(window.renders, 2);
    EXPECT_EQ(window.rendered.GetBox(), wxRect(0, 0, 100, 80));
}

TEST(WindowBackBufferPaint, DrawingOutsidePaintLandsOnTheWholePictureAndIsShownUnchanged)
{
    PicturedWindow window;
    // No paint yet: the buffer holds no picture, and the drawing completes
    // it before drawing on it.
    window.drawOutsidePaint();
    EXPECT_EQ(window.renders, 1);
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window.frame));
    const wxImage buffered = WindowBackBuffer::forWindow(window.frame)->ConvertToImage();
    EXPECT_TRUE(isPlanBlue(buffered, 10, 50)) << "not a white buffer";
    EXPECT_TRUE(isRed(buffered, 50, 30));

    // The paint that the drawing asked for shows the buffer as it is.
    const wxImage shown = window.paint(wxRect(40, 0, 20, 50));
    EXPECT_EQ(window.renders, 1) << "nothing rendered over the drawing";
    EXPECT_TRUE(isRed(shown, 50, 30));
    EXPECT_LT(shown.GetRed(45, 20), 60) << "the plan's line under it";
    EXPECT_TRUE(isPlanBlue(shown, 45, 10));

    // Exposing the area again shows the drawing still: the buffer is the
    // picture until the area is marked out of date.
    const wxImage exposed = window.paint(wxRect(0, 0, 100, 80));
    EXPECT_EQ(window.renders, 1);
    EXPECT_TRUE(isRed(exposed, 50, 30));
    EXPECT_TRUE(isPlanBlue(exposed, 10, 50));

    // An area marked out of date is rendered again, over the drawing.
    const wxRect part(40, 0, 20, 50);
    window.rendered.Clear();
    WindowBackBuffer::invalidate(window.frame, &part);
    EXPECT_FALSE(WindowBackBuffer::holdsWholePicture(window.frame));
    const wxImage invalidated = window.paint(wxRect(0, 0, 100, 80));
    EXPECT_EQ(window.renders, 2);
    EXPECT_EQ(window.rendered.GetBox(), part) << "only the part out of date";
    EXPECT_TRUE(isPlanBlue(invalidated, 50, 30)) << "the picture replaced the drawing";
    EXPECT_LT(invalidated.GetRed(45, 20), 60);
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window.frame));
}

TEST(WindowBackBufferPaint, OneDrawingAtATimeAndPaintsMeanwhileAreRenderedAfterwards)
{
    PicturedWindow window;
    window.paint(wxRect(0, 0, 100, 80));
    const int before = window.renders;
    {
        std::unique_ptr<wxDC> first = WindowBackBuffer::makeBufferDC(window.frame);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(WindowBackBuffer::makeBufferDC(window.frame).get(), nullptr) << "the bitmap is taken";
        first->SetPen(*wxRED_PEN);
        first->DrawLine(10, 60, 90, 60);
        // A paint meanwhile copies what the drawing has, without rendering.
        const wxImage meanwhile = window.paint(wxRect(0, 50, 100, 20));
        EXPECT_EQ(window.renders, before);
        EXPECT_TRUE(isRed(meanwhile, 50, 60));
    }
    EXPECT_NE(WindowBackBuffer::makeBufferDC(window.frame).get(), nullptr) << "free again";

    // A picture out of date is rendered again before drawing lands on it.
    WindowBackBuffer::invalidate(window.frame, nullptr);
    EXPECT_FALSE(WindowBackBuffer::holdsWholePicture(window.frame));
    window.drawOutsidePaint();
    EXPECT_EQ(window.renders, before + 1);
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window.frame));
}

namespace
{
// A square with its corners at (0, 0) and (10, 10) that draws its outline.
class Square : public lobject
{
public:
    void getExtent(drawingContext*, BoundingBox3D& box) const override
    {
        box.addPoint(Location3(0.0, 0.0, 0.0));
        box.addPoint(Location3(10.0, 10.0, 0.0));
    }
    void draw(drawingContext& ctx) override
    {
        drawingContext::penSelector pen(&ctx, gdi::psSolid, 1, rgbColor(0, 0, 0));
        ctx.drawLine(Location(0, 0), Location(10, 0));
        ctx.drawLine(Location(10, 0), Location(10, 10));
        ctx.drawLine(Location(10, 10), Location(0, 10));
        ctx.drawLine(Location(0, 10), Location(0, 0));
        ++draws;
    }
    int draws = 0;
};
} // namespace

TEST_F(WindContextPixels, ObjectsDrawFittedIntoARectangle)
{
    Square square;
    square.drawInRect(dc, IntRect{10, 10, 70, 70});
    EXPECT_EQ(square.draws, 1);
    const wxImage image = snapshot();
    // The square fills the 60-pixel rectangle: its edges run along the
    // rectangle's sides, its middle and the outside stay white.
    EXPECT_GT(darkCount(image, 9, 30, 13, 50), 0) << "left edge";
    EXPECT_GT(darkCount(image, 67, 30, 72, 50), 0) << "right edge";
    EXPECT_EQ(darkCount(image, 30, 30, 50, 50), 0);
    EXPECT_EQ(darkCount(image, 0, 0, 8, 80), 0);
    EXPECT_EQ(darkCount(image, 73, 0, 80, 80), 0);

    square.drawInRect(dc, IntRect{10, 10, 10, 70});
    EXPECT_EQ(square.draws, 1) << "an empty rectangle draws nothing";
}
