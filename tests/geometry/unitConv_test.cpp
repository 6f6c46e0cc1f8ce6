#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dimensions/DimensionHelpers.h"
#include "error/MessagingSystem.h"
#include "geometry/unitConv.h"
#include "platform/Debugger.h"
#include "support/TestFolders.h"

namespace
{
const std::vector<std::string> kBuiltInNames = {
    "in", "mm", "cm", "ft", "m", "dm", "yd", "sq in", "sq cm", "sq ft", "sq m", "0.01 sq m", "sq dm",
    "sq mm", "sq yd", "cu in", "cu cm", "cu ft", "cu m", "0.01 cu m", "cu dm", "cu mm", "cu yd",
    "0.01 cu yd", "lb", "kg"};

const std::string kInchMark = "\"";
const std::string kFootMark = "'";

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Messages go to the log only, and the test can see what was reported.
class UnitConvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::setDebugOutputEnabled(false);
        mFirstMessage = MessagingSystem::instance().history().size();
        mWasMetric = metricUnits != 0;
        setMetricUnits(false);
    }
    void TearDown() override { setMetricUnits(mWasMetric); }

    // Texts of the messages reported since the test began, with the line
    // breaks of the word wrap taken out again.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mFirstMessage; i < history.size(); ++i) {
            std::string text = history[i].mText;
            std::replace(text.begin(), text.end(), '\n', ' ');
            texts.push_back(text);
        }
        return texts;
    }
    bool reported(const std::string& part) const
    {
        for (const std::string& text : messages()) {
            if (text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // A table with nothing but the built-in units.
    static unitConv builtInsOnly()
    {
        unitConv table(kBuiltInNames);
        table.addBuiltIns();
        return table;
    }

    static int preferredCount(const unitConv& table, const std::string& name)
    {
        const unitInfo* unit = table.find(name);
        int count = 0;
        for (const auto& [otherName, other] : table.getUnits()) {
            if (other.isSynonym(*unit) && other.preferred != 0)
                ++count;
        }
        return count;
    }

    ScopedMessageMode mMode{modeLogOnly};
    size_t mFirstMessage = 0;
    bool mWasMetric = false;
};

std::string preferredOf(const unitConv& table, const std::string& name)
{
    std::string result = "<none>";
    table.getPreferredName(name, result);
    return result;
}
} // namespace

// ---- The table and the built-in units ----------------------------------------

TEST_F(UnitConvTest, BuiltInNamesComeFromTheStringTable)
{
    unitConv table;
    EXPECT_EQ(table.getBuiltInNames(), kBuiltInNames);
    EXPECT_EQ(table.getUnitName(0), "in");
    EXPECT_EQ(table.getUnitName(11), "0.01 sq m");
    EXPECT_EQ(table.getUnitName(25), "kg");
    EXPECT_TRUE(messages().empty());
}

TEST_F(UnitConvTest, UnitNameOutOfRangeIsReportedAndEmpty)
{
    unitConv table(kBuiltInNames);
    EXPECT_EQ(table.getUnitName(26), "");
    EXPECT_TRUE(reported("index < builtInNames.size()"));
}

TEST_F(UnitConvTest, InstanceIsOneTable)
{
    EXPECT_EQ(&unitConv::instance(), &unitConv::instance());
}

TEST_F(UnitConvTest, BuiltInUnitsHaveTheirDimensionAndSize)
{
    const unitConv table = builtInsOnly();
    struct Case
    {
        std::string name;
        int dimension;
        double toSI;
    };
    const std::vector<Case> cases = {
        {"cm", 1, 0.01}, {"cu cm", 3, 1e-6}, {"cu ft", 3, 0.028316846592}, {"cu in", 3, 0.000016387064},
        {"cu m", 3, 1}, {"0.01 cu m", 3, 0.01}, {"cu dm", 3, 0.001}, {"cu mm", 3, 1e-9},
        {"cu yd", 3, 0.764554857984}, {"0.01 cu yd", 3, 0.00764554857984}, {"dm", 1, 0.1}, {"ft", 1, 0.3048},
        {kFootMark, 1, 0.3048}, {"in", 1, 0.0254}, {kInchMark, 1, 0.0254}, {"m", 1, 1}, {"mm", 1, 0.001},
        {"sq cm", 2, 0.0001}, {"sq dm", 2, 0.01}, {"sq ft", 2, 0.092903}, {"sq in", 2, 0.000645159722222222},
        {"sq m", 2, 1}, {"0.01 sq m", 2, 0.01}, {"sq mm", 2, 1e-6}, {"sq yd", 2, 0.836127}, {"yd", 1, 0.9144},
    };
    EXPECT_EQ(table.getUnits().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unitInfo* unit = table.find(c.name);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->dimension, (std::array<int32_t, 3>{c.dimension, 0, 0}));
        EXPECT_EQ(unit->mToSI, c.toSI);
        EXPECT_EQ(unit->markFlag, 1);
        EXPECT_EQ(preferredCount(table, c.name), 1);
    }
    // Mass units are named but not defined.
    EXPECT_EQ(table.find("lb"), nullptr);
    EXPECT_EQ(table.find("kg"), nullptr);
}

