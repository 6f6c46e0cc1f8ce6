// Symbol meshes: the record in its current and older forms, copies,
// equality and the meshes of old library files.
#include "support/MessageCounts.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "symbols/sym3DDxf.h"
#include "support/TestFolders.h"

namespace
{
sym3DFace makeFace(uint16_t corners, double base)
{
    sym3DFace face;
    face.vertCount = corners;
    face.mEdgeFlags = 0x1005;
    face.mMaterialIndex = 2;
    face.mAxisCode = 8;
    face.mFaceFlags = 0x11;
    for (uint16_t i = 0; i < corners; ++i) {
        face.mCorners[i] = Location3(base + i, base - i, base * i);
        face.mNeighbors[i] = i == 0 ? -1 : static_cast<int32_t>(i) + 10;
        face.addTexUV(Location(0.5 * i, 0.25 * i));
    }
    face.mTexWidth = 12.5;
    face.mTexHeight = 7.0;
    return face;
}

sym3DDxf makeMesh()
{
    sym3DDxf mesh;
    mesh.setName("Chair Seat");
    mesh.setId(7);
    mesh.mFaces = {makeFace(3, 1.0), makeFace(4, -2.5)};
    mesh.mMaterialNames = {"Oak", "Fabric"};
    return mesh;
}

// Writes little-endian values the way the stored forms give them.
class Bytes
{
public:
    template <class T>
    Bytes& put(T value)
    {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        mData.insert(mData.end(), raw, raw + sizeof(T));
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        mData.insert(mData.end(), n, 0);
        return *this;
    }
    const std::vector<unsigned char>& data() const { return mData; }

private:
    std::vector<unsigned char> mData;
};

void fill(memoryBufferIOStream& stream, const std::vector<unsigned char>& bytes, int32_t version)
{
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.setVersion(version);
}

} // namespace

TEST(Sym3DDxfRecord, WritesTheCurrentFormAndReadsItBack)
{
    const sym3DDxf mesh = makeMesh();
    memoryBufferIOStream stream(1200);
    mesh.write(stream);

    // Version, name, id, face count, faces (2 + 2 + 4 + 1 + 1, corners,
    // neighbours, texture points, two sizes), name count, names.
    const auto faceBytes = [](size_t corners) { return 10 + 24 * corners + 4 * corners + 4 + 16 * corners + 16; };
    const size_t expected = 2 + (4 + 10 + 1) + 4 + 4 + faceBytes(3) + faceBytes(4) + 4 + (4 + 3 + 1) + (4 + 6 + 1);
    ASSERT_EQ(stream.size(), static_cast<int64_t>(expected));
    const std::vector<unsigned char>& data = stream.getData();
    EXPECT_EQ(data[0] | (data[1] << 8), 1537) << "written at the current version whatever the stream's";

    stream.seek(0);
    stream.setVersion(900);
    sym3DDxf read;
    read.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(stream.getVersion(), 1537) << "the stream keeps the mesh's version";
    EXPECT_TRUE(read.isEqual(mesh));
    EXPECT_EQ(read.getId(), 7);
    EXPECT_EQ(read.getName(), "Chair Seat");
    EXPECT_EQ(read.mFaces[1].mTexWidth, 12.5);
    EXPECT_EQ(read.mFaces[1].mNeighbors[3], 13);
    EXPECT_EQ(read.mMaterialNames, mesh.mMaterialNames);
}

