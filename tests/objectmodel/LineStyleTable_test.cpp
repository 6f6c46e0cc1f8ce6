#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/AppFolders.h"
#include "error/MessageCatalog.h"
#include "app/ResourceStrings.h"
#include "objectmodel/LineStyleTable.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
std::vector<double> lengths(const lineStyle& style)
{
    std::vector<double> out;
    for (const lineStyleElement& element : style.getElements())
        out.push_back(element.length);
    return out;
}

// The string id of the error a definition throws, or 0 when it parses.
int definitionError(const std::string& header, const std::string& pattern, std::string* text = nullptr)
{
    try {
        lineStyleFromDefinition(header, pattern);
    }
    catch (const std::invalid_argument& error) {
        if (text)
            *text = error.what();
        for (int id : {8635, 8636, 8637}) {
            std::string model = getResString(id);
            model.replace(model.find("%1%"), 3, id == 8635 ? header : pattern);
            if (model == error.what())
                return id;
        }
        return -1;
    }
    return 0;
}

std::filesystem::path writeText(const std::string& folder, const std::string& name, const std::string& content)
{
    const std::filesystem::path path = qvtest::freshFolder(folder) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

size_t recordsWithCode(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t n = 0;
    for (const MessageRecord& record : capture.records())
        n += record.mCode == code ? 1 : 0;
    return n;
}

class ScopedInstallFolder
{
public:
    // The message catalogue is read again on both sides of the scope, so it is
    // never cached from the borrowed folder.
    explicit ScopedInstallFolder(const std::string& folder) : mOld(getInstallFolder())
    {
        setInstallFolder(folder);
        resetMessageCatalog();
    }
    ~ScopedInstallFolder()
    {
        setInstallFolder(mOld);
        resetMessageCatalog();
    }

private:
    std::string mOld;
};
}

TEST(LineStyleDefinition, BuiltInsParse)
{
    const lineStyle solid = lineStyleFromDefinition(solidLineStyleDefinition.header, solidLineStyleDefinition.pattern);
    EXPECT_EQ(solid.getName(), "SOLID");
    EXPECT_EQ(solid.getDescription(), "Solid, (1x) __");
    EXPECT_EQ(lengths(solid), (std::vector<double>{0.1, 0.0}));
    EXPECT_FALSE(solid.isSolid()) << "0.0 is not above 0";

    const lineStyle dash = lineStyleFromDefinition(dashLineStyleDefinition.header, dashLineStyleDefinition.pattern);
    EXPECT_EQ(dash.getName(), "DASH");
    EXPECT_EQ(lengths(dash), (std::vector<double>{0.15, -0.075}));

    const lineStyle center = makeCenterLineStyle();
    EXPECT_EQ(center.getName(), "CENTERLINE");
    EXPECT_EQ(center.getDescription(), "Centerline, (1x) __");
    EXPECT_EQ(lengths(center), (std::vector<double>{0.75, -0.0625, 0.125, -0.0625}));
    EXPECT_DOUBLE_EQ(center.patternLength(), 1.0);
}

TEST(LineStyleDefinition, GrammarCases)
{
    const lineStyle one = lineStyleFromDefinition("*ONE", "A,0.5");
    EXPECT_EQ(one.getName(), "ONE");
    EXPECT_EQ(one.getDescription(), "");
    EXPECT_EQ(lengths(one), std::vector<double>{0.5});
    EXPECT_TRUE(one.isSolid());

    // Whitespace before every token, exponents and signs.
    const lineStyle spaced = lineStyleFromDefinition("*S,d", "A , 1e-1 ,\t-2.5E0 , +0.25  ");
    EXPECT_EQ(lengths(spaced), (std::vector<double>{0.1, -2.5, 0.25}));

    const lineStyle text = lineStyleFromDefinition("*T,t", "A,0.5,[\"X\",Standard,S=2]");
    ASSERT_EQ(text.elementCount(), 2u);
    EXPECT_EQ(text.getElements()[0].length, 0.5);
    const lineStyleElement& t = text.getElements()[1];
    EXPECT_EQ(t.text, "X");
    EXPECT_EQ(t.font, "Standard");
    EXPECT_EQ(t.scale, 2.0);
    EXPECT_EQ(t.length, 0.0);
    EXPECT_FALSE(text.isSolid());

    // Every option, with whitespace inside "S =" and friends.
    const lineStyle all = lineStyleFromDefinition("*T,t", "A,[ \"GAS LINE\" ,Arial, S = 0.1, R=90 ,X=-0.1,Y = 0.05 ]");
    ASSERT_EQ(all.elementCount(), 1u);
    const lineStyleElement& a = all.getElements()[0];
    EXPECT_EQ(a.text, "GAS LINE");
    EXPECT_EQ(a.font, "Arial");
    EXPECT_EQ(a.scale, 0.1);
    EXPECT_EQ(a.rotation, 90.0);
    EXPECT_EQ(a.xOffset, -0.1);
    EXPECT_EQ(a.yOffset, 0.05);
}

