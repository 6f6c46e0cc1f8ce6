// Styled line and arc rendering: the pattern of a lineStyle is laid out
// along each segment or arc in device units and its dashes are drawn one by
// one with the solid pen in force. Patterns are anchored to the device
// position of the plan origin, so collinear segments share one dash phase,
// and the first and last stretch of a styled segment can be forced solid
// ("Line Endcap Length").
//
// The layout steps are plain functions so that they can be checked
// without a device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/DoubleRect.h"
#include "geometry/Location.h"

class drawingContext;
class lineStyle;

// One pattern element placed on a line. During layout start and end are
// (distance along the line, 0); after mapping they are device points.
struct PlacedPiece
{
    Location start;
    Location end;
    std::string text;
    double textHeight = 0.0;
    double textLength = 0.0;
    double scale = 0.0;
    // Not owned; null for the solid pieces of end caps (line style 0).
    const lineStyle* style = nullptr;
    int32_t elementIndex = 0;
};

namespace styledLine
{
// Layouts that would place more pieces than this are drawn solid: a long
// line with a tiny pattern would otherwise cost without bound.
constexpr size_t maxPieces = 100000;
constexpr double tolerance = 0.00001;

// The pattern of a style in device units: the scaled element lengths.
struct DevicePattern
{
    const lineStyle* style = nullptr;
    std::vector<double> lengths;
    // Whether element i is drawn (its stored length is not negative).
    std::vector<bool> drawn;
    std::vector<std::string> texts;
    double length = 0.0;
};

// The pattern of the style with every element length multiplied by scale.
DevicePattern devicePattern(const lineStyle& style, double scale);

// The device length of one pattern unit on the context: reference
// resolution (dots per unit) times the line scale.
double patternScale(const drawingContext& context);

// The dash phase at the start of a device line from start in the unit
// direction, for a pattern of length P anchored at the device point
// origin; 0 for a pattern length of 0 or not below DBL_MAX / 100 (the
// latter is reported).
double phase(const Location& start, const Location& direction, double patternLength, const Location& origin);

// Lays the pattern out over [0, L] beginning at phase phi. Pieces come out
// as (distance, 0) pairs. False when the layout would exceed maxPieces (the
// pieces are then one solid piece over the line).
bool layout(const DevicePattern& pattern, double L, double phi, std::vector<PlacedPiece>& pieces);

// Forces the first and last cap of a line of length L solid.
void applyEndCaps(std::vector<PlacedPiece>& pieces, double L, double cap, bool noEndCap, bool noStartCap);

// Whether a piece with text is drawn as text: its chord is at least 0.95
// of the text's length.
bool drawsAsText(const PlacedPiece& piece);

// Orders the ends so that the segment starts at its upper device end, or
// at its left end when horizontal; true when they were swapped.
bool orderEnds(Location& p1, Location& p2);

// The number of chords for a piece of an arc: at least 1, at most 80.
int32_t arcChordCount(double turnDegrees, double chordLength, double resolution);

// ---- rendering ------------------------------------------------------------------------------

// Draws the device segment p1-p2 with the style on the context (dashes
// through drawClippedDeviceSegment). Nested calls draw nothing.
void renderSegment(drawingContext& context, const lineStyle& style, const Location& p1, const Location& p2,
                   bool noEndCap, bool noStartCap);

// Draws the arc (plan coordinates) with the style: about centre with the
// radius from start to end, counter-clockwise or clockwise. No end caps.
void renderArc(drawingContext& context, const lineStyle& style, const Location& centre, double radius,
               const Location& start, const Location& end, bool counterClockwise);
} // namespace styledLine
