// The drafting units: process-wide values that every part of the program
// uses for default sizes, snapping and quantities. They follow one of two
// systems, switched all together by setMetricUnits:
//
//   value                   imperial   metric
//   metricUnits             0          1
//   draftDivisions          16         10      subunits per drafting unit
//   draftGrid               0.0625     0.1     one subunit in drafting units
//   draftHalfGrid           0.03125    0.05    half a subunit
//   draftInch               1.0        2.5     a nominal inch
//   inchToUnit              1.0        2.54    an exact inch
//   draftFoot               12         30      a nominal foot
//   subunitsPerDraftInch    16         25      subunits per nominal inch
//   draftAreaUnit           144        100     square drafting units per area
//                                              unit of quantities (sq ft;
//                                              hundredth of a sq m)
//   draftVolumeUnit         466.56     10000   cubic drafting units per volume
//                                              unit of quantities (hundredth
//                                              of a cu yd; of a cu m)
//
// The drafting unit is the inch in the imperial system and the centimetre in
// the metric system; subunits are sixteenths of an inch or millimetres. The
// process starts imperial. The values are read and switched on the main
// thread only.
#pragma once

#include <cstdint>

extern int16_t metricUnits;
extern int16_t draftDivisions;
extern double draftGrid;
extern double draftHalfGrid;
extern double draftInch;
extern double inchToUnit;
extern int16_t draftFoot;
extern int16_t subunitsPerDraftInch;
extern int16_t draftAreaUnit;
extern double draftVolumeUnit;

// Switches every drafting value to the metric (flag true) or the imperial
// system. True when the system changed, false when it was already in force.
bool setMetricUnits(bool flag);

// Puts a drafting-unit system in force for a scope and brings back the one
// that was in force before when the scope ends, also when it ends by an
// exception.
class DraftUnitsScope
{
public:
    explicit DraftUnitsScope(bool metric);
    ~DraftUnitsScope();
    DraftUnitsScope(const DraftUnitsScope&) = delete;
    DraftUnitsScope& operator=(const DraftUnitsScope&) = delete;

private:
    bool mPrevious;
};
