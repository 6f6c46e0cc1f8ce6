#include <gtest/gtest.h>

#include "error/MessagingSystem.h"

#include <functional>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Connect.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "objectmodel/baseIOStream.h"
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

polyLineS2* rect2(double x0, double y0, double x1, double y1)
{
    auto* p = new polyLineS2();
    addRect(*p, x0, y0, x1, y1);
    return p;
}

std::vector<unsigned char> writeFields(const polyLineS2& p, int32_t version)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, version, baseIOStream::streamWrite);
    p.writeOutlineFields(out);
    return bytes;
}

} // namespace

TEST(SpecialOutline, FreshOutlineDefaults)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS2 p;
    EXPECT_EQ(p.which(), 49);
    EXPECT_TRUE(p.isClosed());
    EXPECT_EQ(p.getKind(), 0);
    EXPECT_EQ(p.getStoredMaterialIndex(), 0x8000);
    EXPECT_FALSE(p.isSpline());
    EXPECT_EQ(p.getSplinePtr(), nullptr);
    EXPECT_EQ(p.getElevation(), 0.0);
    EXPECT_EQ(p.getThickness(), 0.0);
    EXPECT_TRUE(p.isNotInBlock());
    addRect(p, 0, 0, 4, 4);
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::spatialMode);
    p.getExtent(nullptr, box);
    EXPECT_EQ(box.minimum().z, 0.0);
    EXPECT_EQ(box.maximum().z, 0.0);
}

TEST(SpecialOutline, KindsAnswerTheirNamesAndTests)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct KindCase
    {
        uint8_t kind;
        int32_t text;
        bool regionWithoutHole;
        int filled;
        int32_t overlapCode;
    };
    const KindCase cases[] = {
        {0, 6036, true, -1, 272004888},  {1, 6201, false, -1, 272004888}, {2, 6049, true, -1, 272004888},
        {3, 6203, false, -1, 272004888}, {6, 6206, false, 1, 272004887},  {7, 6207, false, 1, 272004887},
        {9, 6209, true, -1, 272004888},  {11, 6049, true, -1, 272004888}, {13, 6049, false, 1, 272004888},
        {16, 6216, false, 0, 272004888}, {18, 6218, false, -1, 272004888}, {19, 6219, true, -1, 272004888},
        {20, 6049, true, -1, 272004888}, {24, 6049, false, -1, 272004888},
    };
    for (const KindCase& c : cases) {
        polyLineS2 p;
        p.setKind(c.kind);
        EXPECT_EQ(p.getNameStringId(), c.text) << int(c.kind);
        EXPECT_EQ(p.isRegionWithoutHoleKind(), c.regionWithoutHole) << int(c.kind);
        EXPECT_EQ(p.filledByKind(), c.filled) << int(c.kind);
        EXPECT_EQ(p.overlapMessageCode(), c.overlapCode) << int(c.kind);
        EXPECT_EQ(p.isMaterialsListOutline(), c.kind == 18);
        EXPECT_EQ(p.isWallEditorOutline(), c.kind == 14 || c.kind == 19);
    }
}

TEST(SpecialOutline, MovingRaisesTheElevationAndTheExtentFollows)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> p(rect2(0, 0, 10, 10));
    p->setThickness(4.0);
    p->moveBy(Location3(1, 2, 5));
    EXPECT_DOUBLE_EQ(p->getElevation(), 5.0);
    EXPECT_DOUBLE_EQ(p->getLowerElevation(), 1.0);
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::spatialMode);
    p->getExtent(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minimum().x, 1.0);
    EXPECT_DOUBLE_EQ(box.minimum().y, 2.0);
    EXPECT_DOUBLE_EQ(box.minimum().z, 1.0);
    EXPECT_DOUBLE_EQ(box.maximum().z, 5.0);
}

