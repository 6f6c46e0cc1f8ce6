// Relative references: a point of one object (the owner) tied to another
// object (the target), so that the point follows the target when the target
// is moved or rotated.
//
// A reference keeps the target's identity, the index of one of the target's
// attach points, an offset from that point and the direction of the
// target's main segment at the time of attaching. Its current position is
// that attach point plus the offset turned by the angle through which the
// target's main segment has turned since.
//
// The document keeps a registry from each target to the owners that refer to
// it; pairs can outlive their reference, so whoever acts on getOwners
// confirms each owner with isAttachedTo first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "objectmodel/managedObject.h"
#include "objectmodel/simpleID.h"

class lobject;
class Document;

// The owners that refer to each target, by ID (stored without new flags).
class RelativeReferenceRegistry
{
public:
    void add(simpleID target, simpleID owner);
    // Erases the owner from the target's set (the set itself stays).
    void remove(simpleID target, simpleID owner);
    // The owner IDs of the target, ascending; empty when it has none.
    std::vector<simpleID> getOwners(simpleID target) const;

private:
    std::map<simpleID, std::set<simpleID, simpleIDLess>, simpleIDLess> mOwners;
};

// The registry held by a document.
RelativeReferenceRegistry& getRelativeReferenceRegistry(Document& document);

// The base through which an object owns relative references.
class RelativeReferenceOwner : public managedObject<>
{
public:
    RelativeReferenceOwner() = default;
    RelativeReferenceOwner(const RelativeReferenceOwner&) = default;
    RelativeReferenceOwner& operator=(const RelativeReferenceOwner&) = default;

    // Whether this object may own references.
    virtual bool canBeRelativeReferenceOwner() const = 0;
    // Brings the owner's referencing points up to date after the target
    // changed; true when something moved.
    virtual bool followTarget(lobject& target);
    // Whether one of the owner's references has the object as target.
    virtual bool isAttachedTo(const lobject& object) const;

    // The owner, as an object, runs changed(0).
    void markChanged();
};

class RelativeReference : public managedObject<>
{
public:
    // Below this distance a point lies on an attach point.
    static constexpr double onPointDistance = 2.220446049250313e-09;
    // The first file versions with the owner ID and with the snap flag.
    static constexpr int32_t firstVersionWithOwner = 1236;
    static constexpr int32_t firstVersionWithSnap = 1069;

    RelativeReference() = default;
    // Registers the copy as a managed copy does, then assigns from the
    // source (with or without its owner).
    RelativeReference(const RelativeReference& other, bool copyOwner);
    RelativeReference& operator=(const RelativeReference& other);

    void assignFrom(const RelativeReference& other, bool copyOwner);
    // Exchanges everything but the identities (the registry is not touched).
    void swap(RelativeReference& other);

    bool isSet() const;
    std::shared_ptr<lobject> getTarget() const;
    bool refersTo(const lobject& object) const;
    void setTarget(simpleID target);
    void setOwner(lobject& object);
    // Ties the reference to the target's attach point nearest to the point.
    // internal is set for the re-attachments the reference does itself.
    void attach(lobject& target, lobject& owner, const Location& point, bool internal);
    void reanchorAt(const Location& point);
    Location getPosition() const;
    void setSnapToPoint(bool snap);
    // Moves end 0 (start) or 1 (end) of a line to the referenced position,
    // keeping the other end; true when the end moved.
    bool updateLineEnd(Segment2D& line, int32_t end);
    void notifyOwner();
    void clear();

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    void fixupIDs() override;
    void unregister() override;

    simpleID getTargetID() const { return mTargetID; }
    simpleID getOwnerID() const { return mOwnerID; }
    int32_t getPointIndex() const { return mPointIndex; }
    const Direction2D& getOffset() const { return mOffset; }
    const Direction2D& getTargetAxis() const { return mTargetAxis; }
    bool getSnapToPoint() const { return mSnapToPoint; }

private:
    // The registry of the document the reference is registered with, when
    // that is a Document.
    RelativeReferenceRegistry* registry() const;
    // The nearest attach point: its index and the direction from it to the
    // point (a best length of 1e100 without points).
    static int32_t nearestAttachPoint(const std::vector<Location>& points, const Location& point,
                                      Direction2D& best);

    simpleID mTargetID;
    simpleID mOwnerID;
    int32_t mPointIndex = 0;
    Direction2D mOffset{0.0, 0.0, 0.0};
    Direction2D mTargetAxis{0.0, 0.0, 0.0};
    bool mSnapToPoint = true;
};
