#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>
#include <stdexcept>
#include <string>

#include "support/NotBuiltName.h"
#include "cad/picture.h"
#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "electrical/Electrical.h"
#include "document/ScopedPropertyRestore.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "document/subDocument.h"
#include "document/subDocInfo.h"
#include "Text/DefaultTextObject.h"
#include "printing/printerSetupInfo.h"
#include "printing/sheetSetup.h"
#include "layers/LayerObject.h"
#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyFloorDefaults.h"
#include "geometry/DraftUnits.h"
#include "document/userInfo.h"
#include "error/MessageSuppression.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/camera.h"
#include "rooms/roomParam.h"
#include "utility/DiagnosticsCapture.h"
#include "Roof/dormerBox.h"
#include "printing/pictframe.h"
#include "views/VadreView.h"
#include "PlanTestDoubles.h"

namespace
{
using qvtest::CountedObject;
using qvtest::DefaultsDocument;
using qvtest::Loose;
using PlacedCamera = qvtest::TestCamera;
using SheetPlan = qvtest::TestSheet;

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
    ASSERT_NE(floor.getRoomParamsIfAny(), nullptr);
    EXPECT_EQ(floor.getRoomParams().which(), roomParam::typeId);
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
    const roomParam* first = floor.getRoomParamsIfAny();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(capture.records().size(), 0u);

    roomParam* second = floor.createRoomParams();
    EXPECT_EQ(floor.getRoomParamsIfAny(), second);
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
    // The typed containers.
    struct CountedCabinet : cabinet {
        explicit CountedCabinet(int* d) : mDeletions(d) {}
        ~CountedCabinet() override { ++*mDeletions; }
        int* mDeletions;
    };
    struct CountedDetail : cadDetail {
        explicit CountedDetail(int* d) : cadDetail(nullptr), mDeletions(d) {}
        ~CountedDetail() override { ++*mDeletions; }
        int* mDeletions;
    };
    struct CountedElectrical : Electrical {
        explicit CountedElectrical(int* d) : Electrical(nullptr), mDeletions(d) {}
        ~CountedElectrical() override { ++*mDeletions; }
        int* mDeletions;
    };
    floor.addCabinet(new CountedCabinet(&deletions));
    floor.getCabinets().setAt(3, new CountedCabinet(&deletions));
    floor.addCadDetail(new CountedDetail(&deletions));
    floor.getElectricals().push_back(new CountedElectrical(&deletions));

    floor.clearContents();
    EXPECT_EQ(deletions, 12); // the discard array is left alone
    EXPECT_EQ(floor.getCabinets().count(), 0);
    EXPECT_EQ(floor.getCadDetails().count(), 0);
    EXPECT_TRUE(floor.getElectricals().empty());
    EXPECT_TRUE(floor.getOwnedList().empty());
    EXPECT_TRUE(floor.getLinkedObjectList().empty());
    EXPECT_TRUE(floor.getDefaultObjects().empty());
    EXPECT_EQ(floor.getPlanObjects().count(), 0);
    EXPECT_EQ(floor.getWallCorners().count(), 0);
    EXPECT_EQ(floor.getObjectsOfKind(), nullptr);
    EXPECT_EQ(floor.getRoomParamsIfAny(), nullptr);
    EXPECT_TRUE(floor.getCameras().empty());
    ASSERT_NE(floor.getDiscardArray(), nullptr);

    floor.deleteDiscard();
    EXPECT_EQ(deletions, 13);
    EXPECT_EQ(floor.getDiscardArray(), nullptr);

