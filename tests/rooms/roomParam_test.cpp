#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "rooms/moldingObject.h"
#include "rooms/roomParam.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// Little-endian bytes of an older record, written field by field.
struct RecordBytes
{
    Bytes data;

    template <class T>
    RecordBytes& put(T value)
    {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
    RecordBytes& i16(int16_t value) { return put(value); }
    RecordBytes& i32(int32_t value) { return put(value); }
    RecordBytes& u8(uint8_t value) { return put(value); }
    RecordBytes& f64(double value) { return put(value); }
    RecordBytes& zeros(size_t count)
    {
        data.insert(data.end(), count, 0);
        return *this;
    }
};

// The part of a record from the flags to the insulation bytes for
// versions 616 to 898 (16-bit heights, three thicknesses, every material).
RecordBytes narrowRecord(const std::vector<int16_t>& heights)
{
    RecordBytes bytes;
    bytes.i32(0x40);
    for (int16_t height : heights)
        bytes.i16(height);
    bytes.i16(11).i16(12).i16(13);        // thicknesses
    bytes.zeros(12);                       // molding sizes
    bytes.zeros(2 * (4 + 24 + 4 + 4));     // materials
    bytes.u8(1).u8(0);                     // insulation
    return bytes;
}

roomParam readAt(int32_t version, Bytes& bytes)
{
    roomParam params(1);
    Dyn_BuffIOStream stream(bytes, version, 0);
    params.read(stream);
    EXPECT_EQ(stream.bytesLeft(), 0) << "the whole record is read at version " << version;
    return params;
}

Bytes written(const roomParam& params)
{
    Bytes bytes;
    Dyn_BuffIOStream stream(bytes, baseIOStream::currentVersion, 0);
    params.write(stream);
    return bytes;
}
} // namespace

TEST(RoomParamRecord, FloorDefaultsAndUnsetRecords)
{
    const int16_t savedMetric = metricUnits;
    setMetricUnits(0);
    const roomParam floorDefaults(1);
    EXPECT_EQ(floorDefaults.ceilingHeight, 1554) << "97 1/8 inches";
    EXPECT_EQ(floorDefaults.floorElevation, 0);
    EXPECT_EQ(floorDefaults.thirdHeight, 16 * 24) << "stem wall";
    EXPECT_EQ(floorDefaults.loweredCeilingHeight, roomParam::unsetHeight);
    EXPECT_EQ(floorDefaults.getMoldingHeight(0), 88);
    EXPECT_EQ(floorDefaults.getMoldingOffset(1), 16 * 36);
    EXPECT_EQ(floorDefaults.getMoldingOffset(2), 16 * 96);
    EXPECT_EQ(floorDefaults.getMoldingHeight(3), 0) << "no fourth molding";
    EXPECT_EQ(floorDefaults.ceilingMaterials[1], roomParam::useDefaultMaterial);
    EXPECT_EQ(floorDefaults.floorTypeMaterials[2][5], roomParam::unsetLength) << "floor structure type";
    for (int32_t slot = 0; slot < 3; ++slot) {
        ASSERT_NE(floorDefaults.getMolding(slot), nullptr);
        EXPECT_EQ(floorDefaults.getMolding(slot)->kind, slot);
    }
    EXPECT_EQ(floorDefaults.getMolding(3), nullptr);
    EXPECT_EQ(floorDefaults.getMolding(0)->getNameText(), "Default Base Molding");

    const roomParam roomOwn(0);
    EXPECT_EQ(roomOwn.ceilingHeight, INT_MAX);
    EXPECT_EQ(roomOwn.thirdHeight, INT_MAX);
    EXPECT_EQ(roomOwn.subfloorThickness, 32766);
    EXPECT_EQ(roomOwn.ceilingMaterials[1], roomParam::unsetMaterial);
    EXPECT_EQ(roomOwn.getMoldingOffset(2), 32766);

    setMetricUnits(1);
    EXPECT_EQ(roomParam(1).thirdHeight, 25 * 24) << "metric stored units";
    setMetricUnits(savedMetric);
}

