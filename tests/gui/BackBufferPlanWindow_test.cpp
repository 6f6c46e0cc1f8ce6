// A plan window of the main frame shows one picture, its back buffer: a
// paint renders what is out of date into the buffer and copies it to the
// screen, and drawing through a window context outside a paint event lands
// in the same buffer and reaches the screen over the plan.
//
// The pixels are read from the X server over a connection of the test's
// own, with the test's frame raised above any other window. A wxScreenDC
// is no good here: under GTK 3 it keeps answering with the picture of its
// first read, so a test would see an old screen (or another test's
// window) whatever the program painted since.
#include "gui/ScreenCapture.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "document/plan.h"
#include "drawing/WindowBackBuffer.h"
#include "drawing/windContext.h"
#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "gui/GuiPump.h"
#include "objectmodel/lobject.h"
#include "support/GenPlanInfoStandIns.h"
#include "views/FloorPlanWindow.h"
#include "views/VadreView.h"

// Xlib last: its macros (None, Bool, Status ...) would clash with names in
// the headers above.
#include <dlfcn.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using qvtest::pump;

// One colour channel of a true-colour pixel, scaled to 0..255.
unsigned char channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255UL / top);
}

// The display's pixels inside a rectangle of the screen, read with Xlib
// from the X server itself. Xlib is already loaded with GTK; its functions
// are looked up at run time. An invalid image when there is no X display.
wxImage readDisplay(const wxRect& area)
{
    using OpenDisplay = decltype(&XOpenDisplay);
    using CloseDisplay = decltype(&XCloseDisplay);
    using GetImage = decltype(&XGetImage);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    auto getImage = reinterpret_cast<GetImage>(dlsym(RTLD_DEFAULT, "XGetImage"));
    if (openDisplay == nullptr || closeDisplay == nullptr || getImage == nullptr || area.IsEmpty())
        return wxImage();
    Display* display = openDisplay(nullptr);
    if (display == nullptr)
        return wxImage();
    const Window root = DefaultRootWindow(display);
    const Screen* screen = DefaultScreenOfDisplay(display);
    wxRect visible = area;
    visible.Intersect(wxRect(0, 0, WidthOfScreen(screen), HeightOfScreen(screen)));
    wxImage image(area.width, area.height);
    if (!visible.IsEmpty()) {
        if (XImage* pixels = getImage(display, root, visible.x, visible.y, static_cast<unsigned>(visible.width),
                                      static_cast<unsigned>(visible.height), AllPlanes, ZPixmap)) {
            for (int y = 0; y < visible.height; ++y) {
                for (int x = 0; x < visible.width; ++x) {
                    const unsigned long pixel = XGetPixel(pixels, x, y);
                    image.SetRGB(visible.x - area.x + x, visible.y - area.y + y, channel(pixel, pixels->red_mask),
                                 channel(pixel, pixels->green_mask), channel(pixel, pixels->blue_mask));
                }
            }
            XDestroyImage(pixels);
        }
    }
    closeDisplay(display);
    return image;
}

// The rectangle of device points from (left, top) to (right, bottom) as
// model points of the context.
std::vector<Location> deviceRectangle(drawingContext& ctx, double left, double top, double right, double bottom)
{
    return {ctx.deviceToModel(Location(left, top)), ctx.deviceToModel(Location(right, top)),
            ctx.deviceToModel(Location(right, bottom)), ctx.deviceToModel(Location(left, bottom))};
}

void fillDeviceRectangle(drawingContext& ctx, const DoubleRect& rect, const rgbColor& colour)
{
    auto* window = dynamic_cast<windContext*>(&ctx);
    ASSERT_NE(window, nullptr);
    window->fillAreaFlags(deviceRectangle(ctx, rect.left, rect.top, rect.right, rect.bottom), 1, 1.0, 0.0, colour,
                          0.0, 0.0, 5);
}

// An object of the floor that paints a blue square over the device
// rectangle (20, 20)-(120, 120) of any view it is drawn in.
class BlueSquare : public lobject
{
public:
    explicit BlueSquare(int* draws) : mDraws(draws) {}
    void getExtent(drawingContext*, BoundingBox3D& box) const override
    {
        box.addPoint(Location3(0.0, 0.0, 0.0));
        box.addPoint(Location3(1.0, 1.0, 0.0));
    }
    void draw(drawingContext& ctx) override
    {
        ++*mDraws;
        fillDeviceRectangle(ctx, DoubleRect(20, 20, 120, 120), rgbColor(0, 0, 255));
    }

private:
    int* mDraws;
};

class BackBufferPlanWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (VadreView& view : viewTable())
            view.reset();
        frame = new frameWindow("Quorvane back buffer");
        logOnly = std::make_unique<ScopedMessageMode>(modeLogOnly);
        Document::FileUiHooks hooks = Document::getFileUiHooks();
        savedHooks = hooks;
        hooks.askSaveChanges = [](Document&, const std::string&) { return 7; };
        Document::setFileUiHooks(hooks);
        frame->SetSize(900, 600);
        frame->Show();
        pump();
        ASSERT_TRUE(frame->routeCommand(101));
        pump(200);
        window = dynamic_cast<FloorPlanWindow*>(frame->getActiveChild());
        ASSERT_NE(window, nullptr);
        plan* floor = window->getView().getPlanPtr();
        ASSERT_NE(floor, nullptr);
        floor->addOwnedObject(new BlueSquare(&draws), true);
        // The frame lays its pages out for a while after they open; a new
        // client size gives the window a new buffer, so the tests start once
        // the size has settled.
        wxStopWatch watch;
        wxSize size = window->GetClientSize();
        for (int steady = 0; steady < 4 && watch.Time() < 5000;) {
            pump(100);
            const wxSize now = window->GetClientSize();
            steady = now == size ? steady + 1 : 0;
            size = now;
        }
        window->invalidate();
        pump(300);
    }

    void TearDown() override
    {
        frame->Close(true);
        pump();
        if (gFrameWindow == frame) {
            frame->Destroy();
            pump();
        }
        Document::setFileUiHooks(savedHooks);
        logOnly.reset();
        MenuManager::destroyInstance();
        for (VadreView& view : viewTable())
            view.reset();
    }

    // The window's client area as the display shows it, with the test's
    // frame above every other window.
    wxImage screen() const
    {
        frame->Raise();
        pump(20);
        return readDisplay(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
    }

    // The screen once it shows the colour at the point, or as it is after
    // a few seconds: the display shows what the window painted a little
    // after the paint event, later still on a busy machine.
    wxImage screenShowing(int x, int y, int red, int green, int blue) const
    {
        wxStopWatch watch;
        wxImage image = screen();
        while (!isColour(image, x, y, red, green, blue) && watch.Time() < 5000) {
            pump(50);
            image = screen();
        }
        return image;
    }

    static bool isColour(const wxImage& image, int x, int y, int red, int green, int blue)
    {
        const int tolerance = 8;
        return std::abs(image.GetRed(x, y) - red) <= tolerance && std::abs(image.GetGreen(x, y) - green) <= tolerance &&
               std::abs(image.GetBlue(x, y) - blue) <= tolerance;
    }
    static std::string pixelText(const wxImage& image, int x, int y)
    {
        return "(" + std::to_string(image.GetRed(x, y)) + ", " + std::to_string(image.GetGreen(x, y)) + ", " +
               std::to_string(image.GetBlue(x, y)) + ")";
    }

    // A red rectangle over device (100, 40)-(220, 90), drawn through a
    // window context made from the view, outside any paint event.
    void drawRedOutsidePaint()
    {
        windContext context(&window->getView());
        ASSERT_TRUE(context.hasDevice()) << "the context draws into the window's back buffer";
        EXPECT_FALSE(window->isPainting());
        fillDeviceRectangle(context, DoubleRect(100, 40, 220, 90), rgbColor(255, 0, 0));
    }

    void saveScreenshot(const wxImage& image) const
    {
        const char* target = std::getenv("QV_SCREENSHOT_BACKBUFFER");
        if (target == nullptr)
            return;
        EXPECT_TRUE(qvtest::savePng(image, target));
    }

    qvtest::ScopedBodyStandIns bodies;
    frameWindow* frame = nullptr;
    FloorPlanWindow* window = nullptr;
    std::unique_ptr<ScopedMessageMode> logOnly;
    Document::FileUiHooks savedHooks;
    int draws = 0;
};
} // namespace

TEST_F(BackBufferPlanWindow, PaintShowsThePlanFromTheBuffer)
{
    ASSERT_GT(draws, 0) << "the paint drew the floor";
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window));
    EXPECT_TRUE(window->isImageCacheValid());
    const wxImage shown = screenShowing(60, 60, 0, 0, 255);
    EXPECT_TRUE(isColour(shown, 60, 60, 0, 0, 255)) << pixelText(shown, 60, 60);
    EXPECT_TRUE(isColour(shown, 300, 200, 255, 255, 255)) << pixelText(shown, 300, 200);

    // Exposing the window again copies the buffer: the floor is not drawn.
    const int before = draws;
    window->Refresh(false);
    pump(200);
    EXPECT_EQ(draws, before);
    EXPECT_TRUE(isColour(screen(), 60, 60, 0, 0, 255));
}

