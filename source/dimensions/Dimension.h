// Dimension: the look and number format that every dimension object carries:
// the style, size and colour of its end marks, its layer id, the main and the
// second number format, where the number text sits against the line, the two
// signs that flag a rounded number, and three flags that make groups of these
// values follow the plan's dimension defaults.
//
// A mark style of 255 and a mark size of 32766 stand for "take the plan's";
// so does the colour's default flag. Without a plan (context null) the
// defaults are 0, so setMarkStyle(nullptr, 0) and setMarkSize(nullptr, 0)
// store the follow markers; readers of old dimension records rely on it.
//
// Record (little-endian, no tags), always written in the current layout:
// layer id (4), mark style (1), mark size (2), colour (flag byte and three
// bytes), main format, second format, show-second (1), text position (4),
// rounding sign, approximate sign, and the three follow flags (1 each).
#pragma once

#include <cstdint>

#include "cad/ArrowInterface.h"
#include "geometry/LengthFormat.h"
#include "geometry/rgbColor.h"

class baseIOStream;
class basePlan;

class Dimension : public ArrowInterface
{
public:
    static constexpr uint8_t followPlanStyle = 255;
    static constexpr int16_t followPlanSize = 32766;
    static constexpr int16_t largestMarkSize = 32767;

    // Stream versions at which the record changed.
    static constexpr int32_t versionFirstRecord = 1431;
    static constexpr int32_t versionLayerInBase = 1458;
    static constexpr int32_t versionFormatsInBase = 1473;
    static constexpr int32_t versionSignsFollow = 1478;
    static constexpr int32_t versionWithoutSpareBytes = 1492;

    // Everything follows the plan.
    Dimension();
    // The given mark style and size, a black colour that does not follow
    // the plan, default formats, and all three follow flags set to follow.
    Dimension(uint8_t markStyle, int16_t markSize, uint8_t follow);
    Dimension(const Dimension& other) = default;
    Dimension& operator=(const Dimension& other) = default;
    ~Dimension() override;

    // ---- ArrowInterface ------------------------------------------------------
    bool canHaveArrows() const override { return true; }
    bool showsArrowPanel() const override { return true; }
    bool requiresArrow() const override { return true; }
    bool hasArrow() const override { return true; }
    void setHasArrow(basePlan*, bool) override {}
    int16_t getArrowKind(basePlan* owner) const override { return getMarkStyle(owner); }
    void setArrowKind(basePlan* owner, int16_t kind) override;
    int16_t getDefaultArrowKind(basePlan* owner) const override { return getDefaultMarkStyle(owner); }
    colorInfo getArrowColor(basePlan* owner) const override { return getColor(owner); }
    void setArrowColor(basePlan* owner, const colorInfo& color) override { setColor(owner, color); }
    const colorInfo& getDefaultArrowColor(basePlan* owner) const override { return getDefaultColor(owner); }
    int16_t getArrowSize(basePlan* owner) const override { return getMarkSize(owner); }
    int16_t getMaxArrowSize() const override { return largestMarkSize; }
    void setArrowSize(basePlan* owner, int16_t size) override { setMarkSize(owner, size); }
    int16_t getDefaultArrowSize(basePlan* owner) const override { return getDefaultMarkSize(owner); }
    bool getBothEnds() const override { return true; }
    void setBothEnds(bool) override {}
    bool getArrowFlag() const override { return false; }
    void setArrowFlag(bool) override {}
    // A dimension has no end symbols of its own: an empty reference and the
    // point (0, 0) at both ends.
    const RelativeReference& getEndReference() const override;
    void setEndReference(const RelativeReference&) override {}
    Location getHeadPoint() const override;
    const RelativeReference& getStartReference() const override;
    void setStartReference(const RelativeReference&) override {}
    Location getTailPoint() const override;

