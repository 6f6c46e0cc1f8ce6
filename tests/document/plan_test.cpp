#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
using Bytes = std::vector<unsigned char>;

constexpr int32_t codeRecordDamaged = 272030113;

// A plan object that keeps a tag and counts its living instances.
class PlanItem : public lobject
{
public:
    static inline int alive = 0;
    static inline int16_t itemType = 0;

    PlanItem() { ++alive; }
    explicit PlanItem(int32_t tag) : mTag(tag) { ++alive; }
    ~PlanItem() override { --alive; }

    int16_t which() const override { return itemType; }
    baseIOStream& write(baseIOStream& stream) const override { return stream.write4(mTag); }
    baseIOStream& read(baseIOStream& stream) override { return stream.read4(mTag); }

    int32_t mTag = 0;
};

// The floor's picture stands in for the drafting subsystem's: a marker and
// a value, so that the plan's body can be followed around it.
class MarkerPicture : public picture
{
public:
    static constexpr int32_t marker = 0x54434950; // "PICT"

    explicit MarkerPicture(basePlan* owner, int32_t value = 0) : picture(owner), mValue(value) {}

    baseIOStream& write(baseIOStream& stream) const override { return stream.write4(marker).write4(mValue); }
    baseIOStream& read(baseIOStream& stream) override
    {
        int32_t mark = 0;
        stream.read4(mark);
        if (mark != marker)
            throw baseIOStream::badData;
        return stream.read4(mValue);
    }

    int32_t mValue;
};

int16_t freeTypeId()
{
    for (const ObjectFactory::TypeInfo& info : ObjectFactory::knownTypes()) {
        if (!info.needsDocument && !ObjectFactory::isRegistered(info.type) && info.type > 0)
            return info.type;
    }
    return 0;
}

std::unique_ptr<plan> newPlan(int32_t pictureValue = 0)
{
    auto floor = std::make_unique<plan>(nullptr);
    floor->setPicture(std::make_unique<MarkerPicture>(floor.get(), pictureValue));
    floor->setRoomsState(0);
    // The room parameters' own record is written by the rooms code: these
    // bodies are built without them.
    floor->setRoomParams(nullptr);
    return floor;
}

int32_t pictureValue(const plan& floor)
{
    auto* marker = dynamic_cast<MarkerPicture*>(floor.getCadPtr());
    return marker != nullptr ? marker->mValue : -1;
}

Bytes bodyOf(const plan& floor)
{
    memoryBufferIOStream stream;
    floor.write(stream);
    return stream.getData();
}