TEST(LineStyleDefinition, CurrentElementIsSticky)
{
    const lineStyle style = lineStyleFromDefinition("*T,t", "A,[\"A\",Standard,S=2],-0.5,[\"B\",Roman,X=1]");
    ASSERT_EQ(style.elementCount(), 3u);
    const lineStyleElement& second = style.getElements()[2];
    EXPECT_EQ(second.text, "B");
    EXPECT_EQ(second.font, "Roman");
    EXPECT_EQ(second.scale, 2.0) << "the scale of the first text element stays";
    EXPECT_EQ(second.xOffset, 1.0);
    EXPECT_EQ(style.getElements()[0].xOffset, 0.0);
}

TEST(LineStyleDefinition, Errors)
{
    struct Case
    {
        const char* header;
        const char* pattern;
        int error;
    };
    const Case cases[] = {
        {"", "A,1", 8635},
        {"NAME,desc", "A,1", 8635},
        {" *NAME", "A,1", 8635},
        {"*N", "", 8636},
        {"*N", "B,1", 8636},
        {"*N", " A,1", 8636},
        {"*N", "a,1", 8636},
        {"*N", "A", 8637},
        {"*N", "A,", 8637},
        {"*N", "A,abc", 8637},
        {"*N", "A,1,", 8637},
        {"*N", "A 1", 8637},
        {"*N", "A,0.5,[\"X\",Standard]", 8637}, // the font takes the bracket
        {"*N", "A,0.5,[\"X\",Standard,S=2", 8637},
        {"*N", "A,0.5,[X,Standard,S=2]", 8637},
        {"*N", "A,0.5,[\"X\",,S=2]", 8637},
        {"*N", "A,0.5,[\"X\",Standard,Q=2]", 8637},
        {"*N", "A,0.5;", 8637},
        {"*N", "A,1e999", 8637}, // no infinite lengths
        {"*N", "A,[\"X\",Standard,S=-1e400]", 8637},
    };
    for (const Case& c : cases)
        EXPECT_EQ(definitionError(c.header, c.pattern), c.error) << c.header << " / " << c.pattern;

    std::string text;
    ASSERT_EQ(definitionError("*N", "A,abc", &text), 8637);
    EXPECT_EQ(text, "Unable to parse line style specified as \"A,abc\". Please verify the format.");
    ASSERT_EQ(definitionError("bad", "A,1", &text), 8635);
    EXPECT_NE(text.find("\"bad\""), std::string::npos);
    ASSERT_EQ(definitionError("*N", "Z", &text), 8636);
    EXPECT_NE(text.find("\"Z\""), std::string::npos);
}

TEST(LineStyleDefinition, BytesAboveAsciiAreSafe)
{
    // Names take any byte; the pattern grammar takes printable ASCII
    // only, so high bytes in a pattern are an error, never a crash.
    const lineStyle style = lineStyleFromDefinition("*\xC9T\xC9,d\xE9", "A,1,-1");
    EXPECT_EQ(style.getName(), "\xC9T\xC9");
    EXPECT_EQ(style.getDescription(), "d\xE9");
    EXPECT_EQ(definitionError("*N", "A,1,[\"caf\xE9\",Standard,S=1]"), 8637);
    EXPECT_EQ(definitionError("*N", "A,1,\xE9\xFF"), 8637);
    // A zero byte ends the message text, so only the failure is checked.
    EXPECT_NE(definitionError("*N", std::string("A,1,\0,2", 7)), 0);
}