    // ---- Marks and colour ------------------------------------------------------
    // The stored style; the plan's when it is 255 and a plan is given.
    virtual uint8_t getMarkStyle(const basePlan* context) const;
    // Stores 255 when the style is the plan's default, else the style.
    virtual void setMarkStyle(const basePlan* context, uint8_t style);
    // 0 without a plan; else the plan's dimension style.
    virtual uint8_t getDefaultMarkStyle(const basePlan* context) const;
    // The stored colour; the plan's when its default flag is set and a plan
    // is given.
    virtual colorInfo getColor(const basePlan* context) const;
    // Copies the colour and its flag; with a plan the flag becomes whether
    // the colour is the plan's.
    virtual void setColor(const basePlan* context, const colorInfo& colour);
    // One colour shared by all dimensions (black, default flag set), filled
    // with the plan's dimension colour when a plan is given.
    virtual const colorInfo& getDefaultColor(const basePlan* context) const;
    // The stored size; the plan's when it is 32766 and a plan is given.
    virtual int16_t getMarkSize(const basePlan* context) const;
    // Stores 32766 when the size is the plan's default, else the size.
    virtual void setMarkSize(const basePlan* context, int16_t size);
    // 0 without a plan; else the plan's dimension mark size.
    virtual int16_t getDefaultMarkSize(const basePlan* context) const;

    // ---- Record ------------------------------------------------------------------
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;

    // ---- Number format -------------------------------------------------------------
    virtual bool getShowSecondary(const basePlan* context) const;
    virtual LengthFormat getPrimaryFormat(const basePlan* context) const;
    virtual LengthFormat getSecondaryFormat(const basePlan* context) const;
    virtual int32_t getTextPosition(const basePlan* context) const;
    virtual bool getShowRoundingSign(const basePlan* context) const;
    virtual bool getShowApproxSign(const basePlan* context) const;

    // Whether a value equals the plan's default (the colour by red, green
    // and blue only).
    virtual bool isDefaultMarkStyle(const basePlan* context, uint8_t style) const;
    virtual bool isDefaultMarkSize(const basePlan* context, int16_t size) const;
    virtual bool isDefaultColor(const basePlan* context, const colorInfo& colour) const;

    bool hasDefaultMarkSize() const { return mMarkSize == followPlanSize; }
    void setLayerId(int32_t layerId) { mLayerId = layerId; }
    int32_t getLayerId() const { return mLayerId; }

    // The stored values as they are, without asking a plan.
    uint8_t storedMarkStyle() const { return mMarkStyle; }
    int16_t storedMarkSize() const { return mMarkSize; }
    const colorInfo& storedColor() const { return mColor; }
    const LengthFormat& primaryFormat() const { return mPrimaryFormat; }
    const LengthFormat& secondaryFormat() const { return mSecondaryFormat; }
    void setPrimaryFormat(const LengthFormat& format) { mPrimaryFormat = format; }
    void setSecondaryFormat(const LengthFormat& format) { mSecondaryFormat = format; }
    void setShowSecondary(bool on) { mShowSecondary = on ? 1 : 0; }
    void setTextPosition(int32_t position) { mTextPosition = position; }
    void setShowRoundingSign(bool on) { mShowRoundingSign = on ? 1 : 0; }
    void setShowApproxSign(bool on) { mShowApproxSign = on ? 1 : 0; }
    uint8_t getPrimaryFollowsPlan() const { return mPrimaryFollowsPlan; }
    uint8_t getSecondaryFollowsPlan() const { return mSecondaryFollowsPlan; }
    uint8_t getSignsFollowPlan() const { return mSignsFollowPlan; }
    void setPrimaryFollowsPlan(uint8_t value) { mPrimaryFollowsPlan = value; }
    void setSecondaryFollowsPlan(uint8_t value) { mSecondaryFollowsPlan = value; }
    void setSignsFollowPlan(uint8_t value) { mSignsFollowPlan = value; }

protected:
    int32_t mLayerId = -1;
    uint8_t mMarkStyle = followPlanStyle;
    int16_t mMarkSize = followPlanSize;
    colorInfo mColor;
    LengthFormat mPrimaryFormat;
    LengthFormat mSecondaryFormat;
    uint8_t mShowSecondary = 0;
    int32_t mTextPosition = 0;
    uint8_t mShowRoundingSign = 0;
    uint8_t mShowApproxSign = 0;
    uint8_t mPrimaryFollowsPlan = 1;
    uint8_t mSecondaryFollowsPlan = 1;
    uint8_t mSignsFollowPlan = 1;
};
