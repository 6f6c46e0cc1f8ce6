// Clipping of segments against a rectangle (Cohen-Sutherland), used by the
// drawing contexts before they draw a line and to skip whole shapes whose
// bounding rectangle lies outside the visible rectangle.
//
// The rectangle is (left, top, right, bottom) in model coordinates and may
// be given either way round: a rectangle with bottom < top or right < left
// clips exactly like its normalised form. In normal form a point is inside
// when left <= x <= right and top <= y <= bottom.
#pragma once

#include <cstdint>

#include "geometry/DoubleRect.h"
#include "geometry/Location.h"

// Outcode bits of a point against a rectangle in normal form.
enum : uint32_t
{
    clipAboveTop = 0x1,
    clipBelowBottom = 0x2,
    clipRightOfRight = 0x4,
    clipLeftOfLeft = 0x8,
};

// The outcode of a point against a rectangle in normal form; a coordinate
// must pass an edge by more than slack to count as outside.
uint32_t clipOutcode(const Location& point, const DoubleRect& rect, double slack = 0.0);

// Clips the segment p1-p2 in place; true when some part of it is inside.
// A segment wholly beyond one edge is left unchanged (false); one wholly
// inside is left unchanged (true). The clipped ends are written back in the
// roles the caller gave them. At most 25 rounds are made.
bool clipSegmentToRect(Location& p1, Location& p2, const DoubleRect& rect);

// True when the whole segment lies beyond one edge of the rectangle. Does
// not clip.
bool segmentTriviallyOutside(const Location& p1, const Location& p2, const DoubleRect& rect);

// True when both diagonals of a are trivially outside the clip rectangle b.
bool rectTriviallyOutside(const DoubleRect& a, const DoubleRect& b);
