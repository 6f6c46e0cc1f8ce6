// The 3D view document: the scene a 3D view shows, owner of the face stores
// of its floors.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Location3.h"

class basePlan;
class camera;
class cadPlan;
class DimensionDefaults;
class genPlanInfoOptionBits;
class layerGroup;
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

    // ---- the CAD plan sheet of the view ----------------------------------------------------
    // The sheet that holds the view's 2D annotation, or null.
    virtual cadPlan* getSheet() const;
    virtual void setSheet(cadPlan* sheet);
    // The view's own option bits, layer group and dimension defaults (its
    // sub-document part), the floor index of a wall elevation and the
    // floor plan the view was made from.
    virtual const genPlanInfoOptionBits* getOptionBits() const;
    virtual const layerGroup* getLayerGroup() const;
    virtual DimensionDefaults getDimensionDefaults() const;
    virtual int16_t getFloorIndex() const;
    virtual basePlan* getPlan() const;
    // The kind of the view (2 to 9; the kinds of cameras).
    virtual int32_t getViewKind() const;
    // The extent of the plan the scene shows, handed over by its view.
    virtual void setExtent(const DoubleRect& rect);
};