TEST(RoomParamRecord, RoundTripKeepsEveryValueAndBytes)
{
    roomParam params(1);
    params.flags = roomParam::flagNoRoof | roomParam::flagHerringbone;
    params.floorElevation = 1536;
    params.spareHeight = -7;
    params.loweredCeilingFramingThickness = 21;
    params.setMoldingHeight(1, 40);
    params.setWallCovering(3, 17);
    params.setMoldingMaterial(2, 18);
    params.floorTypeMaterials[1][4] = 19;
    params.insulationUnderFloor = 1;
    deckParam& deck = params.ensureDeck();
    deck.plankWidth = 88;
    deck.joistDirection = 45.0;
    deck.joistDirectionIsDefault = 0;
    deck.beamMemberType = 3;
    moldingObject crown;
    crown.kind = 2;
    crown.width = 3.5;
    crown.option = 4;
    params.setMolding(2, &crown);

    Bytes first = written(params);
    roomParam back(0);
    {
        Dyn_BuffIOStream stream(first, baseIOStream::currentVersion, 0);
        back.read(stream);
        EXPECT_EQ(stream.bytesLeft(), 0);
    }
    EXPECT_EQ(back.flags, params.flags);
    EXPECT_EQ(back.floorElevation, 1536);
    EXPECT_EQ(back.spareHeight, -7);
    EXPECT_EQ(back.loweredCeilingFramingThickness, 21);
    EXPECT_EQ(back.getMoldingHeight(1), 40);
    EXPECT_EQ(back.categoryMaterials[3][0], 17);
    EXPECT_EQ(back.categoryMaterials[2][1], 18);
    EXPECT_EQ(back.floorTypeMaterials[1][4], 19);
    ASSERT_NE(back.getDeck(), nullptr);
    EXPECT_EQ(back.getDeck()->plankWidth, 88);
    EXPECT_EQ(back.getDeck()->joistDirection, 45.0);
    EXPECT_EQ(back.getDeck()->beamMemberType, 3);
    ASSERT_NE(back.getMolding(2), nullptr);
    EXPECT_TRUE(back.getMolding(2)->isIdentical(crown));
    EXPECT_EQ(written(back), first) << "written again byte for byte";

    // As an object record, as the floor stores it: the factory makes it.
    Bytes record;
    {
        Dyn_BuffIOStream stream(record, baseIOStream::currentVersion, 0);
        writeObject(params, stream, true);
    }
    {
        Dyn_BuffIOStream stream(record, baseIOStream::currentVersion, 0);
        std::unique_ptr<roomParam> made(readObjectAs<roomParam>(stream, true));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(written(*made), first);
    }

    const roomParam copied(params);
    EXPECT_EQ(written(copied), first) << "a copy carries the moldings and the deck";
    EXPECT_NE(copied.getMolding(2), params.getMolding(2)) << "the copy has moldings of its own";
}

TEST(RoomParamRecord, OlderFormsRead)
{
    {
        SCOPED_TRACE("version 899: 16-bit heights, 32766 means unset");
        RecordBytes bytes = narrowRecord({32766, -5, 100, 200, 300});
        bytes.u8(0); // no moldings stored
        roomParam params = readAt(899, bytes.data);
        EXPECT_EQ(params.ceilingHeight, INT_MAX);
        EXPECT_EQ(params.floorElevation, -5);
        EXPECT_EQ(params.thirdHeight, 300);
        EXPECT_EQ(params.floorPlatformThickness, 12);
        EXPECT_EQ(params.loweredCeilingFramingThickness, roomParam::unsetLength) << "stored from 1299";
        EXPECT_EQ(params.insulationAboveCeiling, 1);
        ASSERT_NE(params.getMolding(2), nullptr) << "the default moldings stay";
        EXPECT_EQ(params.getMolding(2)->kind, 2);
    }
    {
        SCOPED_TRACE("version 320: the stem wall height is taken positive, less 12 inches");
        RecordBytes bytes;
        bytes.i32(0).i16(0).i16(0).i16(0).i16(0).i16(-96);
        bytes.zeros(12).i16(5);             // molding sizes, one ceiling material
        bytes.i16(6);                       // one floor material
        bytes.i16(7).i16(8);                // wall covering, molding material
        const int16_t savedMetric = metricUnits;
        setMetricUnits(0);
        roomParam params = readAt(320, bytes.data);
        setMetricUnits(savedMetric);
        EXPECT_EQ(params.thirdHeight, 96 - 192);
        EXPECT_EQ(params.ceilingMaterials[0], 5);
        EXPECT_EQ(params.floorTypeMaterials[0][0], 6);
        EXPECT_EQ(params.categoryMaterials[0][0], 7);
        EXPECT_EQ(params.categoryMaterials[0][1], 8);
        EXPECT_EQ(params.insulationAboveCeiling, 0);
    }
    {
        SCOPED_TRACE("version 1337: a deck without joist direction and member types");
        RecordBytes bytes;
        bytes.i32(0);
        for (int i = 0; i < 5; ++i)
            bytes.i32(10 * i);
        bytes.i16(1).i16(2).i16(3).i16(4);  // thicknesses (framing from 1299)
        bytes.zeros(12).zeros(2 * (4 + 24 + 4 + 4)).u8(0).u8(0);
        bytes.u8(1);                        // deck
        for (int i = 0; i < 7; ++i)
            bytes.i32(100 + i);
        bytes.i32(200).i32(201).i32(202).f64(30.0).u8(0);
        bytes.zeros(40);                    // stands in for the member types
        bytes.i32(0);                       // an empty molding list
        roomParam params = readAt(1337, bytes.data);
        ASSERT_NE(params.getDeck(), nullptr);
        EXPECT_EQ(params.getDeck()->joistSpacing, 106);
        EXPECT_EQ(params.getDeck()->joistDirection, 0.0);
        EXPECT_EQ(params.getDeck()->joistDirectionIsDefault, 1);
        EXPECT_EQ(params.getDeck()->beamSpacing, 202);
        EXPECT_EQ(params.getDeck()->plankDirection, 30.0);
        EXPECT_EQ(params.getDeck()->joistMemberType, deckParam::unsetType);
        EXPECT_EQ(params.loweredCeilingFramingThickness, 4);
        EXPECT_NE(params.getMolding(0), nullptr) << "an empty list is filled with the defaults";
    }
}