// Appends little-endian values, so that expected bodies read like the
// format.
struct ByteWriter
{
    Bytes out;
    ByteWriter& u8(int value)
    {
        out.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    ByteWriter& i16(int value)
    {
        const uint16_t v = static_cast<uint16_t>(value);
        return u8(v & 0xff).u8(v >> 8);
    }
    ByteWriter& i32(int64_t value)
    {
        const uint32_t v = static_cast<uint32_t>(value);
        return i16(static_cast<int>(v & 0xffff)).i16(static_cast<int>(v >> 16));
    }
    ByteWriter& f64(double value)
    {
        unsigned char raw[8];
        std::memcpy(raw, &value, 8);
        for (unsigned char c : raw)
            u8(c);
        return *this;
    }
    // An empty list of any form.
    ByteWriter& empty() { return i32(0); }
    ByteWriter& item(int16_t type, int32_t tag) { return i16(0xABCD).i16(type).i32(tag); }
    ByteWriter& nullRecord() { return i16(0xABCD).i16(-1); }
};

class PlanBodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlanItem::itemType = freeTypeId();
        ASSERT_NE(PlanItem::itemType, 0);
        mRegistration = std::make_unique<ObjectFactory::ScopedRegistration>(PlanItem::itemType,
                                                                            &ObjectFactory::construct<PlanItem>);
        mAliveAtStart = PlanItem::alive;
    }
    void TearDown() override
    {
        mRegistration.reset();
        EXPECT_EQ(PlanItem::alive, mAliveAtStart) << "plan objects leaked or deleted twice";
    }

    // Reads a body of the version into a new floor.
    std::unique_ptr<plan> readBody(const Bytes& body, int32_t version, int64_t* endPosition = nullptr)
    {
        memoryBufferIOStream stream(version, baseIOStream::streamUpdate);
        stream.assign(body.data(), static_cast<uint32_t>(body.size()));
        auto floor = newPlan(-1);
        floor->read(stream);
        if (endPosition != nullptr)
            *endPosition = stream.tell();
        return floor;
    }

    // A floor with objects in every list the test classes can fill.
    std::unique_ptr<plan> populatedPlan()
    {
        auto floor = newPlan(99);
        floor->setFloorValue(0x11223344);
        floor->setRoomsState(-2);
        floor->setFloorFlags(0x0102);
        floor->setNextCadPlanId(7);
        floor->setRoomBoxDisplay(0);
        floor->getPlanObjects().setAt(0, new PlanItem(10));
        floor->getPlanObjects().setAt(2, new PlanItem(12));
        floor->getWallCorners().setAt(1, new PlanItem(21));
        floor->getLinkedObjects().push_back(new PlanItem(30));
        floor->getLinkedObjects().push_back(new PlanItem(31));
        floor->getElectricals().push_back(nullptr);
        floor->getDimensionLines().push_back(nullptr);
        return floor;
    }

    // The damaged-record reports (272030113) since the capture began.
    size_t damagedReports() const
    {
        size_t n = 0;
        for (const MessageRecord& record : mCapture.records()) {
            if (record.mCode == codeRecordDamaged)
                ++n;
        }
        return n;
    }

    std::unique_ptr<ObjectFactory::ScopedRegistration> mRegistration;
    int mAliveAtStart = 0;
    qvtest::DiagnosticsCapture mCapture;
};

// Sees the floor as the stream's plan and current plan.
struct Probe : public lobject
{
    static inline plan* seenPlan = nullptr;
    static inline basePlan* seenCurrent = nullptr;
    int16_t which() const override { return PlanItem::itemType; }
    baseIOStream& read(baseIOStream& stream) override
    {
        seenPlan = stream.getPlan();
        seenCurrent = stream.getCurrentPlan();
        return stream;
    }
};

// Ends the whole read.
struct Aborting : public lobject
{
    int16_t which() const override { return PlanItem::itemType; }
    baseIOStream& read(baseIOStream&) override { throw baseIOStream::abortRead; }
};

int32_t tagAt(lobject* object)
{
    auto* item = dynamic_cast<PlanItem*>(object);
    return item != nullptr ? item->mTag : -1;
}
} // namespace

// ---- the current form ----------------------------------------------------------------------

TEST_F(PlanBodyTest, EmptyFloorWritesEveryListEmptyInOrder)
{
    auto floor = newPlan(5);
    floor->setFloorValue(0x11223344);
    floor->setRoomsState(-2);
    floor->setFloorFlags(0x0102);
    floor->setNextCadPlanId(7);
    const Bytes body = bodyOf(*floor);

    ByteWriter expected;
    expected.i32(-1)          // identity: none
        .i32(7)               // next CAD plan number
        .i32(0x11223344)      // floor value
        .u8(0xFE)             // rooms state, one signed byte
        .i16(0x0102)          // floor flags
        .i32(0)               // stored cameras
        .u8(0)                // the zero byte
        .empty()              // vertex table
        .u8(0)                // no room parameters
        .empty()              // walls
        .empty()              // cabinets
        .empty()              // plan objects
        .empty()              // linked objects
        .empty()              // billboards
        .empty()              // platforms
        .empty()              // wall corners
        .empty()              // CAD plans
        .empty()              // CAD details
        .empty()              // electrical objects
        .i32(MarkerPicture::marker)
        .i32(5)               // the picture's body
        .empty()              // dimension lines
        .u8(1)                // room-box display
        .empty();             // free objects
    EXPECT_EQ(body, expected.out);
}

