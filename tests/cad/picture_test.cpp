// The CAD container of a plan: the sequence numbers of its list, the
// pending objects, its record and the pick search.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <memory>

#include "../utility/DiagnosticsCapture.h"
#include "CadTestSupport.h"
#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "error/Checks.h"
#include "printing/pictframe.h"
#include "document/plan.h"
#include "layers/LayerSet.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "error/NotBuilt.h"
#include "support/RecordingContext.h"

#include <limits>

namespace
{
Line* lineOf(double length)
{
    return new Line(Segment2D(Location(0, 0), Location(length, 0)));
}

// Every listed object sits at its own sequence number and names the
// picture.
void expectSequenceInvariant(const picture& owner)
{
    const auto& entries = owner.getCADList().getPtrVector();
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index] == nullptr)
            continue;
        EXPECT_EQ(entries[index]->getSequence(), static_cast<int32_t>(index));
        EXPECT_EQ(entries[index]->getPicture(), &owner);
    }
}

using cadtest::PickToleranceScope;
} // namespace

TEST(PictureList, AddAppendsInFreeSlotsAndRemoveDetaches)
{
    picture owner(nullptr);
    Line* a = lineOf(1);
    Line* b = lineOf(2);
    Line* c = lineOf(3);
    EXPECT_EQ(owner.addCADObject(a, -1, false), 0);
    EXPECT_EQ(owner.addCADObject(b, -1, false), 1);
    EXPECT_EQ(owner.addCADObject(c, -1, false), 2);
    expectSequenceInvariant(owner);

    EXPECT_EQ(owner.removeCADObject(b, false), 1);
    EXPECT_EQ(b->getSequence(), -1);
    EXPECT_EQ(b->getPicture(), nullptr);
    EXPECT_EQ(owner.getCADList().at(1), nullptr);
    EXPECT_FALSE(a->isOrphan());
    EXPECT_TRUE(b->isOrphan());

    EXPECT_EQ(owner.addCADObject(b, -1, false), 1) << "the first free slot is reused";
    expectSequenceInvariant(owner);
    EXPECT_EQ(owner.removeCADObject(nullptr, false), -1);
}

TEST(PictureList, InsertIntoATakenSlotShiftsAndRenumbersWithoutGaps)
{
    picture owner(nullptr);
    Line* a = lineOf(1);
    Line* b = lineOf(2);
    owner.addCADObject(a, 0, false);
    owner.addCADObject(b, 3, false);
    EXPECT_EQ(owner.getCADList().getPtrVector().size(), 4u) << "empty slots are kept";
    Line* c = lineOf(3);
    EXPECT_EQ(owner.insertAt(c, 0), 0);
    ASSERT_EQ(owner.getCADList().getPtrVector().size(), 3u);
    EXPECT_EQ(owner.getCADList().at(0), c);
    EXPECT_EQ(owner.getCADList().at(1), a);
    EXPECT_EQ(owner.getCADList().at(2), b);
    c->setPicture(&owner, false);
    expectSequenceInvariant(owner);

    Line stray;
    stray.setSequence(4);
    EXPECT_EQ(owner.insertAt(&stray, 5), -1) << "an object with a sequence number is refused";
    EXPECT_EQ(owner.insertAt(nullptr, 5), -1);
    Line free;
    EXPECT_EQ(owner.insertAt(&free, -2), -1);
}

TEST(PictureList, MoveToFrontAppendsAtTheEnd)
{
    picture owner(nullptr);
    Line* a = lineOf(1);
    owner.addCADObject(a, -1, false);
    owner.addCADObject(lineOf(2), -1, false);
    ASSERT_TRUE(a->canMoveToFront());
    a->moveToFront();
    EXPECT_EQ(owner.getCADList().at(2), a);
    EXPECT_EQ(a->getSequence(), 2);
}

TEST(PictureList, DeletingAListedObjectTakesItOutOfTheList)
{
    picture owner(nullptr);
    Line* a = lineOf(1);
    owner.addCADObject(a, -1, false);
    owner.addCADObject(lineOf(2), -1, false);
    delete a;
    EXPECT_EQ(owner.getCADList().at(0), nullptr);
    EXPECT_EQ(owner.countObjects(), 1);
    owner.removeCADObjectAt(1);
    EXPECT_EQ(owner.countObjects(), 0);
}

