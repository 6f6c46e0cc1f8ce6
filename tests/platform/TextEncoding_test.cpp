#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncodingTest, StoredTextsRoundTripThroughDisplayText)
{
    // The euro sign and the curly quotes sit in the CP-1252 block 0x80-0x9F,
    // where Latin-1 has control codes.
    const std::string stored = "Price \x80" "5 \x93quoted\x94 caf\xE9";
    const wxString shown = fromStoredText(stored);
    EXPECT_EQ(shown, wxString::FromUTF8("Price \xE2\x82\xAC" "5 \xE2\x80\x9Cquoted\xE2\x80\x9D caf\xC3\xA9"));
    EXPECT_EQ(toStoredText(shown), stored);
}

TEST(TextEncodingTest, UndefinedBytesAndForeignCharactersStayVisible)
{
    // 0x81 has no CP-1252 character: the text is still shown, not dropped.
    EXPECT_EQ(fromStoredText(std::string("a\x81" "b")).length(), 3u);
    // A character CP-1252 cannot hold becomes a question mark, one per
    // character, so lengths and positions keep.
    EXPECT_EQ(toStoredText(wxString::FromUTF8("x\xE2\x88\x9Ey")), "x?y");
    EXPECT_EQ(fromStoredText(""), wxString());
}
