// The box part of drafting records and the box geometry: record round trips
// and the older record forms, the sides and corners, building a box from
// corners, and the moves that change its size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CadTestSupport.h"
#include "cad/BoxInterface.h"
#include "geometry/BoundingBox3D.h"
#include "objectmodel/baseIOStream.h"

using cadtest::Bytes;
using cadtest::bytesOf;
using cadtest::readInto;

namespace
{
// The CADObject part of a box at the current version.
std::vector<unsigned char> cadPartOf(const BoxInterface& box)
{
    memoryBufferIOStream stream;
    box.CADObject::write(stream);
    return stream.getData();
}

// The CADObject part in the form of versions 1031 to 1228: no identity in
// front (4 bytes) and no third flag byte (offset 23 of the current form).
std::vector<unsigned char> cadPartBefore1229(const BoxInterface& box)
{
    std::vector<unsigned char> bytes = cadPartOf(box);
    bytes.erase(bytes.begin() + 23);
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    return bytes;
}

void append(std::vector<unsigned char>& to, const std::vector<unsigned char>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// A fill record in the form of a version: before 1103 without the last
// 16-bit value.
std::vector<unsigned char> fillAt(const LineProperties& fill, int32_t version)
{
    memoryBufferIOStream stream(version);
    fill.write(stream);
    std::vector<unsigned char> bytes = stream.getData();
    if (version < LineProperties::firstVersionWithExtraValue)
        bytes.resize(bytes.size() - 2);
    return bytes;
}

BoxInterface sampleBox()
{
    BoxInterface box;
    box.setAxis(Location(1.0, 2.0), Location(1.0, 12.0));
    box.setWidth(4.0);
    box.setCornerRadius(0.5);
    box.setBoxFlags(0x1b);
    LineProperties fill;
    fill.spacing = 12;
    fill.angle = 45;
    fill.fillStyle = 21;
    fill.extraValue = 3;
    fill.flags = 0x01;
    fill.color.color = rgbColor(10, 20, 30);
    box.setFill(fill);
    return box;
}

void expectSameBox(const BoxInterface& a, const BoxInterface& b)
{
    EXPECT_EQ(a.getBoxAxis().start, b.getBoxAxis().start);
    EXPECT_EQ(a.getBoxAxis().direction, b.getBoxAxis().direction);
    EXPECT_DOUBLE_EQ(a.getWidth(), b.getWidth());
    EXPECT_DOUBLE_EQ(a.getCornerRadius(), b.getCornerRadius());
    EXPECT_EQ(a.getBoxFlags() & 0x1f, b.getBoxFlags() & 0x1f);
    EXPECT_EQ(a.getFill(), b.getFill());
}
} // namespace

TEST(BoxInterfaceRecord, CurrentVersionRoundTripIsByteExact)
{
    const BoxInterface box = sampleBox();
    const std::vector<unsigned char> bytes = bytesOf(box);
    const size_t cad = cadPartOf(box).size();
    // axis (40), width, radius, flag byte, then the fill record.
    ASSERT_GT(bytes.size(), cad + 57);
    EXPECT_EQ(bytes[cad + 56], 0x1b);

    BoxInterface back;
    EXPECT_EQ(readInto(back, bytes, baseIOStream::currentVersion), 0);
    expectSameBox(box, back);
    EXPECT_EQ(bytesOf(back), bytes);
}

TEST(BoxInterfaceRecord, FlagBitsAboveFourAreNotStored)
{
    BoxInterface box = sampleBox();
    box.setBoxFlags(0xff);
    const std::vector<unsigned char> bytes = bytesOf(box);
    EXPECT_EQ(bytes[cadPartOf(box).size() + 56], 0x1f);
}

TEST(BoxInterfaceRecord, AxisMovesBehindTheDraftingFieldsAt1413)
{
    const BoxInterface box = sampleBox();
    const std::vector<unsigned char> current = bytesOf(box);
    const std::vector<unsigned char> cad = cadPartOf(box);
    // Version 1412: the axis first, then the CADObject part.
    std::vector<unsigned char> old(current.begin() + static_cast<std::ptrdiff_t>(cad.size()),
                                   current.begin() + static_cast<std::ptrdiff_t>(cad.size() + 40));
    append(old, cad);
    old.insert(old.end(), current.begin() + static_cast<std::ptrdiff_t>(cad.size() + 40), current.end());

    BoxInterface fromOld;
    EXPECT_EQ(readInto(fromOld, old, 1412), 0);
    expectSameBox(box, fromOld);

    BoxInterface fromNew;
    EXPECT_EQ(readInto(fromNew, current, 1413), 0);
    expectSameBox(box, fromNew);
}

TEST(BoxInterfaceRecord, FlagByteOfOlderVersions)
{
    struct Case
    {
        int32_t version;
        uint8_t stored;
        uint8_t expectedFlags;
    };
    // 926-1048: bits 0-2 direct, bit 5 becomes bit 3, bits 4-7 kept (the
    // default border bit 4 stays); 1049-1362: the low four bits; from 1363
    // five bits.
    const Case cases[] = {
        {1040, 0x20, 0x18}, {1040, 0x07, 0x17}, {1100, 0x20, 0x10}, {1100, 0x0f, 0x1f}, {1363, 0x20, 0x00},
        {1363, 0x09, 0x09},
    };
    for (const Case& c : cases) {
        BoxInterface source;
        std::vector<unsigned char> bytes;
        if (c.version < 1229) {
            Bytes axis;
            axis.segment(0, 0, 1, 0, 5);
            bytes = axis.data;
            append(bytes, cadPartBefore1229(source));
        } else {
            Bytes axis;
            axis.segment(0, 0, 1, 0, 5);
            bytes = axis.data;
            std::vector<unsigned char> cad = cadPartOf(source);
            cad.erase(cad.begin() + 23);
            append(bytes, cad);
        }
        Bytes rest;
        rest.f64(2.0).f64(0.0).u8(c.stored);
        append(bytes, rest.data);
        append(bytes, fillAt(source.getFill(), c.version));

        BoxInterface back;
        EXPECT_EQ(readInto(back, bytes, c.version), 0) << c.version;
        EXPECT_EQ(back.getBoxFlags(), c.expectedFlags) << c.version << " " << int(c.stored);
        EXPECT_DOUBLE_EQ(back.getBoxAxis().length(), 5.0);
        EXPECT_DOUBLE_EQ(back.getWidth(), 2.0);
    }
}

TEST(BoxInterfaceRecord, FlagByteOf1040HandsBitsThreeAndFourToTheDraftingFlags)
{
    BoxInterface source;
    Bytes axis;
    axis.segment(0, 0, 1, 0, 5);
    std::vector<unsigned char> bytes = axis.data;
    append(bytes, cadPartBefore1229(source));
    Bytes rest;
    rest.f64(2.0).f64(0.0).u8(0x18);
    append(bytes, rest.data);
    append(bytes, fillAt(source.getFill(), 1040));

    BoxInterface back;
    back.setFlagB4(false);
    back.setFlagB5(false);
    EXPECT_EQ(readInto(back, bytes, 1040), 0);
    EXPECT_TRUE(back.getFlagB4());
    EXPECT_TRUE(back.getFlagB5());
}

TEST(BoxInterfaceRecord, TruncatedRecordsEndWithAStreamError)
{
    const std::vector<unsigned char> bytes = bytesOf(sampleBox());
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        std::vector<unsigned char> shortBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        BoxInterface back;
        memoryBufferIOStream stream;
        stream.assign(shortBytes.data(), static_cast<uint32_t>(shortBytes.size()));
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << cut;
    }
}

