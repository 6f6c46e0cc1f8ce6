// Standard angles and angle codes.
//
// Drawing tools snap lines and moves to a small set of standard directions,
// text is turned along them and several objects store a direction as a
// signed 16-bit angle code. The process-wide table has 13 built-in angles
// (entries 0..12) and room for 9 user angles (entries 13..21).
//
// Angle code c: 0 means no standard angle. For c != 0 the entry index is
// (|c| - 1) / 2; an odd |c| stands for the entry's angle, an even |c| for
// the angle plus 90 degrees, and a negative code adds 180 degrees. Entry 2
// (45 degrees) is the perpendicular of entry 1 (315 degrees): codes 5 and 6
// are never produced.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Direction2D;
class Location;
class Document;

namespace AngleX
{

constexpr int kEntryCount = 22;
constexpr int kBuiltInCount = 13;
constexpr int kUserAngleCount = 9;
// Trace code of a code whose entry index is beyond the table.
constexpr uint32_t codeBadAngleIndex = 314003228;
// Code counts: only the 15-degree set, the full built-in set.
constexpr int16_t kCoarseCodeCount = 14;
constexpr int16_t kFineCodeCount = 26;

struct Entry
{
    double tangent = 0.0; // sin / cos
    double cosine = 0.0;
    double sine = 0.0;
    int16_t tenths = 0; // the angle in tenths of a degree; -1 marks entry 2
};

// ---- table set-up ------------------------------------------------------------
// Builds entries 0..12, marks entry 2 and sets the code count to 26. Runs
// once before the first use; user angles already set are kept.
void initTable();
// Entry 13 + i becomes the angle; the count becomes 28 + 2 i. An index
// outside 0..8 is refused (reported, nothing changes).
void setUserAngle(int i, double radians);
// The active code count (14, 26, or 26 plus two per user angle).
int16_t activeCodeCount();
// A copy of one entry (index 0..21; others give entry 0).
Entry entry(int index);

// How the angle set-up reads the eight user angles (radians) of a
// document's plan-wide defaults. The document module registers it; it
// answers false when the document has no plan-wide defaults.
using UserAngleReader = std::function<bool(const Document& document, std::array<double, 8>& angles)>;
void setUserAngleReader(UserAngleReader reader);

// fineAngles false: the count becomes 14 and nothing else changes. True:
// the count becomes 26; then, when the document has plan-wide defaults,
// each of their eight user angles whose magnitude is above 0.0174 becomes
// the next user angle.
void setAngleSet(bool fineAngles, const Document* document);
// The same with the user angles given directly (null: none).
void setAngleSet(bool fineAngles, const std::array<double, 8>* userAngles);

// ---- lookups by code ---------------------------------------------------------
// An index above 21 emits trace 314003228 and uses entry 0.
double codeTangent(int16_t code);
double codeCosine(int16_t code);
double codeSine(int16_t code);
// Degrees in [0, 360) (entry 2 gives -0.1).
double codeToDegrees(int16_t code);
double codeToRadians(int16_t code);
// The font escapement in tenths of a degree; without anyDirection text is
// turned so that it never reads upside down. Results may exceed 3600.
int16_t codeToTenths(int16_t code, bool anyDirection);
// (|c| - 1) / 2 below 22: -44..44.
bool isValidCode(int16_t code);

// ---- searches ----------------------------------------------------------------
// The code of a unit direction within the tolerance, 0 when none. With a
// tolerance of 0.1 or less the first match wins, otherwise the closest.
int16_t findAngleCode(const Direction2D& direction, double tolerance);
// codeToDegrees of the found code, else the direction's own angle in degrees.
double snappedAngleDegrees(const Direction2D& direction, double tolerance);
// Moves `to` so that from -> to runs along the nearest active standard
// direction; returns that code (0 when the two points are equal).
int16_t snapPointToStandardAngle(const Location& from, Location& to);
// Appends a, a + 90, a + 180, a + 270 degrees for each active entry.
void appendStandardAngles(std::vector<double>& angles);

// ---- free helpers ------------------------------------------------------------
// Degrees turning from a to b, in (-180, 180]; 0 for a zero direction.
double signedAngleBetween(const Direction2D& a, const Direction2D& b);
// The same in [0, 360).
double angleFromTo(const Direction2D& a, const Direction2D& b);
// 1..4 of the angle brought into [0, 2 pi].
int quadrant(double radians);
// Mirrored in the x axis (axis 0) or the y axis (axis 1); any other axis
// gives the normalised angle.
double mirrorAngle(double radians, int axis);
// The font escapement in tenths of a degree of text along a direction.
int16_t textEscapement(const Direction2D& direction, bool anyDirection);
// The sweep angle (radians) of a circular arc with the given arc and chord
// lengths; 0 for an arc length below 0.0001.
double arcSweepFromLengths(double arcLength, double chordLength);

} // namespace AngleX
