#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "../cad/CadTestSupport.h"
#include "document/plan.h"
#include "extrusions/Slab.h"
#include "error/MessagingSystem.h"
#include "geometry/Location3.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/polyLineS.h"
#include "polygons/polyLineS2.h"

namespace
{

void addRect(polyLine& p, double x0, double y0, double x1, double y1)
{
    const Location c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i)
        p.appendSegment(new Line(Segment2D(c[i], c[(i + 1) % 4])));
    p.setClosed(true);
}

template <class T = polyLineS>
T* rect(double x0, double y0, double x1, double y1)
{
    auto* p = new T();
    addRect(*p, x0, y0, x1, y1);
    return p;
}

size_t countCode(int32_t code)
{
    const auto& h = MessagingSystem::instance().history();
    return static_cast<size_t>(std::count_if(h.begin(), h.end(), [&](const MessageRecord& r) { return r.mCode == code; }));
}

std::vector<polyLineS*> holesOf(const polyLineS& p)
{
    std::vector<polyLineS*> out;
    p.collectHoles(out);
    return out;
}

// Counts the destructions of its objects.
int gDestroyed = 0;
struct CountedOutline : polyLineS
{
    ~CountedOutline() override { ++gDestroyed; }
};

// An outline whose record is its own segment fields and the chain fields
// (the box part of the full record is not involved), standing in for the
// closed outline type in the factory.
struct RecordOutline : polyLineS
{
    bool skipped = false;
    bool isSkippedOnWrite() const override { return skipped; }
    baseIOStream& read(baseIOStream& stream) override
    {
        readOwnFields(stream, 0);
        readChainFields(stream, 0);
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) const override
    {
        writeOwnFields(stream);
        writeChainFields(stream);
        return stream;
    }
    polyLine* cloneWithoutSegments() const override { return new RecordOutline(); }
};

} // namespace

TEST(ClosedOutline, NewOutlineIsOutermostWithoutHoles)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS p;
    EXPECT_EQ(p.which(), 48);
    EXPECT_EQ(p.getNameStringId(), 6048);
    EXPECT_TRUE(p.isOutermost());
    EXPECT_EQ(p.getContainer(), &p);
    EXPECT_EQ(p.getContained(), nullptr);
    EXPECT_EQ(p.countHoles(), 0);
    EXPECT_FALSE(p.isUserDefined());
    EXPECT_TRUE(p.isStored());
}

TEST(ClosedOutline, AddContainedRefusesWhatCannotBeAHole)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    std::unique_ptr<polyLineS> other(rect(20, 0, 30, 10));
    polyLineS* hole = rect(1, 1, 2, 2);
    polyLineS* otherHole = rect(21, 1, 22, 2);
    ASSERT_TRUE(outer->addContained(hole, true));
    ASSERT_TRUE(other->addContained(otherHole, true));

    EXPECT_FALSE(outer->addContained(nullptr, true));
    EXPECT_FALSE(outer->addContained(outer.get(), true));
    // A hole cannot take holes.
    std::unique_ptr<polyLineS> loose(rect(3, 3, 4, 4));
    EXPECT_FALSE(hole->addContained(loose.get(), true));
    // An outermost outline with holes of its own cannot become a hole.
    EXPECT_FALSE(outer->addContained(other.get(), true));
    EXPECT_EQ(outer->countHoles(), 1);
    EXPECT_EQ(other->countHoles(), 1);
    EXPECT_TRUE(loose->isOutermost());
    EXPECT_EQ(hole->countHoles(), 0);
}

