// Group: a plan object that holds other plan objects and acts for them as
// one. Drawing, moving, extents, change notices, placing into and removing
// from a plan, copying and storage all pass through the group to its
// members, in insertion order.
//
// The group owns its members and deletes them with itself.
//
// Stream form: the object base, the group's ID (4 bytes, from version 1332
// on), the member count (4 bytes), then each member as a guarded object
// record.
//
// GetObjectOwnerVisitor finds the object that stands for a picked part.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "objectmodel/Visitor.h"
#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"

class Group : public lobject, public managedObject<>
{
public:
    static constexpr int16_t typeId = 258;
    // The first file version whose groups carry their own ID.
    static constexpr int32_t firstVersionWithID = 1332;

    // No members, unregistered.
    Group() = default;
    // Copies every member (lobject::copy); the copy is registered in the
    // source's document.
    Group(const Group& other);
    Group& operator=(const Group&) = delete;
    // Deletes every member.
    ~Group() override;

    QV_DECLARE_ACCEPT();

    // ---- members -------------------------------------------------------------
    // Takes ownership of the object (null is ignored).
    void addMember(lobject* member);
    const std::vector<lobject*>& getMembers() const { return mMembers; }
    size_t memberCount() const { return mMembers.size(); }

    // ---- stream ---------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // ---- forwarded to the members -------------------------------------------
    void draw(drawingContext& ctx) override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    void moveBy(const Location3& vector) override;
    int32_t changed(int32_t flags) override;
    void removeFromPlan() override;
    bool canPlaceIn(basePlan* target) const override;
    void moveToPlan(basePlan* target, basePlan* previous) override;
    void refreshDerivedData() override;
    void passToSymbols(int32_t value) override;
    void applySharedSetting(int16_t value, int32_t flag) override;
    void addUsedLayer(std::set<int32_t>& layers) const override;

    // ---- the group itself -------------------------------------------------------
    lobject* copy() const override;
    lobject* copyForPlan(basePlan* target) const override;
    std::string getNameText() const override;
    int16_t which() const override;
    // The average of the members' positions; (0, 0) without members.
    Location getPosition() const override;

private:
    void deleteMembers();

    std::vector<lobject*> mMembers;
};

// Finds the object that owns a visited part; the object itself for every
// class without an owner rule.
class GetObjectOwnerVisitor : public BaseVisitor, public Visitor<lobject>
{
public:
    void visit(lobject& object) override;
    lobject* getResult() const { return mResult; }

private:
    lobject* mResult = nullptr;
};
