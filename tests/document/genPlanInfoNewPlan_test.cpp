// A new plan made as the running program makes it saves to a file and opens
// again with every body of its plan-wide defaults written in its own form:
// no test stand-ins are registered here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "support/TestFolders.h"

namespace
{
std::vector<unsigned char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's data files come from the source tree's data folder.
class ScopedInstallFolder
{
public:
    ScopedInstallFolder() : mPrevious(getInstallFolder()) { setInstallFolder(qvtest::sourceRoot().string() + "/"); }
    ~ScopedInstallFolder() { setInstallFolder(mPrevious); }
    ScopedInstallFolder(const ScopedInstallFolder&) = delete;
    ScopedInstallFolder& operator=(const ScopedInstallFolder&) = delete;

private:
    std::string mPrevious;
};

// As File > New makes a document when there is no template.
std::shared_ptr<Document> newProgramDocument()
{
    auto document = std::make_shared<Document>();
    document->makeDefaultGenInfo();
    document->setFloorPlan(1, new plan(document.get()));
    document->setModificationCount(0);
    return document;
}

// Saves and answers an empty text, or the name of the part that is not
// built yet.
std::string saveAs(Document& document, const std::filesystem::path& path)
{
    document.setPathName(path.string());
    document.markModified();
    try {
        EXPECT_EQ(document.save(true), 0);
    } catch (const NotBuiltError& error) {
        return error.name();
    }
    return {};
}

class GenPlanInfoNewPlan : public ::testing::TestWithParam<bool>
{
protected:
    DraftUnitsScope units{GetParam()};
    ScopedInstallFolder install;
    std::filesystem::path folder = qvtest::freshFolder(std::string("GenPlanInfoNewPlan_") +
                                                       (GetParam() ? "metric" : "imperial"));
};
} // namespace

TEST_P(GenPlanInfoNewPlan, SavesAndReopensWithoutStandIns)
{
    const std::filesystem::path first = folder / "first.plan";
    const std::filesystem::path second = folder / "second.plan";

    std::shared_ptr<Document> made = newProgramDocument();
    genPlanInfo& original = *made->getGenInfo();
    original.setBackdropFileName("/pictures/sky.jpg");
    original.getBackdrop().setAngles(180, 90);
    original.getFramingColors().setFlag(1, true);
    original.getFramingColors().setValue(6, 3);
    original.getMaterialsListFiles().addFile("/lists/kitchen.mls");
    sym3DDxf mesh;
    mesh.mFaces.resize(2);
    mesh.mFaces[0].vertCount = 3;
    mesh.mFaces[0].mCorners[1] = Location3(1.0, 2.0, 3.0);
    mesh.mMaterialNames = {"Oak"};
    ASSERT_EQ(original.addSymbolMesh(mesh), 0);

    const std::string missing = saveAs(*made, first);
    ASSERT_EQ(missing, "") << "a new plan is not saved yet: " << missing;

    Document opened;
    ASSERT_TRUE(opened.openFile(first.string(), false));
    genPlanInfo* info = opened.getGenInfo();
    ASSERT_NE(info, nullptr);
    // Reading brings the options of this product into the form the
    // program uses.
    genPlanInfo normalised(nullptr, false);
    normalised.setOptionBits(original.getOptionBits());
    normalised.writerProduct = original.writerProduct;
    normalised.normaliseOptions(Document::currentVersion);
    EXPECT_EQ(info->getOptionBits(), normalised.getOptionBits());
    EXPECT_EQ(info->getSnapGrid(), original.getSnapGrid());
    EXPECT_EQ(info->getReferenceGrid(), original.getReferenceGrid());
    EXPECT_EQ(info->defaultMaterials, original.defaultMaterials);
    EXPECT_EQ(info->materialCount(), original.materialCount());
    EXPECT_EQ(info->lineHead.size(), original.lineHead.size());
    EXPECT_EQ(info->getBackdrop(), original.getBackdrop());
    EXPECT_EQ(info->framingColours, original.framingColours);
    EXPECT_EQ(info->materialsListFile, original.materialsListFile);
    ASSERT_NE(info->getSymbolMesh(0), nullptr);
    EXPECT_TRUE(info->getSymbolMesh(0)->isEqual(mesh));
    EXPECT_EQ(info->getSymbolMesh(0)->getId(), 0);
    EXPECT_EQ(info->getLengthFormat(), original.getLengthFormat());
    EXPECT_EQ(info->getDimensionSettings(), original.getDimensionSettings());
    EXPECT_NE(opened.getFloorPlan(1), nullptr);

    // Reopened, a plan writes what it read: a second round changes no byte.
    const std::filesystem::path third = folder / "third.plan";
    ASSERT_EQ(saveAs(opened, second), "");
    Document again;
    ASSERT_TRUE(again.openFile(second.string(), false));
    ASSERT_EQ(saveAs(again, third), "");
    const std::vector<unsigned char> a = fileBytes(second);
    const std::vector<unsigned char> b = fileBytes(third);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin(),
              static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())));
}

INSTANTIATE_TEST_SUITE_P(Units, GenPlanInfoNewPlan, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Metric" : "Imperial"; });
