#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "cad/picture.h"
#include "document/ScopedPropertyRestore.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "error/MessageSuppression.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/camera.h"
#include "rooms/roomParam.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// Counts its own destruction so that tests can see each object deleted once.
class CountedObject : public lobject
{
public:
    explicit CountedObject(int* deletions) : mDeletions(deletions) {}
    ~CountedObject() override { ++*mDeletions; }
    int16_t which() const override { return 77; }
    int* mDeletions;
};

size_t reportsOf(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t count = 0;
    for (const MessageRecord& record : capture.records())
        count += record.mCode == code ? 1 : 0;
    return count;
}

size_t assertionsWith(const qvtest::DiagnosticsCapture& capture, const std::string& text)
{
    size_t count = 0;
    for (const MessageRecord& record : capture.records())
        count += record.mText.find(text) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

// ---- a new floor -------------------------------------------------------------------------

TEST(PlanCoreNewFloor, StartsAsUnnumberedFloorWithRoomStateAndOneRoomParameterSet)
{
    plan floor(nullptr);
    EXPECT_EQ(floor.getFloorNumber(), -1);
    EXPECT_EQ(floor.getFloorIndex(), -1);
    EXPECT_EQ(floor.getNameText(), "Floor -1");
    EXPECT_EQ(floor.getRoomsState(), 1);
    EXPECT_EQ(floor.getFloorValue(), 0);
    EXPECT_EQ(floor.getFloorFlags(), 0);
    ASSERT_NE(floor.getRoomParams(), nullptr);
    EXPECT_EQ(floor.getRoomParams()->which(), roomParam::typeId);
    ASSERT_NE(floor.getCadPtr(), nullptr);
    EXPECT_EQ(floor.getNextCadPlanId(), 1);
    EXPECT_EQ(floor.getCountertopsNeedFitting(), 1);
    EXPECT_EQ(floor.getDiscardArray(), nullptr);
    EXPECT_TRUE(floor.getOwnedList().empty());
    EXPECT_TRUE(floor.getLinkedObjectList().empty());

    floor.setFloorNumber(1);
    EXPECT_EQ(floor.getNameText(), "Floor 1");
    EXPECT_EQ(floor.getFloorIndex(), 1);
}

TEST(PlanCoreNewFloor, FloorIsItsOwnPlanAndBasePlan)
{
    plan floor(nullptr);
    basePlan& base = floor;
    EXPECT_EQ(base.getPlan(), &floor);
    EXPECT_EQ(base.getBasePlan(), &floor);
    EXPECT_EQ(floor.getBasePlanPtr(), &floor);
    EXPECT_EQ(base.getFloorNumber(), -1);
    EXPECT_EQ(floor.getDocPtr(), nullptr);
    EXPECT_EQ(floor.getFloorAbove(), nullptr);
    EXPECT_EQ(floor.getFloorBelow(), nullptr);
}

TEST(PlanCoreNewFloor, CreatingRoomParametersAgainReportsAndReplaces)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    const roomParam* first = floor.getRoomParams();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(capture.records().size(), 0u);

    roomParam* second = floor.createRoomParams();
    EXPECT_EQ(floor.getRoomParams(), second);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(reportsOf(capture, 272000001), 1u); // the internal-error trace
}

TEST(PlanCoreNewFloor, MarkChangedAndExtentCache)
{
    plan floor(nullptr);
    floor.clearCountertopsNeedFitting();
    EXPECT_EQ(floor.getCountertopsNeedFitting(), 0);
    floor.markChanged();
    EXPECT_EQ(floor.getCountertopsNeedFitting(), 1);

    floor.setExtentCacheValid();
    EXPECT_TRUE(floor.isExtentCacheValid());
    static_cast<basePlan&>(floor).resetCache();
    EXPECT_FALSE(floor.isExtentCacheValid());
}

// ---- flags and mapping ---------------------------------------------------------------------

TEST(PlanCoreFlags, EachSetterChangesOnlyItsBit)
{
    plan floor(nullptr);
    EXPECT_EQ(floor.getPlanFlags(), 0);
    floor.setFlag1(true);
    floor.setFlag0(true);
    EXPECT_EQ(floor.getPlanFlags(), 0x03);
    floor.setFlag1(false);
    EXPECT_EQ(floor.getPlanFlags(), 0x01);
    floor.setFlag0(false);
    floor.setFlag0(false);
    EXPECT_EQ(floor.getPlanFlags(), 0x00);
}

