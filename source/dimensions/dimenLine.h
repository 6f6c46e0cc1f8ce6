// dimenLine: a dimension line of a plan.
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>
#include <map>

#include "objectmodel/lobject.h"

class Document;
class basePlan;
class drawingContext;
class colorInfo;
class Location;
class Direction2D;
class Segment2D;
class VadreView;

class dimenLine : public lobject
{
public:
    static constexpr int16_t typeId = 24;

    // kind 0 is an ordinary dimension line.
    dimenLine(Document* document, int32_t kind);
    ~dimenLine() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // Updates the dimension lines of the plan that are attached to an
    // object that is being deleted.
    static void updateAttached(int32_t flag, lobject* object, basePlan* owner);

    // Draws a dimension mark (arrowhead, tick, dot or box) of a kind at a
    // point, pointing along the direction, with its size in drafting units
    // and its colour.
    static void drawContents(drawingContext& ctx, const Location& point, const Direction2D& direction,
                             int32_t kind, double size, const colorInfo& color);
    // Whether marks of the kind draw as a box round their point.
    static bool isBoxMark(int32_t kind);

    // The direction the dimension measures along (unit length).
    Direction2D getReferenceDirection() const;

    // The direction in which the line stands off the object it measures
    // (unit length), and the signed stand-off distance along it.
    Direction2D getOffsetDirection() const;
    double getOffsetValue() const;

    // After a copy of the objects the line measures: every reference to an
    // original (a key of the map) is moved to its copy.
    void remapReferences(const std::map<const lobject*, lobject*>& copies);

    // The direction the line runs in (unit length).
    Direction2D getDirection() const;
    // The signed distance of a point from the line (positive on its left).
    double signedDistanceTo(const Location& point) const;
    // The measured length of the line.
    double getLength() const;
    // Whether the line crosses the segment's line (within the tolerance);
    // the crossing point when it does.
    bool crossesLine(const Segment2D& segment, Location& crossing, double tolerance) const;
    // The distance within which the dimension search takes points.
    static double getSearchDistance();
    // Registers a point of an object (by its handle) with the line.
    void addDimensionPoint(VadreView& view, lobject& object, int32_t handle);
    // Whether the line shows in the view (the dimension display test).
    bool isShownInView(const VadreView* view) const;
    // A new mark of the line on the object's dimension point.
    dimenMark* createMarkFor(const lobject& object, int32_t point);
};
