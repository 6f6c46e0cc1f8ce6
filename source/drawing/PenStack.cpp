#include "drawing/PenStack.h"

#include <algorithm>

#include "app/PrefMgr.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"

namespace
{
constexpr const char* sourceName = "penstack";

void failed(int32_t line, const char* condition)
{
    MessagingSystem::instance().reportAssertion(sourceName, line, -1, condition);
}

bool drawsToScreen(const drawingContext& context)
{
    return !context.isPrinting() && !context.isPrintLook() && !context.isMetafileOutput();
}

// The pen colour that, drawn with NOT-XOR over the background, shows the
// wanted colour: each component is the wanted one XOR the background's,
// inverted.
gdi::ColorRef xorPenColour(gdi::ColorRef wanted, const rgbColor& background)
{
    const gdi::ColorRef bg = gdi::rgb(background.red, background.green, background.blue);
    return (~(wanted ^ bg)) & 0xFFFFFF;
}
} // namespace

PenStack::PenStack() = default;

PenStack::~PenStack()
{
    for (gdi::Pen*& pen : hPen) {
        if (pen != nullptr && gdi::deleteObject(pen))
            pen = nullptr;
    }
}

void PenStack::push(drawingContext& context, uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode)
{
    uint32_t w = weight == 0xFFFF ? 0 : weight;
    if (!context.usesLineWeights()) {
        context.setLineWeight(std::min<uint16_t>(context.getCurrentLineWeight(), 1));
        w = std::min<uint32_t>(w, 1);
    }
    if (xorMode) {
        xorIndex = index;
        savedRop = context.setROP2(gdi::r2NotXorPen);
    }
    if (index >= maxPenIndex) {
        failed(59, "index >= 0 && index < maxPenIndex");
        return;
    }
    if (style == 0xFFFF)
        style = context.getCurrentLineStyle();
    // The slot keeps the style itself, so that a pop gives the pen below
    // its dashes back.
    penStyle[index] = style;
    context.setLineStyle(style);

    int32_t width = ArtUtil::roundToShort(w * context.getLineScale());
    if (drawsToScreen(context))
        width = std::max<int32_t>(width, PrefMgr::getIntPref(drawingContext::prefMinimumDisplayLineWeight));
    width = std::clamp<int32_t>(width, 0, 0x7FFF);
    penWidth[index] = static_cast<uint16_t>(width);
    penWeight[index] = static_cast<uint16_t>(w);
    context.setLineWeight(static_cast<uint16_t>(w));

    const rgbColor pen = context.isHighlighted() ? drawingContext::highlightColor() : context.contrastColor(colour);
    penColor[index] = gdi::rgb(pen.red, pen.green, pen.blue);
    context.setColor(pen);

    if (gdi::GdiDevice* device = context.getHDC()) {
        if (context.isMetafileOutput())
            device->saveDC();
        gdi::ColorRef c = penColor[index];
        if (xorMode)
            c = xorPenColour(c, context.getBackgroundColor());
        if (hPen[index] != nullptr) {
            failed(106, "hPen[index] == 0");
            gdi::deleteObject(hPen[index]);
            hPen[index] = nullptr;
        }
        hPen[index] = gdi::createPenIndirect(gdi::LogPen{gdi::psSolid, penWidth[index], c});
        if (hPen[index] == nullptr)
            failed(109, "hPen[index] != 0");
        else
            prevPen[index] = device->selectObject(hPen[index]);
    }
    ++index;
}

void PenStack::pop(drawingContext& context)
{
    if (xorIndex != noXorIndex && index == xorIndex + 1) {
        xorIndex = noXorIndex;
        context.setROP2(savedRop);
    }
    if (index == 0 || index > maxPenIndex) {
        failed(142, "index >= 0 && index < maxPenIndex");
        return;
    }
    --index;
    if (gdi::GdiDevice* device = context.getHDC()) {
        if (hPen[index] == nullptr) {
            failed(151, "hPen[index] != 0");
        } else {
            if (context.isMetafileOutput())
                device->restoreDC(-1);
            else
                device->selectObject(prevPen[index]);
            gdi::deleteObject(hPen[index]);
            hPen[index] = nullptr;
            prevPen[index] = nullptr;
        }
    }
    if (index > 0) {
        const uint16_t below = static_cast<uint16_t>(index - 1);
        context.setLineStyle(penStyle[below]);
        const gdi::ColorRef c = penColor[below];
        context.setColor(rgbColor(gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c)));
        context.setLineWeight(penWeight[below]);
    } else {
        context.setLineStyle(0);
        context.setColor(rgbColor(0, 0, 0));
        context.setLineWeight(1);
    }
}

void PenStack::reselect(drawingContext& context)
{
    if (index >= maxPenIndex) {
        failed(118, "index >= 0 && index < maxPenIndex");
        return;
    }
    gdi::GdiDevice* device = context.getHDC();
    if (device == nullptr || hPen[index] == nullptr)
        return;
    gdi::Object* oldPen = device->selectObject(hPen[index]);
    if (oldPen == hPen[index])
        failed(122, "oldPen != hPen[index]");
}

void PenStack::releaseAll(drawingContext& context)
{
    while (index > 0)
        pop(context);
}
