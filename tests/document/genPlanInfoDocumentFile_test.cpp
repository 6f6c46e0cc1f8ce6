// A plan file whose plan-wide defaults hold prototypes of classes this
// program does not have yet opens and saves without losing a byte of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppFolders.h"
#include "document/DefaultObjectRegistry.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "support/GenPlanInfoStandIns.h"
#include "support/TestFolders.h"

namespace
{
constexpr int16_t doorType = 9;
constexpr int16_t cameraType = 43;

// The parts written in their own forms; the parts of later subsystems (and
// the settings bundle, whose dimension defaults have no record yet) are
// written by the stand-ins.
bool keepsItsOwnForm(genPlanInfoBody body)
{
    using B = genPlanInfoBody;
    for (B own : {B::identity, B::wallType, B::filePattern, B::materialTable, B::mainLayerGroup,
                  B::viewLayerSets, B::designerInfo, B::clientInfo, B::lineTypes, B::lengthFormat, B::snapGrid,
                  B::referenceGrid, B::activityLog, B::dimensionSettings}) {
        if (own == body)
            return true;
    }
    return false;
}

std::vector<unsigned char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bodies with bytes that a reader would take for record frames, nulls and
// counts if it parsed them.
const std::vector<unsigned char> doorBody = {0xCD, 0xAB, 9, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3};
const std::vector<unsigned char> cameraBody = {0, 0, 0, 0, 0xAB, 0xCD, 0x7F};

class GenPlanInfoDocumentFile : public ::testing::Test
{
protected:
    DraftUnitsScope units{false};
    ObjectFactory::ScopedRegistration noDoor{doorType, nullptr};
    ObjectFactory::ScopedRegistration noCamera{cameraType, nullptr};
    std::vector<std::unique_ptr<DefaultObjectRegistry::ScopedFactory>> factories;
    std::unique_ptr<qvtest::ScopedBodyStandIns> bodies;
    std::filesystem::path folder;

    void SetUp() override
    {
        for (int32_t index = 1; index < DefaultNumDefaults; ++index)
            factories.push_back(std::make_unique<DefaultObjectRegistry::ScopedFactory>(index, nullptr));
        bodies = std::make_unique<qvtest::ScopedBodyStandIns>(
            [](genPlanInfoBody body) { return !keepsItsOwnForm(body); });
        folder = qvtest::freshFolder(std::string("GenPlanInfoDocumentFile_") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void TearDown() override
    {
        bodies.reset();
        while (!factories.empty())
            factories.pop_back();
    }
};
} // namespace

TEST_F(GenPlanInfoDocumentFile, UnbuiltDefaultObjectsOpenAndSaveByteIdentical)
{
    const std::filesystem::path first = folder / "first.plan";
    const std::filesystem::path second = folder / "second.plan";
    {
        Document document;
        document.setGenInfo(new genPlanInfo(&document, false));
        genPlanInfo& info = *document.getGenInfo();
        info.setDefaultObject(1, new RawObjectRecord(doorType, doorBody));
        info.setDefaultObject(30, new RawObjectRecord(cameraType, cameraBody));
        info.getDesignerInfo().setField(1, "Designer");
        // The options as the program reads them back from a file it wrote.
        info.normaliseOptions(Document::currentVersion);
        // The view layer sets every document has after its read.
        document.checkViewLayerSets();
        document.setPathName(first.string());
        document.markModified();
        ASSERT_EQ(document.save(true), 0);
    }
    const std::vector<unsigned char> saved = fileBytes(first);
    ASSERT_FALSE(saved.empty());

    Document opened;
    ASSERT_TRUE(opened.openFile(first.string(), false));
    genPlanInfo* info = opened.getGenInfo();
    ASSERT_NE(info, nullptr);
    auto* door = dynamic_cast<RawObjectRecord*>(info->peekDefaultObject(1));
    auto* camera = dynamic_cast<RawObjectRecord*>(info->peekDefaultObject(30));
    ASSERT_NE(door, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(door->which(), doorType);
    EXPECT_EQ(door->body(), doorBody);
    EXPECT_EQ(camera->body(), cameraBody);
    EXPECT_EQ(info->getDesignerInfo().getField(1), "Designer");

    opened.setPathName(second.string());
    opened.markModified();
    ASSERT_EQ(opened.save(true), 0);
    const std::vector<unsigned char> again = fileBytes(second);
    EXPECT_EQ(again.size(), saved.size());
    // The first byte that differs, if any.
    EXPECT_EQ(std::mismatch(again.begin(), again.end(), saved.begin(), saved.end()).first - again.begin(),
              static_cast<std::ptrdiff_t>(again.size()));
}

namespace
{
// The program's installation folder for a scope: the source tree, whose
// data/ holds the program's data files.
class SourceTreeInstallFolder
{
public:
    SourceTreeInstallFolder() : mPrevious(getInstallFolder())
    {
        std::filesystem::path file(__FILE__);
        if (file.is_relative())
            file = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / file;
        setInstallFolder(std::filesystem::weakly_canonical(file).parent_path().parent_path().parent_path().string() +
                         "/");
    }
    ~SourceTreeInstallFolder() { setInstallFolder(mPrevious); }
    SourceTreeInstallFolder(const SourceTreeInstallFolder&) = delete;
    SourceTreeInstallFolder& operator=(const SourceTreeInstallFolder&) = delete;

private:
    std::string mPrevious;
};
} // namespace

TEST_F(GenPlanInfoDocumentFile, NewPlanSavesAndOpensWithStandInsOnlyForLaterSubsystems)
{
    SourceTreeInstallFolder install;
    // Only the bodies that a new plan cannot write yet are stood in.
    bodies.reset();
    qvtest::ScopedBodyStandIns laterSubsystems;
    const std::filesystem::path path = folder / "new.plan";
    std::vector<std::string> materialNames;
    size_t wallTypes = 0;
    {
        Document document;
        document.ensureGenInfo();
        genPlanInfo& info = *document.getGenInfo();
        ASSERT_GE(info.materialCount(), 65);
        for (int32_t i = 0; i < 65; ++i)
            materialNames.push_back(info.getDefaultMaterial(i)->getName());
        // The names come from the materials strings file.
        EXPECT_FALSE(materialNames.front().empty());
        wallTypes = info.lineHead.size();
        EXPECT_GE(wallTypes, 1u);
        EXPECT_EQ(info.findCategory("paint/colors"), 12);
        document.setPathName(path.string());
        document.markModified();
        ASSERT_EQ(document.save(true), 0);
    }
    Document opened;
    ASSERT_TRUE(opened.openFile(path.string(), false));
    genPlanInfo* info = opened.getGenInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_GE(info->materialCount(), 65);
    for (int32_t i = 0; i < 65; ++i)
        EXPECT_EQ(info->getDefaultMaterial(i)->getName(), materialNames[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(info->lineHead.size(), wallTypes);
    EXPECT_EQ(info->findCategory("Paint/Colors"), 12);
}
