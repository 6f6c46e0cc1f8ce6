#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"
#include "layers/patterns/FilePattern.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"

namespace
{
pattern crossHatch()
{
    pattern p;
    p.buildFillKind(6, 1.0, 2.0, 30);
    return p;
}

filePattern slot(const std::string& name, double scale)
{
    filePattern s;
    s.slotValue = 7;
    s.name = patternName(name, "/patterns/site.pat");
    s.setPattern(new pattern(crossHatch()));
    s.scale = scale;
    return s;
}
} // namespace

TEST(MaterialsFilePattern, SlotRoundTripsAtTheCurrentVersion)
{
    ObjectFactory::ScopedRegistration registration(pattern::typeId, &ObjectFactory::construct<pattern>);
    const filePattern original = slot("Cross", 2.5);
    memoryBufferIOStream stream;
    original.write(stream);
    stream.seek(0);
    filePattern copy;
    copy.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_TRUE(copy.equals(original));
    EXPECT_EQ(copy.name.getFileName(), "/patterns/site.pat");
    ASSERT_NE(copy.getPattern(), nullptr);
    EXPECT_EQ(copy.getPattern()->families, original.getPattern()->families);
}

TEST(MaterialsFilePattern, SlotWithoutANameStoresNoPattern)
{
    ObjectFactory::ScopedRegistration registration(pattern::typeId, &ObjectFactory::construct<pattern>);
    filePattern unnamed = slot("", 1.0);
    memoryBufferIOStream stream;
    unnamed.write(stream);
    stream.seek(0);
    filePattern copy;
    copy.read(stream);
    EXPECT_EQ(copy.getPattern(), nullptr);
    EXPECT_TRUE(copy.name.isEmpty());
}

TEST(MaterialsFilePattern, OldSlotWaitsForItsLegacyRecords)
{
    memoryBufferIOStream stream(900);
    stream.write2(3);   // slot value
    stream.write2(0);   // skipped below 1213
    stream.write4(1);   // legacy value
    stream.write4(1.5f);
    stream.seek(0);
    filePattern s;
    s.name = patternName("Stale", "");
    s.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_TRUE(s.legacyPending);
    EXPECT_TRUE(s.name.isEmpty());
    EXPECT_EQ(s.slotValue, 3);
    EXPECT_EQ(s.scale, 1.5);
}

TEST(MaterialsFilePattern, PatternNameVersions)
{
    // Between 300 and 347 no file is stored: the pattern folder's file.
    const char* before = PrefMgr::instance().text(patternPathPreference);
    const std::string previous = before ? before : "";
    PrefMgr::instance().setText(patternPathPreference, "/srv/patterns");
    memoryBufferIOStream old(320);
    old.writeString("Brick");
    old.seek(0);
    patternName name;
    name.read(old);
    EXPECT_EQ(name.name, "Brick");
    EXPECT_EQ(name.getFileName(), "/srv/patterns/TOLMENIX.PAT");
    PrefMgr::instance().setText(patternPathPreference, previous);

    // Below 300 the rest of the record holds both texts.
    const char raw[] = "Tiles\0old.pat\0";
    memoryBufferIOStream oldest(250);
    oldest.writeBytes(raw, sizeof(raw) - 1);
    oldest.seek(0);
    patternName second;
    second.read(oldest);
    EXPECT_EQ(second.name, "Tiles");
    EXPECT_EQ(second.getFileName(), "old.pat");

    // Current form round trip.
    memoryBufferIOStream current;
    patternName("Stone", "a/b.pat").write(current);
    current.seek(0);
    patternName third;
    third.read(current);
    EXPECT_TRUE(third.equals(patternName("Stone", "a/b.pat")));
}

TEST(MaterialsFilePattern, GrowingAddsTenEmptySlots)
{
    std::vector<filePattern> slots(3);
    slots[0] = slot("A", 3.0);
    EXPECT_EQ(growFilePatternArray(slots), 13);
    ASSERT_EQ(slots.size(), 13u);
    EXPECT_NE(slots[0].getPattern(), nullptr);
    for (size_t i = 3; i < 13; ++i) {
        EXPECT_EQ(slots[i].scale, 1.0);
        EXPECT_EQ(slots[i].getPattern(), nullptr);
        EXPECT_TRUE(slots[i].name.isEmpty());
    }
}