TEST(BoxInterfaceGeometry, CornersAndSides)
{
    BoxInterface box;
    box.setAxis(Location(0.0, 0.0), Location(10.0, 0.0));
    box.setWidth(4.0);
    std::vector<Location> corners;
    box.getCornerPoints(corners);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0], Location(0.0, 2.0));
    EXPECT_EQ(corners[1], Location(10.0, 2.0));
    EXPECT_EQ(corners[2], Location(10.0, -2.0));
    EXPECT_EQ(corners[3], Location(0.0, -2.0));

    // Side codes run clockwise from corner i; the inside is on the right.
    for (int32_t code = 0; code < 4; ++code) {
        const Segment2D side = box.getSideAxis(code);
        EXPECT_EQ(side.start, corners[static_cast<size_t>(code)]) << code;
        const Location end = side.endPoint(ENDV);
        EXPECT_NEAR(end.x, corners[static_cast<size_t>((code + 1) % 4)].x, 1e-12) << code;
        EXPECT_NEAR(end.y, corners[static_cast<size_t>((code + 1) % 4)].y, 1e-12) << code;
        const Location centre(5.0, 0.0);
        const double right = (centre.x - side.start.x) * side.direction.y - (centre.y - side.start.y) * side.direction.x;
        EXPECT_GT(right, 0.0) << code;
    }
    EXPECT_EQ(box.getSideAxis(-4).start, box.getSideAxis(0).start);
    EXPECT_EQ(box.getSideAxis(-1).start, box.getSideAxis(3).start);

    // Skew mode shifts the left side back and the right side forward;
    // sides by kind ignore it.
    box.setBoxFlag(2, true);
    box.setCornerRadius(1.0);
    box.getCornerPoints(corners);
    EXPECT_EQ(corners[0], Location(-1.0, 2.0));
    EXPECT_EQ(corners[3], Location(1.0, -2.0));
    EXPECT_EQ(box.getAxis(0).start, Location(0.0, 2.0));
}