TEST(SpecialOutline, CopiesCarryHolesAttributesAndPerEdgeData)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> p(rect2(0, 0, 10, 10));
    p->addContained(rect2(2, 2, 4, 4), true);
    p->setKind(3);
    p->setElevation(7.5);
    p->setThickness(2.0);
    p->setValue(1, 42);
    p->setMaterialIndex(12);
    p->setOptionBits(0x05);
    p->segmentAt(1)->setLineFlags(0x28);
    p->segmentAt(1)->setLineFlags2(0x01);

    std::unique_ptr<polyLineS2> c(static_cast<polyLineS2*>(p->copy()));
    EXPECT_EQ(c->getKind(), 3);
    EXPECT_EQ(c->getElevation(), 7.5);
    EXPECT_EQ(c->getThickness(), 2.0);
    EXPECT_EQ(c->getValue(1), 42);
    EXPECT_EQ(c->getStoredMaterialIndex(), 12);
    EXPECT_EQ(c->getOptionBits(), 0x05);
    EXPECT_EQ(c->segmentAt(1)->getLineFlags(), 0x28);
    EXPECT_EQ(c->segmentAt(1)->getLineFlags2(), 0x01);
    ASSERT_EQ(c->countHoles(), 1);
    EXPECT_NE(dynamic_cast<polyLineS2*>(c->getContained()), nullptr);
    EXPECT_EQ(c->getContained()->getContainer(), c.get());

    // Without segments the copy has neither segments nor holes.
    std::unique_ptr<polyLine> bare(p->cloneWithoutSegments());
    EXPECT_EQ(bare->getSegmentCount(), 0);
    EXPECT_EQ(static_cast<polyLineS2*>(bare.get())->getKind(), 3);

    polyLineS2 attrs;
    attrs.setKind(1);
    attrs.copyAttributesFrom(*p);
    EXPECT_EQ(attrs.getKind(), 3);
    EXPECT_EQ(attrs.getElevation(), 7.5);
    p->setKind(1);
    attrs.copyAttributesFrom(*p);
    EXPECT_EQ(attrs.getValue(0), -1); // a countertop
}

TEST(SpecialOutline, OutlineFieldsRoundTripByteExact)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS2 p;
    p.setKind(5);
    p.setElevation(96.25);
    p.setThickness(6.5);
    p.setValue(0, -3);
    p.setValue(1, 70000);
    p.setValue(2, 9);
    p.setFlags(0x0102);
    p.setOptionBits(0x07);
    const std::vector<unsigned char> bytes = writeFields(p, baseIOStream::currentVersion);
    // materials count (4), thickness (8) + bit, flags, 3 values, index,
    // kind, legacy height, elevation + bit, option bit 2.
    EXPECT_EQ(bytes.size(), 4u + 9 + 2 + 12 + 2 + 1 + 4 + 9 + 1);

    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    back.readOutlineFields(in, 0, 0);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(back.getKind(), 5);
    EXPECT_EQ(back.getElevation(), 96.25);
    EXPECT_EQ(back.getThickness(), 6.5);
    EXPECT_EQ(back.getValue(0), -3);
    EXPECT_EQ(back.getValue(1), 70000);
    EXPECT_EQ(back.getFlags(), 0x0102);
    EXPECT_EQ(back.getOptionBits(), 0x07);
    // Without plan defaults that know it, an index becomes "none".
    EXPECT_EQ(back.getStoredMaterialIndex(), 0x8000);
    EXPECT_EQ(writeFields(back, baseIOStream::currentVersion), bytes);
}

