// The base answers of lobject, seen through classes that override little
// or nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad/SparsePtrArray.h"
#include "geometry/DraftUnits.h"
#include "geometry/rgbColor.h"
#include "layers/LayerObject.h"
#include "objectmodel/GenPropInfo.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"
#include "objectmodel/simpleID.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// Overrides nothing.
class PlainObject : public lobject
{
};

// Records the calls that the base forwards to, and keeps a type id, a layer
// field, a position and a parent.
class RecordingObject : public lobject
{
public:
    explicit RecordingObject(int16_t type = 7, int32_t storedLayer = unsetLayer)
        : mType(type), mStoredLayer(storedLayer)
    {
    }

    int16_t which() const override { return mType; }
    int32_t getStoredLayer() const override
    {
        ++layerQueries;
        return mStoredLayer;
    }
    void setStoredLayer(int32_t id) override { mStoredLayer = id; }
    int32_t getDefaultLayer() const override { return 3; }
    Location getPosition() const override { return mPosition; }
    lobject* getParentPolyline() const override { return mParent; }
    void moveBy(const Location3& v) override { moves.push_back(v); }
    void mirror(const Segment2D& line) override { mirrors.push_back(line); }
    bool isEndStraight(int32_t end) const override
    {
        straightQueries.push_back(end);
        return end != 0;
    }
    lobject* makeCurvedAtWith(const Location& point, int32_t index, int32_t mode) override
    {
        curvedCalls.push_back({point.x, point.y, double(index), double(mode)});
        return nullptr;
    }
    void setHandlePoint(Edit* edit, int32_t index, const Location& point) override
    {
        handleCalls.push_back({edit, index, point});
    }
    int32_t numEdges() const override { return 11; }
    Segment2D getMessageLocation() const override { return Segment2D(Location(1, 2), Location(4, 6)); }
    void switchUnits(bool metric) override { unitSwitches.push_back(std::string("own ") + (metric ? "metric" : "imperial")); }
    void switchDefaultUnits(bool metric) override
    {
        unitSwitches.push_back(std::string("defaults ") + (metric ? "metric" : "imperial"));
    }
    bool isForcedHidden() const override { return true; }
    int32_t getChildCount() const override { return static_cast<int32_t>(mChildren.size()); }
    lobject* getChildAt(int32_t index) const override { return mChildren.at(static_cast<size_t>(index)); }

    struct HandleCall
    {
        Edit* edit;
        int32_t index;
        Location point;
    };

    int16_t mType;
    int32_t mStoredLayer;
    Location mPosition{5.0, -2.0};
    lobject* mParent = nullptr;
    std::vector<lobject*> mChildren;
    mutable int layerQueries = 0;
    std::vector<Location3> moves;
    std::vector<Segment2D> mirrors;
    mutable std::vector<int32_t> straightQueries;
    std::vector<std::vector<double>> curvedCalls;
    std::vector<HandleCall> handleCalls;
    std::vector<std::string> unitSwitches;
};

// An object with an identity part.
class ManagedThing : public lobject, public managedObject<>
{
public:
    baseIOStream& read(baseIOStream& stream) override { return lobject::read(stream); }
    baseIOStream& write(baseIOStream& stream) const override { return lobject::write(stream); }
};

// Owns a list of sub-objects and a manufacturer key.
class OwnerObject : public lobject
{
public:
    ~OwnerObject() override { mList.deleteObjects(); }
    SparsePtrArray<lobject*>* getSubObjectList() const override { return &mList; }
    const OptionalId* getManufacturerKey() const override { return mKey.isPresent() ? &mKey : nullptr; }
    mutable SparsePtrArray<lobject*> mList;
    OptionalId mKey;
};

bool sameSegment(const Segment2D& a, const Segment2D& b)
{
    return a.start.x == b.start.x && a.start.y == b.start.y && a.direction.x == b.direction.x &&
           a.direction.y == b.direction.y && a.direction.length == b.direction.length;
}
} // namespace

