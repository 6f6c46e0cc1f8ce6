#include "geometry/DraftUnits.h"

int16_t metricUnits = 0;
int16_t draftDivisions = 16;
double draftGrid = 0.0625;
double draftHalfGrid = 0.03125;
double draftInch = 1.0;
double inchToUnit = 1.0;
int16_t draftFoot = 12;
int16_t subunitsPerDraftInch = 16;
int16_t draftAreaUnit = 144;
double draftVolumeUnit = 466.56;

namespace
{
void applyImperial()
{
    draftDivisions = 16;
    draftGrid = 0.0625;
    draftHalfGrid = 0.03125;
    draftInch = 1.0;
    inchToUnit = 1.0;
    draftFoot = 12;
    subunitsPerDraftInch = 16;
    draftAreaUnit = 144;
    draftVolumeUnit = 466.56;
    metricUnits = 0;
}

void applyMetric()
{
    draftDivisions = 10;
    draftGrid = 0.1;
    draftHalfGrid = 0.05;
    draftInch = 2.5;
    inchToUnit = 2.54;
    draftFoot = 30;
    subunitsPerDraftInch = 25;
    draftAreaUnit = 100;
    draftVolumeUnit = 10000.0;
    metricUnits = 1;
}
}

bool setMetricUnits(bool flag)
{
    if (flag && metricUnits == 0) {
        applyMetric();
        return true;
    }
    if (!flag && metricUnits != 0) {
        applyImperial();
        return true;
    }
    return false;
}

DraftUnitsScope::DraftUnitsScope(bool metric) : mPrevious(metricUnits != 0)
{
    setMetricUnits(metric);
}

DraftUnitsScope::~DraftUnitsScope()
{
    setMetricUnits(mPrevious);
}
