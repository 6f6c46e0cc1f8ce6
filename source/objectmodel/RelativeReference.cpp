#include "objectmodel/RelativeReference.h"

#include <algorithm>

#include "document/Document.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "objectmodel/lobject.h"

namespace
{
constexpr int32_t codeOwnerDropped = 272032273;

const managedObject<>* asManaged(const lobject& object)
{
    return dynamic_cast<const managedObject<>*>(&object);
}

std::vector<Location> attachPointsOf(const lobject& target, bool snap)
{
    (void)snap; // the points offered do not depend on the flag in the base
    std::vector<Location> points;
    target.getAttachPoints(points);
    return points;
}
} // namespace

// ---- registry ---------------------------------------------------------------

void RelativeReferenceRegistry::add(simpleID target, simpleID owner)
{
    mOwners[target.unflagged()].insert(owner.unflagged());
}

void RelativeReferenceRegistry::remove(simpleID target, simpleID owner)
{
    auto found = mOwners.find(target.unflagged());
    if (found != mOwners.end())
        found->second.erase(owner.unflagged());
}

std::vector<simpleID> RelativeReferenceRegistry::getOwners(simpleID target) const
{
    auto found = mOwners.find(target.unflagged());
    if (found == mOwners.end())
        return {};
    return std::vector<simpleID>(found->second.begin(), found->second.end());
}

RelativeReferenceRegistry& getRelativeReferenceRegistry(Document& document)
{
    return document.getReferenceMap();
}

// ---- owner --------------------------------------------------------------------

bool RelativeReferenceOwner::followTarget(lobject&)
{
    return false;
}

bool RelativeReferenceOwner::isAttachedTo(const lobject&) const
{
    return false;
}

void RelativeReferenceOwner::markChanged()
{
    lobject* obj = dynamic_cast<lobject*>(this);
    QV_CHECK_NOT_NULL(obj);
    obj->changed(0);
}

// ---- reference ------------------------------------------------------------------

RelativeReference::RelativeReference(const RelativeReference& other, bool copyOwner)
    : managedObject<>(other), mSnapToPoint(false)
{
    assignFrom(other, copyOwner);
}

RelativeReference& RelativeReference::operator=(const RelativeReference& other)
{
    if (this == &other)
        return *this;
    mOwnerID = other.mOwnerID;
    setTarget(other.mTargetID);
    mPointIndex = other.mPointIndex;
    mOffset = other.mOffset;
    mTargetAxis = other.mTargetAxis;
    mSnapToPoint = other.mSnapToPoint;
    notifyOwner();
    return *this;
}

void RelativeReference::assignFrom(const RelativeReference& other, bool copyOwner)
{
    if (copyOwner)
        mOwnerID = other.mOwnerID;
    setTarget(other.mTargetID);
    mPointIndex = other.mPointIndex;
    mOffset = other.mOffset;
    mTargetAxis = other.mTargetAxis;
    mSnapToPoint = other.mSnapToPoint;
}

void RelativeReference::swap(RelativeReference& other)
{
    std::swap(mOwnerID, other.mOwnerID);
    std::swap(mTargetID, other.mTargetID);
    std::swap(mPointIndex, other.mPointIndex);
    std::swap(mOffset, other.mOffset);
    std::swap(mTargetAxis, other.mTargetAxis);
    std::swap(mSnapToPoint, other.mSnapToPoint);
}

RelativeReferenceRegistry* RelativeReference::registry() const
{
    if (!hasManager())
        return nullptr;
    Document* document = getManager().asDocument();
    if (document == nullptr)
        return nullptr;
    return &getRelativeReferenceRegistry(*document);
}

bool RelativeReference::isSet() const
{
    return hasManager() && !mTargetID.isNull();
}

std::shared_ptr<lobject> RelativeReference::getTarget() const
{
    if (!hasManager())
        return {};
    return getManager().getIDManager().find<lobject>(mTargetID);
}

bool RelativeReference::refersTo(const lobject& object) const
{
    const managedObject<>* managed = asManaged(object);
    if (managed == nullptr)
        return false;
    const simpleID id = managed->getID();
    return !id.isNull() && id.equalNoFlags(mTargetID);
}

