#include "error/MessageSuppression.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "app/PrefMgr.h"
#include "error/Checks.h"

namespace error::implementation
{
namespace
{
std::set<MessageSuppressor*>& suppressors()
{
    static std::set<MessageSuppressor*> registered;
    return registered;
}
}

MessageSuppressor::MessageSuppressor()
{
    suppressors().insert(this);
}

MessageSuppressor::~MessageSuppressor()
{
    suppressors().erase(this);
}

SuppressErrorOptional::SuppressErrorOptional(int32_t code, bool suppress)
{
    if (suppress)
        mSuppressor.emplace(code);
}

bool anySuppressorAccepts(int32_t code)
{
    for (auto iter = suppressors().begin(); iter != suppressors().end(); ++iter) {
        const void* suppressor = *iter;
        BadPointerCheck check(&suppressor, "*iter", __FILE__, __LINE__);
        if (check.isBad)
            throwBadPointerException(__FILE__, __LINE__, check.expression);
        if ((*iter)->isSuppressed(code))
            return true;
    }
    return false;
}
}

namespace
{
constexpr const char* kFileName = "Dialogs Suppressed.int";
// Bounds for an untrusted file.
constexpr std::size_t kMaxLines = 100000;
constexpr std::size_t kMaxLineLength = 1024;

std::string& folderOverride()
{
    static std::string folder;
    return folder;
}

std::string defaultFolder()
{
    if (!folderOverride().empty())
        return folderOverride();
    return getPreferencePath(146);
}

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}
}

bool RememberedAnswers::Key::operator<(const Key& other) const
{
    if (code != other.code)
        return code < other.code;
    if (code != -1)
        return false;
    if (file != other.file)
        return file < other.file;
    return line < other.line;
}

RememberedAnswers::RememberedAnswers(int32_t mode) : RememberedAnswers(mode, std::string{})
{
}

RememberedAnswers::RememberedAnswers(int32_t mode, std::string folder) : mMode(mode)
{
    if (folder.empty()) {
        try {
            folder = defaultFolder();
        }
        catch (const std::exception&) {
            // Without a settings folder the store keeps answers for the
            // session only.
            folder.clear();
        }
    }
    mFolder = withSeparator(folder);
    if (!mFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(mFolder, ec);
    }
    load();
}

RememberedAnswers::~RememberedAnswers()
{
    save();
}

void RememberedAnswers::setFolderOverride(const std::string& folder)
{
    folderOverride() = withSeparator(folder);
}

RememberedAnswers::Key RememberedAnswers::keyOf(const MessageRecord& record)
{
    return Key{record.mCode, record.mFile, record.mLine};
}

std::optional<MessageAnswer> RememberedAnswers::find(const MessageRecord& record) const
{
    auto found = mEntries.find(keyOf(record));
    if (found == mEntries.end())
        return std::nullopt;
    return found->second.second;
}

void RememberedAnswers::add(const MessageRecord& record, MessageAnswer answer)
{
    if (mMode == 0)
        return;
    if (mEntries.emplace(keyOf(record), std::make_pair(record, answer)).second)
        save();
}

void RememberedAnswers::clear()
{
    mEntries.clear();
    save();
}

void RememberedAnswers::load()
{
    if (mMode != 2 || mFolder.empty())
        return;
    std::ifstream in(mFolder + kFileName, std::ios::binary);
    if (!in)
        return;
    std::string line;
    for (std::size_t count = 0; count < kMaxLines && std::getline(in, line); ++count) {
        if (line.size() > kMaxLineLength)
            continue;
        std::istringstream fields(line);
        long long code = 0;
        std::string word;
        if (!(fields >> code >> word))
            continue;
        if (code < INT32_MIN || code > INT32_MAX)
            continue;
        MessageAnswer answer = answerFromLabel(word);
        if (answer == answerNone)
            continue;
        MessageRecord record("", 0, informationKind, static_cast<int32_t>(code), "", okButtons, "");
        mEntries.emplace(keyOf(record), std::make_pair(record, answer));
    }
}

void RememberedAnswers::save() const
{
    if (mMode != 2 || mFolder.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    // Written beside the file and then moved over it, so that an interrupted
    // write never leaves a cut file behind.
    const std::string path = mFolder + kFileName;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        for (const auto& [key, entry] : mEntries)
            out << key.code << ' ' << answerLabel(entry.second) << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
}
