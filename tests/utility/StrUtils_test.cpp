#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "geometry/DraftUnits.h"
#include "utility/DiagnosticsCapture.h"
#include "utility/StrUtils.h"

using namespace std::string_literals;

namespace
{
// ---- loadResourceStrings ---------------------------------------------------

// A string table of its own, so that the tests do not depend on the
// program's texts.
class FakeTable
{
public:
    explicit FakeTable(std::map<int, std::string> texts) : mTexts(std::move(texts)) {}
    StrUtils::ResourceTextSource source()
    {
        return [this](int id, char* dest, int room) {
            ++loads;
            if (room <= 0)
                return 0;
            auto found = mTexts.find(id);
            const std::string text = found == mTexts.end() ? std::string() : found->second;
            const int n = std::min(static_cast<int>(text.size()), room - 1);
            std::memcpy(dest, text.data(), static_cast<size_t>(n));
            dest[n] = '\0';
            return n;
        };
    }
    int loads = 0;

private:
    std::map<int, std::string> mTexts;
};

TEST(StrUtilsLoadResourceStrings, EscapedSeparatorStaysInItsSlot)
{
    FakeTable table({{500, "a,b\\,c"}});
    char buffer[64];
    char* slots[4] = {};
    int id = 500;
    int used = 0;
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(StrUtils::loadResourceStrings(id, 2, slots, buffer, used, sizeof buffer, ',', true, table.source()), 0);
    EXPECT_STREQ(slots[0], "a");
    EXPECT_STREQ(slots[1], "b\\,c");
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(id, 501);
    EXPECT_EQ(used, 7); // "a" NUL "b\,c" NUL
    EXPECT_EQ(capture.count(), 0u);
}

TEST(StrUtilsLoadResourceStrings, ConsecutiveIdsFillSlotsAndDropLineEnds)
{
    FakeTable table({{10, "one\r\n"}, {11, "two,three"}, {12, "four"}});
    char buffer[128];
    char* slots[4] = {};
    int id = 10;
    int used = 0;
    EXPECT_EQ(StrUtils::loadResourceStrings(id, 4, slots, buffer, used, sizeof buffer, ',', true, table.source()), 0);
    EXPECT_STREQ(slots[0], "one");
    EXPECT_STREQ(slots[1], "two");
    EXPECT_STREQ(slots[2], "three");
    EXPECT_STREQ(slots[3], "four");
    EXPECT_EQ(id, 13);
    EXPECT_EQ(table.loads, 3);
}

TEST(StrUtilsLoadResourceStrings, OneTextFillsSeveralSlots)
{
    FakeTable table({{7, "http://,ftp://,mailto://,file://"}});
    char buffer[512];
    char* slots[4] = {};
    int id = 7;
    int used = 0;
    StrUtils::loadResourceStrings(id, 4, slots, buffer, used, sizeof buffer, ',', true, table.source());
    EXPECT_STREQ(slots[0], "http://");
    EXPECT_STREQ(slots[3], "file://");
    EXPECT_EQ(table.loads, 1);
}

TEST(StrUtilsLoadResourceStrings, ExtraPiecesStayInTheLastSlotAndAreTraced)
{
    FakeTable table({{1, "a,b,c"}});
    char buffer[64];
    char* slots[2] = {};
    int id = 1;
    int used = 0;
    qvtest::DiagnosticsCapture capture;
    StrUtils::loadResourceStrings(id, 2, slots, buffer, used, sizeof buffer, ',', false, table.source());
    EXPECT_STREQ(slots[0], "a");
    EXPECT_STREQ(slots[1], "b,c");
    EXPECT_EQ(capture.traces("StrUtils"), 1u);

    // Quiet: no trace.
    capture.clear();
    id = 1;
    used = 0;
    StrUtils::loadResourceStrings(id, 2, slots, buffer, used, sizeof buffer, ',', true, table.source());
    EXPECT_EQ(capture.traces("StrUtils"), 0u);
}

TEST(StrUtilsLoadResourceStrings, ShortBufferTruncatesAndReportsOne)
{
    FakeTable table({{1, "abcdefghijklmnopqrstuvwxyz"}, {2, "more"}});
    char buffer[16];
    char* slots[2] = {};
    int id = 1;
    int used = 0;
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(StrUtils::loadResourceStrings(id, 2, slots, buffer, used, sizeof buffer, ',', true, table.source()), 1);
    EXPECT_STREQ(slots[0], "abcdefghijklmno"); // cut to the room left
    EXPECT_EQ(used, 16);
    EXPECT_EQ(slots[1], nullptr); // nothing written past the buffer
    EXPECT_GE(capture.traces("StrUtils"), 1u);

    // A full buffer: the assertion, then nothing is loaded.
    capture.clear();
    EXPECT_EQ(StrUtils::loadResourceStrings(id, 2, slots, buffer, used, sizeof buffer, ',', true, table.source()), 1);
    EXPECT_EQ(capture.assertions("ioff < limit"), 1u);
    EXPECT_EQ(used, 16);
}

// ---- Newlines and word wrap ---------------------------------------------------

TEST(StrUtilsText, UnescapeNewlines)
{
    struct Case
    {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{{"a\\nb", "a\nb"},
                                           {"\\n\\n", "\n\n"},
                                           {"\\\\n", "\\\n"},
                                           {"no escapes", "no escapes"},
                                           {"end\\", "end\\"},
                                           {"\\N", "\\N"}}) {
        std::string text = c.in;
        StrUtils::unescapeNewlines(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(StrUtilsWordWrap, Table)
{
    struct Case
    {
        std::string in;
        int width, slack;
        std::string out;
    };
    const std::string letters25(25, 'x');
    const std::vector<Case> cases = {
        {"aaaa bbbb cccc dddd", 10, 1, "aaaa bbbb\ncccc dddd"},
        {letters25, 10, 1, std::string(10, 'x') + "\n" + std::string(9, 'x') + "\n" + std::string(6, 'x')},
        {"short", 10, 1, "short"},
        {"", 10, 1, ""},
        // An existing line break within the slack is used.
        {"aaaaaaaaaa\nbb", 10, 1, "aaaaaaaaaa\nbb"},
        {"aaaaaaaaaaa\nbb", 10, 1, "aaaaaaaaaaa\nbb"},
        // A blank just beyond the width, inside the slack, is taken.
        {"aaaaaaaaaaa bbb", 10, 1, "aaaaaaaaaaa\nbbb"},
        // Beyond the slack the last blank before the width is taken.
        {"aaaa aaaaaaaaaaaa", 10, 1, "aaaa\naaaaaaaaa\naaa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrUtils::wordWrapped(c.in, c.width, c.slack), c.out) << c.in;
}

TEST(StrUtilsWordWrap, MessageTextsAtWidthEightySlackOne)
{
    const std::string text =
        "The file could not be opened because another program is using it. Close the other program and try "
        "again, or choose another file name for the copy that you want to keep.";
    const std::string wrapped = StrUtils::wordWrapped(text, 80, 1);
    EXPECT_EQ(wrapped,
              "The file could not be opened because another program is using it. Close the other\n"
              "program and try again, or choose another file name for the copy that you want to\n"
              "keep.");
    // Only blanks became line breaks.
    std::string back = wrapped;
    std::replace(back.begin(), back.end(), '\n', ' ');
    EXPECT_EQ(back, text);

    // A line may run into the slack to reach its own end; beyond that a
    // break is inserted at the width.
    const std::string exact(80, 'e');
    EXPECT_EQ(StrUtils::wordWrapped(exact, 80, 1), exact);
    EXPECT_EQ(StrUtils::wordWrapped(exact + "ff", 80, 1), exact + "ff");
    EXPECT_EQ(StrUtils::wordWrapped(exact + "fff", 80, 1), exact + "\nfff");
}

TEST(StrUtilsWordWrap, NonPositiveWidthLeavesTextAlone)
{
    EXPECT_EQ(StrUtils::wordWrapped("a b c", 0, 1), "a b c");
    EXPECT_EQ(StrUtils::wordWrapped("a b c", -3, 1), "a b c");
}

TEST(StrUtilsText, FormatLength)
{
    // Imperial: the nearest integer, halves to even.
    EXPECT_EQ(StrUtils::formatLengthText(2.5, 16), "2");
    EXPECT_EQ(StrUtils::formatLengthText(3.5, 16), "4");
    EXPECT_EQ(StrUtils::formatLengthText(-2.5, 16), "-2");
    EXPECT_EQ(StrUtils::formatLengthText(-0.4, 16), "0");
    EXPECT_EQ(StrUtils::formatLengthText(1234.6, 16), "1235");
    // Metric: hundredths, trailing zeros dropped down to one decimal.
    EXPECT_EQ(StrUtils::formatLengthText(150.0, 10), "1.5");
    EXPECT_EQ(StrUtils::formatLengthText(200.0, 10), "2.0");
    EXPECT_EQ(StrUtils::formatLengthText(123.0, 10), "1.23");
    EXPECT_EQ(StrUtils::formatLengthText(-50.0, 10), "-0.5");
    EXPECT_EQ(StrUtils::formatLengthText(1e45, 10), "1e+43");

    // The module's form follows the drafting units in force.
    ASSERT_EQ(metricUnits, 0);
    EXPECT_STREQ(StrUtils::formatLength(7.5), "8");
}

TEST(StrUtilsText, ToHex)
{
    EXPECT_EQ(StrUtils::toHex(""s), "");
    EXPECT_EQ(StrUtils::toHex("\x00\x01\xab\xFF"s), "0001ABFF");
    EXPECT_EQ(StrUtils::toHex(std::vector<uint8_t>{0x0f, 0xf0}), "0FF0");
}

// ---- Cleaning and changing texts -------------------------------------------

TEST(StrUtilsClean, NormalizeSpaces)
{
    struct Case
    {
        std::string in;
        bool lower;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"  Hello   World  ", false, "Hello World"},
        {"  Hello   World  ", true, "hello world"},
        {"a\t  b", false, "a\tb"},
        {"a \t b", false, "a b"},
        {" \t\r\n ", false, ""},
        {"", false, ""},
        {"x\n", false, "x"},
        {"\xC4pfel \xC4", true, "\xC4pfel \xC4"}, // bytes of 128 and above are kept
        {"a\xA0 b", false, "a\xA0 b"},             // 0xA0 is no white space here
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrUtils::normalizeSpaces(c.in, c.lower), c.out) << c.in;
}

TEST(StrUtilsClean, TitleCase)
{
    char text[] = "  the OLD-town/west  road";
    EXPECT_EQ(StrUtils::titleCase(text), 22);
    EXPECT_STREQ(text, "The Old-Town/West Road");

    EXPECT_EQ(StrUtils::titleCased("ends in blanks   "), "Ends In Blanks ");
    EXPECT_EQ(StrUtils::titleCased("MCDONALD's 2ND floor"), "Mcdonald's 2nd Floor");
    EXPECT_EQ(StrUtils::titleCased(""), "");
    EXPECT_EQ(StrUtils::titleCased("   "), "");
    EXPECT_EQ(StrUtils::titleCased("\xE9t\xE9 x"), "\xE9t\xE9 X");
    EXPECT_EQ(StrUtils::titleCase(nullptr), 0);
}

TEST(StrUtilsClean, CharacterSets)
{
    EXPECT_EQ(StrUtils::toUpperAscii('a'), 'A');
    EXPECT_EQ(StrUtils::toUpperAscii('z'), 'Z');
    EXPECT_EQ(StrUtils::toUpperAscii('1'), '1');
    EXPECT_EQ(StrUtils::toUpperAscii('\xE9'), '\xE9');
    EXPECT_EQ(StrUtils::doubleChars("Save && &Exit", "&"), "Save &&&& &&Exit");
    EXPECT_EQ(StrUtils::eraseChars("line1\r\nline2\n", "\r\n"), "line1line2");
    EXPECT_EQ(StrUtils::eraseChars("abc", ""), "abc");
}

TEST(StrUtilsClean, MakeUniqueName)
{
    EXPECT_EQ(StrUtils::makeUniqueName("Wall", {"Wall", "Wall_1"}), "Wall_2");
    EXPECT_EQ(StrUtils::makeUniqueName("Wall_1", {"Wall_1"}), "Wall_1_1");
    EXPECT_EQ(StrUtils::makeUniqueName("wall", {"Wall"}), "wall");
    EXPECT_EQ(StrUtils::makeUniqueName("Roof", {}), "Roof");

    std::string name = "Block";
    StrUtils::makeUniqueName(name, {"Block"});
    EXPECT_EQ(name, "Block_1");
}

// ---- Splitting and searching --------------------------------------------

TEST(StrUtilsSearch, FindChar)
{
    EXPECT_EQ(StrUtils::findChar("a.b.c", '.'), 1);
    EXPECT_EQ(StrUtils::findLastChar("a.b.c", '.'), 3);
    EXPECT_EQ(StrUtils::findChar("abc", '.'), -1);
    EXPECT_EQ(StrUtils::findLastChar("abc", '.'), -1);
    EXPECT_EQ(StrUtils::findChar(nullptr, '.'), -1);
    EXPECT_EQ(StrUtils::findLastChar(nullptr, '.'), -1);
    EXPECT_EQ(StrUtils::findChar("", 'a'), -1);

    // An index beyond the 16-bit range is not found rather than wrapped.
    std::string longText(40000, 'x');
    longText += '.';
    EXPECT_EQ(StrUtils::findChar(longText.c_str(), '.'), -1);
    longText[100] = '.';
    EXPECT_EQ(StrUtils::findChar(longText.c_str(), '.'), 100);
    EXPECT_EQ(StrUtils::findLastChar(longText.c_str(), '.'), 100);
}

TEST(StrUtilsSearch, SplitPathBothForms)
{
    struct Case
    {
        const char* path;
        std::string drive, directory, title, extension;
    };
    const std::vector<Case> cases = {
        {"C:\\plans\\house.old.plan", "C:", "\\plans\\", "house.old", ".plan"},
        {"house", "", "", "house", ""},
        {"/home/ann/plans/house.old.plan", "", "/home/ann/plans/", "house.old", ".plan"},
        {"C:\\plans\\", "C:", "\\plans\\", "", ""},
        {"C:house.plan", "C:", "", "house", ".plan"},
        {"\\\\server\\share\\a.txt", "", "\\\\server\\share\\", "a", ".txt"},
        // A point in a folder name is not an extension.
        {"C:\\v1.2\\readme", "C:", "\\v1.2\\", "readme", ""},
        {"/data/v1.2/readme", "", "/data/v1.2/", "readme", ""},
        // A colon after a separator is part of a name, not a drive.
        {"/tmp/a:b.txt", "", "/tmp/", "a:b", ".txt"},
        {".hidden", "", "", "", ".hidden"},
    };
    for (const Case& c : cases) {
        std::string drive = "x", directory = "x", title = "x", extension = "x";
        StrUtils::splitPath(c.path, &drive, &directory, &title, &extension);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(title, c.title) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}

TEST(StrUtilsSearch, SplitPathEmptiesOutputsAndSkipsNullOnes)
{
    std::string drive = "old", title = "old";
    StrUtils::splitPath(nullptr, &drive, nullptr, &title, nullptr);
    EXPECT_EQ(drive, "");
    EXPECT_EQ(title, "");
    title = "old";
    StrUtils::splitPath("", nullptr, nullptr, &title, nullptr);
    EXPECT_EQ(title, "");
    StrUtils::splitPath("C:\\a\\b.c", nullptr, nullptr, &title, nullptr);
    EXPECT_EQ(title, "b");
}

TEST(StrUtilsSearch, MultiStrings)
{
    EXPECT_EQ(StrUtils::toMultiString(""), "\0"s);
    EXPECT_EQ(StrUtils::toMultiString("a,b"), "a\0b\0"s);
    EXPECT_EQ(StrUtils::toMultiString("Plans (*.plan),*.plan"), "Plans (*.plan)\0*.plan\0"s);

    const std::string list = "a\0b\0\0garbage"s;
    EXPECT_EQ(StrUtils::fromMultiString(list.c_str()), "a\0b\0\0"s);
    const std::string empty = "\0\0"s;
    EXPECT_EQ(StrUtils::fromMultiString(empty.c_str()), "\0\0"s);
    EXPECT_EQ(StrUtils::fromMultiString(nullptr), "");

    // A round trip: the multi-string of a list followed by the final zero.
    const std::string multi = StrUtils::toMultiString("x,y") + '\0';
    EXPECT_EQ(StrUtils::fromMultiString(multi.c_str()), multi);
}

// ---- Comparing -----------------------------------------------------------

TEST(StrUtilsCompare, Compare)
{
    EXPECT_EQ(StrUtils::compare("", "a", false), 0);
    EXPECT_EQ(StrUtils::compare("a", "", true), 0);
    EXPECT_EQ(StrUtils::compare("abc", "abd", false), -1);
    EXPECT_EQ(StrUtils::compare("abd", "abc", false), 1);
    EXPECT_EQ(StrUtils::compare("ab", "abc", false), -1);
    EXPECT_EQ(StrUtils::compare("ABC", "abc", false), -1);
    EXPECT_EQ(StrUtils::compare("ABC", "abc", true), 0);
    // Bytes compare as unsigned: an accented letter sorts after 'z'.
    EXPECT_EQ(StrUtils::compare("\xE9", "z", false), 1);
    // Without case, letters fold to lower case, so '_' sorts before them.
    EXPECT_LT(StrUtils::compare("_", "A", true), 0);
}

TEST(StrUtilsCompare, NumericAndNatural)
{
    EXPECT_TRUE(StrUtils::isAllDigits("0123"));
    EXPECT_FALSE(StrUtils::isAllDigits(""));
    EXPECT_FALSE(StrUtils::isAllDigits("12a"));
    EXPECT_FALSE(StrUtils::isAllDigits("-1"));

    EXPECT_EQ(StrUtils::compareNumeric("2", "10"), -1);
    EXPECT_EQ(StrUtils::compareNumeric("010", "10"), 0);
    EXPECT_EQ(StrUtils::compareNumeric("-5", "3"), -1);
    // Out-of-range numbers saturate instead of overflowing.
    EXPECT_EQ(StrUtils::compareNumeric("99999999999999999999", "2147483647"), 0);
    EXPECT_EQ(StrUtils::compareNumeric("99999999999999999999", "1"), 1);

    struct Case
    {
        std::string a, b;
        int result;
    };
    const std::vector<Case> cases = {
        {"2", "10", -1},     {"10", "2", 1},     {"10", "abc", -1}, {"abc", "10", 1},
        {"Abc", "abc", 0},   {"", "", -1},       {"", "abc", -1},   {"abc", "", 1},
        {"house2", "house10", 1}, // only whole numbers sort by value
        {"007", "7", 0},
    };
    for (const Case& c : cases) {
        const int result = StrUtils::compareNatural(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.result) << "'" << c.a << "' vs '" << c.b << "'";
    }
}

// ---- Converting ----------------------------------------------------------

TEST(StrUtilsConvert, WidenAndNarrow)
{
    const std::string bytes = "A\x7F\x80\xE9\xFF"s;
    const std::u16string wide = StrUtils::widen(bytes);
    ASSERT_EQ(wide.size(), 5u);
    EXPECT_EQ(wide[0], u'A');
    EXPECT_EQ(wide[1], 0x007F);
    EXPECT_EQ(wide[2], 0xFF80);
    EXPECT_EQ(wide[3], 0xFFE9);
    EXPECT_EQ(wide[4], 0xFFFF);
    EXPECT_EQ(StrUtils::narrow(wide), bytes);
    EXPECT_EQ(StrUtils::narrow(u"\u0141x"), "\x41x"); // the low 8 bits
}

TEST(StrUtilsConvert, Digits)
{
    EXPECT_EQ(StrUtils::digitValue('0'), 0);
    EXPECT_EQ(StrUtils::digitValue('9'), 9);
    EXPECT_EQ(StrUtils::digitValue('A'), 10);
    EXPECT_EQ(StrUtils::digitValue('a'), 10);
    EXPECT_EQ(StrUtils::digitValue('B'), 11);
    EXPECT_EQ(StrUtils::digitValue('b'), 11);
    EXPECT_EQ(StrUtils::digitValue('C'), -1);
    EXPECT_EQ(StrUtils::digitValue(' '), -1);

    EXPECT_EQ(StrUtils::digitChar(0), '0');
    EXPECT_EQ(StrUtils::digitChar(9), '9');
    EXPECT_EQ(StrUtils::digitChar(10), 'A');
    EXPECT_EQ(StrUtils::digitChar(30), 'U');
    EXPECT_EQ(StrUtils::digitChar(31), '0');
    EXPECT_EQ(StrUtils::digitChar(-1), '0');
    for (int v = 0; v <= 11; ++v)
        EXPECT_EQ(StrUtils::digitValue(StrUtils::digitChar(v)), v);
}

TEST(StrUtilsPointer, BadObjectPointerIsTheNullTest)
{
    int onStack = 0;
    auto onHeap = std::make_unique<int>(0);
    EXPECT_TRUE(isBadObjectPointer(nullptr));
    EXPECT_FALSE(isBadObjectPointer(&onStack));
    EXPECT_FALSE(isBadObjectPointer(onHeap.get()));
    // Addresses at or above 2^31 are ordinary on a 64-bit system.
    EXPECT_FALSE(isBadObjectPointer(reinterpret_cast<const void*>(uintptr_t{0x80000000u})));
    EXPECT_FALSE(isBadObjectPointer(reinterpret_cast<const void*>(uintptr_t{0x7fff00001000u})));
}
}