TEST(LObjectBase, NeutralAnswersOfAClassThatOverridesNothing)
{
    PlainObject object;
    const lobject& o = object;

    EXPECT_EQ(o.which(), 0);
    EXPECT_EQ(o.recordType(), 0);
    EXPECT_TRUE(o.isStored());
    EXPECT_FALSE(o.isEditArea());
    EXPECT_FALSE(o.isRegistered());
    EXPECT_EQ(o.getBasePlanPtr(), nullptr);
    EXPECT_EQ(o.getParentPolyline(), nullptr);
    EXPECT_EQ(o.getManufacturerKey(), nullptr);
    EXPECT_FALSE(o.isManufacturerItem());
    EXPECT_FALSE(o.isManufacturerItemFor(3));
    EXPECT_FALSE(o.hasManufacturerFlag());
    EXPECT_FALSE(o.getManufacturerFlag());
    EXPECT_TRUE(o.canResize());
    EXPECT_EQ(o.copy(), nullptr);
    EXPECT_EQ(o.copyForPlan(nullptr), nullptr);
    EXPECT_EQ(o.copyShared(), nullptr);
    EXPECT_EQ(o.getNameStringId(), 6000);
    EXPECT_EQ(o.getHelpTopicId(), 6000);
    EXPECT_EQ(o.getNameText(), "Unknown object");
    EXPECT_EQ(o.getDescription(), "");
    EXPECT_EQ(o.getChildCount(), 0);
    EXPECT_EQ(o.getChildAt(0), nullptr);
    EXPECT_EQ(o.getMaterialChildCount(), 0);
    EXPECT_EQ(o.getMaterialChildConst(0), nullptr);
    EXPECT_EQ(object.getMaterialChild(0), nullptr);
    EXPECT_EQ(o.getMaterialSlotCount(), 0);
    EXPECT_EQ(o.getMaterialSlotId(nullptr, 0), -32768);
    EXPECT_EQ(o.getDefaultMaterialSlotId(nullptr, 2), -32768);
    EXPECT_EQ(o.getMaterialSlotName(0), "");
    EXPECT_EQ(o.getSubObjectList(), nullptr);
    std::vector<lobject*> subObjects;
    EXPECT_EQ(o.collectSubObjects(subObjects), 0);
    EXPECT_TRUE(subObjects.empty());
    EXPECT_FALSE(o.isCurved());
    EXPECT_FALSE(o.isSpline());
    EXPECT_FALSE(o.isInSpline());
    EXPECT_FALSE(o.is3DOnly());
    EXPECT_TRUE(o.isShownIn2D());
    EXPECT_TRUE(o.isShownInPlanViews());
    EXPECT_FALSE(o.hasMaterialRecord());
    EXPECT_FALSE(o.hasMaterialRows());
    EXPECT_FALSE(o.hasPreviewImage());
    EXPECT_FALSE(o.isCadObject());
    EXPECT_FALSE(o.isArchitecturalBlock());
    EXPECT_EQ(o.getBlockComponent(), nullptr);
    EXPECT_FALSE(o.hasBlockComponent());
    EXPECT_FALSE(o.isGroupMember());
    EXPECT_TRUE(o.isFreeOfBlock());
    EXPECT_FALSE(o.canReparent());
    EXPECT_TRUE(o.canPlaceIn(nullptr));
    EXPECT_TRUE(o.canMove());
    EXPECT_TRUE(o.canRotate());
    EXPECT_TRUE(o.canDelete());
    EXPECT_FALSE(o.canAddToLibrary());
    EXPECT_FALSE(o.isFloorObject());
    EXPECT_TRUE(o.isStandalone());
    EXPECT_TRUE(o.isSelectable());
    EXPECT_TRUE(o.isEndStraight(1));
    EXPECT_TRUE(o.isStartStraight());
    EXPECT_EQ(o.numEdges(), 0);
    EXPECT_EQ(o.getStatusArgument(), 0);
    EXPECT_FALSE(o.usesResizeIncrement());
    EXPECT_EQ(o.getResizeIncrement(), 0.0);
    EXPECT_TRUE(o.collectReferencedFiles().empty());
    EXPECT_TRUE(o.getColorRecord().isDefault());
    EXPECT_EQ(o.getGeneralProperty(4).getType(), gpNONE);
    EXPECT_EQ(object.getGeneralPropertyList(nullptr), nullptr);
    EXPECT_EQ(object.asMaterialObject(), nullptr);
    EXPECT_EQ(object.asPrivilegedObject(), nullptr);
    EXPECT_EQ(object.makeCurvedThrough(Location(1, 1)), nullptr);
    EXPECT_EQ(object.getRepresentative(), &object);
    EXPECT_EQ(object.getMaterialOwner(), &object);
    EXPECT_EQ(object.getTopParent(), &object);

    std::vector<lobject*> listed;
    object.appendTo(listed);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], &object);
}

