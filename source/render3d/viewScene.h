// The 3D view document: the scene a 3D view shows, owner of the face stores
// of its floors.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Location3.h"

class basePlan;
class camera;
class devTrans3;
class Face;
class genTrans;
struct DoubleRect;

class viewScene
{
public:
    virtual ~viewScene();
    // The scene that a 3D view's plan is; null for another plan.
    static viewScene* sceneOf(basePlan* plan);
    // The faces that the neighbour indices of faces refer to.
    virtual const std::vector<Face*>& getFaceList() const;
    int32_t getSceneKind() const;
    void setConversion(const genTrans& conversion);
    void fitToRect(const DoubleRect& rect);
    camera* getCamera() const;
    const devTrans3& getSceneTrans() const;
    // A point of the scene projected into plan coordinates.
    Location projectToPlan(const Location3& point) const;
    // Makes the floor of the index the scene's current floor.
    void setCurrentFloor(int16_t index);
    // Whether the plan is the floor plan of one of the scene's floor entries.
    bool showsFloorPlan(const basePlan* floorPlan) const;
};
