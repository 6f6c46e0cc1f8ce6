// A camera of the plan: its eye, its line of sight and its projection
// settings.
//
// The camera object belongs to the 3D views. Until that module is in place
// this is the interface that the geometry, persistence and floor code rely
// on: the two fields they read directly, the accessors they call, and the
// camera's number and floor. The real camera derives from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "geometry/Segment2D.h"
#include "geometry/Segment3D.h"

class Document;
class lobject;
class baseIOStream;
class cadPlan;
class plan;

class camera
{
public:
    // The object type id.
    static constexpr int16_t typeId = 43;

    virtual ~camera() = default;

    // A camera of the document, ready for its read from a floor record.
    static camera* create(Document* document);
    // The camera's own record inside its floor's record.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;
    // The camera's name as a 3D view's title shows it.
    std::string getName() const;
    // Told when the floor it was placed on lets it go.
    virtual void leavePlan();
    // The camera as a plan object (what extents, walks and sheets see).
    virtual lobject* getObject();
    // The cameras that belong with a floor: those of open 3D views showing
    // it, those owning its CAD plans, and its own cameras without a view
    // document.
    static void forEachOfFloor(Document& document, plan& floor, const std::function<void(lobject&)>& operation);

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

    // The floor the camera is placed on (null when none). Cameras that
    // keep more with their floor extend setPlan and call this one.
    virtual void setPlan(plan* owner) { mPlan = owner; }
    plan* getPlan() const { return mPlan; }
    // Unique on its floor once numbered; 0 while unnumbered.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    // Whether a 3D view shows the camera, and the slot of that view's
    // document (-1: no view).
    bool hasView() const { return mHasView; }
    void setHasView(bool value) { mHasView = value; }
    int32_t getViewSlot() const { return mViewSlot; }
    void setViewSlot(int32_t slot) { mViewSlot = slot; }

    // Read directly: the perspective flag, and the plan position with the
    // plan direction (the direction of the segment).
    uint8_t _perspective = 0;
    Segment2D _segment;

    // ---- the CAD plan sheet of a saved view ---------------------------------------------------
    // A new camera of the document placed by the record (position, plan
    // direction and distance), with its clip flag, view kind and rendering
    // technique. The camera is a plan object (its lobject part is what a
    // sheet keeps).
    static camera* createForSheet(Document* document, const Segment2D& placement, bool hasClipDistance,
                                  int32_t viewKind, int32_t renderTechnique);
    // Ties the camera to the sheet (and updates it), and lets go of it.
    virtual void linkSheet(cadPlan* sheet);
    virtual void releaseSheet(cadPlan* sheet);
    // The clip distance: zero clears the clip flag, a negative distance is
    // kept positive with the view direction reversed.
    virtual bool hasClipDistance() const;
    virtual double getClipDistance() const;
    virtual void setClipDistance(double distance);
    virtual int32_t getRenderTechnique() const;
    // The view's own "Use BSP for 3D Sorting" and "Use Panels For BSP".
    virtual uint8_t getUseBspSorting() const;
    virtual uint8_t getUseBspPanels() const;
    virtual void setBspSettings(uint8_t sorting, uint8_t panels);
    // Mirrors the camera about a line of the plan.
    virtual void mirrorCamera(const Segment2D& line);
    // The window of the camera's 3D view, when one is open.
    virtual bool hasOpenWindow() const;
    virtual void activateWindow();

protected:
    camera() = default;
    plan* mPlan = nullptr;
    int32_t mNumber = 0;
    bool mHasView = false;
    int32_t mViewSlot = -1;

    camera(const camera&) = default;
    camera& operator=(const camera&) = default;
};