TEST(Sym3DDxfRecord, ReadsTheFaceFormsOfOlderVersions)
{
    struct Case
    {
        int32_t version;
        std::function<void(Bytes&)> write;
        int32_t material;
        int32_t neighbour;
        size_t texturePoints;
        double texWidth;
    };
    // One triangle with corners (1,2,3), (4,5,6), (7,8,9).
    const auto floatCorners = [](Bytes& b) {
        for (int i = 1; i <= 9; ++i)
            b.put(static_cast<float>(i));
    };
    const auto doubleCorners = [](Bytes& b) {
        for (int i = 1; i <= 9; ++i)
            b.put(static_cast<double>(i));
    };
    const std::vector<Case> cases = {
        // Before 300: 2 bytes skipped, 16-bit counts and neighbours, the
        // material as a byte (stored 1 is material 0).
        {299,
         [&](Bytes& b) {
             b.zeros(2).put<uint16_t>(3).put<uint16_t>(7).put<uint8_t>(1).put<uint8_t>(0).put<uint8_t>(2).put<uint8_t>(0);
             floatCorners(b);
             b.put<int16_t>(-5).put<int16_t>(4).put<int16_t>(-1);
         },
         0, -1, 0, 0.0},
        // 351 to 910: a 32-bit count of which the low 16 bits count; byte 0
        // is material -1, which becomes 0.
        {366,
         [&](Bytes& b) {
             b.put<uint32_t>(0x00020003u).put<uint16_t>(7).put<uint8_t>(0).put<uint8_t>(9).put<uint8_t>(2).put<uint8_t>(0);
             floatCorners(b);
             b.put<int32_t>(-1).put<int32_t>(4).put<int32_t>(-1);
         },
         0, -1, 0, 0.0},
        // From 367 a 32-bit material (negative becomes 0); texture points
        // after 812.
        {900,
         [&](Bytes& b) {
             b.put<uint32_t>(3).put<uint16_t>(7).put<int32_t>(5).put<uint8_t>(2).put<uint8_t>(0);
             floatCorners(b);
             b.put<int32_t>(6).put<int32_t>(4).put<int32_t>(-1);
             b.put<uint32_t>(1).put(0.5).put(0.75);
         },
         5, 6, 1, 0.0},
        // After 910 a 16-bit count again; texture sizes after 1059; floats
        // up to 1413.
        {1413,
         [&](Bytes& b) {
             b.put<uint16_t>(3).put<uint16_t>(7).put<int32_t>(-4).put<uint8_t>(2).put<uint8_t>(0);
             floatCorners(b);
             b.put<int32_t>(6).put<int32_t>(4).put<int32_t>(-1);
             b.put<uint32_t>(0).put(3.5).put(4.5);
         },
         0, 6, 0, 3.5},
        {1414,
         [&](Bytes& b) {
             b.put<uint16_t>(3).put<uint16_t>(7).put<int32_t>(1).put<uint8_t>(2).put<uint8_t>(0);
             doubleCorners(b);
             b.put<int32_t>(6).put<int32_t>(4).put<int32_t>(-1);
             b.put<uint32_t>(0).put(3.5).put(4.5);
         },
         1, 6, 0, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes;
        c.write(bytes);
        memoryBufferIOStream stream;
        fill(stream, bytes.data(), c.version);
        sym3DFace face;
        face.read(stream);
        EXPECT_EQ(stream.tell(), stream.size());
        EXPECT_EQ(face.vertCount, 3);
        EXPECT_EQ(face.mEdgeFlags, 7);
        EXPECT_EQ(face.mMaterialIndex, c.material);
        EXPECT_EQ(face.mAxisCode, 2);
        EXPECT_EQ(face.mCorners[2], Location3(7.0, 8.0, 9.0));
        EXPECT_EQ(face.mNeighbors[0], c.neighbour);
        EXPECT_EQ(face.mNeighbors[1], 4);
        EXPECT_EQ(face.mTexUV.size(), c.texturePoints);
        EXPECT_EQ(face.mTexWidth, c.texWidth);
    }
}

TEST(Sym3DDxfRecord, DropsFacesItCannotKeep)
{
    // A current mesh of three faces: the second has five corners, the third
    // a coordinate that is not a number.
    sym3DDxf mesh = makeMesh();
    mesh.mFaces.push_back(makeFace(3, 5.0));
    mesh.mFaces[2].mCorners[1].y = std::numeric_limits<double>::quiet_NaN();
    memoryBufferIOStream stream;
    mesh.write(stream);
    std::vector<unsigned char> bytes = stream.getData();
    // The second face starts after version, name, id, count and face one.
    const size_t secondFace = 2 + (4 + 10 + 1) + 4 + 4 + (10 + 28 * 3 + 4 + 16 * 3 + 16);
    bytes[secondFace] = 5;

    const size_t from = MessagingSystem::instance().history().size();
    ScopedMessageMode logOnly(modeLogOnly);
    memoryBufferIOStream damaged;
    fill(damaged, bytes, 1537);
    sym3DDxf read;
    try {
        read.read(damaged);
    } catch (baseIOStream::exception) {
        // The faces after the damaged one are read from where the damaged
        // count left the stream, which need not end well.
    }
    ASSERT_GE(read.faceCount(), 1u);
    EXPECT_TRUE(read.mFaces[0].isEqual(mesh.mFaces[0]));
    EXPECT_TRUE(read.mMaterialNames.empty()) << "no names after a dropped face";
    EXPECT_GE(qvtest::reportsSince(from, 272030113), 1u);

    // Without the damaged count only the face that is not a number goes.
    memoryBufferIOStream whole;
    fill(whole, stream.getData(), 1537);
    sym3DDxf clean;
    clean.read(whole);
    ASSERT_EQ(clean.faceCount(), 2u);
    EXPECT_TRUE(clean.mFaces[1].isEqual(mesh.mFaces[1]));
    EXPECT_EQ(clean.mMaterialNames.size(), 2u);
}

TEST(Sym3DDxfRecord, RefusesCountsLargerThanTheRecord)
{
    for (int32_t field : {0, 1}) {
        SCOPED_TRACE(field);
        Bytes bytes;
        bytes.put<int16_t>(1537).put<uint32_t>(0).put<uint8_t>(0).put<int32_t>(3);
        if (field == 0) {
            bytes.put<uint32_t>(0x7FFFFFF0u);
        } else {
            bytes.put<uint32_t>(0).put<uint32_t>(0x40000000u);
        }
        memoryBufferIOStream stream;
        fill(stream, bytes.data(), 1537);
        sym3DDxf mesh;
        EXPECT_THROW(mesh.read(stream), baseIOStream::exception);
    }
}

TEST(Sym3DDxfCopy, CopiesTheMeshButNotItsIdentity)
{
    const sym3DDxf mesh = makeMesh();
    const sym3DDxf copy(mesh);
    EXPECT_TRUE(copy.isEqual(mesh));
    EXPECT_EQ(copy.getId(), -1);
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.mMaterialNames, mesh.mMaterialNames);
    std::unique_ptr<lobject> cloned(mesh.copy());
    ASSERT_NE(dynamic_cast<sym3DDxf*>(cloned.get()), nullptr);
    EXPECT_TRUE(static_cast<sym3DDxf&>(*cloned).isEqual(mesh));
}

