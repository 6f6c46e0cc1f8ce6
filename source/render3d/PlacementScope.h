// PlacementScope: while it lives, a 3D view's drawing context draws in the
// frame of an object's placement axes (the axes' origin and directions
// become the context's model frame); the previous frame comes back when it
// ends.
#pragma once

struct PlacementAxes;
class drawingContext;

class PlacementScope
{
public:
    PlacementScope(drawingContext& context, const PlacementAxes& axes);
    ~PlacementScope();
    PlacementScope(const PlacementScope&) = delete;
    PlacementScope& operator=(const PlacementScope&) = delete;

private:
    drawingContext& mContext;
};
