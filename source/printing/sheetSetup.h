// sheetSetup: the sheet (page) setup of a plan or layout: the printer's page
// and printable area, the paper, its orientation, what views show of it,
// the drawing scale and the line-weight resolution. All lengths in inches.
#pragma once

#include <cstdint>

#include "geometry/DoubleRect.h"
#include "printing/paperSize.h"
#include "printing/scaleInfo.h"

class baseIOStream;

class sheetSetup
{
public:
    // Records older than these lack the scale and the dot scale.
    static constexpr int32_t versionWithScale = 999;
    static constexpr int32_t versionWithDotScale = 1013;

    sheetSetup() = default;
    sheetSetup(const sheetSetup&) = default;
    sheetSetup& operator=(const sheetSetup&) = default;
    virtual ~sheetSetup();

    // The sheet has been through page setup: its paper has a width.
    bool isGood() const { return mPaper.width > 0.0; }
    // The sheet has a drawing scale to print at: it has been through page
    // setup (the scale record always holds a positive ratio).
    bool isScaled() const { return isGood(); }

    // (0, 0, w, h) of the paper in inches, w and h swapped in landscape.
    DoubleRect getPaperRectInches() const;
    // A line weight in dots as a plan length: |weight / (ratio * dots per
    // inch)|; a ratio of 0 means the drawing scale's ratio.
    double lineWeightToPlan(double weight, double ratio = 0.0) const;

    const paperSize& getPaper() const { return mPaper; }
    void setPaper(const paperSize& paper) { mPaper = paper; }
    bool isLandscape() const { return mLandscape != 0; }
    void setLandscape(bool landscape) { mLandscape = landscape ? 1 : 0; }
    bool showsSheet() const { return mShowSheet != 0; }
    bool showsPages() const { return mShowPages != 0; }
    const DoubleRect& getPhysicalPage() const { return mPhysicalPage; }
    const DoubleRect& getPrintableArea() const { return mPrintableArea; }

    scaleInfo& getScale() { return mScale; }
    const scaleInfo& getScale() const { return mScale; }
    dotScaleInfo& getDotScale() { return mDotScale; }
    const dotScaleInfo& getDotScale() const { return mDotScale; }

    // All nine groups on writing; reading takes the scale only above
    // version 998 and the dot scale only above 1012 (defaults otherwise).
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;

private:
    DoubleRect mPhysicalPage{0.0, 0.0, 0.0, 0.0};
    DoubleRect mPrintableArea{0.0, 0.0, 0.0, 0.0};
    paperSize mPaper;
    uint8_t mLandscape = 0;
    uint8_t mPrinterLandscape = 0;
    uint8_t mShowSheet = 1;
    uint8_t mShowPages = 1;
    scaleInfo mScale;
    dotScaleInfo mDotScale;
};
