#include <gtest/gtest.h>

#include "Text/fontObj.h"

#include <algorithm>

#include <list>
#include <string>
#include <vector>

#include "PlanTestDoubles.h"
#include "Text/DefaultTextObject.h"
#include "document/PlanFileNames.h"
#include "document/plan.h"
#include "error/MessagingFixture.h"
#include "dimensions/DimensionDefaults.h"
#include "document/subDocInfo.h"
#include "document/subDocument.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "printing/printerSetupInfo.h"
#include "printing/sheetSetup.h"

namespace
{
using Sheet = qvtest::TestSheet;

DimensionDefaults markedDefaults()
{
    DimensionDefaults defaults;
    defaults.setStyleByte(4);
    defaults.setStyleValue(3);
    defaults.setStyleColor(rgbColor(10, 20, 30));
    for (int32_t i = 0; i < DimensionDefaults::valueCount; ++i)
        defaults.setValue(i, 1.5 * (i + 1));
    defaults.setFlag(1, 9);
    return defaults;
}

void expectMarked(const DimensionDefaults& defaults)
{
    EXPECT_EQ(defaults.getStyleByte(), 4);
    EXPECT_EQ(defaults.getStyleValue(), 3);
    EXPECT_FALSE(defaults.getStyleColor().rgbDiffers(rgbColor(10, 20, 30)));
    EXPECT_EQ(defaults.getValue(3), 6.0);
    EXPECT_EQ(defaults.getFlag(1), 9);
}
} // namespace

TEST(PlanCoreSubDocument, BundleAnswersThePageAndDimensionQuestions)
{
    managedDocument document;
    Sheet sheet(&document);
    EXPECT_EQ(&sheet.getPrinterSetupInfo(), &sheet.getPrinterSetup());
    EXPECT_EQ(&sheet.getSheetSetup(), &sheet.getSheetSetupInfo());
    EXPECT_EQ(sheet.getLayerObject(), &sheet.getDefaultText());
    EXPECT_EQ(sheet.getFloorIndex(), -1);
    EXPECT_EQ(sheet.getPlan(), nullptr);

    sheet.subDocInfo::setDimensionDefaults(markedDefaults());
    expectMarked(sheet.getDimensionDefaultsInfo());
    sheet.setDimensionDefaults(DimensionDefaults());
    expectMarked(sheet.getDimensionDefaultsInfo());
    EXPECT_EQ(sheet.getDimensionDefaults().getStyleValue(), DimensionDefaults().getStyleValue())
        << "through the plan interface a sheet answers the plain defaults";
}

TEST(PlanCoreSubDocument, CopyTakesTheIdentityDocumentAndACopyOfTheBundle)
{
    managedDocument document;
    Sheet sheet(&document);
    sheet.getDefaultText().setLayerId(12);
    sheet.subDocInfo::setDimensionDefaults(markedDefaults());
    sheet.setFlag0(true);
    sheet.addPendingAction([] {});

    Sheet copy(sheet);
    EXPECT_EQ(&copy.getManager(), &document);
    EXPECT_NE(copy.getID(), sheet.getID());
    EXPECT_EQ(copy.getDefaultText().getLayerId(), 12);
    expectMarked(copy.getDimensionDefaultsInfo());
    EXPECT_NE(&copy.getDefaultText(), &sheet.getDefaultText()) << "the copy has members of its own";
    EXPECT_EQ(copy.getPlanFlags(), 0);
    EXPECT_EQ(copy.getPendingActionCount(), 0u);
}

TEST(PlanCoreSubDocument, AssignTakesOnlyTheLayerIdOfTheDefaultText)
{
    subDocInfo source;
    source.getDefaultText().setLayerId(21);
    source.setDimensionDefaults(markedDefaults());
    subDocInfo target;
    target.assign(source);
    EXPECT_EQ(target.getDefaultText().getLayerId(), 21);
    expectMarked(target.getDimensionDefaultsInfo());
    target.assign(target);
    EXPECT_EQ(target.getDefaultText().getLayerId(), 21);
}