TEST(PicturePending, PendingObjectsAreListedByTheFlush)
{
    picture owner(nullptr);
    owner.addCADObject(lineOf(1), 0, false);
    owner.addCADObject(lineOf(2), 1, false);
    Line* waiting = lineOf(3);
    Line* gone = lineOf(4);
    EXPECT_EQ(picture::registerPending(&owner, waiting), 0);
    EXPECT_EQ(picture::registerPending(&owner, gone), 1);
    EXPECT_EQ(waiting->getPicture(), &owner);
    EXPECT_EQ(waiting->getSequence(), -1);
    delete gone; // leaves the registry
    EXPECT_EQ(picture::pendingCount(&owner), 1u);

    picture::flushPending(&owner);
    EXPECT_EQ(waiting->getSequence(), 2);
    EXPECT_EQ(owner.getCADList().at(2), waiting);
    EXPECT_EQ(picture::pendingCount(&owner), 0u);
    expectSequenceInvariant(owner);
    EXPECT_EQ(picture::registerPending(&owner, nullptr), 0);
}

TEST(PictureRecord, SlotsAndObjectsRoundTrip)
{
    picture owner(nullptr);
    owner.addCADObject(lineOf(1), 0, false);
    owner.addCADObject(lineOf(2), 2, false);
    owner.setNorthAngle(100000);
    owner.setOptions(1);

    memoryBufferIOStream stream;
    owner.write(stream);
    const std::vector<unsigned char> bytes = stream.getData();

    picture back(nullptr);
    back.addCADObject(lineOf(9), -1, false); // replaced by the read
    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());
    EXPECT_EQ(back.getCADList().getPtrVector().size(), 3u);
    EXPECT_EQ(back.countObjects(), 2);
    ASSERT_NE(back.getCADList().at(0), nullptr);
    ASSERT_NE(back.getCADList().at(2), nullptr);
    EXPECT_DOUBLE_EQ(back.getCADList().at(2)->getSegmentLength(), 2.0);
    EXPECT_EQ(back.getNorthAngle(), 100000);
    EXPECT_EQ(back.getOptions(), 1);
    expectSequenceInvariant(back);
    EXPECT_EQ(picture::pendingCount(&back), 1u) << "the old content waits with the pending objects";
    picture::flushPending(&back);
    EXPECT_EQ(back.countObjects(), 3);

    memoryBufferIOStream again;
    picture settled(nullptr);
    memoryBufferIOStream in2;
    in2.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    settled.read(in2);
    settled.write(again);
    EXPECT_EQ(again.getData(), bytes) << "written again byte for byte";
}

TEST(PictureRecord, TwoObjectsWithOneIndexLeaveTheSecondPending)
{
    picture owner(nullptr);
    owner.addCADObject(lineOf(1), 0, false);
    owner.addCADObject(lineOf(2), 1, false);
    memoryBufferIOStream stream;
    owner.write(stream);
    std::vector<unsigned char> bytes = stream.getData();

    // The second object's recorded sequence number becomes 0 as well. Its
    // record follows the first one; find its sequence field by writing the
    // first line alone.
    memoryBufferIOStream probe;
    writeObject(owner.getCADList().at(0), probe, true);
    const size_t firstRecord = probe.getData().size();
    const size_t objectsStart = bytes.size() - 2 * firstRecord;
    // Guarded record: check word (2), type (2), identity (4), sequence (4).
    const size_t sequenceAt = objectsStart + firstRecord + 2 + 2 + 4;
    ASSERT_EQ(bytes[sequenceAt], 1);
    bytes[sequenceAt] = 0;

    picture back(nullptr);
    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    back.read(in);
    EXPECT_EQ(back.countObjects(), 1);
    EXPECT_EQ(picture::pendingCount(&back), 1u);
    picture::flushPending(&back);
    EXPECT_EQ(back.countObjects(), 2);
    EXPECT_NE(back.getCADList().at(1), nullptr);
    expectSequenceInvariant(back);
}