    // The floor can be refilled and cleared again (and is cleared when it
    // goes).
    floor.addOwnedObject(new CountedObject(&deletions), true);
    floor.clearContents();
    EXPECT_EQ(deletions, 14);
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


TEST(PlanCoreClearContents, CamerasThatAViewShowsAreDetachedTheOthersDeleted)
{
    struct CountedCamera : PlacedCamera {
        explicit CountedCamera(int* deletions) : PlacedCamera(0, deletions) {}
    };
    int deletions = 0;
    PlacedCamera shown;
    shown.setHasView(true);
    PlacedCamera slotted;
    slotted.setViewSlot(3);
    {
        plan floor(nullptr);
        floor.addCamera(&shown, false);
        floor.addCamera(&slotted, false);
        floor.addCamera(new CountedCamera(&deletions), false);
        EXPECT_EQ(shown.mOwner, &floor);
        floor.clearContents();
        EXPECT_TRUE(floor.getCameras().empty());
        EXPECT_EQ(shown.mOwner, nullptr);
        EXPECT_EQ(slotted.mOwner, nullptr);
        EXPECT_EQ(shown.mLeft, 1) << "each camera is told that it left the floor";
        EXPECT_EQ(slotted.mLeft, 1);
        EXPECT_EQ(deletions, 1);
        floor.addCamera(&shown, false);
        floor.addCamera(new CountedCamera(&deletions), false);
    }
    // Destroying the floor detaches it too: no link to a floor that is gone.
    EXPECT_EQ(shown.mOwner, nullptr);
    EXPECT_EQ(deletions, 2);
}

// ---- the floor number of plans that are not floors -------------------------------------------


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

// ---- plan-wide questions of a floor -----------------------------------------------------------


TEST(PlanCoreUnits, UnitTableFollowsTheMetricOptionOfTheDocument)
{
    DefaultsDocument document;
    plan floor(&document);
    struct Expected {
        bool metric;
        int16_t fractionBase;
        double tolerance;
        double inch;
        double foot;
        int16_t fractionsPerInch;
    };
    for (const Expected& item : {Expected{false, 16, 0.0625, 1.0, 12.0, 16}, Expected{true, 10, 0.1, 2.5, 30.0, 25}}) {
        document.info->setFlag(32, item.metric);
        EXPECT_EQ(floor.isMetric(), item.metric);
        EXPECT_EQ(floor.getFractionBase(), item.fractionBase) << item.metric;
        EXPECT_EQ(floor.getTolerance(), item.tolerance) << item.metric;
        EXPECT_EQ(floor.getInchEquivalent(), item.inch) << item.metric;
        EXPECT_EQ(floor.getFootEquivalent(), item.foot) << item.metric;
        EXPECT_EQ(floor.getFractionsPerInchEquivalent(), item.fractionsPerInch) << item.metric;
    }
}

TEST(PlanCoreUnits, WithoutPlanWideDefaultsTheImperialTableIsAnsweredAndReported)
{
    qvtest::DiagnosticsCapture capture;
    DefaultsDocument document;
    document.info.reset();
    plan floor(&document);
    EXPECT_EQ(floor.getGenInfo(), nullptr);
    EXPECT_EQ(capture.count(), 0u) << "asking for the defaults is no fault by itself";
    EXPECT_FALSE(floor.isMetric());
    EXPECT_EQ(floor.getFractionBase(), 16);
    EXPECT_EQ(capture.assertions("mGenInfo != NULL"), 2u);
}

TEST(PlanCoreOptions, OptionBitsGoToThePlanWideDefaults)
{
    DefaultsDocument document;
    plan floor(&document);
    floor.setOption(127, true);
    EXPECT_TRUE(floor.testOption(127));
    EXPECT_TRUE(document.info->testFlag(127));
    floor.setOption81(true);
    EXPECT_TRUE(floor.testOption81());
    floor.setOption(81, false);
    EXPECT_FALSE(floor.testOption81());
    ASSERT_NE(floor.getOptionBits(), nullptr);
    EXPECT_EQ(floor.getOptionBits(), &document.info->getOptionBits());

    genPlanInfoOptionBits bits;
    bits.set(5);
    floor.setOptionBits(bits);
    EXPECT_TRUE(document.info->testFlag(5));
    EXPECT_FALSE(document.info->testFlag(127));

    for (int32_t bit : {128, -1}) {
        try {
            (void)floor.testOption(bit);
            ADD_FAILURE() << bit;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid bitset<N> position");
        }
        EXPECT_THROW(floor.setOption(bit, true), std::out_of_range);
    }
}

TEST(PlanCoreOptions, WithoutPlanWideDefaultsOptionsAreReportedAndNeutral)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    EXPECT_EQ(floor.getOptionBits(), nullptr);
    EXPECT_FALSE(floor.testOption(3));
    floor.setOption(3, true);
    floor.setOptionBits(genPlanInfoOptionBits());
    EXPECT_FALSE(floor.testOption(200)) << "no defaults: reported before the range is looked at";
    EXPECT_EQ(capture.assertions("gInfo != NULL"), 5u);
}

