#include <gtest/gtest.h>

#include "platform/HttpClient.h"

namespace
{
TEST(HttpClientTest, AddressChecks)
{
    EXPECT_TRUE(platform::isHttpsUrl("https://www.example.org/a?b"));
    EXPECT_TRUE(platform::isHttpsUrl("HTTPS://Example.org"));
    EXPECT_FALSE(platform::isHttpsUrl("http://www.example.org/"));
    EXPECT_FALSE(platform::isHttpsUrl("https://"));
    EXPECT_FALSE(platform::isHttpsUrl("https://a.org/x y"));
    EXPECT_FALSE(platform::isHttpsUrl("https://a.org/\n"));
    EXPECT_FALSE(platform::isHttpsUrl("file:///etc/passwd"));
    EXPECT_EQ(platform::urlHost("https://WWW.Example.org:8443/x"), "www.example.org");
    EXPECT_EQ(platform::urlHost("http://a.org"), "a.org");
    EXPECT_EQ(platform::urlHost("https://user@a.org/"), "");
    EXPECT_EQ(platform::urlHost("ftp://a.org/"), "");
}

TEST(HttpClientTest, PercentEncodingKeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(platform::percentEncode("Oct 15 2009"), "Oct%2015%202009");
    EXPECT_EQ(platform::percentEncode("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(platform::percentEncode("&=/?\x80"), "%26%3D%2F%3F%80");
}

TEST(HttpClientTest, OnlyHttpsIsFetched)
{
    auto client = platform::HttpClient::create();
    for (const char* url : {"http://127.0.0.1:9/", "file:///etc/hostname", "ftp://127.0.0.1/"}) {
        const platform::HttpReply reply = client->get(url, {});
        EXPECT_FALSE(reply.ok) << url;
        EXPECT_EQ(reply.status, 0) << url;
        EXPECT_TRUE(reply.body.empty()) << url;
    }
}
}