void RelativeReference::setTarget(simpleID target)
{
    if (!mOwnerID.isNull()) {
        if (RelativeReferenceRegistry* pairs = registry()) {
            if (!mTargetID.isNull())
                pairs->remove(mTargetID, mOwnerID);
            if (!target.isNull())
                pairs->add(target, mOwnerID);
        }
    }
    mTargetID = target;
}

void RelativeReference::setOwner(lobject& object)
{
    auto* owner = dynamic_cast<RelativeReferenceOwner*>(&object);
    if (owner == nullptr || !owner->hasManager() || !owner->canBeRelativeReferenceOwner()) {
        mOwnerID = simpleID();
        return;
    }
    if (!hasManager())
        setManager(owner->getManager());
    if (!mTargetID.isNull() && !mOwnerID.isNull()) {
        if (RelativeReferenceRegistry* pairs = registry())
            pairs->remove(mTargetID, mOwnerID);
    }
    setManager(owner->getManager());
    mOwnerID = owner->getID();
    if (!mTargetID.isNull()) {
        if (RelativeReferenceRegistry* pairs = registry())
            pairs->add(mTargetID, mOwnerID);
    }
}

int32_t RelativeReference::nearestAttachPoint(const std::vector<Location>& points, const Location& point,
                                              Direction2D& best)
{
    best = Direction2D(0.0, 1.0, 1e100);
    int32_t bestIndex = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Direction2D candidate(points[i], point);
        if (candidate.length < best.length) {
            best = candidate;
            bestIndex = static_cast<int32_t>(i);
        }
    }
    return bestIndex;
}

void RelativeReference::attach(lobject& target, lobject& owner, const Location& point, bool internal)
{
    const managedObject<>* managedTarget = asManaged(target);
    if (managedTarget == nullptr || !managedTarget->hasManager())
        return;
    setManager(managedTarget->getManager());

    auto* ownerObj = dynamic_cast<RelativeReferenceOwner*>(&owner);
    if (ownerObj == nullptr || !ownerObj->canBeRelativeReferenceOwner())
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "ownerObj.canBeRelativeReferenceOwner()");
    mOwnerID = ownerObj != nullptr ? ownerObj->getID() : simpleID();
    setTarget(managedTarget->getID());

    const std::vector<Location> points = attachPointsOf(target, mSnapToPoint);
    Direction2D best;
    const int32_t bestIndex = nearestAttachPoint(points, point, best);

    if (best.length < onPointDistance) {
        mOffset = Direction2D();
    } else if (mSnapToPoint) {
        if (!internal) {
            // The user placed the end away from every attach point: the
            // reference leaves snapping and keeps the offset.
            mSnapToPoint = false;
            attach(target, owner, point, false);
            return;
        }
        mOffset = Direction2D();
    } else {
        mOffset = best;
    }
    mPointIndex = bestIndex;
    mTargetAxis = target.getMessageLocation().direction;
}

void RelativeReference::reanchorAt(const Location& point)
{
    if (!hasManager() || !mSnapToPoint)
        return;
    std::shared_ptr<lobject> target = getTarget();
    if (!target)
        return;
    Direction2D best;
    mPointIndex = nearestAttachPoint(attachPointsOf(*target, mSnapToPoint), point, best);
    mOffset = Direction2D();
    mTargetAxis = target->getMessageLocation().direction;
}

Location RelativeReference::getPosition() const
{
    Location result(0.0, 0.0);
    if (!hasManager() || mTargetID.isNull())
        return result;
    std::shared_ptr<lobject> objPtr = getTarget();
    if (!objPtr)
        return result;
    QV_CHECK_GOOD_POINTER(objPtr.get());

    const double angle = objPtr->getMessageLocation().direction.atan2() - mTargetAxis.atan2();
    const std::vector<Location> points = attachPointsOf(*objPtr, mSnapToPoint);
    if (points.empty())
        return result;
    size_t index = mPointIndex < 0 ? 0 : static_cast<size_t>(mPointIndex);
    if (index >= points.size())
        index = points.size() - 1;
    Direction2D offset = mOffset;
    offset.rotate(angle);
    return points[index].plus(offset);
}