TEST(LineStyleTable, AddFindsEqualStylesWhateverTheName)
{
    LineStyleTable table;
    EXPECT_EQ(table.addLineStyle(makeCenterLineStyle()), 0);
    lineStyle renamed = makeCenterLineStyle();
    renamed.setName("ANOTHER");
    EXPECT_EQ(table.addLineStyle(renamed), 0);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.addLineStyle(lineStyleFromDefinition("*D", "A,0.150,-0.075")), 1);
    EXPECT_EQ(table.getLineStyle(1).getName(), "D");
    EXPECT_EQ(table.getLineStyle(0).getName(), "CENTERLINE");
}

TEST(LineStyleTable, GetOutsideTheTable)
{
    LineStyleTable empty;
    // An empty table answers a new solid style rather than reading past it.
    EXPECT_TRUE(empty.getLineStyle(0).isSolid());
    EXPECT_EQ(empty.getLineStyle(5).elementCount(), 0u);

    LineStyleTable table;
    table.addLineStyle(makeCenterLineStyle());
    table.addLineStyle(lineStyleFromDefinition("*D", "A,0.150,-0.075"));
    EXPECT_EQ(table.getLineStyle(2).getName(), "CENTERLINE");
    EXPECT_EQ(table.getLineStyle(300).getName(), "CENTERLINE");
    EXPECT_EQ(table.getLineStyle(-1).getName(), "CENTERLINE");
}

TEST(LineStyleTable, StreamRoundTripAndDamage)
{
    LineStyleTable table;
    table.ensureDefaultLineStyles(baseIOStream::currentVersion);
    table.addLineStyle(lineStyleFromDefinition("*T,t", "A,0.5,[\"X\",Standard,S=2],-0.25"));
    memoryBufferIOStream stream;
    table.writeLineStyleTable(stream);
    stream.seek(0);

    LineStyleTable back;
    back.addLineStyle(lineStyleFromDefinition("*OLD", "A,9"));
    back.readLineStyleTable(stream);
    ASSERT_EQ(back.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_TRUE(back.styles()[i] == table.styles()[i]);
        EXPECT_EQ(back.styles()[i].getName(), table.styles()[i].getName());
    }

    memoryBufferIOStream damaged;
    damaged.write4(50000000);
    damaged.seek(0);
    EXPECT_EQ(streamtest::thrownCode([&] { back.readLineStyleTable(damaged); }),
              static_cast<int>(baseIOStream::badData));
}

TEST(LineStyleTable, EnsureDefaults)
{
    LineStyleTable table;
    table.ensureDefaultLineStyles(baseIOStream::currentVersion);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.getLineStyle(0).getName(), "SOLID");
    EXPECT_EQ(table.getLineStyle(1).getName(), "DASH");
    EXPECT_EQ(table.getLineStyle(2).getName(), "CENTERLINE");
    table.ensureDefaultLineStyles(baseIOStream::currentVersion);
    EXPECT_EQ(table.size(), 3u);

    // Two styles, one equal to DASH: only the missing built-ins are added.
    LineStyleTable two;
    two.addLineStyle(lineStyleFromDefinition("*MYDASH", "A,0.150,-0.075"));
    two.addLineStyle(lineStyleFromDefinition("*X", "A,1,-1"));
    two.ensureDefaultLineStyles(baseIOStream::currentVersion);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two.getLineStyle(2).getName(), "SOLID");
    EXPECT_EQ(two.getLineStyle(3).getName(), "CENTERLINE");

    // Three styles get nothing.
    LineStyleTable three;
    for (const char* pattern : {"A,1,-1", "A,2,-1", "A,3,-1"})
        three.addLineStyle(lineStyleFromDefinition("*S", pattern));
    three.ensureDefaultLineStyles(baseIOStream::currentVersion);
    EXPECT_EQ(three.size(), 3u);
}