TEST(PlanCoreDefaults, DefaultCabinetByCabinetKind)
{
    DefaultsDocument document;
    plan floor(&document);
    struct Case {
        int16_t kind;
        int16_t code;
    };
    for (const Case& item : {Case{0, 5}, Case{1, 6}, Case{2, 7}, Case{3, 8}, Case{4, 37}, Case{5, 9}}) {
        auto* prototype = new cabinet();
        document.info->setDefaultObject(item.code, prototype);
        EXPECT_EQ(floor.getDefaultCabinet(item.kind), prototype) << item.kind;
    }
    // A prototype that is not a cabinet is no cabinet default.
    document.info->setDefaultObject(5, new Loose(15));
    EXPECT_EQ(floor.getDefaultCabinet(0), nullptr);
    auto* window = new Loose(10);
    document.info->setDefaultObject(3, window);
    EXPECT_EQ(floor.getDefaultWindow(), window);

    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(floor.getDefaultCabinet(6), nullptr);
    EXPECT_EQ(floor.getDefaultCabinet(10), nullptr);
    EXPECT_EQ(capture.traces(), 0u) << "kinds 6 and 10 simply have no default";
    EXPECT_EQ(floor.getDefaultCabinet(7), nullptr);
    EXPECT_EQ(floor.getDefaultCabinet(-1), nullptr);
    EXPECT_EQ(capture.traces(), 2u);
}

TEST(PlanCoreDefaults, DefaultObjectsNeedThePlanWideDefaults)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    EXPECT_EQ(floor.getDefaultObject(3), nullptr);
    EXPECT_EQ(floor.getDefaultCabinet(0), nullptr);
    EXPECT_EQ(capture.assertions("gp != NULL"), 2u);
}

TEST(PlanCoreDefaults, DimensionDefaultsWithoutPlanWideDefaults)
{
    plan floor(nullptr);
    DimensionDefaults changed;
    changed.setStyleValue(9);
    floor.setDimensionDefaults(changed);
    const DimensionDefaults plain;
    ASSERT_NE(plain.getStyleValue(), 9);
    EXPECT_EQ(floor.getDimensionDefaults().getStyleValue(), plain.getStyleValue()) << "nothing to store them in";

    uint8_t styleByte = 7;
    int16_t styleValue = 7;
    rgbColor colour(1, 2, 3);
    floor.getDimensionStyle(styleByte, styleValue, colour);
    EXPECT_EQ(styleByte, plain.getStyleByte());
    EXPECT_EQ(styleValue, plain.getStyleValue());
    EXPECT_FALSE(colour.rgbDiffers(plain.getStyleColor()));
}

