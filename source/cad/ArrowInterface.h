// ArrowInterface: the end marks of objects that carry them: lines with
// arrows, polylines, text with leaders and dimensions. Each implementer keeps
// the data in its own record.
#pragma once

#include <cstdint>

#include "geometry/Location.h"

class basePlan;
class colorInfo;
class RelativeReference;

class ArrowInterface
{
public:
    virtual ~ArrowInterface();
    virtual bool canHaveArrows() const = 0;
    virtual bool showsArrowPanel() const { return true; }
    virtual bool requiresArrow() const { return false; }
    virtual bool hasArrow() const = 0;
    virtual void setHasArrow(basePlan* owner, bool on) = 0;
    virtual int16_t getArrowKind(basePlan* owner) const = 0;
    virtual void setArrowKind(basePlan* owner, int16_t kind) = 0;
    virtual int16_t getDefaultArrowKind(basePlan* owner) const = 0;
    virtual colorInfo getArrowColor(basePlan* owner) const = 0;
    virtual void setArrowColor(basePlan* owner, const colorInfo& color) = 0;
    virtual const colorInfo& getDefaultArrowColor(basePlan* owner) const = 0;
    virtual int16_t getArrowSize(basePlan* owner) const = 0;
    virtual int16_t getMaxArrowSize() const { return 32767; }
    virtual void setArrowSize(basePlan* owner, int16_t size) = 0;
    virtual int16_t getDefaultArrowSize(basePlan* owner) const = 0;
    virtual bool getBothEnds() const = 0;
    virtual void setBothEnds(bool on) = 0;
    virtual bool getArrowFlag() const = 0;
    virtual void setArrowFlag(bool on) = 0;
    virtual const RelativeReference& getEndReference() const = 0;
    virtual void setEndReference(const RelativeReference& reference) = 0;
    virtual Location getHeadPoint() const = 0;
    virtual const RelativeReference& getStartReference() const = 0;
    virtual void setStartReference(const RelativeReference& reference) = 0;
    virtual Location getTailPoint() const = 0;
};
