// The two stream helper objects: fileVersion and ioStringObs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objectmodel/ObjectFactory.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/fileVersion.h"
#include "objectmodel/ioStringObs.h"
#include "utility/DiagnosticsCapture.h"

using streamtest::bytes;
using streamtest::thrownCode;

TEST(FileVersion, BodyIsTheTwoBytesOfTheVersion)
{
    fileVersion version(1537);
    EXPECT_EQ(version.which(), 259);
    EXPECT_EQ(version.get(), 1537);

    memoryBufferIOStream stream;
    writeObject(version, stream, true);
    EXPECT_EQ(stream.getData(), bytes({0xCD, 0xAB, 0x03, 0x01, 0x01, 0x06}));

    // Its owner reads the record's head itself and hands the object over.
    stream.seek(0);
    uint16_t check = 0;
    int16_t type = 0;
    stream.read2(check).read2(type);
    EXPECT_EQ(type, 259);
    fileVersion readBack;
    readObjectBody(stream, &readBack, true);
    EXPECT_EQ(readBack.get(), 1537);
    EXPECT_EQ(stream.tell(), 6);

    // The factory does not make it.
    stream.seek(0);
    EXPECT_EQ(thrownCode([&] { readObject(stream, true); }), baseIOStream::badData);

    memoryBufferIOStream shortBody;
    shortBody.write1(7);
    shortBody.seek(0);
    EXPECT_EQ(thrownCode([&] { readBack.read(shortBody); }), baseIOStream::endOfData);
}

namespace
{
std::vector<unsigned char> stringForm(const std::string& text)
{
    memoryBufferIOStream stream;
    stream.writeString(text);
    return stream.getData();
}

std::vector<unsigned char> zeroTerminated(const std::string& text, const std::vector<unsigned char>& after = {})
{
    std::vector<unsigned char> out(text.begin(), text.end());
    out.push_back(0);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}
} // namespace

TEST(IoStringObs, ReadsBothFormsIntoTheCallersBuffer)
{
    struct Case
    {
        const char* name;
        int32_t version;
        std::vector<unsigned char> content;
        std::string expected;
        size_t assertions;
    };
    const std::vector<Case> cases = {
        {"string form", 300, stringForm("Kitchen"), "Kitchen", 0},
        {"string form, longest that fits", 1537, stringForm("123456789"), "123456789", 0},
        {"string form, cut", 1537, stringForm("1234567890ABC"), "123456789", 1},
        {"empty", 1537, stringForm(""), "", 0},
        {"old form", 299, zeroTerminated("Bath", {0x55}), "Bath", 0},
        {"old form, cut", 299, zeroTerminated("1234567890ABC", {0x55}), "123456789", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::DiagnosticsCapture diagnostics;
        char buffer[10];
        std::memset(buffer, 'x', sizeof buffer);
        ioStringObs text(buffer, sizeof buffer);
        EXPECT_EQ(text.which(), 18);
        auto made = streamtest::makeStream(streamtest::Kind::memory, c.content, {}, c.version);
        text.read(*made->stream);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(diagnostics.assertions("instr.length() < bufSize"), c.assertions);
        // The whole text is consumed, whatever was kept.
        const int64_t end = static_cast<int64_t>(c.content.size()) - (c.version < 300 ? 1 : 0);
        EXPECT_EQ(made->stream->tell(), end);
    }
}

TEST(IoStringObs, DamagedTextsFailAsStreamErrors)
{
    char buffer[8] = {};
    ioStringObs text(buffer, sizeof buffer);
    // An old-form text without its end.
    auto unterminated = streamtest::makeStream(streamtest::Kind::memory, bytes({'a', 'b'}), {}, 299);
    EXPECT_EQ(thrownCode([&] { text.read(*unterminated->stream); }), baseIOStream::endOfData);
    // A length beyond the data.
    auto huge = streamtest::makeStream(streamtest::Kind::memory, bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}), {}, 1537);
    EXPECT_EQ(thrownCode([&] { text.read(*huge->stream); }), baseIOStream::badData);
}

TEST(IoStringObs, WritingIsReportedAndWritesNothing)
{
    qvtest::DiagnosticsCapture diagnostics;
    char buffer[4] = "abc";
    ioStringObs text(buffer, sizeof buffer);
    memoryBufferIOStream stream;
    text.write(stream);
    EXPECT_EQ(stream.size(), 0);
    ASSERT_EQ(diagnostics.assertions("false"), 1u);
    EXPECT_EQ(diagnostics.records().back().mFile, "IOMOD");
}