TEST(PlanCoreDefaults, FloorsShareTheBundleOfThePlanWideDefaults)
{
    DefaultsDocument document;
    plan first(&document);
    plan second(&document);
    subDocInfo& bundle = document.info->getSubDocInfo();
    EXPECT_EQ(&first.getPrinterSetupInfo(), &bundle.getPrinterSetup());
    EXPECT_EQ(&second.getSheetSetup(), &bundle.getSheetSetupInfo());
    EXPECT_EQ(first.getLayerObject(), static_cast<LayerObject*>(&bundle.getDefaultText()));

    DimensionDefaults changed;
    changed.setStyleValue(9);
    changed.setStyleByte(2);
    changed.setStyleColor(rgbColor(10, 20, 30));
    changed.setValue(1, 0.75);
    first.setDimensionDefaults(changed);
    EXPECT_EQ(second.getDimensionDefaults().getStyleValue(), 9) << "one bundle for every floor";
    EXPECT_EQ(bundle.getDimensionDefaultsInfo().getValue(1), 0.75);

    // The style goes through a copy of the defaults: the other values stay.
    second.setDimensionStyle(4, 3, rgbColor(1, 2, 3));
    uint8_t styleByte = 0;
    int16_t styleValue = 0;
    rgbColor colour;
    first.getDimensionStyle(styleByte, styleValue, colour);
    EXPECT_EQ(styleByte, 4);
    EXPECT_EQ(styleValue, 3);
    EXPECT_FALSE(colour.rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_EQ(first.getDimensionDefaults().getValue(1), 0.75);
}

TEST(PlanCoreDefaults, DefaultMaterialOfASlot)
{
    qvtest::DiagnosticsCapture capture;
    DefaultsDocument document;
    plan floor(&document);
    document.info->setDefaultValue(5, 12);
    document.info->setDefaultValue(6, genPlanInfo::noMaterial);
    EXPECT_EQ(floor.getDefaultMaterialSlotId(nullptr, 5), 12);
    EXPECT_EQ(floor.getDefaultMaterialSlotId(document.info.get(), 5), 12);
    EXPECT_EQ(capture.assertions("id < NUM_PLAN_DEFAULT_MATERIALS"), 0u);
    EXPECT_EQ(floor.getDefaultMaterialSlotId(nullptr, 6), genPlanInfo::noMaterial);
    EXPECT_EQ(floor.getDefaultMaterialSlotId(nullptr, 43), genPlanInfo::noMaterial);
    EXPECT_EQ(floor.getDefaultMaterialSlotId(nullptr, -1), genPlanInfo::noMaterial) << "negative ids are too large";
    EXPECT_EQ(capture.assertions("id < NUM_PLAN_DEFAULT_MATERIALS"), 2u);
}

TEST(PlanCoreDefaults, PlanWideValuesAndTheFirstFloorsDimensionSettings)
{
    struct Case {
        bool metric;
        int16_t format;
        double inch;
    };
    for (const Case& item : {Case{false, 2, 1.0}, Case{true, 3, 2.5}}) {
        DraftUnitsScope units(item.metric);
        DefaultsDocument document;
        plan floor(&document);
        // The callout default is kept by the default callout, a class the
        // program does not have yet; the dimension settings come first.
        EXPECT_THROW(floor.initDimensionDefaults(), NotBuiltError);
        EXPECT_EQ(floor.getGenInfoLengthRaw(), item.format) << item.metric;
        EXPECT_DOUBLE_EQ(floor.getGenInfoLength(), item.format * (item.metric ? 0.1 : 0.0625));
        EXPECT_DOUBLE_EQ(floor.getGenInfoDouble(), item.inch);
        const DimensionDefaults defaults = floor.getDimensionDefaults();
        EXPECT_EQ(defaults.getStyleValue(), item.format);
        EXPECT_DOUBLE_EQ(defaults.getValue(0), 0.125 * item.inch);
        EXPECT_DOUBLE_EQ(defaults.getValue(1), 0.25 * item.inch);
        EXPECT_DOUBLE_EQ(defaults.getValue(2), 0.25 * item.inch);
        EXPECT_DOUBLE_EQ(defaults.getValue(3), DimensionDefaults().getValue(3)) << "the fourth length is left alone";

        floor.setGenInfoByte(9);
        EXPECT_EQ(document.info->draftByte, 9);
        EXPECT_EQ(floor.getGenInfoByte(), 9);
    }

    // Without plan-wide defaults nothing is kept.
    plan alone(nullptr);
    alone.setGenInfoLengthRaw(5);
    alone.setGenInfoDouble(5.0);
    EXPECT_EQ(alone.getGenInfoLengthRaw(), 0);
    EXPECT_EQ(alone.getGenInfoDouble(), 0.0);
    EXPECT_EQ(alone.getGenInfoByte(), 0);
}

TEST(PlanCoreDefaults, PageSettingsOfAFloorWithoutPlanWideDefaultsThrow)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    EXPECT_THROW(floor.getPrinterSetupInfo(), ArtException);
    EXPECT_THROW(floor.getSheetSetup(), ArtException);
    EXPECT_THROW(floor.getLayerObject(), ArtException);
}

// ---- the legacy per-floor defaults -------------------------------------------------------------------

