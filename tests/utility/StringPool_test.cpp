#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "utility/StringPool.h"

namespace
{
TEST(StringPool, EqualTextsShareOneCopy)
{
    std::string text = "abc";
    const char* first = StringPool::intern(text.c_str());
    text[0] = 'x'; // the pool keeps its own copy
    const char* second = StringPool::intern("abc");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "abc");
    EXPECT_NE(first, StringPool::intern("ABC"));
    EXPECT_NE(first, text.c_str());
}

TEST(StringPool, EmptyAndNullTexts)
{
    const char* empty = StringPool::intern("");
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(empty, StringPool::intern(""));
    EXPECT_EQ(empty, StringPool::intern(nullptr));
}

TEST(StringPool, PointersStayValidWhileThePoolGrows)
{
    const char* early = StringPool::intern("StringPool.early");
    const char* shortText = StringPool::intern("s"); // kept inside the node
    std::vector<const char*> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(StringPool::intern(("StringPool.grow." + std::to_string(i)).c_str()));
    EXPECT_STREQ(early, "StringPool.early");
    EXPECT_STREQ(shortText, "s");
    EXPECT_EQ(early, StringPool::intern("StringPool.early"));
    EXPECT_EQ(shortText, StringPool::intern("s"));
    for (int i = 0; i < 20000; i += 997)
        EXPECT_STREQ(many[static_cast<size_t>(i)], ("StringPool.grow." + std::to_string(i)).c_str());
}
}
