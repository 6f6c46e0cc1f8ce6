#include "support/RecordingContext.h"

#include <algorithm>

#include "geometry/ArtUtil.h"

namespace qvtest
{

RecordingContext::RecordingContext(layerGroup* group, Device device) : drawingContext(group)
{
    if (device == Device::bookkeeping)
        mDevice = std::make_shared<gdi::GdiDevice>(nullptr);
}

RecordingContext::RecordingContext(layerGroup* group, wxDC& dc) : drawingContext(group)
{
    mDevice = std::make_shared<gdi::GdiDevice>(&dc);
}

RecordingContext::~RecordingContext()
{
    setLayerSelectCache(nullptr);
    mPens.releaseAll(*this);
}

void RecordingContext::record(RecordedCall call)
{
    call.colour = getCurrentColor();
    call.style = getCurrentLineStyle();
    call.weight = getCurrentLineWeight();
    mCalls.push_back(std::move(call));
}

std::vector<RecordedCall> RecordingContext::callsOf(const std::string& kind) const
{
    std::vector<RecordedCall> out;
    std::copy_if(mCalls.begin(), mCalls.end(), std::back_inserter(out),
                 [&](const RecordedCall& c) { return c.kind == kind; });
    return out;
}

void RecordingContext::drawLine(const Location& from, const Location& to)
{
    record(RecordedCall{"line", {from, to}});
    if (mDevice)
        drawClippedDeviceSegment(modelToDevice(from), modelToDevice(to));
}

void RecordingContext::drawArc(const Location& centre, double radius, const Location& start, const Location& end,
                               bool counterClockwise)
{
    RecordedCall call{"arc", {centre, start, end}};
    call.radius = radius;
    call.flags = counterClockwise ? 1u : 0u;
    record(call);
}

void RecordingContext::drawCircle(const circle&) { record(RecordedCall{"circle", {}}); }

void RecordingContext::drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour,
                                 int32_t weight, int32_t value1, int32_t value2, int32_t flags)
{
    RecordedCall call{"curve", {centre}};
    call.radius = radius;
    call.flags = static_cast<uint32_t>(flags);
    record(call);
    drawingContext::drawCurve(centre, radius, fillKind, colour, weight, value1, value2, flags);
}

void RecordingContext::drawBoxOutline(const BoxInterface&) { record(RecordedCall{"box", {}}); }

void RecordingContext::drawText(const Location& position, const std::string& text, int32_t, uint32_t flags)
{
    RecordedCall call{"text", {position}};
    call.text = text;
    call.flags = flags;
    record(call);
}

void RecordingContext::drawWithDC(const DeviceDrawer& drawer, int32_t argument)
{
    record(RecordedCall{"withDC", {}});
    if (drawer)
        drawer(mDevice, getDeviceTransform(), argument);
}

void RecordingContext::drawBlockInstance(const cadBlockInst&) { record(RecordedCall{"block", {}}); }

void RecordingContext::fillPolygon(const std::vector<Location>& points)
{
    record(RecordedCall{"fill", points});
    if (mDevice) {
        if (auto pts = toDevicePoints(points))
            mDevice->polygon(pts.get(), static_cast<int32_t>(points.size()));
    }
}

void RecordingContext::pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, uint32_t flags)
{
    RecordedCall call{"pushPen", {}};
    call.flags = flags;
    mCalls.push_back(call);
    mCalls.back().colour = colour;
    mCalls.back().style = style;
    mCalls.back().weight = weight;
    if (mUsesPenStack)
        mPens.push(*this, style, colour, weight, flags != 0);
}

void RecordingContext::reselectPen()
{
    if (mUsesPenStack)
        mPens.reselect(*this);
}

void RecordingContext::popPen()
{
    mCalls.push_back(RecordedCall{"popPen", {}});
    if (mUsesPenStack)
        mPens.pop(*this);
}

int32_t RecordingContext::setROP2(int32_t mode)
{
    if (mDevice)
        return mDevice->setROP2(mode);
    const int32_t previous = mRop;
    mRop = mode;
    return previous;
}

int32_t RecordingContext::getROP2() const { return mDevice ? mDevice->getROP2() : mRop; }

} // namespace qvtest