TEST_F(BackBufferPlanWindow, DrawingOutsideAPaintReachesTheScreenOverThePlan)
{
    const int before = draws;
    drawRedOutsidePaint();
    EXPECT_EQ(draws, before) << "the buffer held the whole picture already";
    pump(300);
    const wxImage shown = screenShowing(160, 60, 255, 0, 0);
    saveScreenshot(shown);
    EXPECT_TRUE(isColour(shown, 160, 60, 255, 0, 0)) << "the drawing " << pixelText(shown, 160, 60);
    EXPECT_TRUE(isColour(shown, 110, 60, 255, 0, 0)) << "over the plan " << pixelText(shown, 110, 60);
    EXPECT_TRUE(isColour(shown, 60, 60, 0, 0, 255)) << "the plan beside it " << pixelText(shown, 60, 60);
    EXPECT_TRUE(isColour(shown, 110, 110, 0, 0, 255)) << "the plan under it " << pixelText(shown, 110, 110);
    EXPECT_TRUE(isColour(shown, 300, 200, 255, 255, 255));

    // Marking the whole window out of date renders the plan again into the
    // buffer at the next paint: the drawing is gone and the plan is intact.
    window->invalidate();
    pump(300);
    EXPECT_GT(draws, before);
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window));
    const wxImage rendered = WindowBackBuffer::forWindow(window)->ConvertToImage();
    EXPECT_TRUE(isColour(rendered, 160, 60, 255, 255, 255)) << pixelText(rendered, 160, 60);
    EXPECT_TRUE(isColour(rendered, 110, 60, 0, 0, 255)) << pixelText(rendered, 110, 60);
    EXPECT_TRUE(isColour(rendered, 60, 60, 0, 0, 255));
}

TEST_F(BackBufferPlanWindow, ARepaintAfterADrawingReachesTheScreen)
{
    drawRedOutsidePaint();
    pump(300);
    EXPECT_TRUE(isColour(screenShowing(160, 60, 255, 0, 0), 160, 60, 255, 0, 0));
    window->invalidate();
    pump(300);
    const wxImage repainted = screenShowing(160, 60, 255, 255, 255);
    EXPECT_TRUE(isColour(repainted, 160, 60, 255, 255, 255)) << pixelText(repainted, 160, 60);
    EXPECT_TRUE(isColour(repainted, 110, 60, 0, 0, 255)) << pixelText(repainted, 110, 60);
}

TEST_F(BackBufferPlanWindow, DrawingOnAPictureOutOfDateRendersThePlanFirst)
{
    // The window is marked out of date and no paint has run yet: the
    // drawing completes the picture before it draws on it.
    window->invalidate();
    EXPECT_FALSE(WindowBackBuffer::holdsWholePicture(window));
    const int before = draws;
    drawRedOutsidePaint();
    EXPECT_EQ(draws, before + 1);
    EXPECT_TRUE(WindowBackBuffer::holdsWholePicture(window));
    pump(300);
    EXPECT_EQ(draws, before + 1) << "the paints that follow copy the buffer";
    const wxImage shown = screenShowing(160, 60, 255, 0, 0);
    EXPECT_TRUE(isColour(shown, 160, 60, 255, 0, 0)) << pixelText(shown, 160, 60);
    EXPECT_TRUE(isColour(shown, 60, 60, 0, 0, 255)) << pixelText(shown, 60, 60);

    // Marking a part out of date renders that part only again, in the buffer.
    window->invalidateRect(WinRect{150, 30, 230, 100}, false);
    pump(300);
    const wxImage part = WindowBackBuffer::forWindow(window)->ConvertToImage();
    EXPECT_TRUE(isColour(part, 160, 60, 255, 255, 255)) << pixelText(part, 160, 60);
    EXPECT_TRUE(isColour(part, 110, 60, 255, 0, 0)) << "outside the part the drawing stays " << pixelText(part, 110, 60);
}

TEST_F(BackBufferPlanWindow, ARefreshOfARectangleRepaintsThatRectangleOnly)
{
    // The whole buffer is out of date, but only a rectangle is asked for:
    // the paint renders that rectangle and leaves the rest for later.
    WindowBackBuffer::invalidate(window, nullptr);
    const int before = draws;
    const wxRect part(10, 10, 60, 60);
    window->RefreshRect(part, false);
    pump(300);
    EXPECT_EQ(draws, before + 1) << "one rectangle rendered";
    EXPECT_FALSE(WindowBackBuffer::holdsWholePicture(window)) << "the paint covered more than the rectangle";
    const wxImage buffer = WindowBackBuffer::forWindow(window)->ConvertToImage();
    EXPECT_TRUE(isColour(buffer, 40, 40, 0, 0, 255)) << "the rectangle rendered " << pixelText(buffer, 40, 40);
}
