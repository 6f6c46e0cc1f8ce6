// The small persistent classes: what the factory makes for their ids, the
// state of a new object, the few operations they define and the wall
// vertex record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "Shape/ShapeObject.h"
#include "Wall/Wall.h"
#include "cabinets/cabinet.h"
#include "cad/SparsePtrArray.h"
#include "error/NotBuilt.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/transform3.h"
#include "images/ImageBox.h"
#include "objectmodel/Group.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lineStyle.h"
#include "stairs/firePlace.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
struct FactoryCase
{
    int16_t id;
    int16_t which;
    const std::type_info& type;
};

// Visits shapes only: the primitives pass it on to their base.
class ShapeVisitor : public BaseVisitor, public Visitor<ShapeObject>
{
public:
    void visit(ShapeObject& object) override { visited = &object; }
    lobject* visited = nullptr;
};

class CabinetVisitor : public BaseVisitor, public Visitor<lobject>
{
public:
    void visit(lobject& object) override { visited = &object; }
    lobject* visited = nullptr;
};

bool isIdentityPlacement(const PlacementAxes& axes)
{
    return axes.origin.x == 0.0 && axes.origin.y == 0.0 && axes.origin.z == 0.0 && axes.xAxis.x == 1.0 &&
           axes.yAxis.y == 1.0 && axes.zAxis.z == 1.0 && axes.xAxis.y == 0.0 && axes.zAxis.x == 0.0;
}
} // namespace

TEST(SmallPersistentClasses, FactoryMakesEachClassWithItsTypeId)
{
    const FactoryCase cases[] = {
        {4, 4, typeid(WallVertex)},
        {8, 6, typeid(cirWall_v11)},
        {17, 17, typeid(firePlaceC)},
        {82, 82, typeid(transform3)},
        {84, 84, typeid(devTrans)},
        {85, 85, typeid(devTrans3)},
        {258, 258, typeid(Group)},
        {265, 265, typeid(roofMaster)},
        {278, 278, typeid(ElectricalCollection)},
        {284, 284, typeid(CylinderObject)},
        {285, 285, typeid(ConeObject)},
        {286, 286, typeid(SphereObject)},
        {288, 288, typeid(FreePlanObject)},
        {293, 293, typeid(lineStyle)},
        {295, 295, typeid(MetaFileBox)},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<lobject> made(createObjectByType(c.id, nullptr));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), c.type);
        EXPECT_EQ(made->which(), c.which);
        EXPECT_EQ(made->recordType(), c.which);
    }
    // The old curved wall is a wall; the free-standing fireplace a cabinet.
    std::unique_ptr<lobject> curved(createObjectByType(8, nullptr));
    EXPECT_NE(dynamic_cast<Wall*>(curved.get()), nullptr);
    EXPECT_EQ(curved->getChildCount(), 3);
    std::unique_ptr<lobject> fireplace(createObjectByType(17, nullptr));
    EXPECT_NE(dynamic_cast<cabinet*>(fireplace.get()), nullptr);
}

TEST(SmallPersistentClasses, NewObjectsHoldTheirDefaultState)
{
    WallVertex vertex;
    EXPECT_EQ(vertex.getPoint().x, 0.0);
    EXPECT_EQ(vertex.getPoint().y, 0.0);
    EXPECT_EQ(vertex.getIndex(), -1);
    EXPECT_EQ(vertex.getWallCount(), 0);
    WallVertex placed(Location(3.0, -2.0));
    EXPECT_EQ(placed.getPosition().x, 3.0);
    EXPECT_EQ(placed.getIndex(), -1);

    FreePlanObject free;
    EXPECT_EQ(free.getPlan(), nullptr);
    EXPECT_EQ(free.getObject(), nullptr);

    roofMaster master;
    EXPECT_EQ(master.getFirstList().count(), 0);
    EXPECT_EQ(master.getSecondList().count(), 0);

    CylinderObject cylinder;
    ConeObject cone;
    SphereObject sphere;
    for (const auto* sizes : {&cylinder.getSizes(), &cone.getSizes(), &sphere.getSizes()}) {
        for (double size : *sizes)
            EXPECT_EQ(size, 0.0);
    }
    EXPECT_TRUE(isIdentityPlacement(cylinder.getPlacementAxes()));
    EXPECT_TRUE(isIdentityPlacement(cone.getPlacementAxes()));
    EXPECT_TRUE(isIdentityPlacement(sphere.getPlacementAxes()));
}

