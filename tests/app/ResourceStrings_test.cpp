#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/ResourceStrings.h"
#include "app/StringTable.h"
#include "app/applicationManager.h"
#include "error/MessagingSystem.h"
#include "support/TestFolders.h"

namespace
{
// Puts a table of the test's own texts in place of the program's.
class TableScope
{
public:
    explicit TableScope(const StringTable& table)
        : mPrevious(StringTable::replaceProgramTable(std::make_shared<const StringTable>(table)))
    {
    }
    ~TableScope() { StringTable::replaceProgramTable(nullptr); }

private:
    std::shared_ptr<const StringTable> mPrevious;
};

class ResourceStringsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTable.set(100, "A (*.a),*.a");
        mTable.set(101, "B (*.b),*.b");
        mTable.set(200, "i0,i1,i2,i3,i4,i5,i6,i7,i8,i9,i10,i11");
        mTable.set(201, "j0,j1,j2,j3,j4,j5,j6,j7,j8,j9");
        mTable.set(300, "a,b\\,c,d");
        mTable.set(310, "one\r\n,two");
        mTable.set(312, "three");
        mScope = std::make_unique<TableScope>(mTable);
        mHistoryStart = MessagingSystem::instance().history().size();
    }
    void TearDown() override { mScope.reset(); }

    int assertionsSinceStart(const std::string& condition)
    {
        const auto& history = MessagingSystem::instance().history();
        int count = 0;
        for (size_t i = mHistoryStart; i < history.size(); ++i)
            count += history[i].mText == "Assertion failed:  " + condition;
        return count;
    }

    StringTable mTable;
    std::unique_ptr<TableScope> mScope;
    size_t mHistoryStart = 0;
    ScopedMessageMode mLogOnly{modeLogOnly};
};

std::vector<std::string> loadList(int firstId, int count, char separator)
{
    std::vector<std::string> list = {"left over"};
    applicationManager::loadStringList(firstId, count, list, separator);
    return list;
}
}

// ---- the program's table ------------------------------------------------------

TEST(ProgramStringTable, FileReadsWithoutProblemsAndIdsAreUnique)
{
    std::vector<std::string> problems;
    std::optional<StringTable> table = StringTable::loadFile(qvtest::sourceRoot() / "resources" / "strings.txt", &problems);
    ASSERT_TRUE(table);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_GT(table->size(), 100u);
    for (const auto& [id, text] : table->texts()) {
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_LE(text.size(), StringTable::kMaxText) << id;
    }
}

TEST(ProgramStringTable, HoldsTheTextsTheProgramQuotes)
{
    const std::map<int, std::string> quoted = {
        {10, "Quorvane"},
        {2031, "No message available for this error number. There is either a missing ERROR.INT entry or the "
               "file ERROR.INT cannot be opened from the installation folder."},
        {2145, "#zip:"},
        {2392, "Plan Files (*.plan),*.plan"},
        {2393, "Layout Files (*.layout),*.layout"},
        {3087, "Sending Error Report"},
        {6027, "Callout"},
        {6067, "Marker"},
        {6130, "Object Group"},
        {6645, "Could Not Connect"},
        {6942, " - "},
        {7253, "Time: "},
        {7254, " secs"},
        {8090, "(vert)"},
        {8708, "http://,ftp://,mailto://,file://"},
        {8924, "From %1% to %2% %|60T.| %3$.4f\n"},
        {8949, "Debug"},
        {8987, "Cancel"},
        {8988, "OK"},
        {8989, "Yes"},
        {8990, "No"},
        {8991, "Abort"},
        {8992, "Ignore"},
        {8993, "Retry"},
        {8995, "Build: "},
        {8635, "The line \"%1%\" does not appear to be a line style description. Please verify the format."},
        {10208, "Libraries"},
        {10209, "Backdrops"},
        {10210, "Images"},
        {10218, " Data"},
        {10220, "Hotkeys"},
    };
    for (const auto& [id, text] : quoted)
        EXPECT_EQ(findResString(id), text) << id;
}

TEST(ProgramStringTable, UnitNamesAreTwentySixItems)
{
    std::vector<std::string> names;
    applicationManager::loadStringList(10100, 26, names, ',');
    ASSERT_EQ(names.size(), 26u);
    EXPECT_EQ(names[0], "in");
    EXPECT_EQ(names[11], "0.01 sq m");
    EXPECT_EQ(names[23], "0.01 cu yd");
    EXPECT_EQ(names[25], "kg");
    EXPECT_EQ(getStringListItem(2760, 2, ','), " Mini-Client Driver");
}