TEST(SpecialOutline, OldRecordsUseTheirVersionThresholds)
{
    ScopedMessageMode quiet(modeLogOnly);
    DraftUnitsScope imperial(false);
    // Version 900: 16-bit thickness, 4-byte values.
    {
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, 900, baseIOStream::streamWrite);
            out.write2(int16_t{32766}); // thickness: the default
            out.write2(uint16_t{0});    // flags
            out.write4(int32_t{11});
            out.write4(int32_t{12});
            out.write4(int32_t{13});
            out.write2(uint16_t{0x8000});
            out.write1(uint8_t{3});
            out.write4(int32_t{20});
            out.write8(40.0);
            out.write1(uint8_t{0});
        }
        Dyn_BuffIOStream in(bytes, 900, baseIOStream::streamRead);
        polyLineS2 p;
        p.readOutlineFields(in, 0, 0x01);
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_EQ(p.getValue(2), 13);
        EXPECT_TRUE((p.getOptionBits() & polyLineS2::defaultThicknessBit) != 0);
        EXPECT_DOUBLE_EQ(p.getThickness(), 32766 * draftGrid);
        EXPECT_EQ(p.getElevation(), 40.0);
        // Before 926 the third option bit is the box option bit.
        EXPECT_TRUE((p.getOptionBits() & polyLineS2::thirdOptionBit) != 0);
        EXPECT_EQ(p.getKind(), 3);
    }
    // Version 500: six 16-bit values (the first three sign-extended) and
    // the legacy height in drafting subunits.
    {
        std::vector<unsigned char> bytes;
        {
            Dyn_BuffIOStream out(bytes, 500, baseIOStream::streamWrite);
            out.write2(int16_t{32});  // thickness
            out.write2(uint16_t{0});  // flags
            for (int16_t v : {int16_t{-2}, int16_t{5}, int16_t{6}, int16_t{99}, int16_t{99}, int16_t{99}})
                out.write2(v);
            out.write2(uint16_t{4});  // index
            out.write1(uint8_t{1});   // a countertop
            out.write4(int32_t{160}); // legacy height
        }
        Dyn_BuffIOStream in(bytes, 500, baseIOStream::streamRead);
        polyLineS2 p;
        p.readOutlineFields(in, 0, 0);
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_EQ(p.getValue(0), -2);
        EXPECT_EQ(p.getValue(1), 5);
        EXPECT_DOUBLE_EQ(p.getThickness(), 2.0);
        EXPECT_DOUBLE_EQ(p.getElevation(), 10.0);
        EXPECT_EQ(p.getLegacyHeight(), 160);
        // Countertops of such files follow the defaults.
        EXPECT_EQ(p.getOptionBits() & 0x03, 0x03);
    }
}

TEST(SpecialOutline, DamagedShortRecordThrowsInsteadOfReadingPastTheEnd)
{
    ScopedMessageMode quiet(modeLogOnly);
    polyLineS2 p;
    p.setKind(4);
    std::vector<unsigned char> bytes = writeFields(p, baseIOStream::currentVersion);
    bytes.resize(bytes.size() - 5);
    Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    EXPECT_ANY_THROW(back.readOutlineFields(in, 0, 0));
}

TEST(SpecialOutline, ClosedOutlineFromJoinedLines)
{
    ScopedMessageMode quiet(modeLogOnly);
    JoinedOutline lines;
    const Location c[4] = {{0, 0}, {0, 5}, {5, 5}, {5, 0}};
    for (int i = 0; i < 4; ++i) {
        JoinedLine l;
        l.segment = Segment2D(c[i], c[(i + 1) % 4]);
        l.tag = static_cast<int16_t>(10 + i);
        lines.push_back(l);
    }
    std::unique_ptr<polyLineS2> p(polyLineS2::makeClosedOutline(lines));
    ASSERT_EQ(p->getSegmentCount(), 4);
    EXPECT_TRUE(p->isClosed());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->segmentAt(i)->getPolyLine(), p.get());
        EXPECT_EQ(p->segmentAt(i)->getAuxValue(), 10 + i);
    }
    EXPECT_NEAR(std::abs(p->getSignedArea()), 25.0, 1e-9);
    EXPECT_TRUE(p->isPointInside(Location(2, 2)));
}