TEST(PlanCoreSubDocument, OlderRecordsCarryLooseDimensionValuesAhead)
{
    memoryBufferIOStream data;
    data.write8(1.5).write8(2.5).write8(3.5).write1(7).write8(4.5).write1(9);
    const std::vector<unsigned char> bytes = data.getData();

    struct Case {
        int32_t version;
        int64_t consumed;
    };
    // Before 938 nothing else comes before the font; the default font of the
    // program is taken below 1047, and records before 1431 carry no
    // dimension defaults of their own: the loose values are all there is.
    const DimensionDefaults plain;
    for (const Case& item : {Case{552, 0}, Case{553, 16}, Case{559, 34}}) {
        memoryBufferIOStream stream(item.version);
        stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        subDocInfo bundle;
        EXPECT_NO_THROW(bundle.read(stream)) << item.version;
        EXPECT_EQ(stream.tell(), item.consumed) << item.version;
        const DimensionDefaults& defaults = bundle.getDimensionDefaultsInfo();
        EXPECT_EQ(defaults.getValue(0), item.consumed >= 16 ? 1.5 : plain.getValue(0)) << item.version;
        EXPECT_EQ(defaults.getValue(1), item.consumed >= 16 ? 2.5 : plain.getValue(1)) << item.version;
        EXPECT_EQ(defaults.getValue(2), item.consumed >= 34 ? 3.5 : plain.getValue(2)) << item.version;
        EXPECT_EQ(defaults.getFlag(0), item.consumed >= 34 ? 7 : plain.getFlag(0)) << item.version;
        EXPECT_EQ(defaults.getValue(3), item.consumed >= 34 ? 4.5 : plain.getValue(3)) << item.version;
        EXPECT_EQ(defaults.getFlag(1), item.consumed >= 34 ? 9 : plain.getFlag(1)) << item.version;
        EXPECT_TRUE(defaults.getFont().sameFont(*defaultFontObject())) << item.version;
    }

    // Later records start with the default text's own record.
    for (int32_t version : {1000, 1456, static_cast<int32_t>(baseIOStream::currentVersion)}) {
        memoryBufferIOStream stream(version);
        stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        subDocInfo bundle;
        EXPECT_ANY_THROW(bundle.read(stream)) << "these bytes are no default text record: " << version;
    }
}

TEST(PlanCoreSubDocument, RecordIsTheIdentityTheObjectRecordAndTheBundle)
{
    managedDocument document;
    Sheet sheet(&document);
    sheet.getDefaultText().setLayerId(12);
    sheet.subDocInfo::setDimensionDefaults(markedDefaults());
    memoryBufferIOStream stream;
    sheet.write(stream);
    memoryBufferIOStream base;
    sheet.basePlan::write(base);
    const std::vector<unsigned char> written = stream.getData();
    ASSERT_GT(written.size(), base.getData().size());
    EXPECT_TRUE(std::equal(base.getData().begin(), base.getData().end(), written.begin()))
        << "the bundle follows the base records";

    // Read back into a sheet of another document: the whole record, with
    // the bundle's values.
    managedDocument otherDocument;
    Sheet copy(&otherDocument);
    memoryBufferIOStream input;
    input.assign(written.data(), static_cast<uint32_t>(written.size()));
    copy.read(input);
    EXPECT_EQ(input.tell(), static_cast<int64_t>(written.size()));
    EXPECT_EQ(copy.getDefaultText().getLayerId(), 12);
    expectMarked(copy.getDimensionDefaultsInfo());
}

// ---- file names of plan documents --------------------------------------------------------------

namespace
{
class PlanCoreFileNames : public qvtest::MessagingTest
{
protected:
    // Answers every question with the answer and counts the questions.
    void answerWith(MessageAnswer answer)
    {
        dialogResult = {answer, false};
        boxAnswer = answer;
    }
    size_t questions() const { return dialogCalls.size() + boxCalls.size(); }
};
} // namespace

TEST_F(PlanCoreFileNames, SamePlanFileComparesTheCurrentFormWithoutCase)
{
    EXPECT_TRUE(samePlanFile("C:\\Plans\\House.PLAN", "c:\\plans\\house.plan"));
    EXPECT_TRUE(samePlanFile("/plans/House.pl4", "/plans/house.plan")) << "an older plan extension";
    EXPECT_FALSE(samePlanFile("/plans/House.layout", "/plans/House.plan"));
    EXPECT_TRUE(samePlanFile("/plans/House.Layout", "/plans/house.layout"));
    EXPECT_FALSE(samePlanFile("/plans/House.plan", "/plans/House2.plan"));
    EXPECT_TRUE(samePlanFile("/notes/a.txt", "/NOTES/A.TXT")) << "unknown kinds are compared as they are";
    EXPECT_FALSE(samePlanFile("/notes/a.txt", "/notes/a.plan"));
    EXPECT_FALSE(samePlanFile("/plans/\xE9t\xE9.plan", "/plans/\xC9T\xC9.plan")) << "only a to z fold";
}

TEST_F(PlanCoreFileNames, ForcePlanExtensionAsksOnlyForOtherExtensions)
{
    std::string name = "/work/Plan.Layout";
    EXPECT_EQ(plan::forcePlanExtension(name), 0);
    name = "/work/House.PLAN";
    EXPECT_EQ(plan::forcePlanExtension(name), 0);
    EXPECT_EQ(questions(), 0u);

    answerWith(answerYes);
    name = "/work/Roof study.txt";
    EXPECT_EQ(plan::forcePlanExtension(name), 1);
    EXPECT_EQ(name, "/work/Roof study.plan");
    EXPECT_EQ(questions(), 1u);

    for (MessageAnswer answer : {answerNo, answerCancel}) {
        answerWith(answer);
        name = "/work/Roof study.txt";
        EXPECT_EQ(plan::forcePlanExtension(name), 3);
        EXPECT_EQ(name, "/work/Roof study.txt");
    }
}
