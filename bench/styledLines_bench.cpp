// Styled segments drawn into a full-HD memory bitmap: dashes laid out along
// each segment and drawn one by one with the solid pen in force.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "drawing/StyledLine.h"
#include "drawing/drawingContext.h"
#include "layers/LayerGroup.h"
#include "objectmodel/lineStyle.h"

namespace
{
// The smallest context that draws on a wxDC through the device layer.
class BitmapContext : public drawingContext
{
public:
    BitmapContext(layerGroup* group, wxDC& dc) : drawingContext(group), mDevice(std::make_shared<gdi::GdiDevice>(&dc))
    {
    }
    void drawLine(const Location& a, const Location& b) override
    {
        drawClippedDeviceSegment(modelToDevice(a), modelToDevice(b));
    }
    void drawArc(const Location&, double, const Location&, const Location&, bool) override {}
    void drawCircle(const circle&) override {}
    void drawBoxOutline(const BoxInterface&) override {}
    void drawText(const Location&, const std::string&, int32_t, uint32_t) override {}
    void drawWithDC(const DeviceDrawer&, int32_t) override {}
    void drawBlockInstance(const cadBlockInst&) override {}
    bool hasDevice() const override { return true; }
    gdi::GdiDevice* getHDC() const override { return mDevice.get(); }
    std::shared_ptr<gdi::GdiDevice> getDCHolder() const override { return mDevice; }

private:
    std::shared_ptr<gdi::GdiDevice> mDevice;
};

// GTK needs a display; the benchmark reports an error without one.
bool displayReady()
{
    static const bool ready = [] {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            return false;
        static int argc = 1;
        static char name[] = "quorvane_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv);
    }();
    return ready;
}

// 100 000 segments of up to a tenth of the screen drawn with the style into
// a 1920 x 1080 memory bitmap, per iteration.
void drawSegmentsIntoFullHdBitmap(benchmark::State& state, const lineStyle& style)
{
    if (!displayReady()) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    constexpr int segments = 100000;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0.0, 1920.0);
    std::uniform_real_distribution<double> y(0.0, 1080.0);
    std::vector<std::pair<Location, Location>> lines;
    lines.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const Location a(x(random), y(random));
        lines.emplace_back(a, Location(a.x + (x(random) - 960.0) * 0.1, a.y + (y(random) - 540.0) * 0.1));
    }

    MainLayerGroup group(nullptr, true);
    wxBitmap bitmap(1920, 1080, 24);
    wxMemoryDC dc(bitmap);
    BitmapContext context(&group, dc);
    context.setReferenceResolution(1.0);
    context.setClipBounds(DoubleRect(0, 0, 1920, 1080));
    drawingContext::penSelector pen(&context, gdi::psSolid, 1, rgbColor(0, 0, 0));

    for (auto _ : state) {
        for (const auto& [a, b] : lines)
            styledLine::renderSegment(context, style, a, b, false, false);
    }
    state.SetItemsProcessed(state.iterations() * segments);
    state.counters["segments/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * segments, benchmark::Counter::kIsRate);
}

void BM_StyledSegmentsIntoFullHdBitmap(benchmark::State& state)
{
    lineStyle style;
    lineStyleElement dash;
    dash.length = 6.0;
    style.addElement(dash);
    lineStyleElement gap;
    gap.length = -3.0;
    style.addElement(gap);
    drawSegmentsIntoFullHdBitmap(state, style);
}
BENCHMARK(BM_StyledSegmentsIntoFullHdBitmap)->Unit(benchmark::kMillisecond);

// The same segments in the solid style (target: 1 000 000 segments/s).
void BM_SolidStyledSegmentsIntoFullHdBitmap(benchmark::State& state)
{
    const lineStyle solid;
    drawSegmentsIntoFullHdBitmap(state, solid);
}
BENCHMARK(BM_SolidStyledSegmentsIntoFullHdBitmap)->Unit(benchmark::kMillisecond);
} // namespace