TEST(PlanCoreFlags, MapPointCopiesThePointAtHeightZero)
{
    plan floor(nullptr);
    Location flat;
    floor.mapPoint2D(flat, Location(3, 4));
    EXPECT_EQ(flat.x, 3);
    EXPECT_EQ(flat.y, 4);
    Location3 raised(9, 9, 9);
    floor.mapPoint(raised, Location(3, 4));
    EXPECT_EQ(raised.x, 3);
    EXPECT_EQ(raised.y, 4);
    EXPECT_EQ(raised.z, 0);
}

// ---- pending actions -----------------------------------------------------------------------

TEST(PlanCorePendingActions, EachActionRunsOnceInOrder)
{
    plan floor(nullptr);
    std::string order;
    floor.addPendingAction([&] { order += "a"; });
    floor.addPendingAction([&] { order += "b"; });
    EXPECT_EQ(floor.getPendingActionCount(), 2u);

    floor.runPendingActions();
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(floor.getPendingActionCount(), 0u);
    floor.runPendingActions();
    EXPECT_EQ(order, "ab");
}

TEST(PlanCorePendingActions, ActionQueuedDuringARunWaitsForTheNextRun)
{
    plan floor(nullptr);
    int runs = 0;
    floor.addPendingAction([&] {
        ++runs;
        floor.addPendingAction([&] { runs += 10; });
    });
    floor.runPendingActions();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(floor.getPendingActionCount(), 1u);
    floor.runPendingActions();
    EXPECT_EQ(runs, 11);
    EXPECT_EQ(floor.getPendingActionCount(), 0u);
}

TEST(PlanCorePendingActions, EmptyActionThrowsAndTheListIsStillEmptied)
{
    plan floor(nullptr);
    floor.addPendingAction(std::function<void()>());
    EXPECT_THROW(floor.runPendingActions(), std::bad_function_call);
    EXPECT_EQ(floor.getPendingActionCount(), 0u);
}

// ---- owned and linked objects; clearing ------------------------------------------------------

TEST(PlanCoreOwnedObjects, AddAtFrontOrBackAndRemoveWithoutDeleting)
{
    int deletions = 0;
    plan floor(nullptr);
    auto* first = new CountedObject(&deletions);
    auto* second = new CountedObject(&deletions);
    floor.addOwnedObject(first, true);
    floor.addOwnedObject(second, false);
    floor.addOwnedObject(nullptr, true);
    ASSERT_EQ(floor.getOwnedList().size(), 2u);
    EXPECT_EQ(floor.getOwnedList().front(), second);

    floor.removeOwnedObject(second);
    EXPECT_EQ(floor.getOwnedList().size(), 1u);
    EXPECT_EQ(deletions, 0);
    floor.removeOwnedObject(second); // no longer listed: nothing happens
    EXPECT_EQ(floor.getOwnedList().size(), 1u);
    delete second;
    EXPECT_EQ(deletions, 1);

    floor.deleteOwnedObjects();
    EXPECT_TRUE(floor.getOwnedList().empty());
    EXPECT_EQ(deletions, 2);
}

TEST(PlanCoreOwnedObjects, LinkedObjectsAreListedAndRemoved)
{
    int deletions = 0;
    plan floor(nullptr);
    CountedObject object(&deletions);
    floor.addLinkedObject(&object);
    floor.addLinkedObject(&object);
    EXPECT_EQ(floor.getLinkedObjectList().size(), 2u);
    floor.removeLinkedObject(&object);
    EXPECT_EQ(floor.getLinkedObjectList().size(), 1u);
    floor.removeLinkedObject(&object);
    EXPECT_TRUE(floor.getLinkedObjectList().empty());
    EXPECT_EQ(deletions, 0);
}

