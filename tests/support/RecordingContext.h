// A drawing context for tests: it logs every primitive it receives, keeps a
// pen stack like the window contexts, and can own a bookkeeping device (no
// wxDC) or draw on a given wxDC, so selectors, clips and dashes can be
// checked without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drawing/PenStack.h"
#include "drawing/drawingContext.h"

class wxDC;

namespace qvtest
{

struct RecordedCall
{
    std::string kind;
    std::vector<Location> points;
    double radius = 0.0;
    rgbColor colour;
    uint16_t style = 0;
    uint16_t weight = 0;
    uint32_t flags = 0;
    std::string text;
};

class RecordingContext : public drawingContext
{
public:
    enum class Device
    {
        none,
        bookkeeping
    };

    explicit RecordingContext(layerGroup* group = nullptr, Device device = Device::none);
    // Draws on the wxDC through a device of its own.
    RecordingContext(layerGroup* group, wxDC& dc);
    // The drawing state of another context; no device, an empty pen stack
    // and an empty log.
    RecordingContext(const RecordingContext& other) : drawingContext(other) {}
    ~RecordingContext() override;

    void drawLine(const Location& from, const Location& to) override;
    void drawArc(const Location& centre, double radius, const Location& start, const Location& end,
                 bool counterClockwise) override;
    void drawCircle(const circle& shape) override;
    void drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour, int32_t weight,
                   int32_t value1, int32_t value2, int32_t flags) override;
    void drawBoxOutline(const BoxInterface& box) override;
    void drawText(const Location& position, const std::string& text, int32_t alignment, uint32_t flags) override;
    void drawWithDC(const DeviceDrawer& drawer, int32_t argument) override;
    void drawBlockInstance(const cadBlockInst& instance) override;
    void fillPolygon(const std::vector<Location>& points) override;
    bool hasDevice() const override { return mDevice != nullptr; }
    gdi::GdiDevice* getHDC() const override { return mDevice.get(); }
    std::shared_ptr<gdi::GdiDevice> getDCHolder() const override { return mDevice; }
    void pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, uint32_t flags) override;
    void reselectPen() override;
    void popPen() override;
    int32_t setROP2(int32_t mode) override;
    int32_t getROP2() const override;
    void setColorOutput(bool on) override { mColorOutput = on; }
    bool isColorOutput() const override { return mColorOutput; }
    void setGrayscale(bool on) override { mGrayscale = on; }
    bool isGrayscale() const override { return mGrayscale; }
    bool hasOverrideLayer() const override { return mOverride; }
    void setOverride(bool on) { mOverride = on; }

    // Without a pen stack pushPen and popPen are only logged: the context
    // then keeps the attributes a scope selected, as the recording contexts
    // of exports do.
    void setUsesPenStack(bool on) { mUsesPenStack = on; }

    const std::vector<RecordedCall>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // The calls of one kind.
    std::vector<RecordedCall> callsOf(const std::string& kind) const;
    PenStack& penStack() { return mPens; }

private:
    void record(RecordedCall call);

    std::shared_ptr<gdi::GdiDevice> mDevice;
    PenStack mPens;
    int32_t mRop = gdi::r2CopyPen;
    bool mColorOutput = true;
    bool mGrayscale = false;
    bool mOverride = false;
    bool mUsesPenStack = true;
    std::vector<RecordedCall> mCalls;
};

} // namespace qvtest