TEST(MaterialsFilePattern, SlotEqualityComparesScales)
{
    EXPECT_FALSE(slot("A", 1.0).equals(slot("A", 2.0)));
    EXPECT_TRUE(slot("A", 1.0).equals(slot("A", 1.0)));
    const filePattern copy(slot("A", 1.0));
    EXPECT_FALSE(copy.legacyPending);
    EXPECT_NE(copy.getPattern(), nullptr);
}

TEST(MaterialsFilePattern, LegacyFamilyDataConvertsAndStaysInItsBuffer)
{
    pattern target;
    target.setFamilyCount(2);
    std::vector<unsigned char> raw(2 * legacyPatternData::bytesPerFamily, 0);
    auto putFloat = [&](size_t offset, float value) { std::memcpy(raw.data() + offset, &value, 4); };
    for (int array = 0; array < 8; ++array) {
        putFloat((array * 2 + 0) * 4, 1.0f + array);
        putFloat((array * 2 + 1) * 4, 10.0f + array);
    }
    const int16_t dots = 2;
    std::memcpy(raw.data() + 32 * 2 + 88, &dots, 2);
    const double second = 0.75;
    std::memcpy(raw.data() + 32 * 2 + 88 + 8 + 8, &second, 8);
    const uint16_t style = 2;
    std::memcpy(raw.data() + 120 * 2 + 2, &style, 2);
    {
        legacyPatternData data(target);
        data.append(raw.data(), 100);
        data.append(raw.data() + 100, raw.size() - 100);
        data.append(raw.data(), raw.size()); // beyond the buffer: ignored
    }
    EXPECT_EQ(target.family(0).angle, 1.0);
    EXPECT_EQ(target.family(1).angle, 10.0);
    EXPECT_EQ(target.family(1).period, 11.0);
    EXPECT_EQ(target.family(1).stagger, 17.0);
    EXPECT_EQ(target.family(1).dots.count, 2);
    EXPECT_EQ(target.family(1).dots.values[1], 0.75);
    EXPECT_EQ(target.family(1).style, 2);
    EXPECT_EQ(target.family(0).style, 0);
}

TEST(MaterialsFilePattern, EdgeListRecordRoundTripAndDamagedCount)
{
    edgeListRecord record;
    record.first = 4;
    record.edges.push_back(Edge3D::fromPoints({0, 0, 0}, {1, 2, 3}));
    memoryBufferIOStream stream;
    record.write(stream);
    stream.seek(0);
    edgeListRecord copy;
    copy.read(stream);
    EXPECT_TRUE(copy.equals(record));

    memoryBufferIOStream damaged;
    damaged.write4(0);
    damaged.write4(200);
    damaged.write4(1000000);
    damaged.seek(0);
    EXPECT_THROW(copy.read(damaged), baseIOStream::exception);
}

namespace
{
void appendRecord(std::vector<unsigned char>& file, int16_t kind, const std::vector<unsigned char>& data)
{
    const auto length = static_cast<uint16_t>(data.size() + 4);
    file.push_back(static_cast<unsigned char>(length & 0xFF));
    file.push_back(static_cast<unsigned char>(length >> 8));
    file.push_back(static_cast<unsigned char>(kind & 0xFF));
    file.push_back(static_cast<unsigned char>((kind >> 8) & 0xFF));
    file.insert(file.end(), data.begin(), data.end());
}

// The body of a pattern record of a version below 300 with two families.
std::vector<unsigned char> oldPatternBody()
{
    memoryBufferIOStream s(250);
    s.write4(0);          // object base
    s.write2(1);          // snap flag
    s.write2(0);          // current family
    s.write2(0);          // skipped
    s.write2(-1);         // phase
    s.write2(0);          // flipY
    s.write2(2);          // family count
    s.write4(0.0f);       // device-transform flag as a float
    for (int i = 0; i < 40; ++i)
        s.write1(0);
    s.write2(1);
    s.write2(2);
    for (int i = 0; i < 4; ++i)
        s.write4(0.0f);   // box
    s.write4(0);          // skipped below 1278
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 16; ++i)
            s.write4(i % 5 == 0 ? 1.0f : 0.0f);
        for (int i = 0; i < 16; ++i)
            s.write1(0);
        for (int i = 0; i < 3; ++i)
            s.write4(1.0f);
        s.write2(0);
    }
    s.write2(0);          // plane-transform flag
    for (int i = 0; i < 16; ++i)
        s.write1(0);      // 8 + 8 skipped
    s.write2(4);          // point count
    s.write4(0);          // skipped
    return s.getData();
}
} // namespace