TEST(PictureRecord, HugeCountsAreADamagedRecord)
{
    picture owner(nullptr);
    memoryBufferIOStream stream;
    owner.write(stream);
    std::vector<unsigned char> bytes = stream.getData();
    // The last four bytes are the object count of an empty picture.
    ASSERT_GE(bytes.size(), 4u);
    bytes[bytes.size() - 1] = 0x7f;
    picture back(nullptr);
    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_THROW(back.read(in), baseIOStream::exception);
}

TEST(PictureCopy, CopyListsCopiesWithoutGaps)
{
    picture owner(nullptr);
    owner.addCADObject(lineOf(1), 1, false);
    owner.addCADObject(lineOf(2), 4, false);
    picture copied(owner);
    EXPECT_EQ(copied.getCADList().getPtrVector().size(), 2u);
    expectSequenceInvariant(copied);
    EXPECT_NE(copied.getCADList().at(0), owner.getCADList().at(1));
    EXPECT_DOUBLE_EQ(copied.getCADList().at(1)->getSegmentLength(), 2.0);
}

TEST(PicturePick, PrefersTheDefaultLayerAndNearerObjects)
{
    const PickToleranceScope tolerance(1.0);
    plan floor(nullptr);
    picture& owner = *floor.getCadPtr();
    auto* near = new Line(Segment2D(Location(0, 0.2), Location(10, 0.2)));
    near->setStoredLayer(1234); // a layer the default set does not list: shown
    auto* onDefault = new Line(Segment2D(Location(0, 0.5), Location(10, 0.5)));
    onDefault->setStoredLayer(0);
    auto* far = new Line(Segment2D(Location(0, 5), Location(10, 5)));
    owner.addCADObject(near, -1, false);
    owner.addCADObject(onDefault, -1, false);
    owner.addCADObject(far, -1, false);

    FindInfoParameters parameters(1.0);
    parameters.point = Location(5, 0);
    parameters.plan = &floor;
    parameters.layers = &getDefaultLayerSet();
    FindInfoParameters probe = parameters;
    owner.findInCadList(probe);
    ASSERT_EQ(probe.getResults().size(), 2u);
    EXPECT_EQ(probe.getResults()[0].object, near) << "the candidates come nearest first";
    probe.getResults().clear();
    FindInfoResult result;
    ASSERT_EQ(owner.pickNearest(parameters, result), 1);
    EXPECT_EQ(result.object, onDefault);
    EXPECT_EQ(parameters.getResults().size(), 1u) << "the picked candidate leaves the list";

    FindInfoParameters nothing(1.0);
    nothing.point = Location(50, 50);
    nothing.plan = &floor;
    nothing.layers = &getDefaultLayerSet();
    FindInfoResult none;
    EXPECT_EQ(owner.pickNearest(nothing, none), 0);
    EXPECT_EQ(none.object, nullptr);
    EXPECT_EQ(none.hitCode, 3);
    EXPECT_DOUBLE_EQ(none.distance, 1.0);
}