TEST(SpecialOutline, UserOutlineInsideALargerSlabBecomesItsHole)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> big(rect2(0, 0, 20, 20));
    big->setKind(4); // slab with footing
    big->setElevation(-2.0);
    big->setThickness(5.0);
    std::unique_ptr<polyLineS2> other(rect2(50, 50, 60, 60));
    other->setKind(3);
    polyLineS2* small = rect2(5, 5, 8, 8);
    small->setKind(3);
    small->setUserDefined(true);
    std::unique_ptr<polyLineS2> guard(small);

    std::unique_ptr<polyLineS2> outside(rect2(30, 30, 32, 32));
    outside->setKind(3);
    outside->setUserDefined(true);
    EXPECT_FALSE(outside->attachToContainingOutline({other.get(), big.get()}));
    EXPECT_TRUE(outside->isOutermost());

    ASSERT_TRUE(small->attachToContainingOutline({other.get(), big.get()}));
    guard.release(); // the slab owns its hole now
    EXPECT_EQ(small->getContainer(), big.get());
    EXPECT_EQ(small->getElevation(), -2.0);
    EXPECT_EQ(small->getThickness(), 5.0);
    EXPECT_LE(small->getSignedArea(), 0.0);
    EXPECT_FALSE(big->isPointInArea(Location(6, 6)));
}

TEST(SpecialOutline, WholeRecordWithHolesRoundTrips)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<polyLineS2> p(rect2(0, 0, 10, 10));
    p->setKind(4);
    p->setElevation(3.0);
    p->setUserDefined(true);
    polyLineS2* hole = rect2(2, 2, 4, 4);
    hole->reverse(false);
    p->addContained(hole, true);
    p->addContained(rect2(6, 6, 8, 8), true);
    p->getContained()->segmentAt(2)->setLineFlags(0x08);

    std::vector<unsigned char> bytes;
    {
        Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
        p->write(out);
    }
    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    back.read(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(back.getKind(), 4);
    EXPECT_EQ(back.getElevation(), 3.0);
    EXPECT_TRUE(back.isUserDefined());
    EXPECT_EQ(back.getSegmentCount(), 4);
    ASSERT_EQ(back.countHoles(), 2);
    auto* first = dynamic_cast<polyLineS2*>(back.getContained());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContainer(), &back);
    EXPECT_EQ(first->segmentAt(2)->getLineFlags(), 0x08);
    EXPECT_FALSE(back.isPointInArea(Location(3, 3)));
    EXPECT_FALSE(back.isPointInArea(Location(7, 7)));
    EXPECT_TRUE(back.isPointInArea(Location(5, 5)));

    std::vector<unsigned char> again;
    {
        Dyn_BuffIOStream out(again, baseIOStream::currentVersion, baseIOStream::streamWrite);
        back.write(out);
    }
    EXPECT_EQ(again, bytes);
}

TEST(SpecialOutline, JoinedSegmentsBecomeOwnedClosedOutlines)
{
    // A square of four segments with small gaps at the corners, and a
    // chain that does not close.
    std::vector<ConnectRecord> records;
    auto add = [&](double x0, double y0, double x1, double y1, int32_t owner, int16_t tag) {
        ConnectRecord r;
        r.segment = Segment2D(Location(x0, y0), Location(x1, y1));
        r.owner = owner;
        r.tag = tag;
        r.reset();
        records.push_back(r);
    };
    const double h = 0.1 * draftInch;
    add(h, 0, 10 - h, 0, 1, 1);
    add(10, h, 10, 10 - h, 2, 2);
    add(10 - h, 10, h, 10, 3, 3);
    add(0, 10 - h, 0, h, 4, 4);
    add(50, 50, 60, 50, 5, 5);
    polyLineS2* out[4] = {};
    const int32_t made = Connect::joinSegments(records.data(), static_cast<int32_t>(records.size()), out, 4, 0);
    ASSERT_EQ(made, 1);
    std::unique_ptr<polyLineS2> outline(out[0]);
    EXPECT_EQ(outline->getSegmentCount(), 4);
    EXPECT_TRUE(outline->isClosed());
    EXPECT_NEAR(std::abs(outline->getSignedArea()), 100.0, 1e-9);
    for (int32_t i = 0; i < 4; ++i) {
        const Line* s = outline->segmentAt(i);
        const Line* next = outline->segmentAt((i + 1) % 4);
        EXPECT_EQ(s->getPolyLine(), outline.get());
        EXPECT_NEAR(s->getEnd().distance(next->getStart()), 0.0, 1e-9);
    }
}