TEST(ClosedOutline, HolesMoveBetweenChainsAndChainsCloseUp)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> a(rect(0, 0, 10, 10));
    std::unique_ptr<polyLineS> b(rect(20, 0, 30, 10));
    polyLineS* h1 = rect(1, 1, 2, 2);
    polyLineS* h2 = rect(3, 3, 4, 4);
    polyLineS* h3 = rect(5, 5, 6, 6);
    ASSERT_TRUE(a->addContained(h1, true));
    ASSERT_TRUE(a->addContained(h2, true));
    ASSERT_TRUE(a->addContained(h3, false)); // at the front
    EXPECT_EQ(holesOf(*a), (std::vector<polyLineS*>{h3, h1, h2}));
    EXPECT_EQ(h1->findPrevious(), h3);
    EXPECT_EQ(h3->findPrevious(), a.get());
    EXPECT_EQ(h1->getParentPolyline(), a.get());

    ASSERT_TRUE(b->addContained(h1, true));
    EXPECT_EQ(holesOf(*a), (std::vector<polyLineS*>{h3, h2}));
    EXPECT_EQ(holesOf(*b), (std::vector<polyLineS*>{h1}));
    EXPECT_EQ(h1->getContainer(), b.get());
    EXPECT_EQ(h1->getContained(), nullptr);

    EXPECT_TRUE(h3->removeFromContainer());
    EXPECT_TRUE(h3->isOutermost());
    EXPECT_EQ(holesOf(*a), (std::vector<polyLineS*>{h2}));
    EXPECT_FALSE(h3->removeFromContainer());
    delete h3;
}

TEST(ClosedOutline, HoleMissingFromItsChainIsReportedAndMadeOutermost)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> a(rect(0, 0, 10, 10));
    std::unique_ptr<polyLineS> stray(rect(1, 1, 2, 2));
    stray->setContainer(a.get());
    const size_t before = countCode(static_cast<int32_t>(polyLineS::msgHoleNotInChain));
    EXPECT_EQ(stray->findPrevious(), nullptr);
    EXPECT_FALSE(stray->removeFromContainer());
    EXPECT_EQ(countCode(static_cast<int32_t>(polyLineS::msgHoleNotInChain)), before + 1);
    EXPECT_TRUE(stray->isOutermost());
}

TEST(ClosedOutline, SelfLinkIsRefused)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS p;
    p.setContained(&p);
    EXPECT_EQ(p.getContained(), nullptr);
}

TEST(ClosedOutline, DeletingTheOuterOutlineDeletesItsHolesAndAHoleLeavesTheRestLinked)
{
    ScopedMessageMode quiet(modeLogOnly);
    gDestroyed = 0;
    auto* outer = rect<CountedOutline>(0, 0, 10, 10);
    auto* h1 = rect<CountedOutline>(1, 1, 2, 2);
    auto* h2 = rect<CountedOutline>(3, 3, 4, 4);
    auto* h3 = rect<CountedOutline>(5, 5, 6, 6);
    outer->addContained(h1, true);
    outer->addContained(h2, true);
    outer->addContained(h3, true);
    delete h2;
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(holesOf(*outer), (std::vector<polyLineS*>{h1, h3}));
    delete outer;
    EXPECT_EQ(gDestroyed, 4);

    gDestroyed = 0;
    auto* again = rect<CountedOutline>(0, 0, 10, 10);
    again->addContained(rect<CountedOutline>(1, 1, 2, 2), true);
    again->deleteSegments();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(again->countHoles(), 0);
    delete again;
}

TEST(ClosedOutline, CopiesRegionMembershipAndMoves)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    outer->setUserDefined(true);
    outer->addContained(rect(2, 2, 4, 4), true);
    outer->addContained(rect(6, 6, 8, 8), true);

    std::unique_ptr<polyLineS> withHoles(static_cast<polyLineS*>(outer->copy()));
    EXPECT_EQ(withHoles->countHoles(), 2);
    EXPECT_TRUE(withHoles->isUserDefined());
    for (polyLineS* h : holesOf(*withHoles)) {
        EXPECT_EQ(h->getContainer(), withHoles.get());
        EXPECT_EQ(h->getSegmentCount(), 4);
    }
    std::unique_ptr<polyLine> clone(outer->cloneWithoutSegments());
    EXPECT_EQ(clone->getSegmentCount(), 0);
    EXPECT_EQ(static_cast<polyLineS*>(clone.get())->countHoles(), 0);

    EXPECT_TRUE(outer->isPointInArea(Location(1, 1)));
    EXPECT_FALSE(outer->isPointInArea(Location(3, 3)));
    EXPECT_FALSE(outer->isPointInArea(Location(11, 3)));

    outer->moveBy(Location3(100, 0, 0));
    EXPECT_TRUE(outer->isPointInArea(Location(101, 1)));
    EXPECT_FALSE(outer->isPointInArea(Location(103, 3)));
    EXPECT_TRUE(outer->isPointInArea(Location(105, 3)));
    // An offset moves the holes once, with their outline.
    outer->offsetBy(Direction2D(0.0, 50.0));
    EXPECT_FALSE(outer->isPointInArea(Location(103, 53)));
    EXPECT_TRUE(outer->isPointInArea(Location(105, 53)));
    EXPECT_FALSE(outer->isPointInArea(Location(103, 103)));
    // The copy did not move.
    EXPECT_FALSE(withHoles->isPointInArea(Location(3, 3)));
    EXPECT_TRUE(withHoles->isPointInArea(Location(5, 3)));

    polyLineS assigned;
    assigned.addContained(rect(1, 1, 2, 2), true);
    assigned.assign(*outer);
    EXPECT_TRUE(assigned.isUserDefined());
    EXPECT_EQ(assigned.getSegmentCount(), 4);
    EXPECT_EQ(assigned.countHoles(), 1); // holes are not touched
}