TEST(SmallPersistentClasses, MetaFileBoxHasTheSizeOfItsMetafile)
{
    MetaFileBox box;
    EXPECT_EQ(box.getNameStringId(), 6127);
    EXPECT_EQ(box.getHelpTopicId(), 6285);
    EXPECT_EQ(box.getNaturalSize(), std::make_pair(0.0, 0.0)) << "an empty metafile";
    box.setMetaFile(EnhancedMetaFile{{1, 2, 3}, 120.5, 80.0});
    EXPECT_EQ(box.getNaturalSize(), std::make_pair(120.5, 80.0));
    MetaFileBox copy(box);
    EXPECT_EQ(copy.getNaturalSize(), std::make_pair(120.5, 80.0));
}

TEST(SmallPersistentClasses, FreeStandingFireplaceKeepsItsMaterialInTheFireplacePart)
{
    firePlaceC fireplace;
    EXPECT_EQ(fireplace.which(), 17);
    EXPECT_EQ(fireplace.getNameStringId(), 6017);
    EXPECT_EQ(fireplace.getHelpTopicId(), 6017);
    EXPECT_EQ(fireplace.getBasePlanPtr(), nullptr);

    fireplace.setMaterialSlotId(0, 42);
    EXPECT_EQ(fireplace.getMaterial(nullptr, 0, true), 42);
    const firePlace& part = fireplace;
    EXPECT_EQ(part.getMaterial(nullptr, 0, false), 42);

    // The default material is the plan's, which needs the plan-wide
    // defaults.
    firePlaceC fresh;
    EXPECT_EQ(static_cast<uint16_t>(fresh.getMaterial(nullptr, 0, false)), firePlace::defaultMaterial);
    EXPECT_THROW(fresh.getMaterial(nullptr, 0, true), NotBuiltError);
}

TEST(SmallPersistentClasses, VisitorsPassToTheSharedBase)
{
    CylinderObject cylinder;
    SphereObject sphere;
    ShapeVisitor shapes;
    cylinder.accept(shapes);
    EXPECT_EQ(shapes.visited, &cylinder);
    sphere.accept(shapes);
    EXPECT_EQ(shapes.visited, &sphere);

    firePlaceC fireplace;
    CabinetVisitor objects;
    fireplace.accept(objects);
    EXPECT_EQ(objects.visited, static_cast<lobject*>(&fireplace));
}

TEST(SmallPersistentClasses, UtilityCopiesDoNotTakeTheOwner)
{
    CylinderObject owner;
    utility original;
    original.setUtilityOwner(&owner);
    original.setUtilityValue(9);
    utility copy(original);
    EXPECT_EQ(copy.getUtilityOwner(), nullptr);
    EXPECT_EQ(copy.getUtilityValue(), 0);
    EXPECT_EQ(original.which(), 0);

    // It has no type id of its own: a bare one is never written as a record.
    qvtest::DiagnosticsCapture diagnostics;
    memoryBufferIOStream stream;
    EXPECT_EQ(streamtest::thrownCode([&] { writeObject(original, stream, true); }), baseIOStream::badData);
    EXPECT_EQ(stream.size(), 0);
}

TEST(SmallPersistentClasses, ClassesOfLaterSubsystemsSayTheirRecordIsNotBuilt)
{
    for (int16_t id : {8, 17, 265, 284, 295}) {
        SCOPED_TRACE(id);
        memoryBufferIOStream record;
        record.write2(static_cast<int16_t>(0xABCD)).write2(id).write4(int32_t{0});
        record.seek(0);
        EXPECT_THROW(readObject(record, true), NotBuiltError);
    }
}

// ---- the wall vertex record ----------------------------------------------------