TEST_F(UnitConvTest, GetOrAddMakesADimensionlessPreferredUnit)
{
    unitConv table(kBuiltInNames);
    unitInfo& unit = table.getOrAdd("widget");
    EXPECT_EQ(unit.dimension, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(unit.mToSI, 1.0);
    EXPECT_EQ(unit.markFlag, 0);
    EXPECT_EQ(unit.preferred, 1);
    unit.mToSI = 3.0;
    EXPECT_EQ(table.getOrAdd("widget").mToSI, 3.0);
    EXPECT_EQ(table.find("gadget"), nullptr);
}

// ---- Conversion ---------------------------------------------------------------------

TEST_F(UnitConvTest, ConvertsBetweenCompatibleUnits)
{
    const unitConv table = builtInsOnly();
    struct Case
    {
        std::string from, to;
        double value, expected;
    };
    const std::vector<Case> cases = {
        {"ft", "in", 2, 24},
        {kFootMark, kInchMark, 1, 12},
        {"m", "mm", 1.5, 1500},
        {"in", "cm", 1, 2.54},
        {"yd", "ft", 1, 3},
        {"sq ft", "sq in", 1, 144},
        {"sq m", "0.01 sq m", 1, 100},
        {"cu yd", "cu ft", 1, 27},
        {"0.01 cu yd", "cu in", 1, 466.56},
        {"0.01 cu m", "cu cm", 1, 10000},
        {"cu ft", "cu in", 1, 1728},
        {"mm", "mm", -7.25, -7.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        double result = -1;
        ASSERT_TRUE(table.convert(c.from, c.to, c.value, result));
        EXPECT_NEAR(result, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST_F(UnitConvTest, ConvertRefusesUnknownNamesAndOtherDimensions)
{
    const unitConv table = builtInsOnly();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"sq ft", "ft"}, {"cu m", "sq m"}, {"in", "furlong"}, {"furlong", "in"}, {"", "in"}, {"lb", "kg"}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from + " -> " + to);
        double result = 42.0;
        EXPECT_FALSE(table.convert(from, to, 1.0, result));
        EXPECT_EQ(result, 42.0);
    }
}

TEST_F(UnitConvTest, ZeroSizedUnitIsReportedAndNeverConvertedInto)
{
    unitConv table = builtInsOnly();
    table.addUnit(1, 0, 0, "nothing", 0.0, 0, 0);
    EXPECT_TRUE(reported("toSI != 0.0"));
    ASSERT_NE(table.find("nothing"), nullptr); // stored all the same
    EXPECT_EQ(table.find("nothing")->mToSI, 0.0);

    double result = 5.0;
    EXPECT_FALSE(table.convert("in", "nothing", 1.0, result));
    EXPECT_EQ(result, 5.0);
    EXPECT_TRUE(reported("mToSI != 0.0"));
    EXPECT_EQ(table.find("nothing")->fromSI(3.0), 3.0);
}

// ---- Preferred synonyms ---------------------------------------------------------------

TEST_F(UnitConvTest, MarksDefaultToTheNameAddedFirst)
{
    unitConv table = builtInsOnly();
    EXPECT_EQ(preferredOf(table, kFootMark), "ft");
    EXPECT_EQ(preferredOf(table, "ft"), "ft");
    EXPECT_EQ(preferredOf(table, kInchMark), "in");
    EXPECT_EQ(preferredOf(table, "0.01 sq m"), "sq dm");
    EXPECT_EQ(preferredOf(table, "furlong"), "<none>");

    table.addUnit(1, 0, 0, kFootMark, 0.3048, 1, 1);
    EXPECT_EQ(preferredOf(table, "ft"), kFootMark);
    EXPECT_EQ(preferredCount(table, "ft"), 1);
}

TEST_F(UnitConvTest, AddUnitKeepsOnePreferredSynonym)
{
    unitConv table(kBuiltInNames);
    // A lone unit is preferred although it was not asked for.
    table.addUnit(0, 1, 0, "pound", 0.45, 0, 0);
    EXPECT_EQ(preferredOf(table, "pound"), "pound");
    // A later synonym that does not ask for it leaves the mark where it is,
    // even when its name sorts first.
    table.addUnit(0, 1, 0, "lb", 0.45, 0, 0);
    EXPECT_EQ(preferredOf(table, "lb"), "pound");
    // One that asks takes it.
    table.addUnit(0, 1, 0, "lbs", 0.45, 0, 1);
    EXPECT_EQ(preferredOf(table, "pound"), "lbs");
    EXPECT_EQ(preferredCount(table, "pound"), 1);
    // Same size but another dimension is no synonym.
    table.addUnit(1, 0, 0, "span", 0.45, 0, 0);
    EXPECT_EQ(preferredOf(table, "span"), "span");
    EXPECT_EQ(preferredOf(table, "lb"), "lbs");
    // Replacing the preferred unit by itself without the flag hands the mark
    // to the first synonym by name.
    table.addUnit(0, 1, 0, "lbs", 0.45, 0, 0);
    EXPECT_EQ(preferredOf(table, "pound"), "lb");
    EXPECT_EQ(preferredCount(table, "pound"), 1);
}

TEST_F(UnitConvTest, PreferredUnitThatChangesSizeLeavesAPreferredSynonymBehind)
{
    unitConv table(kBuiltInNames);
    table.addUnit(0, 1, 0, "b", 2.0, 0, 1);
    table.addUnit(0, 1, 0, "c", 2.0, 0, 0);
    table.addUnit(0, 1, 0, "a", 2.0, 0, 0);
    ASSERT_EQ(preferredOf(table, "a"), "b");
    table.addUnit(0, 1, 0, "b", 3.0, 0, 0);
    EXPECT_EQ(preferredOf(table, "b"), "b");
    EXPECT_EQ(preferredOf(table, "c"), "a");
    EXPECT_EQ(preferredCount(table, "c"), 1);
}

// ---- Unit names by kind -----------------------------------------------------------------

TEST_F(UnitConvTest, UnitNameByKind)
{
    unitConv table = builtInsOnly();
    struct Case
    {
        int kind;
        std::string name;
    };
    const std::vector<Case> cases = {
        {0, "in"}, {1, "mm"}, {2, "cm"}, {3, "ft"}, {4, "m"}, {5, "in"}, {6, "in"}, {7, "sq in"},
        {8, "sq cm"}, {9, "sq ft"}, {10, "sq m"}, {11, "in"}, {14, "in"}, {15, "cu in"}, {16, "cu cm"},
        {17, "cu ft"}, {18, "cu m"}, {19, "in"}, {24, "in"}, {25, "in"}, {-3, "in"}, {1000, "in"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(table.unitNameByKind(c.kind), c.name);
    }
}

TEST_F(UnitConvTest, UnitNameByKindFollowsThePreferredSynonym)
{
    unitConv table = builtInsOnly();
    EXPECT_EQ(table.unitNameByKind(3), "ft");
    table.addUnit(1, 0, 0, kFootMark, 0.3048, 1, 1);
    EXPECT_EQ(table.unitNameByKind(3), kFootMark);
    table.addUnit(1, 0, 0, "ft", 0.3048, 1, 1);
    EXPECT_EQ(table.unitNameByKind(3), "ft");
}

TEST_F(UnitConvTest, DraftingUnitNamesFollowTheUnitSystem)
{
    unitConv table = builtInsOnly();
    EXPECT_EQ(table.lengthUnitName(), "in");
    EXPECT_EQ(table.areaUnitName(), "sq in");
    EXPECT_EQ(table.volumeUnitName(), "cu in");
    {
        DraftUnitsScope metric(true);
        EXPECT_EQ(table.lengthUnitName(), "cm");
        EXPECT_EQ(table.areaUnitName(), "sq cm");
        EXPECT_EQ(table.volumeUnitName(), "cu cm");
    }
    table.addUnit(1, 0, 0, kInchMark, 0.0254, 1, 1);
    EXPECT_EQ(table.lengthUnitName(), kInchMark);
}

// ---- Lists of compatible units ------------------------------------------------------------

TEST_F(UnitConvTest, ListCompatibleGivesOneDimensionInNaturalOrder)
{
    const unitConv table = builtInsOnly();
    std::vector<std::string> list;
    ASSERT_TRUE(table.listCompatible("in", list, false));
    EXPECT_EQ(list, (std::vector<std::string>{kInchMark, kFootMark, "cm", "dm", "ft", "in", "m", "mm", "yd"}));

    ASSERT_TRUE(table.listCompatible(kFootMark, list, true));
    EXPECT_EQ(list, (std::vector<std::string>{"cm", "dm", "ft", "in", "m", "mm", "yd"}));

    ASSERT_TRUE(table.listCompatible("sq m", list, false));
    EXPECT_EQ(list.size(), 8u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), naturalLess));
    EXPECT_EQ(list.front(), "0.01 sq m");

    ASSERT_TRUE(table.listCompatible("cu yd", list, true));
    EXPECT_EQ(list.size(), 9u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), naturalLess));
}