TEST(MaterialsFilePattern, LegacyPatternComesFromTheRecordsThatFollow)
{
    std::vector<unsigned char> raw(2 * legacyPatternData::bytesPerFamily, 0);
    const float spacing = 0.5f;
    std::memcpy(raw.data() + (4 * 2 + 1) * 4, &spacing, 4);
    const char nameBytes[] = "Shingle\0shingle.pat\0";
    std::vector<unsigned char> file;
    appendRecord(file, patternName::typeId, std::vector<unsigned char>(nameBytes, nameBytes + sizeof(nameBytes) - 1));
    appendRecord(file, pattern::typeId, oldPatternBody());
    appendRecord(file, legacyPatternData::typeId, std::vector<unsigned char>(raw.begin(), raw.begin() + 150));
    appendRecord(file, legacyPatternData::typeId, std::vector<unsigned char>(raw.begin() + 150, raw.end()));
    appendRecord(file, 57, {1, 2, 3});

    const std::filesystem::path path = qvtest::freshFolder("legacy_pattern") / "old.pl1";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    io.setVersion(250);
    patternName name;
    std::unique_ptr<pattern> p(readLegacyPattern(io, name));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(name.name, "Shingle");
    EXPECT_EQ(name.getFileName(), "shingle.pat");
    ASSERT_EQ(p->familyCount, 2);
    EXPECT_EQ(p->family(1).spacing, 0.5);
    EXPECT_EQ(p->pointCount, 4);
    // The record of another kind is left for the next reader.
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 57);

    // Without a pattern record: reported, pushed back, no pattern.
    io.setPushBack(true);
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    patternName other("Kept", "");
    EXPECT_EQ(readLegacyPattern(io, other), nullptr);
    EXPECT_TRUE(other.name.empty());
    bool reported = false;
    for (size_t i = before; i < messaging.history().size(); ++i)
        reported = reported || messaging.history()[i].mCode == codeLegacyPatternMissing;
    EXPECT_TRUE(reported);
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 57);
}

TEST(MaterialsFilePattern, SlotArrayOfAnOldRecordFile)
{
    ObjectFactory::ScopedRegistration registration(pattern::typeId, &ObjectFactory::construct<pattern>);
    memoryBufferIOStream body;
    body.write4(2);
    slot("One", 1.0).write(body);
    slot("Two", 3.0).write(body);
    memoryBufferIOStream damagedBody;
    damagedBody.write4(30000);
    damagedBody.write2(1);
    std::vector<unsigned char> file;
    appendRecord(file, filePattern::typeId, body.getData());
    appendRecord(file, filePattern::typeId, damagedBody.getData());

    const std::filesystem::path path = qvtest::freshFolder("pattern_array") / "patterns.pl1";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    io.setVersion(1537);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, false), nullptr);
    std::vector<filePattern> slots;
    int16_t count = 0;
    readFilePatternArray(io, slots, count, false);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].name.name, "Two");
    EXPECT_EQ(slots[1].scale, 3.0);
    ASSERT_NE(slots[0].getPattern(), nullptr);

    // A count beyond the record: reported, the slots read before stay.
    ASSERT_NE(io.readRecord(length, false), nullptr);
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    int16_t kept = 7;
    readFilePatternArray(io, slots, kept, true);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(slots.size(), 2u);
    bool reported = false;
    for (size_t i = before; i < messaging.history().size(); ++i)
        reported = reported || messaging.history()[i].mCode == codeFilePatternsUnreadable;
    EXPECT_TRUE(reported);
}
