// basePlan: the common base of floor plans and sub-documents (CAD sheets
// and details). Only what the object base needs is here so far: the class
// itself with its identity part, its record (the identity record, then the
// common object record) and the few plan services the object base calls.
// The plan model adds the rest when it is built.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"

class Document;
class genPlanInfo;
class Location;
class Location3;
class plan;

class basePlan : public lobject, public managedObject<>
{
public:
    // Unregistered; a plan registers with its document when it is given
    // one.
    basePlan();
    explicit basePlan(managedDocument* document);
    basePlan(const basePlan&) = delete;
    basePlan& operator=(const basePlan&) = delete;
    ~basePlan() override;

    // Every concrete plan has a type id of its own.
    int16_t which() const override = 0;

    // From version 1062 the identity record; for older versions the
    // identity is taken from the stream's document when it has one. Then
    // the common object record.
    baseIOStream& read(baseIOStream& stream) override;
    // The identity record, then the common object record. Nothing of the
    // plan's own members is written here.
    baseIOStream& write(baseIOStream& stream) const override;

    // The document the plan belongs to (the owner of its identity), or
    // null.
    Document* getDocPtr() const;
    // The plan-wide defaults of the plan's document, or null.
    virtual genPlanInfo* getGenInfo() const;

    // ---- plan flags ---------------------------------------------------------------------
    // Bit 0 and bit 1 of the flag byte; the other bits are left as they are.
    virtual void setFlag0(bool value);
    virtual void setFlag1(bool value);
    uint8_t getPlanFlags() const { return mPlanFlags; }

    // ---- pending actions ----------------------------------------------------------------
    // Work to be done once the current edit is finished.
    void addPendingAction(std::function<void()> action);
    // Runs every pending action once, in order, and empties the list. An
    // action queued while the list runs waits for the next run. An empty
    // action throws std::bad_function_call (the list is still emptied).
    void runPendingActions();
    size_t getPendingActionCount() const { return mPendingActions->size(); }

    // ---- the plan interface ---------------------------------------------------------------
    // Forgets cached derived values (the floor's extent).
    virtual void resetCache();
    // Empties the plan of everything it owns. Each plan kind defines it.
    virtual void clearContents();
    // Plan coordinates of a point; plans without their own mapping copy the
    // point (at height 0 for the 3D form).
    virtual void mapPoint2D(Location& out, const Location& point) const;
    virtual void mapPoint(Location3& out, const Location& point) const;

    // The owned objects (the plan deletes them) and the linked objects (only
    // referred to). Each plan kind keeps its own lists.
    virtual std::list<lobject*>& getOwnedList();
    virtual const std::list<lobject*>& getOwnedList() const;
    virtual std::list<lobject*>& getLinkedObjectList();
    virtual const std::list<lobject*>& getLinkedObjectList() const;
    // Null is ignored; the object is put at the back or the front and
    // attached to the plan.
    virtual void addOwnedObject(lobject* object, bool atBack);
    // Takes the first entry of the object out and detaches it (not
    // deleted). Nothing when it is not listed.
    virtual void removeOwnedObject(lobject* object);
    // Appends the object; a registered object is attached to the plan.
    virtual void addLinkedObject(lobject* object);
    // Takes the first entry of the object out and detaches it.
    virtual void removeLinkedObject(lobject* object);
    // Detaches and deletes every owned object and empties the list.
    void deleteOwnedObjects();

    // Plan-wide values that only floors keep: the others answer these
    // fixed values and ignore the setters.
    virtual double getGenInfoLength() const { return 0.0; }
    virtual int16_t getGenInfoLengthRaw() const { return 0; }
    virtual void setGenInfoLengthRaw(int16_t) {}
    virtual uint8_t getGenInfoByte() const { return 0; }
    virtual void setGenInfoByte(uint8_t) {}
    virtual double getGenInfoDouble() const { return 0.0; }
    virtual void setGenInfoDouble(double) {}
    virtual int16_t getCalloutDefaultValue() const { return 256; }
    virtual void setCalloutDefaultValue(int16_t) {}
    virtual uint8_t getCalloutDefaultFlag() const { return 0; }
    virtual void setCalloutDefaultFlag(uint8_t) {}

    // -1 for everything but floors.
    virtual int16_t getFloorIndex() const { return -1; }
    virtual const basePlan* getBasePlan() const { return this; }
    virtual basePlan* getBasePlan() { return this; }
    // The floor itself; null for plans that are not floors.
    virtual plan* getPlan();
    // Only floors have a number: the others report it and answer -1.
    virtual int16_t getFloorNumber() const;
    // The floors of number + 1 and number - 1 of the document, or null.
    plan* getFloorAbove() const;
    plan* getFloorBelow() const;

    bool isRegistered() const override { return true; }
    basePlan* getBasePlanPtr() const override;

    // Asks the document to redraw one object (mode, erase).
    virtual void redrawObject(lobject* object, int32_t mode, bool erase);
    // Refreshes the plan after objects moved between floors.
    virtual void refresh();

private:
    uint8_t mPlanFlags = 0;
    std::unique_ptr<std::vector<std::function<void()>>> mPendingActions =
        std::make_unique<std::vector<std::function<void()>>>();
};