TEST(PlanCoreLegacyDefaults, LegacyColourIsYellowOutsideTheTableOrWithoutARecord)
{
    const rgbColor yellow(255, 255, 0);
    plan floor(nullptr);
    EXPECT_EQ(floor.getLegacyDefaultsIfAny(), nullptr);
    for (int32_t index : {0, 39, 40, 65535, -1})
        EXPECT_FALSE(floor.getLegacyColor(index).rgbDiffers(yellow)) << index;

    legacyFloorDefaults& record = floor.getLegacyDefaults();
    record.setColor(0, rgbColor(1, 2, 3));
    record.setColor(39, rgbColor(4, 5, 6));
    EXPECT_FALSE(floor.getLegacyColor(0).rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_FALSE(floor.getPaletteColor(39).rgbDiffers(rgbColor(4, 5, 6)));
    for (int32_t index : {40, 65535, -1})
        EXPECT_FALSE(floor.getLegacyColor(index).rgbDiffers(yellow)) << index;
}

TEST(PlanCoreLegacyDefaults, ScaleByteWithoutARecordFollowsTheUnits)
{
    {
        DraftUnitsScope units(false);
        plan floor(nullptr);
        EXPECT_EQ(floor.getLegacyScaleByte(), 56);
    }
    {
        DraftUnitsScope units(true);
        plan floor(nullptr);
        EXPECT_EQ(floor.getLegacyScaleByte(), 88);
        floor.setLegacyScaleByte(12);
        ASSERT_NE(floor.getLegacyDefaultsIfAny(), nullptr);
        EXPECT_EQ(floor.getLegacyScaleByte(), 12);
    }
}

TEST(PlanCoreLegacyDefaults, NewRecordHoldsTheDefaultsOfTheUnits)
{
    DraftUnitsScope units(false);
    legacyFloorDefaults record;
    EXPECT_EQ(record.formatByte, 7);
    EXPECT_EQ(record.scaleByte, 56);
    EXPECT_EQ(record.legacyShorts, (std::array<int16_t, 3>{0, 0, 1}));
    EXPECT_EQ(record.legacyLength, 7.5);
    EXPECT_EQ(record.legacyCount, 10);
    EXPECT_EQ(record.lengths, (std::array<int16_t, 7>{12, 18, 16, 24, 192, 38, 18}));
    EXPECT_EQ(record.doubledUnit, 32);
    EXPECT_EQ(record.legacyByte, 16);
    EXPECT_EQ(record.legacyShort, 32);
    EXPECT_EQ(record.wallProximity, 5.5);
    EXPECT_EQ(record.dimensionValue, 80);
    EXPECT_EQ(record.dimensionLength, 80);
    EXPECT_EQ(legacyDefaultWallProximity, 5.5);
    EXPECT_EQ(record.getFoundationDefaults(), nullptr);
    EXPECT_EQ(record.getCabinetDefaults(), nullptr);
}

TEST(PlanCoreLegacyDefaults, TablesReportIndexesOutOfRangeAndAnswerEntryZero)
{
    qvtest::DiagnosticsCapture capture;
    legacyFloorDefaults record;
    record.setLayerByteA(0, 5);
    record.setLayerByteA(31, 6);
    record.setLayerByteA(32, 7);
    EXPECT_EQ(record.getLayerByteA(31), 6);
    EXPECT_EQ(record.getLayerByteA(32), 5);
    EXPECT_EQ(record.getLayerByteB(-1), record.getLayerByteB(0));
    EXPECT_EQ(capture.assertions("layer >= 0 && layer < kNumLegacyLayers"), 3u);
    EXPECT_EQ(record.getDefaultColorByte(32), record.getDefaultColorByte(0));
    EXPECT_EQ(capture.assertions("index >= 0 && index < kNumLegacyDefaultColors"), 1u);
    record.setColor(0, rgbColor(9, 8, 7));
    EXPECT_FALSE(record.getColor(40).rgbDiffers(rgbColor(9, 8, 7)));
    EXPECT_EQ(capture.assertions("index >= 0 && index < kNumLegacyColors"), 1u);
}

TEST(PlanCoreLegacyDefaults, TablesAreReadByteByByte)
{
    memoryBufferIOStream data;
    for (int i = 0; i < 32; ++i)
        data.write1(static_cast<uint8_t>(i + 100));
    for (int i = 0; i < 40; ++i)
        data.write1(static_cast<uint8_t>(i)).write1(static_cast<uint8_t>(i + 1)).write1(static_cast<uint8_t>(i + 2));
    const std::vector<unsigned char> bytes = data.getData();
    memoryBufferIOStream stream(900);
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));

    legacyFloorDefaults record;
    record.readLayerTableC(stream);
    record.readColourTable(stream);
    EXPECT_EQ(stream.tell(), 32 + 120);
    EXPECT_EQ(record.getLayerByteC(0), 100);
    EXPECT_EQ(record.getLayerByteC(31), 131);
    EXPECT_FALSE(record.getColor(39).rgbDiffers(rgbColor(39, 40, 41)));
}

TEST(PlanCoreLegacyDefaults, ElectricalDefaultsAreHandedOverOnce)
{
    qvtest::DiagnosticsCapture capture;
    legacyFloorDefaults record;
    record.setElectricalDefaults(std::make_unique<Loose>(267));
    std::unique_ptr<lobject> taken = record.takeElectricalDefaults();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(record.getElectricalDefaults(), nullptr);
    EXPECT_EQ(record.takeElectricalDefaults(), nullptr);
    EXPECT_EQ(capture.assertions("lpiServiceMap != NULL"), 1u);
}

TEST(PlanCoreLegacyDefaults, ReadingAPlanGivesItARecord)
{
    DefaultsDocument document;
    plan floor(&document);
    EXPECT_EQ(floor.getLegacyDefaultsIfAny(), nullptr);
    memoryBufferIOStream data;
    floor.basePlan::write(data);
    const std::vector<unsigned char> bytes = data.getData();
    memoryBufferIOStream stream;
    stream.setDocument(&document);
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    plan copy(&document);
    copy.basePlan::read(stream);
    EXPECT_NE(copy.getLegacyDefaultsIfAny(), nullptr);
}

