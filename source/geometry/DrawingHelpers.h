// Small drawing and trigonometry helpers shared by the drawing and geometry
// code: a bounding-rectangle union that respects the orientation of the y
// axis, pixel-exact lines on a device, the line with a break mark, clipping
// of device segments before they reach the device, cached sine and cosine,
// the edges of a rectangle, the intersection of two circles, the rotation of
// an axis by a 2D transform and the name of the current length unit.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/DoubleRect.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"

class transform;
class unitConv;
class wxDC;

// ---- rectangles ---------------------------------------------------------------

// Merges other into target, both (x1, y1, x2, y2) = (left, top, right,
// bottom): x1 the smaller, x2 the larger; when y1 + y1' - y2 - y2' > 0 (the
// rectangles are stored with y1 above y2) y1 the larger and y2 the smaller,
// otherwise y1 the smaller and y2 the larger.
void unionRect(DoubleRect& target, const DoubleRect& other);

// The four edges of the rectangle (x1, y1, x2, y2) in the order
// (x1, y1) -> (x2, y1) -> (x2, y2) -> (x1, y2) -> (x1, y1); a zero-length
// edge gets the direction (0, 1).
void rectangleEdges(const DoubleRect& values, Segment2D out[4]);

// ---- pixel lines on a device ---------------------------------------------------

// The pixel primitives of a device: lines that leave out their last pixel
// (as device lines do), and single pixels.
class PixelDevice
{
public:
    virtual ~PixelDevice() = default;
    virtual void moveTo(int32_t x, int32_t y) = 0;
    // From the current position to (x, y), the last pixel left out; (x, y)
    // becomes the current position.
    virtual void lineTo(int32_t x, int32_t y) = 0;
    virtual void setPixel(int32_t x, int32_t y) = 0;
};

// A PixelDevice over a wx device context with its current pen.
class wxDCPixelDevice : public PixelDevice
{
public:
    explicit wxDCPixelDevice(wxDC& dc) : mDC(dc) {}
    void moveTo(int32_t x, int32_t y) override;
    void lineTo(int32_t x, int32_t y) override;
    void setPixel(int32_t x, int32_t y) override;

private:
    wxDC& mDC;
    int32_t mX = 0;
    int32_t mY = 0;
};

// The pixel of a device point (each coordinate rounded half away from zero).
void pixelOf(double x, double y, int32_t& px, int32_t& py);

// The line from (x1, y1) to (x2, y2) with its end pixel set.
void drawLineWithEnd(PixelDevice& device, double x1, double y1, double x2, double y2);
// The single pixel when both ends round to the same pixel, else the line.
void drawLineOrDot(PixelDevice& device, double x1, double y1, double x2, double y2);

// The three pieces of a line drawn with a break mark: start to 40% of the
// length, 60% to the end, and the short stroke from 48% to 52% in the gap.
struct BreakMarkPieces
{
    Location firstFrom, firstTo;
    Location secondFrom, secondTo;
    Location strokeFrom, strokeTo;
};
BreakMarkPieces breakMarkPieces(const Location& start, const Location& end);
// Draws the break-mark line on a device (device coordinates).
void drawBreakMark(PixelDevice& device, const Location& start, const Location& end);

// ---- device segments -------------------------------------------------------------

struct DeviceSegment
{
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

struct DeviceSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The upper bound of clipDeviceSegment: 18000 without a device size or with
// useDefault set, else the larger of 1000 and 1.2 times the larger side.
int32_t deviceClipLimit(const DeviceSize* deviceSize, bool useDefault);

// Clips an integer device segment to the square [-100, L] in both axes, end
// by end, moving an end that lies outside along the segment to the bound.
// Answers 0 after clipping, or 1 at once (nothing to draw) when an end lies
// outside across an axis along which the segment does not extend.
int clipDeviceSegment(DeviceSegment& segment, const DeviceSize* deviceSize, bool useDefault);

// ---- trigonometry ------------------------------------------------------------------

// Sine and cosine with a per-thread cache of 629 entries for angles in
// [0, 2 pi] (the entry round(angle * 100) holds the last angle and value);
// other angles are computed directly.
double cachedSin(double angle);
double cachedCos(double angle);

// Circle 1 (centre c1, radius r1) and circle 2. With d the distance of the
// centres and x = (d^2 - (r1^2 - r2^2)) / 2d, the distance of the chord line
// from c2 towards c1:
//  - status 2 when d is below 0.001 (nothing computed, an empty segment);
//  - status 0 when |x| <= r2 + 0.01: the chord of the two circles, running
//    along the left normal of c1 -> c2 (zero length when they touch);
//  - status 1 otherwise (the circles do not meet): the unit perpendicular to
//    c1 -> c2 through the middle of the gap between the circles.
Segment2D circleIntersection(const Location& c1, double r1, const Location& c2, double r2, int16_t& status);

// Rotates the axis location's x and y by the rotation of the transform (its
// first column divided by its x scale), unless that is the identity within
// 0.0001; a negative z then negates all three. Answers true when the
// transform mirrors (the signs of the diagonal differ when the first entry
// exceeds 0.01 in size, else the signs of the off-diagonal entry below and
// the negated entry above).
bool applyAxisRotation(const transform& t, Location3& axis);

// ---- units -----------------------------------------------------------------------------

// The built-in unit index of the current length display unit: in metric mode
// 4 ("m") for display kind 2, else 1 ("mm"); in imperial mode 3 ("ft") for
// display kind 2, else 0 ("in").
int32_t defaultLengthUnitIndex(bool metric, int32_t displayKind);
// The name of the current length display unit: the built-in unit name of
// defaultLengthUnitIndex for the current drafting system (metricUnits) and
// the given length display kind, from the process-wide unit table.
std::string defaultLengthUnitName(int32_t displayKind);
// The same from a given unit table and system.
std::string defaultLengthUnitName(const unitConv& table, bool metric, int32_t displayKind);
