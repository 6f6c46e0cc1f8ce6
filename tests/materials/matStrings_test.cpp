// The materials strings file: items of texts by key, and the default
// wall-layer materials named from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/genPlanInfo.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "materials/matStrings.h"
#include "support/TestFolders.h"

namespace
{
namespace fs = std::filesystem;

std::string writeStrings(const std::string& folder, const std::string& content)
{
    const fs::path path = qvtest::freshFolder(folder) / "matstrings.dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path.string();
}

fs::path sourceDataFolder()
{
    return qvtest::sourceRoot() / "data";
}
} // namespace

TEST(MatStrings, ItemsAreFoundByKeyAndMissingTextsStayEmpty)
{
    const std::string path = writeStrings("matstrings_items", "; comment\n"
                                                             "[FIRST]\n"
                                                             "  Alpha one  \r\n"
                                                             "\n"
                                                             "Beta\n"
                                                             "[second]\n"
                                                             "Gamma\n"
                                                             "; inside an item\n"
                                                             "Delta\n"
                                                             "Epsilon\n");
    struct Case
    {
        const char* item;
        size_t count;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"FIRST", 3, {"Alpha one", "Beta", ""}},
        {"SECOND", 2, {"Gamma", "Delta"}},
        {"first", 1, {"Alpha one"}},
        {"THIRD", 2, {"", ""}},
        {"SECOND", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadMatStrings(c.item, c.count, path), c.texts) << c.item << " " << c.count;
    // No file: every text empty.
    EXPECT_EQ(loadMatStrings("FIRST", 2, (qvtest::freshFolder("matstrings_none") / "none.dat").string()),
              (std::vector<std::string>{"", ""}));
}

TEST(MatStrings, LongLinesAreCut)
{
    const std::string path = writeStrings("matstrings_long", "[LONG]\n" + std::string(1000, 'x') + "\n");
    const std::vector<std::string> texts = loadMatStrings("LONG", 1, path);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), matStrings::maxLineLength);
}

TEST(MatStrings, ShippedFileNamesEveryWallLayerMaterial)
{
    const std::string path = (sourceDataFolder() / "matstrings.dat").string();
    ASSERT_TRUE(fs::exists(path)) << path;
    for (const char* item : {"WALLLAYERS", "WALLLAYERSM", "WALLDXFCODE"}) {
        const std::vector<std::string> texts = loadMatStrings(item, 65, path);
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_FALSE(texts[i].empty()) << item << " " << i;
        EXPECT_TRUE(loadMatStrings(item, 66, path).back().empty()) << item;
    }
}

TEST(MatStrings, WallLayerMaterialsTakeTheirNamesAndCodesByUnits)
{
    const std::string path = (sourceDataFolder() / "matstrings.dat").string();
    for (const bool metric : {false, true}) {
        DraftUnitsScope units(metric);
        genPlanInfo info;
        info.makeWallLayerMaterials(loadMatStrings(metric ? "WALLLAYERSM" : "WALLLAYERS", 65, path),
                                    loadMatStrings("WALLDXFCODE", 65, path), nullptr);
        ASSERT_EQ(info.materialCount(), 65);
        const std::vector<std::string> names = loadMatStrings(metric ? "WALLLAYERSM" : "WALLLAYERS", 65, path);
        const std::vector<std::string> codes = loadMatStrings("WALLDXFCODE", 65, path);
        for (int32_t i : {0, 1, 31, 64}) {
            const matDesc* material = info.getDefaultMaterial(i);
            ASSERT_NE(material, nullptr) << i;
            EXPECT_EQ(material->getName(), names[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(material->mDxfCode, codes[static_cast<size_t>(i)]) << i;
        }
    }
}