TEST(LObjectBase, PositionAndGeometryRecords)
{
    PlainObject plain;
    EXPECT_EQ(plain.getPosition().x, 0.0);
    EXPECT_EQ(plain.getPosition().y, 0.0);
    EXPECT_TRUE(sameSegment(plain.getMessageLocation(), Segment2D()));
    EXPECT_TRUE(sameSegment(plain.getEdgeSegment(), Segment2D()));

    // The identity placement.
    const PlacementAxes axes = plain.getPlacementAxes();
    EXPECT_EQ(axes.origin.x, 0.0);
    EXPECT_EQ(axes.origin.y, 0.0);
    EXPECT_EQ(axes.origin.z, 0.0);
    EXPECT_EQ(axes.xAxis.x, 1.0);
    EXPECT_EQ(axes.xAxis.y, 0.0);
    EXPECT_EQ(axes.xAxis.z, 0.0);
    EXPECT_EQ(axes.yAxis.x, 0.0);
    EXPECT_EQ(axes.yAxis.y, 1.0);
    EXPECT_EQ(axes.yAxis.z, 0.0);
    EXPECT_EQ(axes.zAxis.x, 0.0);
    EXPECT_EQ(axes.zAxis.y, 0.0);
    EXPECT_EQ(axes.zAxis.z, 1.0);

    // Five zero doubles.
    const Segment2D zero = plain.getReferenceSegment();
    EXPECT_EQ(zero.start.x, 0.0);
    EXPECT_EQ(zero.start.y, 0.0);
    EXPECT_EQ(zero.direction.x, 0.0);
    EXPECT_EQ(zero.direction.y, 0.0);
    EXPECT_EQ(zero.direction.length, 0.0);

    // A zero position with the unit direction (1, 0), and the not-found flag.
    int32_t notFound = 0;
    const Segment2D axis = plain.getPlanSegment(notFound);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(axis.start.x, 0.0);
    EXPECT_EQ(axis.start.y, 0.0);
    EXPECT_EQ(axis.direction.x, 1.0);
    EXPECT_EQ(axis.direction.y, 0.0);

    // Points that default to the position follow an overridden position.
    RecordingObject object;
    for (const Location& point : {object.getBasePoint(), object.getReferencePoint(), object.getHandlePoint(3),
                                  object.getPlacementPoint(nullptr)}) {
        EXPECT_EQ(point.x, 5.0);
        EXPECT_EQ(point.y, -2.0);
    }
    std::vector<Location> attach{Location(9, 9)};
    object.getAttachPoints(attach);
    ASSERT_EQ(attach.size(), 2u);
    EXPECT_EQ(attach[1].x, 5.0);
    EXPECT_EQ(attach[1].y, -2.0);
    EXPECT_TRUE(sameSegment(object.getSegmentInfo(), object.getMessageLocation()));
}

TEST(LObjectBase, ForwardingOperationsReachTheOverriddenOnes)
{
    RecordingObject object;

    object.offsetBy(Direction2D(0.6, 0.8, 5.0));
    ASSERT_EQ(object.moves.size(), 1u);
    EXPECT_NEAR(object.moves[0].x, 3.0, 1e-12);
    EXPECT_NEAR(object.moves[0].y, 4.0, 1e-12);
    EXPECT_EQ(object.moves[0].z, 0.0);

    const Segment2D line(Location(0, 0), Location(0, 10));
    object.mirrorInPlan(line);
    object.mirrorIfAllowed(line);
    ASSERT_EQ(object.mirrors.size(), 2u);
    EXPECT_TRUE(sameSegment(object.mirrors[0], line));
    EXPECT_TRUE(sameSegment(object.mirrors[1], line));

    EXPECT_FALSE(object.isStartStraight());
    EXPECT_EQ(object.straightQueries, std::vector<int32_t>{0});

    object.makeCurvedThrough(Location(2, 3));
    object.makeCurvedAt(Location(4, 5), 6);
    ASSERT_EQ(object.curvedCalls.size(), 2u);
    EXPECT_EQ(object.curvedCalls[0], (std::vector<double>{2, 3, 0, 0}));
    EXPECT_EQ(object.curvedCalls[1], (std::vector<double>{4, 5, 6, 0}));

    EXPECT_EQ(object.moveHandle(nullptr, nullptr, 1, Location(7, 8)), &object);
    ASSERT_EQ(object.handleCalls.size(), 1u);
    EXPECT_EQ(object.handleCalls[0].index, 1);
    EXPECT_EQ(object.handleCalls[0].point.x, 7.0);
    EXPECT_EQ(object.handleCalls[0].point.y, 8.0);

    EXPECT_EQ(object.queryByKind(edgeCountQueryKind()), 11);
    const QueryKind otherKind{"edge count"};
    EXPECT_EQ(object.queryByKind(otherKind), 4) << "kinds are told apart by identity, not by name";

    RecordingObject child1, child2;
    object.mChildren = {&child1, &child2};
    EXPECT_EQ(object.getMaterialChildCount(), 2);
    EXPECT_EQ(object.getMaterialChild(1), &child2);
    EXPECT_EQ(object.getMaterialChildConst(0), &child1);

    const std::map<const lobject*, int32_t> counts{{&child1, 4}, {&object, 9}};
    EXPECT_EQ(object.countForKey(counts), 9);
    EXPECT_EQ(child2.countForKey(counts), 0);

    // The base passes the pasted list's ownership on and lets it go.
    object.afterPaste(std::make_unique<std::vector<lobject*>>(std::vector<lobject*>{&child1}));
}