TEST_F(UnitConvTest, ListCompatibleSortsNumbersByValue)
{
    unitConv table(kBuiltInNames);
    for (const char* name : {"10 m", "2 m", "1 m", "100 m"})
        table.addUnit(1, 0, 0, name, std::atof(name), 0, 1);
    std::vector<std::string> list;
    ASSERT_TRUE(table.listCompatible("1 m", list, false));
    EXPECT_EQ(list, (std::vector<std::string>{"1 m", "2 m", "10 m", "100 m"}));
}

TEST_F(UnitConvTest, ListCompatibleOfAnUnknownNameIsEmptyAndFalse)
{
    const unitConv table = builtInsOnly();
    std::vector<std::string> list = {"left over"};
    EXPECT_FALSE(table.listCompatible("furlong", list, false));
    EXPECT_TRUE(list.empty());
}

// ---- "units.dat" -----------------------------------------------------------------------------

TEST_F(UnitConvTest, LoadsUnitsAndCompletesThemWithTheBuiltIns)
{
    unitConv table(kBuiltInNames);
    const std::string text = "2\n"
                             "0\t1\t0\tkg\t1\t1\t1\n"
                             "0\t1\t0\tlb\t0.45359237\t1\t1\n"
                             "1\t0\t0\tinch\t0.0254\t0\t0\n"
                             "1\t0\t0\tcm\t0.02\t1\t1\n"; // overrides the built-in size
    EXPECT_EQ(table.loadText(text, "units.dat"), 4u);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(table.getUnits().size(), 26u + 3u);

    double result = 0;
    ASSERT_TRUE(table.convert("lb", "kg", 1, result));
    EXPECT_DOUBLE_EQ(result, 0.45359237);
    ASSERT_TRUE(table.convert("cm", "mm", 1, result));
    EXPECT_DOUBLE_EQ(result, 20.0);
    // "inch" came first and was preferred; "in" (built in) found it so.
    EXPECT_EQ(preferredOf(table, "in"), "inch");
    EXPECT_EQ(table.find("inch")->markFlag, 0);
    EXPECT_EQ(table.find("in")->markFlag, 1);
}