TEST(RoomParamRecord, MoldingRecordForms)
{
    moldingObject base;
    base.kind = 0;
    base.width = 0.75;
    base.height = 5.5;
    base.offset = 1.0;
    base.reference = 1;
    base.inside = 0;
    Bytes bytes;
    {
        Dyn_BuffIOStream stream(bytes, baseIOStream::currentVersion, 0);
        writeObject(base, stream, true);
    }
    std::unique_ptr<lobject> back;
    {
        Dyn_BuffIOStream stream(bytes, baseIOStream::currentVersion, 0);
        back.reset(readObject(stream, true));
    }
    auto* molding = dynamic_cast<moldingObject*>(back.get());
    ASSERT_NE(molding, nullptr) << "type 93 is made by the factory";
    EXPECT_TRUE(molding->isIdentical(base));

    // Version 560: sizes in 16-bit stored units, a kind and no inside byte.
    RecordBytes old;
    old.i16(16).i16(32).i16(48).i16(0).i16(1).u8(0);
    moldingObject legacy;
    {
        const int16_t savedMetric = metricUnits;
        setMetricUnits(0);
        Dyn_BuffIOStream stream(old.data, 560, 0);
        legacy.read(stream);
        setMetricUnits(savedMetric);
        EXPECT_EQ(stream.bytesLeft(), 0);
    }
    EXPECT_EQ(legacy.width, 1.0);
    EXPECT_EQ(legacy.offset, 3.0);
    EXPECT_EQ(legacy.kind, 1);
    EXPECT_EQ(legacy.inside, 1);
    EXPECT_EQ(legacy.getDisplayName(), "Default Chair Rail");

    EXPECT_TRUE(moldingsEqual(nullptr, nullptr));
    EXPECT_FALSE(moldingsEqual(&base, nullptr));
    moldingObject other(base);
    other.option = 9;
    EXPECT_TRUE(moldingsEqual(&base, &other)) << "the option does not make another molding";
    EXPECT_FALSE(base.isIdentical(other));
    other.switchUnits(true);
    EXPECT_DOUBLE_EQ(other.height, 13.75);
}

TEST(RoomParamRecord, OldRoomDefaultsOfTheOldestFloors)
{
    const int16_t savedMetric = metricUnits;
    setMetricUnits(0);
    Bytes record(28, 0);
    auto put16 = [&record](size_t offset, int16_t value) {
        record[offset] = static_cast<unsigned char>(value & 0xFF);
        record[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    };
    put16(0, 1500);   // ceiling height
    put16(2, 32766);  // floor height: unset
    put16(26, -400);  // stem wall
    record[9] = 255;  // base molding height: unset
    record[13] = 4;   // ceiling covering
    record[15] = 9;   // wall covering: not taken for a floor's record
    {
        roomParam params(1);
        Bytes bytes = record;
        Dyn_BuffIOStream stream(bytes, 170, 0);
        params.readOldRoomDefaults(stream);
        EXPECT_EQ(stream.bytesLeft(), 0);
        EXPECT_EQ(params.ceilingHeight, 1500);
        EXPECT_EQ(params.floorElevation, INT_MAX);
        EXPECT_EQ(params.thirdHeight, 400 - 192);
        EXPECT_EQ(params.getMoldingHeight(0), 32766);
        EXPECT_EQ(params.ceilingMaterials[0], 4);
        EXPECT_EQ(params.categoryMaterials[0][0], roomParam::unsetMaterial);
    }
    {
        roomParam params(1);
        Bytes bytes = record;
        Dyn_BuffIOStream stream(bytes, 160, 0);
        params.readOldRoomDefaults(stream);
        EXPECT_EQ(params.thirdHeight, 24 * 16 - 12 * 16) << "before 165 the height is not stored";
    }
    {
        RecordBytes skipped;
        skipped.zeros(4);
        for (int i = 0; i < 13; ++i)
            skipped.i16(2989);
        roomParam params(1);
        const int32_t ceiling = params.ceilingHeight;
        Dyn_BuffIOStream stream(skipped.data, 250, 0);
        params.readOldRoomDefaults(stream);
        EXPECT_EQ(stream.bytesLeft(), 0);
        EXPECT_EQ(params.ceilingHeight, ceiling) << "the values are passed over";
    }
    setMetricUnits(savedMetric);
}