TEST(LObjectBase, ReadSkipsFourBytesOnlyBelowVersion300)
{
    PlainObject object;
    for (const auto& [version, expectedPosition] : {std::pair{299, 4}, std::pair{150, 4}, std::pair{300, 0},
                                                   std::pair{1537, 0}}) {
        memoryBufferIOStream stream(version);
        const unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
        stream.assign(bytes, sizeof bytes);
        baseIOStream& answer = object.read(stream);
        EXPECT_EQ(&answer, &stream);
        EXPECT_EQ(stream.tell(), expectedPosition) << "version " << version;
    }

    // A stream of an old version that ends before the 4 bytes fails.
    memoryBufferIOStream shortStream(299);
    const unsigned char two[2] = {1, 2};
    shortStream.assign(two, sizeof two);
    bool threw = false;
    try {
        object.read(shortStream);
    } catch (baseIOStream::exception) {
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST(LObjectBase, WriteAndRecordHooksLeaveTheStreamAlone)
{
    PlainObject object;
    memoryBufferIOStream stream;
    EXPECT_EQ(&object.write(stream), &stream);
    EXPECT_EQ(&object.afterRecordRead(stream), &stream);
    EXPECT_EQ(&object.afterRecordWrite(stream), &stream);
    object.afterRead(stream);
    object.afterWrite(stream);
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.tell(), 0);
}

TEST(LObjectBase, SameTypeAndLayer)
{
    RecordingObject a(7, 12), sameBoth(7, 12), otherLayer(7, 13), otherType(8, 12);
    EXPECT_TRUE(a.isSameTypeAndLayer(&a));
    EXPECT_FALSE(a.isSameTypeAndLayer(nullptr));
    EXPECT_TRUE(a.isSameTypeAndLayer(&sameBoth));
    EXPECT_FALSE(a.isSameTypeAndLayer(&otherLayer));
    EXPECT_TRUE(a.isSameType(otherLayer));
    EXPECT_FALSE(a.isSameType(otherType));

    // The type id is compared first: a different type never asks the layer.
    a.layerQueries = 0;
    otherType.layerQueries = 0;
    EXPECT_FALSE(a.isSameTypeAndLayer(&otherType));
    EXPECT_EQ(a.layerQueries + otherType.layerQueries, 0);

    // Unset layers compare through the class's default layer.
    RecordingObject unsetA(7), onDefault(7, 3);
    EXPECT_TRUE(unsetA.isSameTypeAndLayer(&onDefault));
}

TEST(LObjectBase, LayerMembershipThroughTheStoredField)
{
    RecordingObject object;
    EXPECT_EQ(object.getLayer(), 3) << "an unset layer answers the default layer";

    object.setLayer(9);
    EXPECT_EQ(object.mStoredLayer, 9);
    EXPECT_EQ(object.getLayer(), 9);

    object.setLayer(3);
    EXPECT_EQ(object.mStoredLayer, LayerObject::unsetLayer) << "the default layer is stored as unset";
    EXPECT_EQ(object.getLayer(), 3);

    std::set<int32_t> used{1};
    object.setLayer(20);
    object.addUsedLayer(used);
    EXPECT_EQ(used, (std::set<int32_t>{1, 20}));

    // A class without a layer field is on its default layer, 0.
    PlainObject plain;
    plain.setLayer(5);
    EXPECT_EQ(plain.getLayer(), 0);
}

TEST(LObjectBase, UnitSwitchRunsOnlyWhenTheModesDiffer)
{
    {
        DraftUnitsScope imperial(false);
        RecordingObject recordedMetric;
        recordedMetric.switchUnitsIfNeeded(true);
        EXPECT_EQ(recordedMetric.unitSwitches, (std::vector<std::string>{"own imperial", "defaults imperial"}));

        RecordingObject recordedImperial;
        recordedImperial.switchUnitsIfNeeded(false);
        EXPECT_TRUE(recordedImperial.unitSwitches.empty());
        EXPECT_EQ(lobject::unitDefaultSpacing(), 2.5);
    }
    {
        DraftUnitsScope metric(true);
        RecordingObject recordedImperial;
        recordedImperial.switchUnitsIfNeeded(false);
        EXPECT_EQ(recordedImperial.unitSwitches, (std::vector<std::string>{"own metric", "defaults metric"}));
        EXPECT_EQ(lobject::unitDefaultSpacing(), 6.0);
    }
}

TEST(LObjectBase, TopParentFollowsTheParentChainAndStopsOnALoop)
{
    RecordingObject top, middle, bottom;
    bottom.mParent = &middle;
    middle.mParent = &top;
    EXPECT_EQ(bottom.getTopParent(), &top);
    EXPECT_EQ(middle.getTopParent(), &top);
    EXPECT_EQ(top.getTopParent(), &top);

    // Damaged data: a parent loop that does not pass through the object.
    RecordingObject start, loopA, loopB;
    start.mParent = &loopA;
    loopA.mParent = &loopB;
    loopB.mParent = &loopA;
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(start.getTopParent(), &start);
    EXPECT_EQ(capture.assertions("parent chain ends"), 1u);

    // So does a loop back to the object.
    RecordingObject ring1, ring2;
    ring1.mParent = &ring2;
    ring2.mParent = &ring1;
    EXPECT_EQ(ring1.getTopParent(), &ring1);
    EXPECT_EQ(capture.assertions("parent chain ends"), 2u);
}

TEST(LObjectBase, ContentComparisonAndUnimplementedQueriesReport)
{
    PlainObject a, b;
    qvtest::DiagnosticsCapture capture;

    EXPECT_FALSE(a.isEqualTo(b));
    size_t comparisonReports = 0;
    for (const MessageRecord& record : capture.records())
        comparisonReports += record.mCode == 272002212 ? 1 : 0;
    EXPECT_EQ(comparisonReports, 1u);

    capture.clear();
    EXPECT_EQ(a.getLabelLayer(), 0);
    const auto position = a.getLabelPosition();
    EXPECT_EQ(position.first, 0.0);
    EXPECT_EQ(position.second, 0.0);
    EXPECT_EQ(capture.assertions("false"), 2u);
}

TEST(LObjectBase, CopyBuildsOnlyTheBases)
{
    RecordingObject original(9, 4);
    RecordingObject copied(original);
    EXPECT_EQ(copied.which(), 9);
    EXPECT_EQ(copied.getLayer(), 4);
    PlainObject plainA, plainB;
    plainA = plainB;
    EXPECT_EQ(plainA.which(), 0);
}

TEST(LObjectBase, ManagedObjectsAreEditable)
{
    PlainObject plain;
    EXPECT_FALSE(plain.isManaged());
    EXPECT_FALSE(plain.isEditable());

    ManagedThing managed;
    EXPECT_TRUE(managed.isManaged());
    EXPECT_TRUE(managed.isEditable());
}

TEST(LObjectBase, SubObjectsAndManufacturerKey)
{
    OwnerObject owner;
    std::vector<lobject*> found{&owner};
    EXPECT_EQ(owner.collectSubObjects(found), 0);

    auto* first = new PlainObject;
    auto* third = new PlainObject;
    owner.mList.setAt(0, first);
    owner.mList.setAt(2, third);
    EXPECT_EQ(owner.collectSubObjects(found), 2);
    EXPECT_EQ(found, (std::vector<lobject*>{&owner, first, third})) << "empty slots are skipped, entries appended";

    // Without a key: the shared key of id -1, the same record every time.
    const OptionalId& none = owner.getManufacturer();
    EXPECT_TRUE(none.isPresent());
    EXPECT_EQ(none.get().withoutFlag(), -1);
    EXPECT_EQ(&PlainObject().getManufacturer(), &none);

    owner.mKey.set(simpleID(42));
    EXPECT_EQ(&owner.getManufacturer(), &owner.mKey);
}