TEST(ClosedOutline, TakeOverMovesSegmentsHolesAndLayer)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> from(rect(0, 0, 10, 10));
    from->addContained(rect(2, 2, 4, 4), true);
    from->setStoredLayer(17);
    polyLineS to;
    to.takeOver(*from);
    EXPECT_EQ(from->getSegmentCount(), 0);
    EXPECT_EQ(from->countHoles(), 0);
    EXPECT_EQ(to.getSegmentCount(), 4);
    ASSERT_EQ(to.countHoles(), 1);
    EXPECT_EQ(to.getContained()->getContainer(), &to);
    EXPECT_TRUE(to.isClosed());
    EXPECT_EQ(to.getStoredLayer(), 17);
    EXPECT_FALSE(to.isPointInArea(Location(3, 3)));
}

TEST(ClosedOutline, OverlappingHolesOfUserDefinedOutlines)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 20, 20));
    outer->addContained(rect(2, 2, 6, 6), true);
    outer->addContained(rect(10, 10, 12, 12), true);
    outer->setUserDefined(true);
    EXPECT_FALSE(outer->hasOverlappingHoles());
    outer->addContained(rect(5, 5, 8, 8), true);
    EXPECT_TRUE(outer->hasOverlappingHoles());
    outer->setUserDefined(false);
    EXPECT_FALSE(outer->hasOverlappingHoles());
    outer->setUserDefined(true);
    const size_t before = countCode(static_cast<int32_t>(polyLineS::msgOverlappingHoles));
    outer->cleanUpOutline();
    EXPECT_EQ(countCode(static_cast<int32_t>(polyLineS::msgOverlappingHoles)), before + 1);
}

TEST(ClosedOutline, NormalizingReplacesHolesOfAnotherClassAndTurnsThemNegative)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> outer(rect<polyLineS2>(0, 0, 10, 10));
    polyLineS* odd = rect<polyLineS>(2, 2, 4, 4);
    polyLineS2* same = rect<polyLineS2>(6, 6, 8, 8);
    outer->addContained(odd, true);  // a class mismatch, reported but linked
    outer->addContained(same, true);
    odd->setUserDefined(true);
    ASSERT_GT(outer->getSignedArea(), 0.0);
    ASSERT_GT(same->getSignedArea(), 0.0);

    polyLineS::normalizeHoleChains({outer.get()});
    const auto holes = holesOf(*outer);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_NE(dynamic_cast<polyLineS2*>(holes[0]), nullptr);
    EXPECT_TRUE(holes[0]->isUserDefined());
    EXPECT_EQ(holes[0]->getSegmentCount(), 4);
    EXPECT_EQ(holes[1], same);
    for (polyLineS* h : holes) {
        EXPECT_EQ(h->getContainer(), outer.get());
        EXPECT_LE(h->getSignedArea(), 0.0);
    }
    EXPECT_FALSE(outer->isPointInArea(Location(3, 3)));
}

