// The symbol table of the plan-wide defaults: ids, equal meshes, meshes
// loaded from library files once, and the table in the record.
#include "support/MessageCounts.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "support/TestFolders.h"

namespace
{
sym3DDxf meshWithCorner(double z)
{
    sym3DDxf mesh;
    mesh.mFaces.resize(1);
    mesh.mFaces[0].vertCount = 3;
    mesh.mFaces[0].mCorners[2] = Location3(0.0, 0.0, z);
    return mesh;
}

class GenPlanInfoSymbols : public ::testing::Test
{
protected:
    genPlanInfo info{nullptr, false};
    ScopedMessageMode logOnly{modeLogOnly};
    size_t historyStart = MessagingSystem::instance().history().size();
};
} // namespace

TEST_F(GenPlanInfoSymbols, NewMeshesTakeTheSmallestFreeId)
{
    for (int32_t id : {0, 1, 3})
        ASSERT_TRUE(info.addSymbolMeshWithId(meshWithCorner(id), id));
    const sym3DDxf fresh = meshWithCorner(2.5);
    EXPECT_EQ(info.addSymbolMesh(fresh), 2);
    ASSERT_NE(info.getSymbolMesh(2), nullptr);
    EXPECT_EQ(info.getSymbolMesh(2)->getId(), 2) << "the record keeps its key";
    EXPECT_EQ(info.addSymbolMesh(meshWithCorner(9.0)), 4);

    // An equal mesh is not added again.
    EXPECT_EQ(info.addSymbolMesh(meshWithCorner(3.0)), 3);
    EXPECT_EQ(info.findSymbolMesh(meshWithCorner(1.0)), 1);
    EXPECT_EQ(info.findSymbolMesh(meshWithCorner(-1.0)), -1);
    EXPECT_EQ(info.symbolTable.size(), 5u);
    EXPECT_EQ(info.getSymbolMesh(7), nullptr);
}

TEST_F(GenPlanInfoSymbols, AnIdInUseIsRefused)
{
    ASSERT_TRUE(info.addSymbolMeshWithId(meshWithCorner(1.0), 4));
    EXPECT_FALSE(info.addSymbolMeshWithId(meshWithCorner(2.0), 4));
    EXPECT_EQ(qvtest::reportsSince(historyStart, 314002358), 1u);
    EXPECT_TRUE(info.getSymbolMesh(4)->isEqual(meshWithCorner(1.0)));
    EXPECT_FALSE(info.addSymbolMeshWithId(meshWithCorner(2.0), -1));
    EXPECT_EQ(info.symbolTable.size(), 1u);
}

namespace
{
// An old library file with one entry "BOX" of one face, or of none.
void writeLibrary(const std::filesystem::path& path, uint16_t faces)
{
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + n);
    };
    const auto put16 = [&put](int16_t v) { put(&v, 2); };
    const uint16_t entries = 1;
    put(&entries, 2);
    bytes.resize(12, 0);
    const char name[8] = {'B', 'O', 'X', 0, 0, 0, 0, 0};
    put(name, 8);
    const uint32_t offset = 24;
    put(&offset, 4);
    // The header record: head, 2 skipped bytes, the face count, 14 more.
    put16(4 + 18);
    put16(1);
    put16(0);
    put16(static_cast<int16_t>(faces));
    bytes.resize(bytes.size() + 14, 0);
    for (uint16_t f = 0; f < faces; ++f) {
        put16(4 + 2 + 2 + 2 + 2 + 2 + 36 + 6);
        put16(2);
        put16(0);
        put16(3);
        put16(7);
        const unsigned char material[2] = {1, 0};
        put(material, 2);
        const unsigned char codes[2] = {8, 0};
        put(codes, 2);
        for (int i = 0; i < 9; ++i) {
            const float v = static_cast<float>(i);
            put(&v, 4);
        }
        for (int i = 0; i < 3; ++i)
            put16(-1);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

TEST_F(GenPlanInfoSymbols, LoadsAMeshOncePerFileAndName)
{
    const std::filesystem::path folder = qvtest::freshFolder("GenPlanInfoSymbolsLoad");
    const std::string path = (folder / "shapes.lib").string();
    writeLibrary(path, 1);

    sym3DDxf* first = info.loadSymbolMesh(path, "box");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->faceCount(), 1u);
    EXPECT_EQ(info.symbolCache.at(path + ":box"), first->getId());

    // The second call finds the id in the cache: a changed file is not read
    // again.
    writeLibrary(path, 0);
    EXPECT_EQ(info.loadSymbolMesh(path, "box"), first);
    EXPECT_EQ(info.symbolTable.size(), 1u);

    // A mesh without faces is reported and kept.
    const std::string empty = (folder / "empty.lib").string();
    writeLibrary(empty, 0);
    sym3DDxf* none = info.loadSymbolMesh(empty, "box");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->faceCount(), 0u);
    EXPECT_EQ(qvtest::reportsSince(historyStart, 272011636), 1u);

    // A missing file is reported and gives nothing.
    EXPECT_EQ(info.loadSymbolMesh((folder / "gone.lib").string(), "box"), nullptr);
    EXPECT_EQ(qvtest::reportsSince(historyStart, 272011635), 1u);
    EXPECT_EQ(info.symbolCache.count((folder / "gone.lib").string() + ":box"), 0u);
}