TEST(WallVertexRecord, RoundTripsThroughTheObjectRecord)
{
    WallVertex vertex(Location(12.5, -7.25));
    vertex.setIndex(70000);
    memoryBufferIOStream stream;
    writeObject(vertex, stream, true);
    // Check word, type id, then two doubles and the 32-bit index.
    EXPECT_EQ(stream.size(), 2 + 2 + 16 + 4);
    stream.seek(0);
    std::unique_ptr<WallVertex> read(readObjectAs<WallVertex>(stream, true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPoint().x, 12.5);
    EXPECT_EQ(read->getPoint().y, -7.25);
    EXPECT_EQ(read->getIndex(), 70000);
    EXPECT_EQ(read->getWallCount(), 0);
}

TEST(WallVertexRecord, OlderVersionsStoreAShortIndex)
{
    struct Case
    {
        int32_t version;
        bool leadingBytes;  // the point's four bytes below 300
        bool trailingBytes; // the object base's four bytes below 300
    };
    for (const Case& c : {Case{899, false, false}, Case{300, false, false}, Case{299, true, true}}) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream stream(c.version);
        if (c.leadingBytes)
            stream.write4(int32_t{0x11111111});
        stream.writeValue(4.0);
        stream.writeValue(5.0);
        stream.write2(int16_t{-1});
        if (c.trailingBytes)
            stream.write4(int32_t{0x22222222});
        const int64_t end = stream.tell();
        stream.write2(int16_t{0x7777});
        stream.seek(0);

        WallVertex vertex;
        vertex.setIndex(5);
        vertex.read(stream);
        EXPECT_EQ(vertex.getPoint().x, 4.0);
        EXPECT_EQ(vertex.getPoint().y, 5.0);
        EXPECT_EQ(vertex.getIndex(), -1) << "the short index is widened with its sign";
        EXPECT_EQ(stream.tell(), end);
    }
}

TEST(WallVertexRecord, ShortDataFailsTheRead)
{
    memoryBufferIOStream stream;
    stream.writeValue(4.0);
    stream.write2(int16_t{3});
    stream.seek(0);
    WallVertex vertex;
    EXPECT_EQ(streamtest::thrownCode([&] { vertex.read(stream); }), baseIOStream::endOfData);
}

// ---- the free plan object record ----------------------------------------------

namespace
{
void writePoint(baseIOStream& stream, double x, double y, double z)
{
    stream.writeValue(x);
    stream.writeValue(y);
    stream.writeValue(z);
}
} // namespace

TEST(FreePlanObjectRecord, WrappedObjectAndPlacementRoundTrip)
{
    // Flag 1, the wrapped vertex's record, the direction, the position.
    memoryBufferIOStream stream;
    stream.write1(1);
    WallVertex vertex(Location(3.0, 4.0));
    vertex.setIndex(9);
    writeObject(vertex, stream, true);
    writePoint(stream, 3.0, 4.0, 0.0);
    writePoint(stream, 10.0, 20.0, 1.5);
    const int64_t size = stream.size();
    stream.seek(0);

    FreePlanObject free;
    free.read(stream);
    EXPECT_EQ(stream.tell(), size);
    auto* wrapped = dynamic_cast<WallVertex*>(free.getObject());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getIndex(), 9);
    EXPECT_EQ(free.getDirection().x, 3.0);
    EXPECT_EQ(free.getPlacement().y, 20.0);
    EXPECT_EQ(free.getPlacement().z, 1.5);

    memoryBufferIOStream again;
    free.write(again);
    ASSERT_EQ(again.size(), size);
    std::vector<uint8_t> first(static_cast<size_t>(size));
    std::vector<uint8_t> second(static_cast<size_t>(size));
    stream.seek(0);
    stream.read(first.data(), static_cast<uint32_t>(size));
    again.seek(0);
    again.read(second.data(), static_cast<uint32_t>(size));
    EXPECT_EQ(first, second);
    // The wrapped object goes with the free object (the sanitizer sees a leak
    // otherwise).
}

TEST(FreePlanObjectRecord, WithoutAnObjectOnlyThePlacementIsStored)
{
    memoryBufferIOStream stream;
    stream.write1(0);
    writePoint(stream, 0.0, 1.0, 0.0);
    writePoint(stream, 5.0, 6.0, 0.0);
    stream.seek(0);
    FreePlanObject free;
    free.read(stream);
    EXPECT_EQ(free.getObject(), nullptr);
    memoryBufferIOStream again;
    free.write(again);
    EXPECT_EQ(again.size(), 1 + 48);
}

TEST(FreePlanObjectRecord, DamagedRecordsFailWithoutLeaks)
{
    // A wrapped object and then too few bytes for the placement.
    memoryBufferIOStream stream;
    stream.write1(1);
    writeObject(WallVertex(Location(1.0, 1.0)), stream, true);
    stream.writeValue(1.0);
    stream.seek(0);
    FreePlanObject free;
    EXPECT_EQ(streamtest::thrownCode([&] { free.read(stream); }), baseIOStream::endOfData);
    EXPECT_EQ(free.getObject(), nullptr);

    // The electrical collection of old floors needs the floor it belongs to.
    memoryBufferIOStream empty;
    empty.write4(int32_t{0});
    empty.seek(0);
    ElectricalCollection collection;
    EXPECT_EQ(streamtest::thrownCode([&] { collection.read(empty); }), baseIOStream::badData);
}