TEST(ClosedOutline, ChainRecordRoundTripSkipsHolesAndKeepsOrder)
{
    ScopedMessageMode quiet(modeLogOnly);
    ObjectFactory::ScopedRegistration reg(polyLineS::typeId, &ObjectFactory::construct<RecordOutline>);
    RecordOutline outer;
    addRect(outer, 0, 0, 10, 10);
    outer.setUserDefined(true);
    auto* h1 = new RecordOutline();
    auto* h2 = new RecordOutline();
    auto* h3 = new RecordOutline();
    addRect(*h1, 1, 1, 2, 2);
    addRect(*h2, 3, 3, 4, 4);
    addRect(*h3, 5, 5, 6, 6);
    h2->skipped = true;
    outer.addContained(h1, true);
    outer.addContained(h2, true);
    outer.addContained(h3, true);

    std::vector<unsigned char> bytes;
    {
        Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
        outer.write(out);
    }
    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    RecordOutline back;
    back.read(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_TRUE(back.isUserDefined());
    const auto holes = holesOf(back);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_DOUBLE_EQ(holes[0]->getFirstEdge()->getStart().x, 1.0);
    EXPECT_DOUBLE_EQ(holes[1]->getFirstEdge()->getStart().x, 5.0);
    for (polyLineS* h : holes) {
        EXPECT_EQ(h->getContainer(), &back);
        EXPECT_EQ(h->getSegmentCount(), 4);
    }
}

TEST(ClosedOutline, UserDefinedFlagBeforeItsOwnByteComesFromTheBoxFlags)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (int32_t version : {925, 926}) {
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, version, baseIOStream::streamWrite);
            out.write8(0.0); // the value ignored from 900 to 1238
            if (version >= 926)
                out.write1(uint8_t{0});
            out.write1(uint8_t{0}); // no hole
        }
        Dyn_BuffIOStream in(bytes, version, baseIOStream::streamRead);
        polyLineS p;
        p.readChainFields(in, 0x01);
        EXPECT_EQ(p.isUserDefined(), version == 925) << version;
        EXPECT_EQ(in.bytesLeft(), 0);
    }
}

TEST(ClosedOutline, DamagedHoleRecordsAreRefused)
{
    ScopedMessageMode quiet(modeLogOnly);
    // A hole record that holds no outline.
    {
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
            out.write1(uint8_t{0});
            out.write1(uint8_t{1});
            out.write2(int16_t{40}); // an arc
        }
        Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
        polyLineS p;
        EXPECT_ANY_THROW(p.readChainFields(in, 0));
        EXPECT_EQ(p.countHoles(), 0);
    }
    // An endless chain of empty holes ends at the bound, without recursion.
    {
        ObjectFactory::ScopedRegistration reg(polyLineS::typeId, &ObjectFactory::construct<RecordOutline>);
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
            RecordOutline empty;
            empty.writeOwnFields(out);
            out.write1(uint8_t{0});
            out.write1(uint8_t{1});
            for (int i = 0; i <= polyLineS::maxStoredHoles; ++i) {
                out.write2(polyLineS::typeId);
                empty.writeOwnFields(out);
                out.write1(uint8_t{0});
                out.write1(uint8_t{1});
            }
        }
        Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
        RecordOutline p;
        EXPECT_ANY_THROW(p.read(in));
        // Whatever was linked is owned and freed with the outline.
        EXPECT_LE(p.countHoles(), polyLineS::maxStoredHoles);
    }
}

TEST(ClosedOutline, LegacyChainLinksHolesToTheOutlineBefore)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS::resetLegacyChain();
    auto readLegacy = [](polyLineS& p, int32_t first, int32_t second) {
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, 403, baseIOStream::streamWrite);
            out.write4(first);
            out.write4(second);
            out.write4(int32_t{0});
        }
        Dyn_BuffIOStream in(bytes, 403, baseIOStream::streamRead);
        p.readChainFields(in, 0);
        EXPECT_EQ(in.bytesLeft(), 0);
        p.linkLegacyChain();
    };
    std::unique_ptr<polyLineS> lost(rect(0, 0, 1, 1));
    const size_t before = countCode(static_cast<int32_t>(polyLineS::msgLegacyHoleWithoutOutline));
    readLegacy(*lost, 1, 0); // a hole before any outline
    EXPECT_EQ(countCode(static_cast<int32_t>(polyLineS::msgLegacyHoleWithoutOutline)), before + 1);
    EXPECT_TRUE(lost->isOutermost());

    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    readLegacy(*outer, 1, 1);
    polyLineS* h1 = rect(1, 1, 2, 2);
    polyLineS* h2 = rect(3, 3, 4, 4);
    readLegacy(*h1, 1, 0);
    readLegacy(*h2, 1, 0);
    EXPECT_EQ(holesOf(*outer), (std::vector<polyLineS*>{h1, h2}));
    EXPECT_EQ(h2->getContainer(), outer.get());
    EXPECT_EQ(outer->getLegacyValue(1), 1);

    // The outline linked last is gone: the next legacy hole finds no
    // outline instead of a dangling one.
    {
        std::unique_ptr<polyLineS> gone(rect(20, 20, 30, 30));
        readLegacy(*gone, 1, 1);
    }
    std::unique_ptr<polyLineS> orphan(rect(21, 21, 22, 22));
    const size_t beforeOrphan = countCode(static_cast<int32_t>(polyLineS::msgLegacyHoleWithoutOutline));
    readLegacy(*orphan, 1, 0);
    EXPECT_EQ(countCode(static_cast<int32_t>(polyLineS::msgLegacyHoleWithoutOutline)), beforeOrphan + 1);
    EXPECT_TRUE(orphan->isOutermost());
    polyLineS::resetLegacyChain();
}

