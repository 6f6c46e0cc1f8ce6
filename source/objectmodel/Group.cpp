#include "objectmodel/Group.h"

#include "app/ResourceStrings.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The program string with the group's name.
constexpr int groupNameString = 6130;
// The smallest object record: a type id (an unguarded -1).
constexpr int64_t minRecordBytes = 2;
} // namespace

QV_DEFINE_ACCEPT(Group, lobject)

Group::Group(const Group& other) : lobject(other), managedObject<>(other)
{
    mMembers.reserve(other.mMembers.size());
    for (const lobject* member : other.mMembers) {
        if (member == nullptr)
            continue;
        if (lobject* copied = member->copy())
            mMembers.push_back(copied);
    }
}

Group::~Group()
{
    deleteMembers();
}

void Group::deleteMembers()
{
    for (lobject* member : mMembers)
        delete member;
    mMembers.clear();
}

void Group::addMember(lobject* member)
{
    if (member != nullptr)
        mMembers.push_back(member);
}

// ---- stream --------------------------------------------------------------------

baseIOStream& Group::write(baseIOStream& stream) const
{
    lobject::write(stream);
    managedObject<>::write(stream);
    stream.write4(static_cast<int32_t>(mMembers.size()));
    for (const lobject* member : mMembers)
        writeObject(member, stream, true);
    return stream;
}

baseIOStream& Group::read(baseIOStream& stream)
{
    lobject::read(stream);
    if (stream.getVersion() >= firstVersionWithID) {
        managedObject<>::read(stream);
    } else if (!hasManager()) {
        if (managedDocument* document = stream.getManagedDocument())
            setManager(*document);
    }

    // Members read before (a group read twice) would otherwise be lost.
    deleteMembers();
    const size_t count = stream.readCount(minRecordBytes);
    mMembers.assign(count, nullptr);
    try {
        for (lobject*& slot : mMembers) {
            lobject* member = readObject(stream, true);
            slot = isSharedNullObject(member) ? nullptr : member;
        }
    } catch (...) {
        deleteMembers();
        throw;
    }
    // A member that could not be read leaves no empty slot behind.
    std::erase(mMembers, nullptr);
    return stream;
}

// ---- forwarded to the members ------------------------------------------------------

void Group::draw(drawingContext& ctx)
{
    for (lobject* member : mMembers)
        member->draw(ctx);
}

void Group::getExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    for (const lobject* member : mMembers)
        member->addExtentTo(ctx, box);
}

void Group::moveBy(const Location3& vector)
{
    for (lobject* member : mMembers)
        member->moveBy(vector);
}

int32_t Group::changed(int32_t flags)
{
    for (lobject* member : mMembers)
        member->changed(flags);
    return 0;
}

void Group::removeFromPlan()
{
    for (lobject* member : mMembers)
        member->removeFromPlan();
}

bool Group::canPlaceIn(basePlan* target) const
{
    for (const lobject* member : mMembers) {
        if (!member->canPlaceIn(target))
            return false;
    }
    return true;
}

void Group::moveToPlan(basePlan* target, basePlan* previous)
{
    for (lobject* member : mMembers)
        member->attachToPlan(target, previous);
}

void Group::refreshDerivedData()
{
    for (lobject* member : mMembers)
        member->refreshDerivedData();
}

void Group::passToSymbols(int32_t value)
{
    for (lobject* member : mMembers)
        member->passToSymbols(value);
}

void Group::applySharedSetting(int16_t value, int32_t flag)
{
    for (lobject* member : mMembers)
        member->applySharedSetting(value, flag);
}

void Group::addUsedLayer(std::set<int32_t>& layers) const
{
    for (const lobject* member : mMembers)
        member->addUsedLayer(layers);
}

// ---- the group itself ------------------------------------------------------------------

lobject* Group::copy() const
{
    return new Group(*this);
}

lobject* Group::copyForPlan(basePlan* target) const
{
    auto* result = new Group();
    for (const lobject* member : mMembers) {
        if (lobject* copied = member->copyForPlan(target))
            result->mMembers.push_back(copied);
    }
    return result;
}

std::string Group::getNameText() const
{
    return getResString(groupNameString);
}

int16_t Group::which() const
{
    return typeId;
}

Location Group::getPosition() const
{
    if (mMembers.empty())
        return Location(0.0, 0.0);
    double sumX = 0.0;
    double sumY = 0.0;
    for (const lobject* member : mMembers) {
        const Location position = member->getPosition();
        sumX += position.x;
        sumY += position.y;
    }
    const double n = static_cast<double>(mMembers.size());
    return Location(sumX / n, sumY / n);
}

// ---- GetObjectOwnerVisitor -------------------------------------------------------------

void GetObjectOwnerVisitor::visit(lobject& object)
{
    mResult = &object;
}