TEST(BoxInterfaceGeometry, SetFromCorners)
{
    BoxInterface linear;
    linear.setBoxFlag(0, true);
    EXPECT_TRUE(linear.setFromCorners(Location(1.0, 1.0), Location(5.0, 2.0)));
    EXPECT_EQ(linear.getBoxAxis().start, Location(1.0, 1.5));
    EXPECT_EQ(linear.getBoxAxis().endPoint(ENDV), Location(5.0, 1.5));
    EXPECT_DOUBLE_EQ(linear.getWidth(), 1.0);

    BoxInterface plain;
    EXPECT_TRUE(plain.setFromCorners(Location(1.0, 1.0), Location(5.0, 2.0)));
    EXPECT_EQ(plain.getBoxAxis().start, Location(3.0, 2.0));
    EXPECT_EQ(plain.getBoxAxis().endPoint(ENDV), Location(3.0, 1.0));
    EXPECT_DOUBLE_EQ(plain.getWidth(), 4.0);

    BoxInterface flat;
    flat.setAxis(Location(0.0, 0.0), Location(2.0, 0.0));
    EXPECT_FALSE(flat.setFromCorners(Location(1.0, 3.0), Location(5.0, 3.0)));
    EXPECT_DOUBLE_EQ(flat.getBoxAxis().length(), 2.0);
    EXPECT_DOUBLE_EQ(flat.getWidth(), 1.0);

    BoxInterface listed;
    listed.setFromCornerList({Location(0, 2), Location(10, 2), Location(10, -2), Location(0, -2)});
    EXPECT_EQ(listed.getBoxAxis().start, Location(0.0, 0.0));
    EXPECT_DOUBLE_EQ(listed.getBoxAxis().length(), 10.0);
    EXPECT_DOUBLE_EQ(listed.getWidth(), 4.0);
    const Segment2D before = listed.getBoxAxis();
    EXPECT_THROW(listed.setFromCornerList({Location(0, 0)}), std::runtime_error);
    EXPECT_EQ(listed.getBoxAxis().start, before.start);
}

TEST(BoxInterfaceGeometry, ScaleExtentAndFill)
{
    BoxInterface box;
    box.setAxis(Location(0.0, 0.0), Location(0.0, 10.0));
    box.setWidth(2.0);
    box.setCornerRadius(0.5);
    BoundingBox3D extent;
    extent.setEmpty();
    box.getExtent(nullptr, extent);
    EXPECT_DOUBLE_EQ(extent.minX, -1.0);
    EXPECT_DOUBLE_EQ(extent.maxX, 1.0);
    EXPECT_DOUBLE_EQ(extent.maxY, 10.0);

    box.scaleBy(Location(0.0, 0.0), 2.0, 3.0);
    EXPECT_DOUBLE_EQ(box.getWidth(), 4.0);
    EXPECT_DOUBLE_EQ(box.getCornerRadius(), 1.0);
    BoundingBox3D scaled;
    scaled.setEmpty();
    box.getExtent(nullptr, scaled);
    EXPECT_DOUBLE_EQ(scaled.maxX, 2.0) << "a scaled box serves a fresh extent";

    // The linear-member bit counts as filled.
    BoxInterface member;
    EXPECT_FALSE(member.isFilled());
    member.setBoxFlag(0, true);
    EXPECT_TRUE(member.isFilled());
    BoxInterface patterned;
    patterned.setFillStyle(1);
    EXPECT_TRUE(patterned.isFilled());
}