TEST_F(GenPlanInfoSymbols, TheTableIsStoredWithTheIdOfEachRecord)
{
    ASSERT_TRUE(info.addSymbolMeshWithId(meshWithCorner(1.0), 5));
    ASSERT_TRUE(info.addSymbolMeshWithId(meshWithCorner(2.0), 2));
    memoryBufferIOStream stream;
    const int32_t count = genPlanInfoBodies::count(genPlanInfoBody::symbolEntry, info);
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i)
        genPlanInfoBodies::write(genPlanInfoBody::symbolEntry, info, stream, i);

    // Each entry: the id, then the mesh record (whose own id follows its
    // version and name).
    const std::vector<unsigned char>& data = stream.getData();
    int32_t firstId = 0;
    std::memcpy(&firstId, data.data(), 4);
    EXPECT_EQ(firstId, 2);

    // A record read at an older version reads the mesh at the mesh's own
    // version and leaves the stream at its own.
    genPlanInfo read(nullptr, false);
    stream.seek(0);
    stream.setVersion(1100);
    for (int32_t i = 0; i < count; ++i)
        genPlanInfoBodies::read(genPlanInfoBody::symbolEntry, read, stream, i);
    EXPECT_EQ(stream.getVersion(), 1100);
    EXPECT_EQ(stream.tell(), stream.size());
    ASSERT_EQ(read.symbolTable.size(), 2u);
    EXPECT_TRUE(read.getSymbolMesh(5)->isEqual(meshWithCorner(1.0)));
    EXPECT_EQ(read.getSymbolMesh(5)->getId(), 5);
    EXPECT_TRUE(read.getSymbolMesh(2)->isEqual(meshWithCorner(2.0)));
}

TEST_F(GenPlanInfoSymbols, PruningKeepsReferencedAndCachedRecordsUnderTheirIds)
{
    for (int32_t id : {0, 1, 2, 5, 8})
        ASSERT_TRUE(info.addSymbolMeshWithId(meshWithCorner(id), id));
    const sym3DDxf* kept = info.getSymbolMesh(5);
    info.symbolCache["lib.sym:chair"] = 8;
    info.symbolCache["lib.sym:broken"] = -1;

    // Referenced 1 and 5 (and an id with no record), cached 8.
    EXPECT_EQ(info.pruneSymbolTable({1, 5, 9, -3}), 2u);
    std::vector<int32_t> ids;
    for (const auto& entry : info.symbolTable)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 5, 8}));
    EXPECT_EQ(info.getSymbolMesh(5), kept) << "records are kept, not rebuilt";
    EXPECT_EQ(info.getSymbolMesh(5)->getId(), 5);

    // Nothing referenced and nothing cached empties the table.
    info.symbolCache.clear();
    EXPECT_EQ(info.pruneSymbolTable({}), 3u);
    EXPECT_TRUE(info.symbolTable.empty());
}