TEST_F(UnitConvTest, VersionOneLinesHaveNoPreferredField)
{
    unitConv table(kBuiltInNames);
    const std::string text = "1\n"
                             "1\t0\t0\tinch\t0.0254\t0\n"
                             "1\t0\t0\tinches\t0.0254\t0\t1\n"; // a version 2 line here is damaged
    EXPECT_EQ(table.loadText(text, "units.dat"), 1u);
    EXPECT_EQ(preferredOf(table, "in"), "inch");
    EXPECT_EQ(table.find("inches"), nullptr);
    EXPECT_TRUE(reported("line 3"));
}

TEST_F(UnitConvTest, LastLineWithoutLineBreakIsKept)
{
    for (const std::string version : {"1", "2"}) {
        SCOPED_TRACE(version);
        unitConv table(kBuiltInNames);
        const std::string line = version == "1" ? "0\t1\t0\tkg\t1\t1" : "0\t1\t0\tkg\t1\t1\t1";
        EXPECT_EQ(table.loadText(version + "\n" + line, "units.dat"), 1u);
        EXPECT_NE(table.find("kg"), nullptr);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(UnitConvTest, WindowsLineBreaksAndBlankLinesAreAccepted)
{
    unitConv table(kBuiltInNames);
    EXPECT_EQ(table.loadText("2\r\n0\t1\t0\tkg\t1\t1\t1\r\n\r\n0\t1\t0\tg\t0.001\t0\t1\r\n", "units.dat"), 2u);
    double result = 0;
    ASSERT_TRUE(table.convert("kg", "g", 2, result));
    EXPECT_DOUBLE_EQ(result, 2000.0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UnitConvTest, DamagedLinesAreReportedAndSkipped)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"too few fields", "1\t0\t0\tbad\t2\t0"},
        {"too many fields", "1\t0\t0\tbad\t2\t0\t1\t7"},
        {"no tabs", "1 0 0 bad 2 0 1"},
        {"leading blank", " 1\t0\t0\tbad\t2\t0\t1"},
        {"two tabs", "1\t\t0\t0\tbad\t2\t0\t1"},
        {"dimension not a number", "x\t0\t0\tbad\t2\t0\t1"},
        {"dimension overflow", "99999999999\t0\t0\tbad\t2\t0\t1"},
        {"empty name", "1\t0\t0\t\t2\t0\t1"},
        {"long name", "1\t0\t0\t" + std::string(255, 'n') + "\t2\t0\t1"},
        {"control character in name", "1\t0\t0\tb\x01" "ad\t2\t0\t1"},
        {"size not a number", "1\t0\t0\tbad\tabc\t0\t1"},
        {"size with trailing text", "1\t0\t0\tbad\t2x\t0\t1"},
        {"zero size", "1\t0\t0\tbad\t0\t0\t1"},
        {"negative size", "1\t0\t0\tbad\t-2\t0\t1"},
        {"infinite size", "1\t0\t0\tbad\tinf\t0\t1"},
        {"size not a number at all", "1\t0\t0\tbad\tnan\t0\t1"},
        {"flag 2", "1\t0\t0\tbad\t2\t2\t1"},
        {"preferred empty", "1\t0\t0\tbad\t2\t0\t"},
        {"overlong line", "1\t0\t0\tbad\t2." + std::string(1100, '0') + "\t0\t1"},
    };
    for (const auto& [what, line] : cases) {
        SCOPED_TRACE(what);
        mFirstMessage = MessagingSystem::instance().history().size();
        unitConv table(kBuiltInNames);
        const std::string text = "2\n" + line + "\n1\t0\t0\tgood\t2\t0\t1\n";
        EXPECT_EQ(table.loadText(text, "units.dat"), 1u);
        EXPECT_NE(table.find("good"), nullptr); // reading goes on after the damaged line
        EXPECT_EQ(table.find("bad"), nullptr);
        EXPECT_EQ(table.getUnits().size(), 27u);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find("1 damaged line (the first is line 2)"), std::string::npos) << messages()[0];
    }
}