TEST(Sym3DDxfCopy, EqualityLooksAtEveryFaceField)
{
    const sym3DDxf mesh = makeMesh();
    const std::vector<std::pair<const char*, std::function<void(sym3DDxf&)>>> changes = {
        {"corner count", [](sym3DDxf& m) { m.mFaces[0].vertCount = 4; }},
        {"edge flags", [](sym3DDxf& m) { m.mFaces[0].mEdgeFlags ^= 1; }},
        {"material", [](sym3DDxf& m) { m.mFaces[1].mMaterialIndex = 0; }},
        {"axis code", [](sym3DDxf& m) { m.mFaces[1].mAxisCode = 9; }},
        {"face flags", [](sym3DDxf& m) { m.mFaces[1].mFaceFlags = 0; }},
        {"unused corner slot", [](sym3DDxf& m) { m.mFaces[0].mCorners[7].z = 1.0; }},
        {"neighbour", [](sym3DDxf& m) { m.mFaces[0].mNeighbors[6] = 2; }},
        {"texture point", [](sym3DDxf& m) { m.mFaces[1].mTexUV[2].x += 0.125; }},
        {"texture point count", [](sym3DDxf& m) { m.mFaces[1].mTexUV.pop_back(); }},
        {"face count", [](sym3DDxf& m) { m.mFaces.pop_back(); }},
        {"material names", [](sym3DDxf& m) { m.mMaterialNames[1] = "Leather"; }},
    };
    for (const auto& [name, change] : changes) {
        sym3DDxf other(mesh);
        change(other);
        EXPECT_FALSE(other.isEqual(mesh)) << name;
        EXPECT_FALSE(mesh.isEqual(other)) << name;
    }
    // Texture sizes, the name and the id are not compared.
    sym3DDxf other(mesh);
    other.mFaces[0].mTexWidth = 99.0;
    other.setName("Other");
    other.setId(3);
    EXPECT_TRUE(other.isEqual(mesh));
}