TEST(LineStyleTable, OldDocumentsTakeTheInstalledLegacyFile)
{
    // The file shipped with the program parses completely.
    const std::string installed = (qvtest::sourceRoot() / "data" / LineStyleTable::legacyFileName).string();
    qvtest::DiagnosticsCapture capture;
    LineStyleTable table;
    table.loadLegacyLineStyles(installed);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_GT(table.size(), 3u);
    EXPECT_EQ(table.getLineStyle(0).getName(), "SOLID");

    ScopedInstallFolder install(qvtest::sourceRoot().string() + "/");
    LineStyleTable old;
    old.ensureDefaultLineStyles(LineStyleTable::lastLegacyVersion);
    EXPECT_EQ(old.size(), table.size());
    LineStyleTable current;
    current.ensureDefaultLineStyles(LineStyleTable::lastLegacyVersion + 1);
    EXPECT_EQ(current.size(), 3u);
}

TEST(LineStyleTable, MissingLegacyFileIsReported)
{
    // The message catalogue is read once: read it from the real install
    // folder before pointing the install folder elsewhere.
    (void)MessagingSystem::formatCatalogueText(272001045, {"x"});
    const std::filesystem::path folder = qvtest::freshFolder("linestyle-install");
    ScopedInstallFolder install(folder.string() + "/");
    qvtest::DiagnosticsCapture capture;
    LineStyleTable table;
    table.ensureDefaultLineStyles(1000);
    EXPECT_EQ(recordsWithCode(capture, 272001045), 1u);
    EXPECT_EQ(table.size(), 3u) << "the built-ins still come";

    capture.clear();
    table.loadLegacyLineStyles((folder / "absent.dat").string());
    EXPECT_EQ(recordsWithCode(capture, 272032178), 1u);
    EXPECT_EQ(table.size(), 3u);
}

TEST(LineStyleTable, LegacyFileSectionCommentsAndEnd)
{
    const auto path = writeText("legacy-section", "styles.dat",
                                "*BEFORE,ignored\r\n"
                                "A,5,-5\r\n"
                                "  LINESTYLES  \r\n"
                                "; a comment\r\n"
                                "*ONE,First\r\n"
                                ";comment between header and pattern\r\n"
                                "   A,1,-1   \r\n"
                                "stray line\r\n"
                                "*TWO,Second\r\n"
                                "A,2,-2\r\n"
                                "\r\n"
                                "*AFTER,not read\r\n"
                                "A,3,-3\r\n");
    qvtest::DiagnosticsCapture capture;
    LineStyleTable table;
    table.loadLegacyLineStyles(path.string());
    EXPECT_EQ(capture.count(), 0u);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.getLineStyle(0).getName(), "ONE");
    EXPECT_EQ(lengths(table.getLineStyle(0)), (std::vector<double>{1, -1}));
    EXPECT_EQ(table.getLineStyle(1).getName(), "TWO");
}

TEST(LineStyleTable, LegacyFileWithoutSectionAndWithoutFinalNewline)
{
    const auto path = writeText("legacy-plain", "styles.dat", "\n*ONE,First\nA,1,-1\n\n*TWO,Second\nA,2,-2");
    LineStyleTable table;
    table.loadLegacyLineStyles(path.string());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.getLineStyle(1).getName(), "TWO");
    EXPECT_EQ(lengths(table.getLineStyle(1)), (std::vector<double>{2, -2}));
}

TEST(LineStyleTable, DamagedLegacyLinesAreReportedAndSkipped)
{
    const auto path = writeText("legacy-damaged", "styles.dat",
                                "LINESTYLES\n"
                                "*BAD1,unparsable\n"
                                "A,1,,-1\n"
                                "*GOOD,kept\n"
                                "A,1,-1\n"
                                "*BAD2,two headers\n"
                                "*BAD3,eaten as the pattern\n"
                                "A,4,-4\n"
                                "*GOOD2,binary \x01\x02\n"
                                "A,2,-2\n"
                                "*BAD4,high byte\n"
                                "A,2,-2,[\"\xff\",x,S=1]\n"
                                "*LAST,no pattern");
    qvtest::DiagnosticsCapture capture;
    LineStyleTable table;
    table.loadLegacyLineStyles(path.string());
    EXPECT_EQ(recordsWithCode(capture, 272032175), 4u);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.getLineStyle(0).getName(), "GOOD");
    EXPECT_EQ(table.getLineStyle(1).getName(), "GOOD2");
}