TEST_F(UnitConvTest, ManyDamagedLinesGiveOneMessage)
{
    unitConv table(kBuiltInNames);
    std::string text = "2\n1\t0\t0\tgood\t2\t0\t1\n";
    for (int i = 0; i < 500; ++i)
        text += "garbage " + std::to_string(i) + "\n";
    EXPECT_EQ(table.loadText(text, "units.dat"), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("500 damaged lines (the first is line 3)"), std::string::npos);
}

TEST_F(UnitConvTest, BadVersionLineLeavesTheBuiltIns)
{
    for (const std::string text : {"two\n0\t1\t0\tkg\t1\t1\t1\n", "0\n0\t1\t0\tkg\t1\t1\t1\n",
                                   "-2\n0\t1\t0\tkg\t1\t1\t1\n", "0\t1\t0\tkg\t1\t1\t1\n"}) {
        SCOPED_TRACE(text);
        mFirstMessage = MessagingSystem::instance().history().size();
        unitConv table(kBuiltInNames);
        EXPECT_EQ(table.loadText(text, "units.dat"), 0u);
        EXPECT_EQ(table.getUnits().size(), 26u);
        EXPECT_EQ(table.find("kg"), nullptr);
        EXPECT_TRUE(reported("does not start with a version number"));
    }
}

