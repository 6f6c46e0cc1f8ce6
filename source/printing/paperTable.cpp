#include "printing/paperTable.h"

#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The size of a paper record with an empty name: two doubles, the metric
// byte, the length and the zero byte.
constexpr int64_t minimumRecordBytes = 8 + 8 + 1 + 4 + 1;

void reportCannotWrite(const std::string& path)
{
    MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, errorKind, paperTable::codeCannotWrite,
                                                 std::nullopt, {}, path);
}
} // namespace

paperTable& paperTable::instance()
{
    static paperTable table;
    return table;
}

void paperTable::appendBuiltIns()
{
    // The names are stored in the program's single-byte code page: 0xBD is
    // the one-half sign.
    const std::string half = "\xBD";
    const struct
    {
        std::string name;
        double width;
        double height;
    } builtIns[] = {
        {"Letter  (8" + half + "\" x 11\")", 8.5, 11.0},  {"Legal  (8" + half + "\" x 14\")", 8.5, 14.0},
        {"Tabloid  (11\" x 17\")", 11.0, 17.0},            {"ANSI A  (8" + half + "\" x 11\")", 8.5, 11.0},
        {"ANSI B  (11\" x 17\")", 11.0, 17.0},             {"ANSI C  (17\" x 22\")", 17.0, 22.0},
        {"ANSI D  (22\" x 34\")", 22.0, 34.0},             {"ARCH A  (9\" x 12\")", 9.0, 12.0},
        {"ARCH B  (12\" x 18\")", 12.0, 18.0},             {"ARCH C  (18\" x 24\")", 18.0, 24.0},
        {"ARCH D  (24\" x 36\")", 24.0, 36.0},
    };
    for (const auto& builtIn : builtIns)
        mPapers.push_back(paperSize{builtIn.width, builtIn.height, 0, builtIn.name});
}

bool paperTable::load(const std::string& path)
{
    try {
        fileIOStream stream(path, fileVersion, baseIOStream::streamRead);
        if (stream.isOpen()) {
            int32_t version = 0;
            stream.read4(version);
            stream.setVersion(version);
            paperTable fromFile;
            fromFile.read(stream);
            mPapers = std::move(fromFile.mPapers);
            return true;
        }
    } catch (baseIOStream::exception) {
        // A damaged file counts as no file.
    }
    appendBuiltIns();
    return false;
}

void paperTable::read(baseIOStream& stream)
{
    const size_t count = stream.readCount(minimumRecordBytes);
    std::vector<paperSize> papers(count);
    for (paperSize& paper : papers)
        paper.read(stream);
    mPapers = std::move(papers);
}

void paperTable::write(baseIOStream& stream) const
{
    stream.write4(static_cast<int32_t>(mPapers.size()));
    for (const paperSize& paper : mPapers)
        paper.write(stream);
}

bool paperTable::canSave(const std::string& path) const
{
    try {
        fileIOStream stream(path, fileVersion, baseIOStream::streamWrite);
        if (stream.isOpen()) {
            stream.close();
            return true;
        }
    } catch (baseIOStream::exception) {
    }
    reportCannotWrite(path);
    return false;
}

bool paperTable::save(const std::string& path) const
{
    try {
        fileIOStream stream(path, fileVersion, baseIOStream::streamWrite);
        if (stream.isOpen()) {
            stream.write4(fileVersion);
            write(stream);
            stream.close();
            return true;
        }
    } catch (baseIOStream::exception) {
    }
    reportCannotWrite(path);
    return false;
}

paperSize defaultPaperSize(bool metric)
{
    if (metric)
        return paperSize{594.0, 841.0, 1, "ISO A1  (594 mm x 841 mm)"};
    return paperSize{24.0, 36.0, 0, "ARCH D  (24\" x 36\")"};
}
