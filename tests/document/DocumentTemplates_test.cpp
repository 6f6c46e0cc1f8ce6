// New documents from the template the preferences name, and the save a view
// asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/PrefMgr.h"
#include "cad/cadPlan.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "objectmodel/baseIOStream.h"
#include "support/GenPlanInfoStandIns.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
constexpr int kPrefMetric = 6;
constexpr int kPrefPlanTemplate = 125;

std::unique_ptr<Document> makePlan(int16_t floors)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(document.get(), false));
    document->getGenInfo()->ensureDefaultObjects();
    for (int16_t i = 1; i <= floors; ++i) {
        document->setFloorPlan(i, new plan(document.get()));
        document->getFloorPlan(i)->setRoomParams(nullptr);
    }
    return document;
}

// A sheet whose record cannot be written.
class UnwritableSheet : public cadPlan
{
public:
    using cadPlan::cadPlan;
    // Written with the document (an unsaved sheet is written empty).
    bool isStored() const override { return true; }
    baseIOStream& write(baseIOStream&) const override { throw baseIOStream::shortWrite; }
};

// Puts the template preferences back after each test.
class DocumentTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* text = PrefMgr::instance().text(kPrefPlanTemplate);
        oldTemplate = text != nullptr ? text : "";
        oldMetric = PrefMgr::getBoolPref(kPrefMetric) != 0;
        PrefMgr::setBoolPref(kPrefMetric, false);
    }
    void TearDown() override
    {
        PrefMgr::instance().setText(kPrefPlanTemplate, oldTemplate);
        PrefMgr::setBoolPref(kPrefMetric, oldMetric);
    }

    qvtest::ScopedBodyStandIns bodies;
    std::string oldTemplate;
    bool oldMetric = false;
};
} // namespace

TEST_F(DocumentTemplates, WithoutATemplateFileTheDefaultsMakeTheDocument)
{
    struct Case
    {
        const char* name;
        std::string templateText;
    };
    const std::filesystem::path folder = qvtest::freshFolder("templates-defaults");
    const std::filesystem::path damaged = folder / "damaged.plan";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a plan";
    }
    const Case cases[] = {
        {"no template named", ""},
        {"a template that is not there", (folder / "missing.plan").string()},
        {"a damaged template", damaged.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::DiagnosticsCapture capture;
        ASSERT_TRUE(PrefMgr::instance().setText(kPrefPlanTemplate, c.templateText));
        std::shared_ptr<Document> holder;
        ASSERT_TRUE(newDocumentFromTemplate(holder, 0));
        ASSERT_TRUE(holder);
        EXPECT_NE(holder->getGenInfo(), nullptr);
        EXPECT_NE(holder->getFloorPlan(1), nullptr);
        EXPECT_EQ(holder->getFloorCount(), 2);
        EXPECT_EQ(holder->getModificationCount(), 0);
        EXPECT_TRUE(holder->getTemplatePath().empty());
        EXPECT_TRUE(holder->getPathName().empty());
    }
}

TEST_F(DocumentTemplates, ATemplateFileIsReadAsAnUntitledDocument)
{
    const std::filesystem::path path = qvtest::freshFolder("templates-file") / "three floors.plan";
    {
        auto source = makePlan(3);
        ASSERT_EQ(source->saveToFile(path.string(), false), 0);
    }
    ASSERT_TRUE(PrefMgr::instance().setText(kPrefPlanTemplate, path.string()));

    std::shared_ptr<Document> holder;
    ASSERT_TRUE(newDocumentFromTemplate(holder, 0));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getFloorCount(), 4);
    EXPECT_NE(holder->getFloorPlan(3), nullptr);
    EXPECT_EQ(holder->getTemplatePath(), path.string());
    EXPECT_TRUE(holder->getPathName().empty());
    EXPECT_EQ(holder->getModificationCount(), 0);
    // The template is not held open by the new document.
    EXPECT_FALSE(holder->isFileLocked());
}

TEST_F(DocumentTemplates, SaveForViewKeepsTheNameAndChangesWhenTheSaveFails)
{
    const std::filesystem::path folder = qvtest::freshFolder("save-for-view");
    int viewStorage = 0;
    VadreView& view = *reinterpret_cast<VadreView*>(&viewStorage);
    const Document::FileUiHooks savedHooks = Document::getFileUiHooks();

    // A plain save.
    auto document = makePlan(1);
    const std::string path = (folder / "house.plan").string();
    document->setPathName(path);
    document->markModified();
    EXPECT_TRUE(document->saveForView(view, 105));
    EXPECT_EQ(document->getModificationCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(path));

    // A failed write.
    {
        qvtest::DiagnosticsCapture capture;
        document->addCadPlan(new UnwritableSheet(document.get()), false);
        document->markModified();
        const int32_t changes = document->getModificationCount();
        EXPECT_FALSE(document->saveForView(view, 105));
        EXPECT_EQ(document->getPathName(), path);
        EXPECT_EQ(document->getModificationCount(), changes);
    }

    // Save As that named another file and was then given up.
    Document::FileUiHooks hooks = savedHooks;
    hooks.saveAs = [&folder](Document& d) {
        d.setPathName((folder / "other.plan").string());
        return -2;
    };
    Document::setFileUiHooks(hooks);
    const int32_t changes = document->getModificationCount();
    EXPECT_FALSE(document->saveForView(view, 104));
    EXPECT_EQ(document->getPathName(), path);
    EXPECT_EQ(document->getModificationCount(), changes);
    Document::setFileUiHooks(savedHooks);
}
