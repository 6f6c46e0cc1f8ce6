#include <gtest/gtest.h>


#include "app/AppFolders.h"
#include "error/MessageCatalog.h"
#include "error/MessagingFixture.h"

namespace
{
const char* kFallback =
    "No message available for this error number. There is either a missing ERROR.INT entry or the file "
    "ERROR.INT cannot be opened from the installation folder.";

std::map<int32_t, std::string> parse(const std::string& name, const std::string& text)
{
    std::filesystem::path folder = qvtest::freshFolder(name);
    qvtest::writeWholeFile(folder / "ERROR.INT", text);
    return readMessageCatalog((folder / "ERROR.INT").string());
}
}

TEST(MessageCatalog, ParsesRecordsJoinsLinesAndTrims)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::map<int32_t, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"joined", "-1\nfirst\nsecond\n-2\nthird\n", {{1, "first second"}, {2, "third"}}},
        {"rest-of-code-line", "-5 inline\nmore\n", {{5, "inline more"}}},
        {"escaped-newline", "-7\na\\nb\n", {{7, "a\nb"}}},
        {"crlf", "-8\r\nwindows\r\nlines\r\n-9\r\nend", {{8, "windows lines"}, {9, "end"}}},
        {"trimmed", "-10\n   \t padded text \t \n\n", {{10, "padded text"}}},
        {"first-duplicate-wins", "-11\nfirst\n-11\nsecond\n", {{11, "first"}}},
        {"nine-digits", "-272000004\nMissing object.\n-314004325\nClamped.\n",
         {{272000004, "Missing object."}, {314004325, "Clamped."}}},
        {"leading-blanks-in-code", "-   12\ntwelve\n", {{12, "twelve"}}},
        {"negative-code", "--1\nno code\n", {{-1, "no code"}}},
        {"empty-text", "-13\n-14\nfourteen\n", {{13, ""}, {14, "fourteen"}}},
        {"comment-first", "; the catalogue\n-1\nnever read\n", {}},
        {"blank-first", "\n-1\nnever read\n", {}},
        {"stops-at-bad-code", "-1\none\n-x\ntwo\n-3\nthree\n", {{1, "one"}}},
        {"no-final-newline", "-1\nlast", {{1, "last"}}},
        {"empty-file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(std::string("catalogue-") + c.name, c.file), c.expected) << c.name;
}

TEST(MessageCatalog, MissingFileGivesAnEmptyCatalogue)
{
    EXPECT_TRUE(readMessageCatalog((qvtest::freshFolder("catalogue-missing") / "ERROR.INT").string()).empty());
    EXPECT_TRUE(readMessageCatalog((qvtest::freshFolder("catalogue-folder")).string()).empty());
}

TEST(MessageCatalog, DamagedInputIsBounded)
{
    // A code beyond 32 bits ends the reading; a very long text is cut.
    EXPECT_TRUE(parse("catalogue-huge-code", "-99999999999\ntext\n").empty());
    std::string longLine(200000, 'x');
    auto texts = parse("catalogue-long", "-1\n" + longLine + "\n-2\nafter\n");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_LT(texts[1].size(), longLine.size());
    EXPECT_EQ(texts[2], "after");
}

TEST(MessageCatalog, LookupUsesTheDataFolderAndTheFallbackText)
{
    qvtest::CatalogueScope scope("catalogue-lookup", "-272000004\nA required object is missing.\n");
    EXPECT_EQ(messageCatalogPath(), getDataFolder() + "ERROR.INT");
    EXPECT_EQ(getMessageText(272000004), "A required object is missing.");
    EXPECT_EQ(getMessageText(272000005), kFallback);
    EXPECT_EQ(messageCatalogFallbackText(), kFallback);
}

TEST(MessageCatalog, MissingCatalogueGivesTheFallbackForEveryCode)
{
    qvtest::InstallFolderScope scope(qvtest::freshFolder("catalogue-no-file").string());
    EXPECT_EQ(getMessageText(272000004), kFallback);
    EXPECT_EQ(getMessageText(-1), kFallback);
}

TEST(MessageCatalog, AnEarlyLookupIsRetriedOnceTheInstallFolderIsKnown)
{
    qvtest::InstallFolderScope scope("");
    EXPECT_EQ(messageCatalogPath(), "");
    EXPECT_TRUE(readMessageCatalog().empty());
    EXPECT_EQ(getMessageText(272000004), kFallback);
    // The folder becomes known without anyone resetting the catalogue.
    setInstallFolder(qvtest::folderWithCatalogue("catalogue-late", "-272000004\nFound late.\n"));
    EXPECT_EQ(getMessageText(272000004), "Found late.");
}

TEST(MessageCatalog, ReadOnceForTheProcess)
{
    qvtest::CatalogueScope scope("catalogue-once", "-1\nbefore\n");
    EXPECT_EQ(getMessageText(1), "before");
    qvtest::writeWholeFile(messageCatalogPath(), "-1\nafter\n");
    EXPECT_EQ(getMessageText(1), "before");
}

TEST(MessageCatalog, TheInstalledCatalogueHasATextForEveryCodeOfTheFoundations)
{
    auto texts = readMessageCatalog((qvtest::sourceRoot() / "data" / "ERROR.INT").string());
    const int32_t codes[] = {272000001, 272000002, 272000003, 272000004, 272000005, 272000006, 272001013,
                             272001045, 272002212, 272003804, 272011607, 272011608, 272011610, 272011611,
                             272011613, 272011626, 272011628, 272011629, 272015500, 272015535, 272015910,
                             272015911, 272020803, 272020804, 272020902, 272030016, 272030018, 272030021,
                             272030113, 272030116, 272030122, 272032103, 272032114, 272032141, 272032175,
                             272032178, 272032238, 272032244, 272032265, 272032273, 314004325, 314010020};
    for (int32_t code : codes) {
        ASSERT_TRUE(texts.count(code)) << code;
        EXPECT_FALSE(texts[code].empty()) << code;
    }
    for (const auto& [code, text] : texts) {
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 3)) {
            EXPECT_TRUE(at + 2 < text.size() && (text[at + 1] == '1' || text[at + 1] == '2') && text[at + 2] == '%')
                << code << ": " << text;
        }
        EXPECT_TRUE(code >= 272000000 && code < 315000000) << code;
    }
    // Texts formatted with an argument have its place.
    for (int32_t code : {272000001, 272000004, 272000005, 272003804, 272015910, 272015911, 272030016, 272032244,
                         272032238, 272001045, 272032178, 272032175})
        EXPECT_NE(texts[code].find("%1%"), std::string::npos) << code;
    EXPECT_NE(texts[272001013].find("%2%"), std::string::npos);
}