// The outline of an outline: a special outline with the same region, its
// outer outline positive whichever way the source runs.
TEST(ClosedOutline, OutlineObjectIsASpecialOutlineWithTheHoles)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (const bool reversed : {false, true}) {
        std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
        if (reversed)
            outer->reverse(false);
        polyLineS* hole = rect(2, 2, 4, 4);
        hole->reverse(false);
        ASSERT_TRUE(outer->addContained(hole, true));
        std::unique_ptr<lobject> made(outer->makeOutlinePolyLine());
        auto* outline = dynamic_cast<polyLineS2*>(made.get());
        ASSERT_NE(outline, nullptr);
        EXPECT_GT(outline->getSignedArea(), 0.0) << reversed;
        EXPECT_NEAR(std::fabs(outline->getSignedArea()), 100.0, 1e-9);
        ASSERT_EQ(outline->countHoles(), 1);
        EXPECT_NE(dynamic_cast<polyLineS2*>(outline->getContained()), nullptr);
        EXPECT_FALSE(outline->isPointInArea(Location(3, 3)));
        EXPECT_TRUE(outline->isPointInArea(Location(6, 6)));
        EXPECT_EQ(outer->countHoles(), 1) << "the source keeps its hole";
    }
}

namespace
{
// Every segment of the outline gets a truss edge record, those of
// its holes a tread-edge record.
void attachEdgeRecords(polyLineS& outer)
{
    std::vector<polyLineS*> chain{&outer};
    outer.collectHoles(chain);
    for (polyLineS* p : chain)
        for (int32_t i = 0; i < p->getSegmentCount(); ++i) {
            if (p == &outer)
                p->segmentAt(i)->ensureTrussPolyEdge();
            else
                p->segmentAt(i)->ensureTreadEdge();
        }
}

// How many segments of the outline and of its holes still carry a record.
int countAttached(const polyLineS& outer)
{
    std::vector<polyLineS*> chain{const_cast<polyLineS*>(&outer)};
    outer.collectHoles(chain);
    int n = 0;
    for (const polyLineS* p : chain)
        for (int32_t i = 0; i < p->getSegmentCount(); ++i)
            n += p->segmentAt(i)->getUtility() != nullptr ? 1 : 0;
    return n;
}
} // namespace

// A copy for a plan carries the holes but leaves the segments' attached
// objects behind; a plain copy (no plan) keeps them; the original keeps its
// own either way.
TEST(ClosedOutline, CopyForAPlanLeavesTheSegmentsAttachedObjectsBehind)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    ASSERT_TRUE(outer->addContained(rect(2, 2, 4, 4), true));
    ASSERT_TRUE(outer->addContained(rect(6, 6, 8, 8), true));
    attachEdgeRecords(*outer);
    ASSERT_EQ(countAttached(*outer), 12);

    plan floor(nullptr);
    struct Case
    {
        const char* name;
        std::function<lobject*()> make;
        int attached;
    };
    const Case cases[] = {
        {"no plan", [&] { return outer->copyForPlan(nullptr); }, 12},
        {"a floor plan", [&] { return outer->copyForPlan(&floor); }, 0},
        {"the outline's own form", [&] { return outer->copyForPlan(); }, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<lobject> made(c.make());
        auto* copied = dynamic_cast<polyLineS*>(made.get());
        ASSERT_NE(copied, nullptr) << c.name;
        EXPECT_EQ(copied->which(), polyLineS::typeId) << c.name;
        EXPECT_EQ(copied->countHoles(), 2) << c.name;
        EXPECT_EQ(countAttached(*copied), c.attached) << c.name;
        EXPECT_EQ(countAttached(*outer), 12) << c.name;
    }

    // A hole's copy for a plan is an outline of its own, without records.
    std::unique_ptr<lobject> holeCopy(outer->getContained()->copyForPlan(&floor));
    auto* single = dynamic_cast<polyLineS*>(holeCopy.get());
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->isOutermost());
    EXPECT_EQ(countAttached(*single), 0);
}