TEST(PlanCoreBasePlan, CopyKeepsTheDocumentButNotTheRecordOrPendingActions)
{
    DefaultsDocument document;
    SheetPlan original(&document);
    original.setFlag1(true);
    original.getLegacyDefaults();
    original.addPendingAction([] {});
    SheetPlan copy(original);
    EXPECT_EQ(copy.getDocPtr(), &document);
    EXPECT_NE(copy.getID(), original.getID());
    EXPECT_EQ(copy.getPlanFlags(), 0);
    EXPECT_EQ(copy.getLegacyDefaultsIfAny(), nullptr);
    EXPECT_EQ(copy.getPendingActionCount(), 0u);
}

// ---- floor heights --------------------------------------------------------------------------------

namespace
{
class StackDocument : public Document
{
public:
    plan* getFloorPlan(int16_t number) const override
    {
        for (plan* floor : floors) {
            if (floor->getFloorNumber() == number)
                return floor;
        }
        return nullptr;
    }
    genPlanInfo* getGenInfo() const override { return nullptr; }
    std::vector<plan*> floors;
};

using qvtest::stopsAt;
} // namespace

TEST(PlanCoreHeights, StoredFractionsBecomeLengths)
{
    DraftUnitsScope units(false);
    plan floor(nullptr);
    roomParam& params = floor.getRoomParams();
    params.floorElevation = 1536;
    params.ceilingHeight = 1744;
    EXPECT_EQ(floor.getRoomParamHeight(), 96.0);
    EXPECT_EQ(floor.getCeilingElevation(), 205.0);
    floor.setCeilingElevation(200.5);
    EXPECT_EQ(params.ceilingHeight, 1672);
    EXPECT_EQ(floor.getCeilingElevation(), 200.5);

    DraftUnitsScope metric(true);
    EXPECT_DOUBLE_EQ(floor.getRoomParamHeight(), 153.6);
}

TEST(PlanCoreHeights, FloorWithoutRoomParametersThrows)
{
    plan floor(nullptr);
    floor.setRoomParams(nullptr);
    EXPECT_THROW(floor.getRoomParams(), ArtException);
    EXPECT_THROW(floor.getRoomParamHeight(), ArtException);
    EXPECT_THROW(floor.setCeilingElevation(10.0), ArtException);
    std::set<int16_t> materials;
    floor.collectRoomParamMaterials(materials);
    EXPECT_TRUE(materials.empty());
}

TEST(PlanCoreHeights, GroundFloorKeepsItsCeilingWhenItsBaseMoves)
{
    DraftUnitsScope units(false);
    plan floor(nullptr);
    floor.setFloorNumber(0);
    roomParam& params = floor.getRoomParams();
    params.ceilingHeight = 1536;
    params.thirdHeight = 160;
    EXPECT_EQ(floor.changeFloorElevation(12.0), 0) << "no document: nothing to restack";
    EXPECT_EQ(params.floorElevation, 192);
    EXPECT_EQ(floor.getCeilingElevation(), 96.0);
    EXPECT_EQ(params.thirdHeight, 352);
}

TEST(PlanCoreHeights, ChangesAreCarriedToTheNeighbouringFloors)
{
    DraftUnitsScope units(false);
    StackDocument document;
    plan ground(&document), first(&document);
    ground.setFloorNumber(0);
    first.setFloorNumber(1);
    document.floors = {&ground, &first};
    ground.getRoomParams().ceilingHeight = 1536;
    first.getRoomParams().floorElevation = 1536;
    first.getRoomParams().ceilingHeight = 1536;
    first.getRoomParams().thirdHeight = 32;

    // Raising floor 1's base by 2 raises floor 0's ceiling with it.
    EXPECT_EQ(stopsAt([&] { first.changeFloorElevation(98.0); }), "");
    // The restack then puts floor 1 back on the ground; the room heights
    // follow next.
    EXPECT_EQ(first.getRoomParams().floorElevation, 0);
    EXPECT_EQ(ground.getCeilingElevation(), 98.0);
    EXPECT_EQ(ground.getRoomParams().thirdHeight, 64) << "floor 1's third height moved by the change";

    // Raising floor 0's ceiling by 2 more lifts floor 1's base.
    EXPECT_EQ(stopsAt([&] { ground.changeCeilingElevation(100.0); }), "room::roomsOf");
    EXPECT_EQ(ground.getCeilingElevation(), 100.0);
    EXPECT_EQ(first.getRoomParams().floorElevation, 0);
    EXPECT_EQ(ground.getRoomParams().thirdHeight, 96);

    // The top floor changes no other floor.
    EXPECT_EQ(stopsAt([&] { first.changeCeilingElevation(300.0); }), "");
    EXPECT_EQ(ground.getCeilingElevation(), 100.0);
    EXPECT_EQ(first.getCeilingElevation(), 300.0);
}