void RelativeReference::setSnapToPoint(bool snap)
{
    if (snap == mSnapToPoint)
        return;
    const Location position = getPosition();
    mSnapToPoint = snap;
    if (!hasManager())
        return;
    idManager& table = getManager().getIDManager();
    std::shared_ptr<lobject> target = table.find<lobject>(mTargetID);
    std::shared_ptr<RelativeReferenceOwner> owner = table.find<RelativeReferenceOwner>(mOwnerID);
    if (!target || !owner)
        return;
    auto* ownerObject = dynamic_cast<lobject*>(owner.get());
    if (ownerObject != nullptr)
        attach(*target, *ownerObject, position, true);
}

bool RelativeReference::updateLineEnd(Segment2D& line, int32_t end)
{
    const Location start = line.start;
    const Location finish = line.endPoint(1);
    reanchorAt(end == 0 ? finish : start);
    const Location position = getPosition();
    const Location current = end == 0 ? start : finish;
    if (current.nearlyEquals(position, 100000.0))
        return false;
    line = end == 0 ? Segment2D(position, finish) : Segment2D(start, position);
    return true;
}

void RelativeReference::notifyOwner()
{
    if (!mSnapToPoint || !hasManager())
        return;
    std::shared_ptr<lobject> target = getTarget();
    if (!target)
        return;
    std::shared_ptr<RelativeReferenceOwner> owner =
        getManager().getIDManager().find<RelativeReferenceOwner>(mOwnerID);
    if (owner)
        owner->followTarget(*target);
}

void RelativeReference::clear()
{
    setTarget(simpleID());
    mPointIndex = 0;
    mOffset = Direction2D(0.0, 0.0, 0.0);
    mTargetAxis = Direction2D(0.0, 0.0, 0.0);
}

void RelativeReference::unregister()
{
    setTarget(simpleID());
    managedObject<>::unregister();
}

void RelativeReference::fixupIDs()
{
    if (!hasManager()) {
        setTarget(simpleID());
        mOwnerID = simpleID();
        return;
    }
    if (!mTargetID.isNull() && !mOwnerID.isNull()) {
        if (RelativeReferenceRegistry* pairs = registry())
            pairs->remove(mTargetID, mOwnerID);
    }
    idManager& table = getManager().getIDManager();
    if (!mOwnerID.isNull()) {
        mOwnerID = table.mapOldToNew(mOwnerID);
        if (!mOwnerID.isNull()) {
            auto owner = std::dynamic_pointer_cast<RelativeReferenceOwner>(table.findRaw(mOwnerID));
            if (!owner || !owner->canBeRelativeReferenceOwner()) {
                mOwnerID = simpleID();
                MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeOwnerDropped);
            }
        }
    }
    if (!mTargetID.isNull()) {
        // The pair was taken out above: the new one goes in by setTarget.
        const simpleID mapped = table.mapOldToNew(mTargetID);
        mTargetID = simpleID();
        setTarget(mapped);
    }
}

baseIOStream& RelativeReference::read(baseIOStream& stream)
{
    managedObject<>::read(stream);
    if (stream.getVersion() >= firstVersionWithOwner) {
        int32_t owner = simpleID::nullValue;
        stream.read4(owner);
        mOwnerID = simpleID(owner);
    }
    int32_t target = simpleID::nullValue;
    stream.read4(target);
    setTarget(simpleID(target));
    stream.read4(mPointIndex);
    mOffset.read(stream);
    mTargetAxis.read(stream);
    if (stream.getVersion() >= firstVersionWithSnap) {
        uint8_t snap = 1;
        stream.read1(snap);
        mSnapToPoint = snap != 0;
    }
    return stream;
}

baseIOStream& RelativeReference::write(baseIOStream& stream) const
{
    managedObject<>::write(stream);
    stream.write4(mOwnerID.withoutFlag());
    stream.write4(mTargetID.withoutFlag());
    stream.write4(mPointIndex);
    mOffset.write(stream);
    mTargetAxis.write(stream);
    stream.write1(static_cast<uint8_t>(mSnapToPoint ? 1 : 0));
    return stream;
}