namespace
{
// An outline that takes no container.
class FreeStandingOutline : public polyLineS2
{
public:
    bool isContainerCandidate(const polyLineS2&) const override { return false; }
};

// An outline that looks at every candidate and keeps the last one.
class LastCandidateOutline : public polyLineS2
{
public:
    bool collectsAllCandidates() const override { return true; }
};
} // namespace

// The clean-up of a user-defined outline looks for its container among the
// objects of its picture.
TEST(SpecialOutline, CleanUpAttachesToTheContainerInThePicture)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto makeSlab = [](polyLineS2* p, double x0, double x1, uint8_t kind) {
        addRect(*p, x0, x0, x1, x1);
        p->setKind(kind);
        return p;
    };
    {
        // Without a picture there is nothing to look in.
        std::unique_ptr<polyLineS2> alone(makeSlab(new polyLineS2(), 1, 2, 3));
        alone->setUserDefined(true);
        EXPECT_EQ(alone->finishCleanUp(), 0);
        EXPECT_TRUE(alone->isOutermost());
        // Kinds that mark their segments along walls need a floor plan.
        alone->setKind(6);
        alone->setUserDefined(false);
        EXPECT_EQ(alone->finishCleanUp(), 0);
    }
    struct Case
    {
        const char* name;
        std::function<polyLineS2*()> make;
        bool attaches;
    };
    const Case cases[] = {
        {"plain outline", [] { return new polyLineS2(); }, true},
        {"refuses candidates", [] { return new FreeStandingOutline(); }, false},
    };
    for (const Case& c : cases) {
        picture owner(nullptr);
        polyLineS2* big = makeSlab(c.make(), 0, 20, 4);
        big->setElevation(7.0);
        owner.addCADObject(big, -1, false);
        polyLineS2* small = makeSlab(c.make(), 5, 8, 3);
        small->setUserDefined(true);
        owner.addCADObject(small, -1, false);
        EXPECT_EQ(small->finishCleanUp(), c.attaches ? 1 : 0) << c.name;
        EXPECT_EQ(small->isContained(), c.attaches) << c.name;
        EXPECT_EQ(small->getElevation(), c.attaches ? 7.0 : 0.0) << c.name;
    }
    {
        // Collecting every candidate takes the last one listed.
        picture owner(nullptr);
        polyLineS2* first = makeSlab(new LastCandidateOutline(), 0, 20, 3);
        polyLineS2* second = makeSlab(new LastCandidateOutline(), 1, 19, 3);
        polyLineS2* small = makeSlab(new LastCandidateOutline(), 5, 8, 3);
        owner.addCADObject(first, -1, false);
        owner.addCADObject(second, -1, false);
        owner.addCADObject(small, -1, false);
        small->setUserDefined(true);
        ASSERT_TRUE(small->attachToContainingOutline());
        EXPECT_EQ(small->getContainer(), second);
    }
}

// Platform holes, slab holes, shadows and molding paths on a floor plan
// renew the along-wall mark of their segments when cleaned up; the other
// bits of the flag byte stay. (A floor without walls marks nothing.)
TEST(SpecialOutline, CleanUpOnAFloorRenewsTheAlongWallMarks)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        uint8_t kind;
        int32_t answer;
        uint8_t flagsAfter;
    };
    const Case cases[] = {{6, 1, 0x01}, {7, 1, 0x01}, {10, 1, 0x01}, {12, 1, 0x01},
                          {19, 1, 0x01}, {3, 0, 0x09}, {0, 0, 0x09}};
    for (const Case& c : cases) {
        plan floor(nullptr);
        polyLineS2* outline = rect2(0, 0, 10, 10);
        outline->setKind(c.kind);
        for (int32_t i = 0; i < outline->getSegmentCount(); ++i)
            outline->segmentAt(i)->setLineFlags(0x09);
        floor.getCadPtr()->addCADObject(outline, -1, false);
        EXPECT_EQ(outline->finishCleanUp(), c.answer) << int(c.kind);
        for (int32_t i = 0; i < outline->getSegmentCount(); ++i)
            EXPECT_EQ(outline->segmentAt(i)->getLineFlags(), c.flagsAfter) << int(c.kind);
    }
}