TEST_F(PlanBodyTest, EmptyFloorRoundTripsByteForByteInMemoryAndFile)
{
    auto floor = newPlan(5);
    floor->setFloorValue(-7);
    floor->setRoomsState(-2);
    floor->setFloorFlags(3);
    floor->setRoomBoxDisplay(0);
    const Bytes body = bodyOf(*floor);

    int64_t end = 0;
    auto copy = readBody(body, baseIOStream::currentVersion, &end);
    EXPECT_EQ(end, static_cast<int64_t>(body.size()));
    EXPECT_EQ(copy->getFloorValue(), -7);
    EXPECT_EQ(copy->getRoomsState(), -2) << "the rooms state byte is sign-extended";
    EXPECT_EQ(copy->getFloorFlags(), 3);
    EXPECT_EQ(copy->getRoomBoxDisplay(), 0);
    EXPECT_EQ(pictureValue(*copy), 5);
    EXPECT_EQ(bodyOf(*copy), body);

    // The same through a file: the nested records carry lengths there, the
    // floor's own values do not change.
    const std::filesystem::path path = qvtest::freshFolder("PlanBodyFile") / "floor.bin";
    {
        fileIOStream out(path.string(), baseIOStream::currentVersion, baseIOStream::streamWrite);
        floor->write(out);
        out.close();
    }
    fileIOStream in(path.string(), baseIOStream::currentVersion, baseIOStream::streamRead);
    auto fromFile = newPlan(-1);
    fromFile->read(in);
    EXPECT_EQ(in.tell(), in.size());
    EXPECT_EQ(bodyOf(*fromFile), body);
}

TEST_F(PlanBodyTest, NestedObjectsRoundTripWithTheirSlotsAndOrder)
{
    auto floor = populatedPlan();
    const Bytes body = bodyOf(*floor);

    auto copy = readBody(body, baseIOStream::currentVersion);
    SparsePtrArray<lobject*>& objects = copy->getPlanObjects();
    ASSERT_EQ(objects.count(), 3);
    EXPECT_EQ(tagAt(objects.at(0)), 10);
    EXPECT_EQ(objects.at(1), nullptr) << "an empty slot stays empty";
    EXPECT_EQ(tagAt(objects.at(2)), 12);
    ASSERT_EQ(copy->getWallCorners().count(), 2);
    EXPECT_EQ(copy->getWallCorners().at(0), nullptr);
    EXPECT_EQ(tagAt(copy->getWallCorners().at(1)), 21);
    ASSERT_EQ(copy->getLinkedObjects().size(), 2u);
    EXPECT_EQ(tagAt(copy->getLinkedObjects().front()), 30);
    EXPECT_EQ(tagAt(copy->getLinkedObjects().back()), 31);
    // Null entries of a list with presence bytes are kept, except among
    // the dimension lines.
    ASSERT_EQ(copy->getElectricals().size(), 1u);
    EXPECT_EQ(copy->getElectricals().front(), nullptr);
    EXPECT_TRUE(copy->getDimensionLines().empty());
    EXPECT_EQ(copy->getNextCadPlanId(), 7);
    EXPECT_EQ(pictureValue(*copy), 99);

    // Written again, the only difference is the dropped dimension line:
    // a count of 1 with one absent entry becomes an empty list.
    auto again = populatedPlan();
    again->getDimensionLines().clear();
    EXPECT_EQ(bodyOf(*copy), bodyOf(*again));
}