TEST(PlanCoreClearContents, EmptiesEveryOwnedContainerAndDeletesEachObjectOnce)
{
    int deletions = 0;
    plan floor(nullptr);
    floor.addOwnedObject(new CountedObject(&deletions), true);
    floor.getLinkedObjectList().push_back(new CountedObject(&deletions));
    floor.getPlanObjects().add(new CountedObject(&deletions));
    floor.getPlanObjects().setAt(4, new CountedObject(&deletions)); // with holes
    floor.getWallCorners().add(new CountedObject(&deletions));
    floor.getDefaultObjects().push_back(new CountedObject(&deletions));
    floor.addToDiscard(new CountedObject(&deletions));
    auto* shared = new CountedObject(&deletions);
    floor.getPlanObjects().add(shared);
    floor.getLinkedObjectList().push_back(shared); // listed twice: deleted once
    floor.addObjectOfKind(new CountedObject(&deletions));

    floor.clearContents();
    EXPECT_EQ(deletions, 8); // the discard array is left alone
    EXPECT_TRUE(floor.getOwnedList().empty());
    EXPECT_TRUE(floor.getLinkedObjectList().empty());
    EXPECT_TRUE(floor.getDefaultObjects().empty());
    EXPECT_EQ(floor.getPlanObjects().count(), 0);
    EXPECT_EQ(floor.getWallCorners().count(), 0);
    EXPECT_EQ(floor.getObjectsOfKind(), nullptr);
    EXPECT_EQ(floor.getRoomParams(), nullptr);
    EXPECT_TRUE(floor.getCameras().empty());
    ASSERT_NE(floor.getDiscardArray(), nullptr);

    floor.deleteDiscard();
    EXPECT_EQ(deletions, 9);
    EXPECT_EQ(floor.getDiscardArray(), nullptr);

    // The floor can be refilled and cleared again (and is cleared when it
    // goes).
    floor.addOwnedObject(new CountedObject(&deletions), true);
    floor.clearContents();
    EXPECT_EQ(deletions, 10);
}

TEST(PlanCoreClearContents, DestroyingAFloorDeletesWhatItOwns)
{
    int deletions = 0;
    {
        plan floor(nullptr);
        floor.addOwnedObject(new CountedObject(&deletions), true);
        floor.getDefaultObjects().push_back(new CountedObject(&deletions));
        floor.addToDiscard(new CountedObject(&deletions));
    }
    EXPECT_EQ(deletions, 3);
}

namespace
{
class PlacedCamera : public camera
{
public:
    double getFieldOfView() const override { return 0.0; }
    double getNearDistance() const override { return 0.0; }
    double getTilt() const override { return 0.0; }
    Edge3D getViewEdge() const override { return Edge3D(); }
    bool isStored() const override { return false; }
    void setPlan(plan* owner) override { mOwner = owner; }
    plan* mOwner = nullptr;
};
} // namespace

TEST(PlanCoreClearContents, CamerasAreDetachedNotDeleted)
{
    PlacedCamera placed;
    {
        plan floor(nullptr);
        placed.setPlan(&floor);
        floor.addCamera(&placed);
        floor.clearContents();
        EXPECT_TRUE(floor.getCameras().empty());
        EXPECT_EQ(placed.mOwner, nullptr);
        placed.setPlan(&floor);
        floor.addCamera(&placed);
    }
    // Destroying the floor detaches it too: no link to a floor that is gone.
    EXPECT_EQ(placed.mOwner, nullptr);
}

// ---- the floor number of plans that are not floors -------------------------------------------

namespace
{
class SheetPlan : public basePlan
{
public:
    int16_t which() const override { return 78; }
};
} // namespace

TEST(PlanCoreBasePlan, PlanKindsWithoutFloorsAnswerTheirFixedValues)
{
    qvtest::DiagnosticsCapture capture;
    SheetPlan sheet;
    EXPECT_EQ(sheet.getFloorIndex(), -1);
    EXPECT_EQ(sheet.getPlan(), nullptr);
    EXPECT_EQ(sheet.getBasePlan(), &sheet);
    EXPECT_EQ(sheet.getCalloutDefaultValue(), 256);
    EXPECT_EQ(sheet.getGenInfoLength(), 0.0);
    EXPECT_EQ(capture.records().size(), 0u);
    EXPECT_EQ(sheet.getFloorNumber(), -1);
    EXPECT_EQ(assertionsWith(capture, "false"), 1u);
}

// ---- designer details ------------------------------------------------------------------------

TEST(PlanCoreUserInfo, EmptyRecordWritesThirteenEmptyTexts)
{
    userInfo details;
    EXPECT_TRUE(details.isEmpty());
    memoryBufferIOStream stream;
    details.write(stream);
    ASSERT_EQ(stream.getData().size(), 65u);
    for (size_t index = 0; index < 65; ++index)
        EXPECT_EQ(stream.getData()[index], 0) << index;

    details.setField(5, " ");
    EXPECT_FALSE(details.isEmpty());
    EXPECT_EQ(details.getField(5), " ");
    EXPECT_EQ(details.getField(14), "");
}