TEST(PlanCoreHeights, MaterialsOfTheRoomParametersAreCollected)
{
    plan floor(nullptr);
    roomParam& params = floor.getRoomParams();
    int16_t next = 1;
    for (size_t index = 0; index < 3; ++index)
        params.ceilingMaterials[index] = next++;
    params.ceilingMaterials[3] = 998; // the ceiling structure type is no material
    for (int32_t category = 0; category < roomParam::numMATCATEGORY; ++category) {
        for (int16_t& index : params.categoryMaterials[static_cast<size_t>(category)])
            index = next++;
        auto& row = params.floorTypeMaterials[static_cast<size_t>(category)];
        for (int32_t type = 0; type < roomParam::usedFloorTypes; ++type)
            row[static_cast<size_t>(type)] = next++;
        row[5] = 999; // room for a sixth type that is not used
    }
    std::set<int16_t> materials{-5};
    floor.collectRoomParamMaterials(materials);
    EXPECT_EQ(materials.size(), 32u) << "31 indexes and the one already there";
    EXPECT_EQ(materials.count(999), 0u);
    EXPECT_EQ(materials.count(998), 0u);
    EXPECT_EQ(*materials.rbegin(), 31);
}

TEST(PlanCoreHeights, NewFloorTakesTheSettingsOfItsModel)
{
    qvtest::DiagnosticsCapture capture;
    plan model(nullptr), added(nullptr);
    model.setFloorValue(44);
    model.getRoomParams().ceilingHeight = 1500;
    model.getRoomParams().thirdHeight = 7;
    model.getRoomParams().flags = 0x11;
    added.getRoomParams().flags = 0x22;
    added.getRoomParams().thirdHeight = 9;
    added.setFloorFlags(0x2);
    added.copyFloorSettings(&model);
    EXPECT_EQ(added.getFloorValue(), 44);
    EXPECT_EQ(added.getRoomParams().ceilingHeight, 1500);
    EXPECT_EQ(added.getRoomParams().flags, 0x22u) << "the floor keeps its own flag word";
    EXPECT_EQ(added.getRoomParams().thirdHeight, 9) << "and, at index 0, its third height";
    EXPECT_NE(added.getRoomParamsIfAny(), model.getRoomParamsIfAny());

    added.copyFloorSettings(nullptr);
    EXPECT_EQ(capture.assertions("oldPlan != NULL"), 1u);
    model.setRoomParams(nullptr);
    added.copyFloorSettings(&model);
    EXPECT_EQ(capture.assertions("oldPlan->roomPar != NULL"), 1u);
}

// ---- views, roof parameters, wall proximity, terrain ------------------------------------------

TEST(PlanCoreViews, ADestroyedPlanLeavesNoViewPointingAtIt)
{
    auto floor = std::make_unique<plan>(nullptr);
    plan other(nullptr);
    VadreView& shows = getView(3);
    VadreView& showsOther = getView(4);
    shows.setPlan(floor.get());
    showsOther.setPlan(&other);
    floor.reset();
    EXPECT_EQ(shows.getBasePlanPtr(), nullptr);
    EXPECT_EQ(showsOther.getBasePlanPtr(), &other) << "views of other plans keep theirs";
    showsOther.setPlan(nullptr);
}

TEST(PlanCoreViews, TheOpenPlanViewIsTheFirstLivePlanViewOfTheDocument)
{
    auto document = std::make_shared<DefaultsDocument>();
    DefaultsDocument otherDocument;
    plan floor(document.get());
    plan foreign(&otherDocument);
    EXPECT_EQ(floor.findOpenPlanView(), nullptr);
    EXPECT_NO_THROW(floor.showInPlanView()) << "nothing happens without a plan view";

    struct Setup {
        int slot;
        bool live;
        int32_t type;
        basePlan* shown;
    };
    const Setup setups[] = {{1, false, vwPLAN, &floor},    // no window
                            {2, true, kView3D, &floor},    // not a plan view
                            {5, true, vwPLAN, nullptr},    // no plan
                            {6, true, vwPLAN, &foreign},   // another document's plan
                            {7, true, vwPLAN, &floor}};
    for (const Setup& setup : setups) {
        VadreView& view = getView(setup.slot);
        view.mDocument = setup.shown == &foreign ? nullptr : document;
        view.setDetached(setup.live);
        view.setType(setup.type);
        view.setPlan(setup.shown);
    }
    getView(6).mDocument = std::shared_ptr<Document>(&otherDocument, [](Document*) {});
    EXPECT_EQ(floor.findOpenPlanView(), &getView(7));
    for (const Setup& setup : setups) {
        VadreView& view = getView(setup.slot);
        view.setPlan(nullptr);
        view.setDetached(false);
        view.setType(kViewNone);
        view.mDocument.reset();
    }
}

