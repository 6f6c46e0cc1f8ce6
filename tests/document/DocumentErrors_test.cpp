#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/DocumentErrors.h"
#include "error/Checks.h"

TEST(DocumentErrors, FailedCheckThrowsWithCodeFileAndLine)
{
    try {
        throwArtException(nullptr, "", "theCheckedPointer", "Document", 100);
        FAIL() << "no exception";
    } catch (const ArtException& e) {
        EXPECT_EQ(e.mCode, 272000004);
        EXPECT_STREQ(e.mFile, "Document");
        EXPECT_EQ(e.mLine, 100);
        EXPECT_EQ(std::string(e.what()).find("theCheckedPointer"), std::string::npos);
    }
    try {
        throwArtException(nullptr, "the message", "expr", "Document", 7);
    } catch (const ArtException& e) {
        EXPECT_NE(std::string(e.what()).find("the message"), std::string::npos);
    }
}
