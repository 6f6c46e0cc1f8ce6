// The paper table: the built-in sizes, the paper file and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "objectmodel/baseIOStream.h"
#include "printing/paperTable.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST(PaperTable, WithoutAFileTheElevenBuiltInSizesAreUsed)
{
    const std::filesystem::path folder = qvtest::freshFolder("paper-none");
    paperTable table;
    EXPECT_FALSE(table.load((folder / paperTable::fileName).string()));
    ASSERT_EQ(table.papers().size(), 11u);
    EXPECT_EQ(table.papers().front().name, "Letter  (8\xBD\" x 11\")");
    EXPECT_EQ(table.papers().back().name, "ARCH D  (24\" x 36\")");
    EXPECT_EQ(table.papers().back().width, 24.0);
    EXPECT_EQ(table.papers()[3].height, table.papers()[0].height) << "ANSI A is a row of its own";
}

TEST(PaperTable, SavedTablesLoadBackRowForRow)
{
    const std::filesystem::path file = qvtest::freshFolder("paper-save") / paperTable::fileName;
    paperTable table;
    table.papers() = {paperSize{210.0, 297.0, 1, "A4"}, paperSize{8.5, 11.0, 0, ""}, paperSize{8.5, 11.0, 0, ""}};
    ASSERT_TRUE(table.canSave(file.string()));
    ASSERT_TRUE(table.save(file.string()));

    const std::vector<uint8_t> bytes = readBytes(file);
    // Version, count, then 22 bytes per row plus the name's characters.
    ASSERT_EQ(bytes.size(), 8u + (22u + 2u) + 22u + 22u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 1537);
    EXPECT_EQ(bytes[4], 3);

    paperTable back;
    EXPECT_TRUE(back.load(file.string()));
    ASSERT_EQ(back.papers().size(), 3u);
    EXPECT_EQ(back.papers()[0], table.papers()[0]);
    EXPECT_EQ(back.papers()[0].metric, 1);
    EXPECT_EQ(back.papers()[1].name, "");
    EXPECT_EQ(back.papers()[2], table.papers()[2]);

    // A count of 0 gives an empty table.
    writeBytes(file, {0x01, 0x06, 0, 0, 0, 0, 0, 0});
    paperTable empty;
    EXPECT_TRUE(empty.load(file.string()));
    EXPECT_TRUE(empty.papers().empty());
}

TEST(PaperTable, DamagedFilesFallBackToTheBuiltInSizes)
{
    const std::filesystem::path file = qvtest::freshFolder("paper-damaged") / paperTable::fileName;
    const std::vector<std::vector<uint8_t>> damaged = {
        {0x01, 0x06, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},         // count far beyond the bytes
        {0x01, 0x06, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},         // negative count
        {0x01, 0x06, 0, 0, 1, 0, 0, 0, 1, 2, 3},            // a short record
        {0x01, 0x06},                                       // no count
    };
    for (const auto& bytes : damaged) {
        writeBytes(file, bytes);
        paperTable table;
        EXPECT_FALSE(table.load(file.string()));
        EXPECT_EQ(table.papers().size(), 11u);
    }
}

TEST(PaperTable, UnwritableFilesAreReported)
{
    const std::filesystem::path missing = qvtest::freshFolder("paper-ro") / "no-such-folder" / paperTable::fileName;
    paperTable table;
    qvtest::DiagnosticsCapture capture;
    EXPECT_FALSE(table.canSave(missing.string()));
    EXPECT_FALSE(table.save(missing.string()));
    size_t reports = 0;
    for (const MessageRecord& record : capture.records())
        reports += record.mCode == paperTable::codeCannotWrite ? 1 : 0;
    EXPECT_EQ(reports, 2u);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(PaperTable, DefaultPaperFollowsTheUnits)
{
    EXPECT_EQ(defaultPaperSize(false), (paperSize{24.0, 36.0, 0, "ARCH D  (24\" x 36\")"}));
    const paperSize metric = defaultPaperSize(true);
    EXPECT_EQ(metric.width, 594.0);
    EXPECT_EQ(metric.height, 841.0);
    EXPECT_EQ(metric.metric, 1);
}
