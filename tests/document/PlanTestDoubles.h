// Small stand-ins shared by the floor plan tests: a complete sub-document,
// a camera (with the plan object that stands for it), a document whose plan-wide defaults the test holds, and plain
// objects that count their deletion or answer a chosen type id.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/subDocument.h"
#include "geometry/Segment3D.h"
#include "objectmodel/lobject.h"
#include "render3d/camera.h"

namespace qvtest
{
// The smallest complete sub-document: the operations its settings bundle
// does not answer.
class TestSheet : public subDocument
{
public:
    TestSheet() : subDocument(nullptr) {}
    explicit TestSheet(managedDocument* document) : subDocument(document) {}
    TestSheet(const TestSheet& other) : subDocument(other), mOwned(), mLinked() {}
    int16_t which() const override { return 78; }
    void clearContents() override {}
    std::list<lobject*>& getOwnedList() override { return mOwned; }
    const std::list<lobject*>& getOwnedList() const override { return mOwned; }
    std::list<lobject*>& getLinkedObjectList() override { return mLinked; }
    const std::list<lobject*>& getLinkedObjectList() const override { return mLinked; }
    const genPlanInfoOptionBits* getOptionBits() const override { return nullptr; }
    void setOptionBits(const genPlanInfoOptionBits&) override {}
    bool testOption(int32_t) const override { return false; }
    void setOption(int32_t, bool) override {}

    std::list<lobject*> mOwned;
    std::list<lobject*> mLinked;
};

// A camera that records the floor it is placed on, how often a floor let
// it go, and (when given a counter) its own deletion.
class TestCamera : public camera
{
public:
    explicit TestCamera(int32_t number = 0, int* deletions = nullptr) : mDeletions(deletions)
    {
        setNumber(number);
    }
    ~TestCamera() override
    {
        if (mDeletions != nullptr)
            ++*mDeletions;
    }
    double getFieldOfView() const override { return 0.0; }
    double getNearDistance() const override { return 0.0; }
    double getTilt() const override { return 0.0; }
    Edge3D getViewEdge() const override { return Edge3D(); }
    bool isStored() const override { return false; }
    void setPlan(plan* owner) override
    {
        camera::setPlan(owner);
        mOwner = owner;
    }
    void leavePlan() override { ++mLeft; }
    // The plan object standing for the camera (none unless a test sets one).
    lobject* getObject() override { return mObject; }

    plan* mOwner = nullptr;
    lobject* mObject = nullptr;
    int mLeft = 0;
    int* mDeletions;
};

// A document whose plan-wide defaults the test controls; it has no floors.
class DefaultsDocument : public Document
{
public:
    DefaultsDocument() : info(std::make_unique<genPlanInfo>(this)) {}
    plan* getFloorPlan(int16_t) const override { return nullptr; }
    genPlanInfo* getGenInfo() const override { return info.get(); }
    std::unique_ptr<genPlanInfo> info;
};

// Counts its own destruction so that tests can see each object deleted once.
class CountedObject : public lobject
{
public:
    explicit CountedObject(int* deletions, int16_t type = 77) : mDeletions(deletions), mType(type) {}
    ~CountedObject() override { ++*mDeletions; }
    int16_t which() const override { return mType; }
    int* mDeletions;
    int16_t mType;
};

// An object of a chosen type id and nothing else.
class Loose : public lobject
{
public:
    explicit Loose(int16_t type) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};
} // namespace qvtest