TEST(PictureDrawing, CategoriesAreDrawnInGroupOrder)
{
    plan floor(nullptr);
    picture& owner = *floor.getCadPtr();
    auto* last = new Line(Segment2D(Location(0, 13), Location(1, 13)));
    last->setFlagB6(true);
    auto* middle = new Line(Segment2D(Location(0, 4), Location(1, 4)));
    auto* first = new Line(Segment2D(Location(0, 1), Location(1, 1)));
    first->setFlagB3(true);
    owner.addCADObject(last, -1, false);
    owner.addCADObject(middle, -1, false);
    owner.addCADObject(first, -1, false);

    qvtest::RecordingContext ctx;
    owner.drawInCategoryOrder(ctx, 3);
    const auto lines = ctx.callsOf("line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].points[0].y, 1.0);
    EXPECT_DOUBLE_EQ(lines[1].points[0].y, 4.0);
    EXPECT_DOUBLE_EQ(lines[2].points[0].y, 13.0);

    std::vector<lobject*> onlyFirst;
    owner.collectByCategoryGroup(ctx, true, false, 0, onlyFirst);
    ASSERT_EQ(onlyFirst.size(), 1u);
    EXPECT_EQ(onlyFirst[0], first);
}

TEST(PictureDrawing, RoundToLongSaturates)
{
    EXPECT_EQ(roundToLong(2.5, false), 3);
    EXPECT_EQ(roundToLong(-2.5, false), -3);
    EXPECT_EQ(roundToLong(1e300, false), std::numeric_limits<long>::max());
    EXPECT_EQ(roundToLong(-1e300, false), std::numeric_limits<long>::min());
}

namespace
{
class CountedLine : public Line
{
public:
    explicit CountedLine(int& deleted) : mDeleted(deleted) {}
    ~CountedLine() override { ++mDeleted; }

private:
    int& mDeleted;
};
} // namespace

TEST(PicturePending, PendingObjectsGoWithTheirPicture)
{
    int deleted = 0;
    auto owner = std::make_unique<picture>(nullptr);
    picture::registerPending(owner.get(), new CountedLine(deleted));
    owner->addCADObject(new CountedLine(deleted), -1, false);
    owner.reset();
    EXPECT_EQ(deleted, 2);
}

TEST(PictureSheetFrame, MadeOnceWhenMissingAndTakesAnotherFramesBox)
{
    picture owner(nullptr);
    EXPECT_THROW(owner.getSheetFrame(), ArtException);
    pictframe* frame = owner.getOrCreateSheetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(owner.getSheetFrameIndex(), frame->getSequence());
    EXPECT_EQ(owner.getCADList().at(frame->getSequence()), frame);
    EXPECT_DOUBLE_EQ(frame->getBoxAxis().direction.y, -1.0);
    EXPECT_EQ(owner.getOrCreateSheetFrame(), frame);
    EXPECT_EQ(owner.getSheetFrame(), frame);
    const int32_t count = owner.countObjects();
    owner.ensureSheetFrame();
    EXPECT_EQ(owner.countObjects(), count) << "a second frame is never made";

    pictframe other;
    other.setAxis(Location(1, 2), Location(1, 12));
    other.setWidth(8.5);
    owner.setFrame(other);
    EXPECT_EQ(&owner.getFrame(), frame);
    EXPECT_EQ(frame->getBoxAxis().start, Location(1, 2));
    EXPECT_DOUBLE_EQ(frame->getWidth(), 8.5);
}

// An object whose recorded index is far out (a damaged sequence) or missing
// (-1) is neither allocated for nor lost: it waits in the pending list and
// takes a free slot when the picture's pending objects are placed.
TEST(PictureRecord, ObjectsWithoutAUsableIndexWaitForAFreeSlot)
{
    struct Case {
        const char* name;
        std::array<unsigned char, 4> sequence;
    };
    const Case cases[] = {
        {"far out", {0x00, 0x00, 0x00, 0x70}}, // 0x70000000
        {"not recorded", {0xff, 0xff, 0xff, 0xff}}, // -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture owner(nullptr);
        auto* line = lineOf(1);
        owner.addCADObject(line, 0, false);
        memoryBufferIOStream stream;
        owner.write(stream);
        std::vector<unsigned char> bytes = stream.getData();
        memoryBufferIOStream probe;
        writeObject(line, probe, true);
        const size_t sequenceAt = bytes.size() - probe.getData().size() + 2 + 2 + 4;
        std::copy(c.sequence.begin(), c.sequence.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sequenceAt));

        picture back(nullptr);
        memoryBufferIOStream in;
        in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        back.read(in);
        EXPECT_EQ(back.countObjects(), 0);
        EXPECT_LT(back.getCADList().getPtrVector().capacity(), 1000u);
        ASSERT_EQ(picture::pendingCount(&back), 1u) << "kept, not lost";
        picture::flushPending(&back);
        EXPECT_EQ(back.countObjects(), 1);
        expectSequenceInvariant(back);
    }
}

TEST(PictureRecord, OldFilesReadTheirObjectsFromTheRecordFile)
{
    picture owner(nullptr);
    pictIO recordFile;
    recordFile.setVersion(485);
    owner.readLegacyObjects(recordFile);
    EXPECT_EQ(owner.countObjects(), 0) << "newer files keep the objects in the picture's record";
    recordFile.setVersion(484);
    try {
        owner.readLegacyObjects(recordFile);
        ADD_FAILURE() << "the old record reader was expected to be reached";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "readLegacyCadRecord");
    }
}