// ---- the parser --------------------------------------------------------------------

TEST(StringTableParse, EscapesCommentsAndBadLines)
{
    std::vector<std::string> problems;
    const StringTable table = StringTable::parse("# a comment\n"
                                                 "\n"
                                                 "1\t\"plain\"\n"
                                                 "2\t\"tab\\there\\nline \\\"q\\\" back\\\\ caf\\xe9\"\r\n"
                                                 "3\t\" lead and trail \"\n"
                                                 "1\t\"again\"\n"
                                                 "0\t\"zero id\"\n"
                                                 "x\t\"not a number\"\n"
                                                 "4 \"no tab\"\n"
                                                 "5\t\"unclosed\n"
                                                 "6\t\"after\" more\n"
                                                 "7\t\"nul \\x00\"\n",
                                                 &problems);
    ASSERT_TRUE(table.find(1));
    EXPECT_EQ(*table.find(1), "plain");
    EXPECT_EQ(*table.find(2), "tab\there\nline \"q\" back\\ caf\xE9");
    EXPECT_EQ(*table.find(3), " lead and trail ");
    for (int id : {0, 4, 5, 6, 7})
        EXPECT_FALSE(table.find(id)) << id;
    EXPECT_EQ(problems.size(), 7u);
    EXPECT_NE(problems[0].find("id 1 appears a second time"), std::string::npos) << problems[0];
}

TEST(StringTableParse, LongTextsAreCut)
{
    const StringTable table = StringTable::parse("9\t\"" + std::string(3000, 'x') + "\"\n");
    ASSERT_TRUE(table.find(9));
    EXPECT_EQ(table.find(9)->size(), 2047u);
}

// ---- lookups ------------------------------------------------------------------------

TEST_F(ResourceStringsTest, FindResStringThrowsForAMissingId)
{
    EXPECT_EQ(findResString(100), "A (*.a),*.a");
    try {
        findResString(99999);
        FAIL() << "no error for a missing id";
    }
    catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "stringID 99999 not found");
    }
    mTable.set(5, "");
    TableScope withEmpty(mTable);
    EXPECT_THROW(findResString(5), std::runtime_error);
}

TEST_F(ResourceStringsTest, GetResStringReportsAndGoesOn)
{
    EXPECT_EQ(getResString(101), "B (*.b),*.b");
    EXPECT_EQ(assertionsSinceStart("false"), 0);
    EXPECT_EQ(getResString(99999), "");
    EXPECT_EQ(getResString(99999), "");
    EXPECT_EQ(assertionsSinceStart("false"), 2);
}

TEST_F(ResourceStringsTest, FilterStringSeparatesWithZeros)
{
    const std::string filter = loadFilterString(100, 2);
    const std::string expected("A (*.a)\0*.a\0B (*.b)\0*.b\0\0", 25);
    EXPECT_EQ(filter, expected);
    EXPECT_EQ(loadFilterString(100, 0), std::string(1, '\0'));
}

TEST_F(ResourceStringsTest, StringListTakesItemsFromConsecutiveIds)
{
    const std::vector<std::string> list = loadList(200, 20, ',');
    ASSERT_EQ(list.size(), 20u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list[static_cast<size_t>(i)], "i" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list[static_cast<size_t>(12 + i)], "j" + std::to_string(i));
}

TEST_F(ResourceStringsTest, StringListCases)
{
    struct Case
    {
        int firstId;
        int count;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {300, 3, {"a", "b\\,c", "d"}},          // an escaped separator stays in its item
        {300, 2, {"a", "b\\,c"}},               // items past the count are dropped
        {310, 4, {"one", "two", "", "three"}},  // line ends dropped; a missing id is an empty item
        {200, 0, {}},                           // an empty list
        {99990, 2, {"", ""}},                   // nothing in the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadList(c.firstId, c.count, ','), c.expected) << c.firstId << " x" << c.count;
}

TEST_F(ResourceStringsTest, StringListItemByIndex)
{
    EXPECT_EQ(getStringListItem(200, 0, ','), "i0");
    EXPECT_EQ(getStringListItem(200, 11, ','), "i11");
    EXPECT_EQ(getStringListItem(200, 13, ','), "j1");
    EXPECT_EQ(getStringListItem(300, 1, ','), "b\\,c");
    EXPECT_EQ(getStringListItem(300, 5, ','), "");
    EXPECT_EQ(assertionsSinceStart("list.size() > index"), 0);
}
