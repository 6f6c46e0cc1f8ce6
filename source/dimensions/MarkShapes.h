// The mark shapes that dimension lines draw at their marks and that lines,
// arcs and other arrow-carrying objects draw at their ends: arrowheads,
// ticks, slashes, dots, boxes and curved arrows, 49 styles.
//
// A shape is drawn at a point P and points along a unit direction D; its
// size is a count of size steps (the drafting grid step), so that a shape
// of size s reaches L = s * step from P. Style 255 stands for the plan's
// dimension style and size 32766 for the plan's dimension size.
#pragma once

#include <cstdint>

#include "geometry/rgbColor.h"

class Segment2D;
class basePlan;
class drawingContext;

namespace markShapes
{
constexpr int32_t planStyle = 255;
constexpr int32_t planSize = 32766;
constexpr int32_t lastStyle = 48;

// One row of the style table.
struct StyleRow
{
    bool filled;        // the shape is filled as well as outlined
    double lengthFactor; // how far the shape reaches back along the line, in sizes
    bool tick;          // symmetric about its point: one shape serves both sides
    double widthFactor;
};

// The row of a style; null above the last style.
const StyleRow* styleRow(int32_t style);

// Queries of the style table (style 255 and size 32766 taken from the
// plan): 0 filled (1 or 0), 1 the length the shape takes back along the
// line (size * length factor * step), 2 the tick flag (1 or 0), 3 size *
// width factor. A style above 48 or another query answers 0.
enum Query : int32_t
{
    queryFilled = 0,
    queryLength = 1,
    queryTick = 2,
    queryWidth = 3,
};
double markStyleTable(const basePlan* plan, int32_t style, int32_t size, int32_t query);

// Whether marks of the style draw as a box round their point.
bool isBoxStyle(int32_t style);
}

// Draws one mark shape at where.start pointing along where's direction.
// With usePlanDefaults set, style 255, size 32766 and a colour with its
// default flag take the plan's dimension style, size and colour. Fills
// (skipped when the context skips fills) come before the outlines, which
// use the context's current pen.
void drawMarkShape(drawingContext& ctx, const basePlan* plan, const Segment2D& where, int32_t style, int32_t size,
                   const colorInfo& colour, bool usePlanDefaults);