TEST_F(PlanBodyTest, ContextOfTheStreamIsTheFloorsWhileReadingAndRestoredAfter)
{
    auto floor = newPlan();
    floor->getPlanObjects().setAt(0, new PlanItem(1));
    const Bytes body = bodyOf(*floor);

    ObjectFactory::ScopedRegistration probe(PlanItem::itemType, &ObjectFactory::construct<Probe>);
    memoryBufferIOStream stream;
    stream.assign(body.data(), static_cast<uint32_t>(body.size()));
    auto copy = newPlan();
    copy->read(stream);
    EXPECT_EQ(Probe::seenPlan, copy.get());
    EXPECT_EQ(Probe::seenCurrent, copy.get());
    EXPECT_EQ(stream.getPlan(), nullptr);
    EXPECT_EQ(stream.getCurrentPlan(), nullptr);
}

TEST_F(PlanBodyTest, ObjectOfTheWrongClassIsReportedAndLeftOut)
{
    // A plan item where a free object is expected.
    ByteWriter body;
    body.i32(-1).i32(1).i32(0).u8(0).i16(0).i32(0).u8(0).empty().u8(0);
    for (int list = 0; list < 10; ++list)
        body.empty();
    body.i32(MarkerPicture::marker).i32(0).empty().u8(1);
    body.i32(1).u8(1).item(PlanItem::itemType, 4);

    auto floor = readBody(body.out, baseIOStream::currentVersion);
    EXPECT_EQ(mCapture.assertions("tobj != NULL"), 1u);
    for (const FreePlanObject* object : floor->getFreeObjects())
        EXPECT_EQ(object, nullptr) << "no object of another class is taken";
}

// ---- older forms ------------------------------------------------------------------------

namespace
{
// The body of an empty floor as the given version wrote it.
Bytes olderBody(int32_t v, int32_t extraValues = 0, int32_t storedCount = -1)
{
    ByteWriter b;
    if (v >= 1062)
        b.i32(-1);
    if (v >= 1483)
        b.i32(3);
    b.i32(0x01020304).u8(0).i16(9);
    b.i32(0).u8(0);                // cameras, zero byte
    b.empty();                     // vertex table
    if (v <= 973)
        b.u8(0);                   // no plan-wide defaults record
    b.u8(0);                       // room parameters
    b.empty().empty().empty();     // walls, cabinets, plan objects
    b.empty();                     // linked objects
    b.empty();                     // billboards
    b.empty().empty();             // platforms, wall corners
    b.empty();                     // CAD plans
    if (v >= 1439)
        b.empty();                 // CAD details
    if (v >= 1319)
        b.empty();
    else
        b.nullRecord();            // the electrical collection
    b.i32(MarkerPicture::marker).i32(8);
    b.empty();                     // dimension lines
    if (v >= 1024)
        b.u8(0);
    if (v == 1303) {
        b.i32(storedCount >= 0 ? storedCount : extraValues);
        for (int32_t i = 0; i < extraValues; ++i)
            b.f64(i + 0.5);
    }
    if (v >= 1304)
        b.empty();
    return b.out;
}
} // namespace

TEST_F(PlanBodyTest, EveryVersionFormIsReadToItsEnd)
{
    // Below 1093 the electrical objects have a reader of their own (below).
    const int32_t versions[] = {1537, 1483, 1482, 1465, 1464, 1460, 1459, 1439,
                                1438, 1319, 1318, 1304, 1303, 1093};
    for (int32_t v : versions) {
        SCOPED_TRACE(v);
        const Bytes body = olderBody(v, v == 1303 ? 3 : 0);
        int64_t end = 0;
        auto floor = readBody(body, v, &end);
        EXPECT_EQ(end, static_cast<int64_t>(body.size()));
        EXPECT_EQ(floor->getFloorValue(), 0x01020304);
        EXPECT_EQ(floor->getFloorFlags(), 9);
        EXPECT_EQ(floor->getNextCadPlanId(), v >= 1483 ? 3 : 1);
        EXPECT_EQ(floor->getRoomBoxDisplay(), 0);
        EXPECT_EQ(pictureValue(*floor), 8);
    }
    EXPECT_EQ(damagedReports(), 0u);
}