TEST_F(UnitConvTest, UnitCountIsBounded)
{
    unitConv table(kBuiltInNames);
    std::string text = "2\n";
    for (size_t i = 0; i < unitConv::maxUnits + 10; ++i)
        text += "4\t0\t0\tu" + std::to_string(i) + "\t" + std::to_string(i + 1) + "\t0\t1\n";
    EXPECT_EQ(table.loadText(text, "units.dat"), unitConv::maxUnits);
    EXPECT_EQ(table.getUnits().size(), unitConv::maxUnits + 26u);
    EXPECT_TRUE(reported("more than 4096 units"));
}

TEST_F(UnitConvTest, RandomBytesNeverBreakTheTable)
{
    std::mt19937 random(20261217);
    for (int round = 0; round < 50; ++round) {
        std::string text = round % 2 == 0 ? "2\n" : "1\n";
        const size_t length = random() % 3000;
        for (size_t i = 0; i < length; ++i) {
            // Mostly the characters of the format, so that some lines nearly parse.
            static const char alphabet[] = "0123456789\t\t\t\n\n.-e ab\r\x01\xff";
            text += random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % (sizeof(alphabet) - 1)];
        }
        unitConv table(kBuiltInNames);
        table.loadText(text, "units.dat");
        for (const auto& [name, unit] : table.getUnits()) {
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), unitConv::maxNameLength);
            EXPECT_GT(unit.mToSI, 0.0);
            EXPECT_EQ(preferredCount(table, name), 1) << name;
        }
        EXPECT_NE(table.find("in"), nullptr);
    }
}

