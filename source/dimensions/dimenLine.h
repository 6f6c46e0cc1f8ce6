// dimenLine: a dimension line of a plan.
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;
class basePlan;
class drawingContext;
class colorInfo;
class Location;
class Direction2D;

class dimenLine : public lobject
{
public:
    static constexpr int16_t typeId = 24;

    // kind 0 is an ordinary dimension line.
    dimenLine(Document* document, int32_t kind);
    ~dimenLine() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // Updates the dimension lines of the plan that are attached to an
    // object that is being deleted.
    static void updateAttached(int32_t flag, lobject* object, basePlan* owner);

    // Draws a dimension mark (arrowhead, tick, dot or box) of a kind at a
    // point, pointing along the direction, with its size in drafting units
    // and its colour.
    static void drawContents(drawingContext& ctx, const Location& point, const Direction2D& direction,
                             int32_t kind, double size, const colorInfo& color);
    // Whether marks of the kind draw as a box round their point.
    static bool isBoxMark(int32_t kind);

    // The direction the dimension measures along (unit length).
    Direction2D getReferenceDirection() const;
};