// Releasing attached objects runs along the whole chain; the form that
// keeps one kind keeps it on the holes too.
TEST(ClosedOutline, ReleasingAttachedObjectsReachesEveryHole)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    ASSERT_TRUE(outer->addContained(rect(2, 2, 4, 4), true));
    attachEdgeRecords(*outer);
    const int32_t outerKind = outer->segmentAt(0)->getUtilityType();
    const int32_t holeKind = outer->getContained()->segmentAt(0)->getUtilityType();
    ASSERT_NE(outerKind, holeKind);
    // Keeping the outer outline's kind drops the holes' records.
    outer->deleteOtherOwnerData(outerKind);
    EXPECT_EQ(countAttached(*outer), 4);
    EXPECT_EQ(outer->getContained()->segmentAt(0)->getUtility(), nullptr);
    attachEdgeRecords(*outer);
    outer->deleteOtherOwnerData(holeKind);
    EXPECT_EQ(countAttached(*outer), 4);
    EXPECT_EQ(outer->segmentAt(0)->getUtility(), nullptr);
    attachEdgeRecords(*outer);
    outer->deleteSegmentOwnerData();
    EXPECT_EQ(countAttached(*outer), 0);
}

// The container seen as a slab: an outline whose container is no slab
// answers null and reports it.
TEST(ClosedOutline, ContainerAsASlabIsNullForOtherClasses)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> outer(rect<polyLineS2>(0, 0, 10, 10));
    auto* hole = rect<polyLineS2>(2, 2, 4, 4);
    ASSERT_TRUE(outer->addContained(hole, true));
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_EQ(hole->getContainerSlab(), nullptr);
    EXPECT_EQ(outer->getContainerSlab(), nullptr);
    EXPECT_EQ(MessagingSystem::instance().history().size(), before + 2);
}

// Picking an outline with holes: a point near a hole's edge hits the hole's
// segment, a point near the outer edge the outer one; nearest wins.
TEST(ClosedOutline, PickingTestsTheHolesAndTheNearestHitWins)
{
    ScopedMessageMode quiet(modeLogOnly);
    const cadtest::PickToleranceScope tolerance(0.25);
    std::unique_ptr<polyLineS> outer(rect(0, 0, 10, 10));
    polyLineS* hole = rect(4, 4, 6, 6);
    ASSERT_TRUE(outer->addContained(hole, true));
    struct Case
    {
        Location point;
        polyLine* owner;
        double distance;
    };
    const Case cases[] = {
        {{4.1, 5.0}, hole, 0.1},        // only the hole is near
        {{9.95, 5.0}, outer.get(), 0.05}, // only the outer edge is near
        {{2.0, 2.0}, nullptr, 0.0},     // nothing near
    };
    for (const Case& c : cases) {
        FindInfoParameters near(0.25);
        near.point = c.point;
        FindInfoResult hit(outer.get());
        FindInfoQuery query(near, hit);
        const int32_t found = outer->find(query);
        if (c.owner == nullptr) {
            EXPECT_EQ(found, 0);
            continue;
        }
        ASSERT_EQ(found, 1) << c.point.x;
        ASSERT_NE(hit.hitLine, nullptr);
        EXPECT_EQ(hit.hitLine->getPolyLine(), c.owner) << c.point.x;
        EXPECT_NEAR(std::fabs(hit.distance), c.distance, 1e-12);
        EXPECT_EQ(hit.object, outer.get());
    }
}