namespace
{
// An old library file: a directory of named entries, each a header record
// followed by one record per face, all at the oldest version.
void writeOldLibrary(const std::filesystem::path& path)
{
    const auto record = [](Bytes& file, int16_t kind, const Bytes& data) {
        file.put<int16_t>(static_cast<int16_t>(data.data().size() + 4)).put(kind);
        for (unsigned char c : data.data())
            file.put(c);
    };
    const auto header = [](uint16_t faces) {
        Bytes b;
        b.zeros(2).put(faces).put<int16_t>(0).put<int16_t>(0).zeros(10);
        return b;
    };
    const auto face = [](float z, uint8_t material) {
        Bytes b;
        b.zeros(2).put<uint16_t>(3).put<uint16_t>(7).put(material).put<uint8_t>(0).put<uint8_t>(8).put<uint8_t>(0);
        for (int i = 0; i < 3; ++i)
            b.put(static_cast<float>(i)).put(static_cast<float>(i * 2)).put(z);
        b.put<int16_t>(-1).put<int16_t>(1).put<int16_t>(-1);
        return b;
    };
    Bytes chair;
    record(chair, 1, header(2));
    record(chair, 2, face(1.0f, 1));
    record(chair, 2, face(2.0f, 3));
    Bytes table;
    record(table, 1, header(1));
    record(table, 2, face(4.0f, 2));

    const uint32_t directoryEnd = 12 + 2 * 12;
    Bytes file;
    file.put<uint16_t>(2).zeros(10);
    const auto entry = [&file](const char* name, uint32_t offset) {
        char padded[8] = {};
        std::strncpy(padded, name, sizeof(padded));
        for (char c : padded)
            file.put(c);
        file.put(offset);
    };
    entry("TABLE", directoryEnd + static_cast<uint32_t>(chair.data().size()));
    entry("CHAIRSEATLONG", directoryEnd);
    for (unsigned char c : chair.data())
        file.put(c);
    for (unsigned char c : table.data())
        file.put(c);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data().data()), static_cast<std::streamsize>(file.data().size()));
}
} // namespace

TEST(Sym3DDxfOldLibrary, LoadsTheNamedMeshOfTheDirectory)
{
    const std::filesystem::path path = qvtest::freshFolder("Sym3DDxfOldLibrary") / "symbols.lib";
    writeOldLibrary(path);

    // Names are compared on eight bytes without regard to case.
    const sym3DDxf chair(path.string(), "chairSEATS");
    ASSERT_EQ(chair.faceCount(), 2u);
    EXPECT_EQ(chair.mVersion, sym3DDxf::oldLibraryVersion);
    EXPECT_EQ(chair.mFaces[1].mCorners[2], Location3(2.0, 4.0, 2.0));
    EXPECT_EQ(chair.mFaces[1].mMaterialIndex, 2);
    EXPECT_EQ(chair.mFaces[0].mNeighbors[1], 1);

    const sym3DDxf table(path.string(), "table");
    ASSERT_EQ(table.faceCount(), 1u);
    EXPECT_EQ(table.mFaces[0].mCorners[0].z, 4.0);

    // Written later, an old library mesh gives a current record.
    memoryBufferIOStream stream(1537);
    table.write(stream);
    stream.seek(0);
    sym3DDxf again;
    again.read(stream);
    EXPECT_TRUE(again.isEqual(table));
    EXPECT_EQ(again.mVersion, sym3DDxf::currentVersion);

    EXPECT_EQ(sym3DDxf(path.string(), "sofa").faceCount(), 0u);
    EXPECT_EQ(sym3DDxf((path.parent_path() / "missing.lib").string(), "table").faceCount(), 0u);
}
