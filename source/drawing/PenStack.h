// PenStack: the fixed stack of solid device pens behind a window context's
// pushPen, popPen and reselectPen. A push creates a pen from a line style,
// colour and line weight, selects it and makes those values the context's
// current attributes; a pop deselects and deletes the newest pen and puts
// the attributes of the pen below it back. Dash patterns are never pen
// styles: every pen is solid and patterned lines are drawn piece by piece.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/rgbColor.h"
#include "platform/GdiDevice.h"

class drawingContext;

class PenStack
{
public:
    static constexpr uint16_t maxPenIndex = 200;
    static constexpr uint16_t noXorIndex = 32766;

    PenStack();
    // Pens still pushed are deleted when no device holds them any more.
    ~PenStack();
    PenStack(const PenStack&) = delete;
    PenStack& operator=(const PenStack&) = delete;

    // style 0xFFFF: the context's current style; weight 0xFFFF: 0.
    void push(drawingContext& context, uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode);
    void pop(drawingContext& context);
    void reselect(drawingContext& context);
    // Pops every pen still pushed.
    void releaseAll(drawingContext& context);

    uint16_t getIndex() const { return index; }
    uint16_t getXorIndex() const { return xorIndex; }
    int32_t getSavedRop() const { return savedRop; }
    // The slot's recorded values (slot below maxPenIndex).
    gdi::ColorRef colorAt(uint16_t slot) const { return penColor[slot % maxPenIndex]; }
    uint16_t widthAt(uint16_t slot) const { return penWidth[slot % maxPenIndex]; }
    const gdi::Pen* penAt(uint16_t slot) const { return hPen[slot % maxPenIndex]; }
    uint16_t styleAt(uint16_t slot) const { return penStyle[slot % maxPenIndex]; }

private:
    uint16_t index = 0;
    std::array<gdi::Object*, maxPenIndex> prevPen{};
    std::array<gdi::Pen*, maxPenIndex> hPen{};
    std::array<uint16_t, maxPenIndex> penStyle{};
    std::array<gdi::ColorRef, maxPenIndex> penColor{};
    std::array<uint16_t, maxPenIndex> penWidth{};
    // The line weight handed to the context for slot i (the width above is
    // in device units and would be scaled a second time).
    std::array<uint16_t, maxPenIndex> penWeight{};
    uint16_t xorIndex = noXorIndex;
    int32_t savedRop = 0;
};
