// A camera of the plan: its eye, its line of sight and its projection
// settings.
//
// The camera object belongs to the 3D views. Until that module is in place
// this is the interface that the geometry and persistence code relies on:
// the two fields they read directly and the accessors they call. The real
// camera derives from it.
#pragma once

#include <cstdint>

#include "geometry/Segment2D.h"
#include "geometry/Segment3D.h"

class plan;

class camera
{
public:
    // The object type id.
    static constexpr int16_t typeId = 43;

    virtual ~camera() = default;

    // Radians: the camera's own field of view, or the document's default
    // (pi / 4 when there is none) when the camera asks for the default.
    virtual double getFieldOfView() const = 0;
    // 0 for an orthographic camera, else its near distance.
    virtual double getNearDistance() const = 0;
    // Radians: 0 for an orthographic camera, else its own tilt or the
    // document's default.
    virtual double getTilt() const = 0;
    // delta = the line of sight (from the plan direction and the tilt,
    // scaled by the camera's distance), start = the eye.
    virtual Edge3D getViewEdge() const = 0;
    // Whether the camera is written with its plan.
    virtual bool isStored() const = 0;
    virtual void setPlan(plan* owner) = 0;

    // Read directly: the perspective flag, and the plan position with the
    // plan direction (the direction of the segment).
    uint8_t _perspective = 0;
    Segment2D _segment;

protected:
    camera() = default;
    camera(const camera&) = default;
    camera& operator=(const camera&) = default;
};