TEST(PlanCoreUserInfo, OlderRecordsHoldNineFields)
{
    userInfo written;
    for (int32_t n = 1; n <= 13; ++n)
        written.setField(n, "f" + std::to_string(n));
    memoryBufferIOStream full;
    written.write(full);

    // Version 1267 reads all thirteen back.
    {
        memoryBufferIOStream stream(1267);
        stream.assign(full.getData().data(), static_cast<uint32_t>(full.getData().size()));
        userInfo read;
        read.read(stream);
        for (int32_t n = 1; n <= 13; ++n)
            EXPECT_EQ(read.getField(n), "f" + std::to_string(n));
        EXPECT_EQ(stream.size() - stream.tell(), 0);
    }
    // Version 1266: nine texts; fields 4 to 7 keep their contents.
    {
        userInfo nine;
        for (int32_t n : {1, 2, 3, 8, 9, 10, 11, 12, 13})
            nine.setField(n, "g" + std::to_string(n));
        memoryBufferIOStream nineFields;
        for (int32_t n : {1, 2, 3, 8, 9, 10, 11, 12, 13})
            nineFields.writeString(nine.getField(n));

        memoryBufferIOStream stream(1266);
        stream.assign(nineFields.getData().data(), static_cast<uint32_t>(nineFields.getData().size()));
        userInfo read;
        read.setField(5, "kept");
        read.read(stream);
        EXPECT_EQ(read.getField(1), "g1");
        EXPECT_EQ(read.getField(3), "g3");
        EXPECT_EQ(read.getField(4), "");
        EXPECT_EQ(read.getField(5), "kept");
        EXPECT_EQ(read.getField(8), "g8");
        EXPECT_EQ(read.getField(13), "g13");
        EXPECT_EQ(stream.size() - stream.tell(), 0);
    }
}

// ---- the reading context of nested reads -------------------------------------------------------

TEST(PlanCoreStreamContext, ContextIsRestoredAfterANestedReadThrows)
{
    memoryBufferIOStream stream;
    plan outer(nullptr);
    plan inner(nullptr);
    auto* block = reinterpret_cast<cadBlock*>(&inner); // only compared, never used
    stream.setPlan(&outer);
    stream.setCurrentPlan(&outer);
    stream.setCadBlock(block);

    auto nestedRead = [&] {
        StreamContextScope scope(stream);
        stream.setPlan(nullptr);
        stream.setCurrentPlan(&inner);
        stream.setCadBlock(nullptr);
        EXPECT_EQ(stream.getCurrentPlan(), &inner);
        throw std::runtime_error("damaged member");
    };
    EXPECT_THROW(nestedRead(), std::runtime_error);
    EXPECT_EQ(stream.getPlan(), &outer);
    EXPECT_EQ(stream.getCurrentPlan(), &outer);
    EXPECT_EQ(stream.getCadBlock(), block);
    EXPECT_EQ(stream.getDocument(), nullptr);
    EXPECT_EQ(stream.getManagedDocument(), nullptr);
}

TEST(PlanCoreStreamContext, PropertyScopeRestoresOnNormalExit)
{
    memoryBufferIOStream stream;
    plan outer(nullptr);
    stream.setPlan(&outer);
    {
        ScopedPropertyRestore<baseIOStream, plan*> scope(stream, &baseIOStream::getPlan, &baseIOStream::setPlan);
        EXPECT_EQ(scope.getRemembered(), &outer);
        stream.setPlan(nullptr);
    }
    EXPECT_EQ(stream.getPlan(), &outer);
}

// ---- message suppression ---------------------------------------------------------------------

TEST(PlanCoreMessageSuppression, NestedSuppressorsKeepTheCodeQuietUntilBothEnd)
{
    using error::implementation::SpecificMessageSuppressor;
    using error::implementation::SuppressErrorOptional;
    constexpr int32_t code = 272032273;
    EXPECT_FALSE(error::implementation::anySuppressorAccepts(code));
    {
        SuppressErrorOptional off(code, false);
        EXPECT_FALSE(error::implementation::anySuppressorAccepts(code));
    }
    auto outer = std::make_unique<SuppressErrorOptional>(code, true);
    {
        SpecificMessageSuppressor inner(code);
        EXPECT_TRUE(error::implementation::anySuppressorAccepts(code));
        EXPECT_FALSE(error::implementation::anySuppressorAccepts(code + 1));
        outer.reset(); // scopes need not end in reverse order
        EXPECT_TRUE(error::implementation::anySuppressorAccepts(code));
    }
    EXPECT_FALSE(error::implementation::anySuppressorAccepts(code));
}