TEST_F(UnitConvTest, LoadReadsAFileAndReplacesTheTable)
{
    const std::filesystem::path folder = qvtest::freshFolder("unitConv-load");
    writeFile(folder / "first.dat", "2\n0\t1\t0\tkg\t1\t1\t1\n");
    writeFile(folder / "second.dat", "2\n0\t1\t0\tlb\t0.45359237\t1\t1");
    unitConv table(kBuiltInNames);
    EXPECT_EQ(table.load((folder / "first.dat").string()), 1u);
    EXPECT_NE(table.find("kg"), nullptr);
    EXPECT_EQ(table.load((folder / "second.dat").string()), 1u);
    EXPECT_EQ(table.find("kg"), nullptr);
    EXPECT_NE(table.find("lb"), nullptr);
    EXPECT_EQ(table.getUnits().size(), 27u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UnitConvTest, MissingFileLeavesTheBuiltIns)
{
    unitConv table(kBuiltInNames);
    table.addUnit(0, 1, 0, "kg", 1, 0, 1);
    const std::filesystem::path folder = qvtest::freshFolder("unitConv-missing");
    EXPECT_EQ(table.load((folder / "units.dat").string()), 0u);
    EXPECT_EQ(table.getUnits().size(), 26u);
    EXPECT_EQ(table.load(folder.string()), 0u); // a folder is no file
    EXPECT_EQ(table.getUnits().size(), 26u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UnitConvTest, OversizedFileIsRefused)
{
    const std::filesystem::path folder = qvtest::freshFolder("unitConv-large");
    std::string text = "2\n0\t1\t0\tkg\t1\t1\t1\n";
    text.resize(unitConv::maxFileBytes + 1, '\n');
    writeFile(folder / "units.dat", text);
    unitConv table(kBuiltInNames);
    EXPECT_EQ(table.load((folder / "units.dat").string()), 0u);
    EXPECT_EQ(table.find("kg"), nullptr);
    EXPECT_EQ(table.getUnits().size(), 26u);
    EXPECT_TRUE(reported("too large"));
}

TEST_F(UnitConvTest, ShippedUnitFileLoadsCleanly)
{
    unitConv table;
    const std::filesystem::path file = qvtest::sourceRoot() / "data" / "units.dat";
    EXPECT_GT(table.load(file.string()), 26u);
    EXPECT_TRUE(messages().empty()) << messages().front();

    // Every built-in name is defined, and is its own preferred name.
    for (size_t i = 0; i < unitConv::builtInCount; ++i) {
        const std::string name = table.getUnitName(i);
        SCOPED_TRACE(name);
        ASSERT_NE(table.find(name), nullptr);
        if (name != "0.01 sq m") {
            EXPECT_EQ(preferredOf(table, name), name);
        }
    }
    // The file agrees with the built-in sizes.
    const unitConv builtIns = builtInsOnly();
    for (const auto& [name, unit] : builtIns.getUnits()) {
        SCOPED_TRACE(name);
        ASSERT_NE(table.find(name), nullptr);
        EXPECT_EQ(table.find(name)->mToSI, unit.mToSI);
        EXPECT_EQ(table.find(name)->dimension, unit.dimension);
        EXPECT_EQ(preferredOf(table, name), preferredOf(builtIns, name));
    }
    EXPECT_EQ(preferredOf(table, "inches"), "in");
    EXPECT_EQ(preferredOf(table, "metre"), "m");
    EXPECT_EQ(preferredOf(table, "lbs"), "lb");
    double result = 0;
    ASSERT_TRUE(table.convert("lb", "kg", 2, result));
    EXPECT_DOUBLE_EQ(result, 0.90718474);
    EXPECT_EQ(table.unitNameByKind(0), "in");
    EXPECT_EQ(table.unitNameByKind(3), "ft");
}