TEST(PlanCoreRoofParameters, KeptUntilThePlanWideDefaultsArriveThenHandedOver)
{
    int deletions = 0;
    Document document;
    ASSERT_EQ(document.getGenInfo(), nullptr);
    plan floor(&document);
    auto* roof = new CountedObject(&deletions, 211);
    floor.setRoofParms(roof);
    EXPECT_EQ(floor.getRoofParms(), roof);
    EXPECT_EQ(floor.getPendingRoofParms(), roof);

    auto* info = new genPlanInfo(&document);
    floor.installGenInfo(info);
    EXPECT_EQ(document.getGenInfo(), info);
    EXPECT_EQ(info->roofDefaults, roof);
    EXPECT_EQ(floor.getPendingRoofParms(), nullptr);
    EXPECT_EQ(floor.getRoofParms(), roof);

    // With plan-wide defaults new parameters replace the held ones.
    auto* newer = new CountedObject(&deletions, 211);
    floor.setRoofParms(newer);
    EXPECT_EQ(info->roofDefaults, newer);
    EXPECT_EQ(deletions, 1);

    // A plan without a document reports and keeps nothing.
    qvtest::DiagnosticsCapture capture;
    plan alone(nullptr);
    alone.setRoofParms(new CountedObject(&deletions, 211));
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(alone.getRoofParms(), nullptr);
    EXPECT_EQ(assertionsWith(capture, "docPtr != NULL"), 1u);
}

TEST(PlanCoreDefaults, WallProximityTerrainAndCalloutsThroughThePlanWideDefaults)
{
    const double processWide = legacyDefaultWallProximity;
    DefaultsDocument document;
    plan floor(&document);
    floor.setFloorNumber(2);
    floor.setWallProximity(7.75);
    EXPECT_EQ(floor.getWallProximity(), 7.75);
    EXPECT_EQ(document.info->wallProximity, 7.75);
    EXPECT_EQ(legacyDefaultWallProximity, 7.75) << "the wall searches see it too";
    legacyDefaultWallProximity = processWide;

    EXPECT_EQ(floor.getTerrain(), nullptr);
    EXPECT_EQ(floor.getTerrainFloor(), 1) << "no terrain";
    bool found = true;
    EXPECT_EQ(floor.getTerrainElevation(Location(1, 2), &found), 0.0);
    EXPECT_FALSE(found);
    Loose ground(95);
    document.info->terrain = &ground;
    EXPECT_EQ(floor.getTerrain(), &ground);
    EXPECT_EQ(floor.getOwnTerrain(), nullptr) << "the terrain lies on no floor";
    EXPECT_EQ(floor.getTerrainFloor(), 1);
    document.info->terrain = nullptr;

    Loose notADormer(64);
    document.info->setDefaultObject(31, new dormerBox());
    EXPECT_NE(floor.getDefaultDormer(), nullptr);
    document.info->setDefaultObject(31, new Loose(77));
    EXPECT_EQ(floor.getDefaultDormer(), nullptr) << "only a dormer answers";

    plan alone(nullptr);
    alone.setWallProximity(3.0);
    EXPECT_EQ(alone.getWallProximity(), 0.0);
    EXPECT_EQ(legacyDefaultWallProximity, processWide);
    EXPECT_EQ(alone.getCalloutDefaultValue(), 256);
    EXPECT_EQ(alone.getCalloutDefaultFlag(), 0);
}

TEST(PlanCoreHeights, NewFloorTakesThePictureFrameOfItsModel)
{
    DefaultsDocument document;
    plan model(&document);
    plan added(&document);
    pictframe frame(model.getCadPtr()->getFrame());
    ASSERT_TRUE(frame.setFromCorners(Location(0, 0), Location(120, 80)));
    model.getCadPtr()->setFrame(frame);
    added.copyFloorSettings(&model);
    std::vector<Location> corners;
    added.getCadPtr()->getFrame().getCornerPoints(corners);
    std::vector<Location> expected;
    frame.getCornerPoints(expected);
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_DOUBLE_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(corners[i].y, expected[i].y) << i;
    }
    bool farCorner = false;
    for (const Location& corner : corners)
        farCorner = farCorner || (std::abs(corner.x - 120.0) < 1e-9 && std::abs(corner.y - 80.0) < 1e-9);
    EXPECT_TRUE(farCorner) << "the model's 120 by 80 frame";
}