TEST_F(PlanBodyTest, VersionsWithoutTheirReaderStopAtTheMissingPiece)
{
    // Before 1093 the electrical objects have a reader of their own, and
    // before 963 the floor carries the defaults of its time.
    auto failsWith = [&](int32_t v, const std::string& name) {
        Bytes body = olderBody(1093);
        try {
            readBody(body, v);
        } catch (const NotBuiltError& error) {
            return error.name() == name;
        }
        return false;
    };
    EXPECT_TRUE(failsWith(1092, "ElectricalUtil::readCollection"));
    // Before 963 the floor's header of its time comes first: a later body
    // read as one of these versions is refused, never read past its end.
    for (int32_t v : {962, 900}) {
        Bytes body = olderBody(1093);
        EXPECT_ANY_THROW(readBody(body, v)) << v;
    }
}

TEST_F(PlanBodyTest, DamagedExtraListIsReportedAndTheFloorKeepsWhatWasRead)
{
    // Version 1303's extra list with a count far beyond the data.
    const Bytes body = olderBody(1303, 0, 1000000);

    auto floor = readBody(body, 1303);
    EXPECT_EQ(pictureValue(*floor), 8) << "the picture before the damage was read";
    EXPECT_EQ(damagedReports(), 1u);
}

// ---- damaged bodies -----------------------------------------------------------------------

TEST_F(PlanBodyTest, TruncatedBodyRaisesOrReportsAndLeaksNothing)
{
    auto floor = populatedPlan();
    const Bytes body = bodyOf(*floor);
    // The floor's own values end after the identity, the owner's number,
    // the value, the state, the flags, the camera count and the zero byte.
    const size_t headerEnd = 4 + 4 + 4 + 1 + 2 + 4 + 1;

    for (size_t cut = 0; cut < body.size(); ++cut) {
        SCOPED_TRACE(cut);
        mCapture.clear();
        const Bytes part(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::optional<int> code =
            streamtest::thrownCode([&] { readBody(part, baseIOStream::currentVersion); });
        if (cut < headerEnd) {
            EXPECT_EQ(code, std::optional<int>(baseIOStream::endOfData));
        } else {
            // Inside the lists the damage is reported and reading stops.
            EXPECT_EQ(code, std::nullopt);
            EXPECT_GE(damagedReports(), 1u);
        }
    }
}

TEST_F(PlanBodyTest, AbortReadEndsTheWholeRead)
{
    auto floor = newPlan();
    floor->getPlanObjects().setAt(0, new PlanItem(1));
    const Bytes body = bodyOf(*floor);

    ObjectFactory::ScopedRegistration aborting(PlanItem::itemType, &ObjectFactory::construct<Aborting>);
    EXPECT_EQ(streamtest::thrownCode([&] { readBody(body, baseIOStream::currentVersion); }),
              std::optional<int>(baseIOStream::abortRead));
}

TEST_F(PlanBodyTest, FloorRecordNeedsItsDocument)
{
    const ObjectFactory::Constructor previous = ObjectFactory::registeredConstructor(plan::typeId);
    registerPlanTypes();
    EXPECT_TRUE(ObjectFactory::isRegistered(plan::typeId));
    memoryBufferIOStream stream;
    ByteWriter record;
    record.i16(0xABCD).i16(plan::typeId);
    stream.assign(record.out.data(), static_cast<uint32_t>(record.out.size()));
    EXPECT_EQ(streamtest::thrownCode([&] { deleteReadObject(readObject(stream, true)); }),
              std::optional<int>(baseIOStream::badData));
    ObjectFactory::registerObjectType(plan::typeId, previous);
}

// ---- writing brings the floor's derived state up to date ------------------------------------

TEST_F(PlanBodyTest, WritingNumbersTheElectricalObjectsWithoutANumber)
{
    auto floor = newPlan();
    auto* first = new Electrical(nullptr);
    auto* numbered = new Electrical(nullptr);
    auto* last = new Electrical(nullptr);
    numbered->setNumber(5);
    floor->getElectricals() = {first, numbered, last};

    memoryBufferIOStream stream;
    // The electrical objects' own records belong to their subsystem.
    EXPECT_THROW(floor->write(stream), NotBuiltError);
    EXPECT_EQ(first->getNumber(), 6);
    EXPECT_EQ(numbered->getNumber(), 5);
    EXPECT_EQ(last->getNumber(), 7);
}

TEST_F(PlanBodyTest, ReadingReplacesWhatTheFloorHeld)
{
    auto source = populatedPlan();
    const Bytes body = bodyOf(*source);
    auto floor = newPlan();
    floor->getPlanObjects().setAt(5, new PlanItem(50));
    floor->getLinkedObjects().push_back(new PlanItem(51));
    memoryBufferIOStream stream;
    stream.assign(body.data(), static_cast<uint32_t>(body.size()));
    floor->read(stream);
    EXPECT_EQ(floor->getPlanObjects().count(), 3);
    EXPECT_EQ(floor->getLinkedObjects().size(), 2u);
}

// ---- list helpers and the CAD plan owner ----------------------------------------------------

TEST_F(PlanBodyTest, ObjectsOfKindArrayIsMadeOnFirstUseAndFreedWithItsObjects)
{
    auto floor = newPlan();
    EXPECT_EQ(floor->getObjectsOfKind(), nullptr);
    floor->addObjectOfKind(new PlanItem(1));
    floor->addObjectOfKind(new PlanItem(2));
    ASSERT_NE(floor->getObjectsOfKind(), nullptr);
    EXPECT_EQ(floor->getObjectsOfKind()->count(), 2);
    EXPECT_EQ(tagAt(floor->getObjectsOfKind()->at(1)), 2);
    floor->freeObjectsOfKind();
    EXPECT_EQ(floor->getObjectsOfKind(), nullptr);
}

TEST_F(PlanBodyTest, QueueTakesOnlyObjectsThatPassTheirTest)
{
    auto floor = newPlan();
    PlanItem keep(1), skip(2);
    auto test = [](const lobject& object) { return tagAt(const_cast<lobject*>(&object)) == 1; };
    floor->queueObject(&keep, test);
    floor->queueObject(&skip, test);
    floor->queueObject(nullptr, test);
    ASSERT_EQ(floor->getQueuedObjects().size(), 1u);
    EXPECT_EQ(floor->getQueuedObjects().front(), &keep);
}

TEST_F(PlanBodyTest, ElectricalDefaultsWithoutPlanWideDefaultsAreReported)
{
    auto floor = newPlan();
    EXPECT_EQ(floor->getElectricalDefaults(), nullptr);
    EXPECT_EQ(mCapture.assertions("gInfo != NULL"), 1u);
}

TEST_F(PlanBodyTest, CadPlanOwnerAdoptsOnlySheetsWithoutAnOwner)
{
    auto floor = newPlan();
    EXPECT_THROW(floor->adopt(nullptr), ArtException);
    EXPECT_EQ(floor->adoptIfAny(nullptr), nullptr);

    auto* sheet = new cadPlan(nullptr);
    EXPECT_EQ(floor->adoptIfAny(sheet), sheet);
    EXPECT_EQ(sheet->getOwner(), floor.get());
    ASSERT_EQ(floor->getCadPlans().size(), 1u);

    auto other = newPlan();
    std::unique_ptr<cadPlan> owned(sheet);
    EXPECT_THROW(other->adopt(std::move(owned)), std::runtime_error);
    EXPECT_EQ(sheet->getOwner(), floor.get()) << "the sheet stays where it was, alive";
    EXPECT_EQ(floor->getCadPlans().front(), sheet);
    EXPECT_EQ(floor->releaseCadPlan(sheet), sheet);
    EXPECT_TRUE(floor->getCadPlans().empty());
    EXPECT_EQ(floor->releaseCadPlan(sheet), nullptr);
    delete sheet;
}

TEST_F(PlanBodyTest, CadPlansOfAFloorNeedASheetAndCountFromOne)
{
    auto floor = newPlan();
    EXPECT_EQ(floor->getNextCadPlanId(), 1);
    EXPECT_THROW(floor->addCadPlan(nullptr, true), ArtException);
    EXPECT_THROW(floor->addCadPlan(nullptr, false), ArtException);
    EXPECT_TRUE(floor->getCadPlans().empty());
    EXPECT_EQ(floor->getNextCadPlanId(), 1) << "a refused sheet takes no number";

    auto* sheet = new cadPlan(nullptr);
    sheet->setCadPlanId(40);
    EXPECT_EQ(floor->addCadPlan(sheet, false), sheet);
    EXPECT_EQ(floor->getNextCadPlanId(), 1) << "added without a number";
    EXPECT_EQ(sheet->getCadPlanId(), 40);

    auto* first = new cadPlan(nullptr);
    auto* second = new cadPlan(nullptr);
    floor->addCadPlan(first, true);
    floor->addCadPlan(second, true);
    EXPECT_EQ(first->getCadPlanId(), 1);
    EXPECT_EQ(second->getCadPlanId(), 2);
    EXPECT_EQ(floor->getNextCadPlanId(), 3);
    EXPECT_EQ(floor->findCadPlan(2), std::optional<cadPlan*>(second));
    EXPECT_EQ(floor->findCadPlan(40), std::optional<cadPlan*>(sheet));
    EXPECT_FALSE(floor->findCadPlan(3).has_value());

    ASSERT_EQ(floor->getCadPlans().size(), 3u);
    EXPECT_EQ(floor->releaseCadPlan(sheet), sheet);
    EXPECT_EQ(floor->getCadPlans(), (std::vector<cadPlan*>{first, second}));
    delete sheet;
}

TEST_F(PlanBodyTest, ElectricalAndBillboardListsKeepOneEntryPerObject)
{
    auto floor = newPlan();
    auto* first = new Electrical(nullptr);
    auto* second = new Electrical(nullptr);
    floor->addElectrical(first);
    floor->addElectrical(second);
    floor->addElectrical(first);
    floor->addElectrical(nullptr);
    EXPECT_EQ(floor->getElectricals(), (std::list<Electrical*>{second, first})) << "new ones go to the front";
    floor->removeElectrical(second);
    EXPECT_EQ(floor->getElectricals(), (std::list<Electrical*>{first}));
    floor->removeElectrical(second); // absent: nothing
    delete second;

    auto* board = new BillBoard(nullptr);
    auto* other = new BillBoard(nullptr);
    floor->addBillboard(board);
    floor->addBillboard(other);
    floor->addBillboard(nullptr);
    floor->removeBillboard(nullptr);
    floor->removeBillboard(board);
    EXPECT_EQ(floor->getBillboards(), (std::vector<BillBoard*>{other}));
    floor->removeBillboard(board);
    EXPECT_EQ(floor->getBillboards().size(), 1u);
    delete board;

    std::list<int> values{1, 2, 1};
    EXPECT_TRUE(removeFirstFromList(values, 1));
    EXPECT_EQ(values, (std::list<int>{2, 1}));
    EXPECT_FALSE(removeFirstFromList(values, 7));
}

TEST_F(PlanBodyTest, DeletingPointersFromTheBackShrinksBeforeEachDelete)
{
    struct Watched {
        std::vector<Watched*>* owner;
        std::vector<size_t>* sizes;
        ~Watched() { sizes->push_back(owner->size()); }
    };
    std::vector<Watched*> pointers;
    std::vector<size_t> sizes;
    for (int i = 0; i < 3; ++i)
        pointers.push_back(new Watched{&pointers, &sizes});
    deletePointersFromBack(pointers);
    EXPECT_TRUE(pointers.empty());
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 0}));
}
