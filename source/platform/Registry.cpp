#include "platform/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error/MessagingSystem.h"
#include "platform/ShellFolders.h"

namespace platform
{
namespace
{
constexpr char kHex[] = "0123456789abcdef";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted text: printable ASCII as it is, backslash and double quote
// escaped, every other byte as \xHH.
void appendQuoted(std::string& out, std::string_view bytes)
{
    out += '"';
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out += '"';
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the
// closing quote. nullopt when the text is not well formed.
std::optional<std::string> parseQuoted(std::string_view text, size_t& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    ++pos;
    std::string out;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"')
            return out;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                return std::nullopt;
            out += c;
            continue;
        }
        if (pos >= text.size())
            return std::nullopt;
        const char e = text[pos++];
        if (e == '\\' || e == '"') {
            out += e;
        } else if (e == 'x') {
            if (pos + 2 > text.size())
                return std::nullopt;
            const int high = hexDigit(text[pos]);
            const int low = hexDigit(text[pos + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            pos += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "hex:01,02" (binary) or "hex(1):..." (a REG_SZ whose bytes are not one
// plain text with its zero).
void appendHex(std::string& out, const std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            out += ',';
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
}

std::optional<std::vector<uint8_t>> parseHex(std::string_view text)
{
    std::vector<uint8_t> data;
    if (text.empty())
        return data;
    if ((text.size() + 1) % 3 != 0)
        return std::nullopt;
    data.reserve((text.size() + 1) / 3);
    for (size_t i = 0; i < text.size(); i += 3) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0 || (i + 2 < text.size() && text[i + 2] != ','))
            return std::nullopt;
        data.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return data;
}

// A REG_SZ value that reads back exactly from a quoted text: one zero, at
// the end.
bool isPlainText(const std::vector<uint8_t>& data)
{
    if (data.empty() || data.back() != 0)
        return false;
    return std::find(data.begin(), data.end() - 1, 0) == data.end() - 1;
}

bool validKeySegment(std::string_view segment)
{
    if (segment.empty())
        return false;
    for (unsigned char c : segment) {
        if (c < 0x20 || c >= 0x7F || c == '[' || c == ']' || c == '\\')
            return false;
    }
    return true;
}

void reportToLog(const std::string& text)
{
    try {
        ScopedMessageMode logOnly(modeLogOnly);
        MessagingSystem::instance().post(__FILE__, __LINE__, warningKind, codeNone, std::nullopt, "", text);
    }
    catch (...) {
        // The log is the last resort; nothing more can be done here.
    }
}
}

std::string foldRegistryName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// ---- RegistryKey ----------------------------------------------------------

RegistryKey::RegistryKey(std::shared_ptr<RegistryHive> hive, std::string path)
    : mHive(std::move(hive)), mPath(std::move(path))
{
}

RegistryKey::~RegistryKey()
{
    try {
        close();
    }
    catch (...) {
    }
}

std::unique_ptr<RegistryKey> RegistryKey::createSubKey(std::string_view name)
{
    if (name.empty())
        return nullptr;
    std::string relative = mPath.size() > mHive->mRootName.size() ? mPath.substr(mHive->mRootName.size() + 1) : "";
    if (!relative.empty())
        relative += '\\';
    relative += name;
    return mHive->openPath(relative, true);
}

std::unique_ptr<RegistryKey> RegistryKey::openSubKey(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    std::string relative = mPath.size() > mHive->mRootName.size() ? mPath.substr(mHive->mRootName.size() + 1) : "";
    if (!relative.empty())
        relative += '\\';
    relative += name;
    return mHive->openPath(relative, false);
}

RegistryQuery RegistryKey::query(std::string_view name, void* buffer, size_t capacity) const
{
    std::lock_guard lock(mHive->mMutex);
    RegistryQuery result;
    const RegistryHive::Key* key = mHive->findKeyLocked(mPath);
    if (!key)
        return result;
    auto it = key->values.find(foldRegistryName(name));
    if (it == key->values.end())
        return result;
    const RegistryHive::Value& value = it->second;
    result.exists = true;
    result.type = value.type;
    result.size = value.data.size();
    if (buffer == nullptr) {
        result.ok = true;
        return result;
    }
    if (value.data.size() > capacity)
        return result;
    if (!value.data.empty())
        std::memcpy(buffer, value.data.data(), value.data.size());
    result.ok = true;
    return result;
}

std::optional<std::vector<uint8_t>> RegistryKey::read(std::string_view name, RegistryType* type) const
{
    std::lock_guard lock(mHive->mMutex);
    const RegistryHive::Key* key = mHive->findKeyLocked(mPath);
    if (!key)
        return std::nullopt;
    auto it = key->values.find(foldRegistryName(name));
    if (it == key->values.end())
        return std::nullopt;
    if (type)
        *type = it->second.type;
    return it->second.data;
}

std::optional<std::string> RegistryKey::readText(std::string_view name) const
{
    std::optional<std::vector<uint8_t>> data = read(name);
    if (!data)
        return std::nullopt;
    auto end = std::find(data->begin(), data->end(), 0);
    return std::string(data->begin(), end);
}

bool RegistryKey::setValue(std::string_view name, RegistryType type, const void* data, size_t size)
{
    if (size > RegistryHive::kMaxValueSize || (type != RegistryType::text && type != RegistryType::binary))
        return false;
    if (size > 0 && data == nullptr)
        return false;
    std::lock_guard lock(mHive->mMutex);
    if (!mHive->usableLocked())
        return false;
    mHive->refreshLocked();
    RegistryHive::Change change{RegistryHive::Change::setValue, mPath, {}};
    change.value.name = std::string(name);
    change.value.type = type;
    if (size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        change.value.data.assign(bytes, bytes + size);
    }
    mHive->applyLocked(mHive->mView, change);
    mHive->mChanges.push_back(std::move(change));
    mHive->mDirty = true;
    return true;
}

bool RegistryKey::setText(std::string_view name, std::string_view text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return setValue(name, RegistryType::text, bytes.data(), bytes.size());
}

bool RegistryKey::deleteValue(std::string_view name)
{
    std::lock_guard lock(mHive->mMutex);
    if (!mHive->usableLocked())
        return false;
    mHive->refreshLocked();
    RegistryHive::Key* key = mHive->findKeyLocked(mPath);
    if (!key || key->values.find(foldRegistryName(name)) == key->values.end())
        return false;
    RegistryHive::Change change{RegistryHive::Change::deleteValue, mPath, {}};
    change.value.name = std::string(name);
    mHive->applyLocked(mHive->mView, change);
    mHive->mChanges.push_back(std::move(change));
    mHive->mDirty = true;
    return true;
}

std::vector<std::string> RegistryKey::valueNames() const
{
    std::lock_guard lock(mHive->mMutex);
    std::vector<std::string> names;
    if (const RegistryHive::Key* key = mHive->findKeyLocked(mPath)) {
        for (const auto& [folded, value] : key->values)
            names.push_back(value.name);
    }
    return names;
}

bool RegistryKey::close()
{
    std::lock_guard lock(mHive->mMutex);
    return mHive->flushLocked();
}

// ---- RegistryHive ---------------------------------------------------------

std::shared_ptr<RegistryHive> RegistryHive::create(std::filesystem::path file, std::string rootName)
{
    return std::shared_ptr<RegistryHive>(new RegistryHive(std::move(file), std::move(rootName)));
}

RegistryHive::RegistryHive(std::filesystem::path file, std::string rootName)
    : mFile(std::move(file)), mRootName(std::move(rootName))
{
}

RegistryHive::~RegistryHive()
{
    try {
        std::lock_guard lock(mMutex);
        flushLocked();
    }
    catch (...) {
    }
}

std::unique_ptr<RegistryKey> RegistryHive::openRoot()
{
    return openPath("", true);
}

std::unique_ptr<RegistryKey> RegistryHive::openPath(std::string_view path, bool create)
{
    std::lock_guard lock(mMutex);
    if (!usableLocked())
        return nullptr;
    refreshLocked();
    std::string full = mRootName;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (!segment.empty()) {
            if (!validKeySegment(segment))
                return nullptr;
            full += '\\';
            full += segment;
        }
        start = end + 1;
    }
    if (!findKeyLocked(full)) {
        if (!create)
            return nullptr;
        Change change{Change::createKey, full, {}};
        applyLocked(mView, change);
        mChanges.push_back(std::move(change));
    }
    return std::unique_ptr<RegistryKey>(new RegistryKey(shared_from_this(), full));
}

bool RegistryHive::flush()
{
    std::lock_guard lock(mMutex);
    return flushLocked();
}

bool RegistryHive::hasUnsavedChanges() const
{
    std::lock_guard lock(mMutex);
    return mDirty;
}

bool RegistryHive::lastReadWasDamaged() const
{
    std::lock_guard lock(mMutex);
    return mDamaged;
}

std::filesystem::path RegistryHive::damagedCopy() const
{
    std::lock_guard lock(mMutex);
    return mDamagedCopy;
}

bool RegistryHive::usableLocked()
{
    if (mUsable && *mUsable)
        return true;
    std::error_code ec;
    bool usable = !mFile.empty() && mFile.has_filename();
    if (usable) {
        std::filesystem::path folder = mFile.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            usable = std::filesystem::is_directory(folder, ec);
        }
    }
    if (usable && std::filesystem::exists(mFile, ec))
        usable = std::filesystem::is_regular_file(mFile, ec);
    if (!usable && !mUsable)
        reportLocked("The settings file \"" + mFile.string() + "\" cannot be used; settings are not kept.");
    mUsable = usable;
    return usable;
}

RegistryHive::FileStamp RegistryHive::stampLocked() const
{
    FileStamp stamp;
    struct stat status{};
    if (::stat(mFile.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<uintmax_t>(status.st_size);
    stamp.inode = static_cast<uintmax_t>(status.st_ino);
    stamp.seconds = status.st_mtim.tv_sec;
    stamp.nanoseconds = status.st_mtim.tv_nsec;
    return stamp;
}

void RegistryHive::refreshLocked()
{
    FileStamp stamp = stampLocked();
    if (mRead && stamp == mStamp)
        return;
    mView = readFileLocked(true);
    for (const Change& change : mChanges)
        applyLocked(mView, change);
    mStamp = stamp;
    mRead = true;
}

void RegistryHive::reportLocked(const std::string& text)
{
    reportToLog(text);
}

RegistryHive::KeyMap RegistryHive::readFileLocked(bool report)
{
    KeyMap keys;
    Key root;
    root.path = mRootName;
    keys.emplace(foldRegistryName(mRootName), root);
    mDamaged = false;

    std::error_code ec;
    if (!std::filesystem::exists(mFile, ec))
        return keys;

    std::vector<std::string> problems;
    std::string content;
    const uintmax_t size = std::filesystem::file_size(mFile, ec);
    if (ec) {
        problems.push_back("its size cannot be read");
    } else if (size > kMaxFileSize) {
        problems.push_back("it is larger than " + std::to_string(kMaxFileSize) + " bytes");
    } else {
        std::ifstream in(mFile, std::ios::binary);
        if (!in) {
            problems.push_back("it cannot be opened for reading");
        } else {
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad())
                problems.push_back("it cannot be read");
        }
    }

    if (problems.empty()) {
        // Split into lines; a last line without its line end was cut off
        // while it was written and is not trusted.
        std::vector<std::string_view> lines;
        std::string_view rest(content);
        bool cutLastLine = false;
        while (!rest.empty()) {
            size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                cutLastLine = true;
                break;
            }
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines.push_back(line);
            rest.remove_prefix(end + 1);
        }
        if (cutLastLine)
            problems.push_back("the last line is incomplete");

        bool sawEnd = false;
        Key* current = nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            const std::string lineNumber = "line " + std::to_string(i + 1);
            if (i == 0) {
                if (line != kHeader)
                    problems.push_back(lineNumber + " is not the file's header");
                else
                    continue;
            }
            if (sawEnd) {
                if (!line.empty())
                    problems.push_back(lineNumber + " follows the end line");
                continue;
            }
            if (line.empty())
                continue;
            if (line.front() == ';') {
                if (line == kEndLine)
                    sawEnd = true;
                continue;
            }
            if (line.front() == '[') {
                current = nullptr;
                if (line.back() != ']') {
                    problems.push_back(lineNumber + " is not a key line");
                    continue;
                }
                std::string_view path = line.substr(1, line.size() - 2);
                const std::string folded = foldRegistryName(path);
                const std::string rootFolded = foldRegistryName(mRootName);
                if (folded != rootFolded && folded.rfind(rootFolded + "\\", 0) != 0) {
                    problems.push_back(lineNumber + " names a key outside " + mRootName);
                    continue;
                }
                bool valid = true;
                std::string_view below = path.substr(std::min(path.size(), mRootName.size() + 1));
                size_t start = 0;
                while (path.size() > mRootName.size() && start <= below.size()) {
                    size_t end = below.find('\\', start);
                    if (end == std::string_view::npos)
                        end = below.size();
                    valid = valid && validKeySegment(below.substr(start, end - start));
                    start = end + 1;
                }
                if (!valid) {
                    problems.push_back(lineNumber + " names a key that is not valid");
                    continue;
                }
                Key& key = keys[folded];
                if (key.path.empty())
                    key.path = std::string(path);
                current = &key;
                continue;
            }
            // A value line: "name"=data or @=data.
            if (!current) {
                problems.push_back(lineNumber + " is outside any key");
                continue;
            }
            size_t pos = 0;
            std::string name;
            if (line.front() == '@') {
                pos = 1;
            } else {
                std::optional<std::string> quoted = parseQuoted(line, pos);
                if (!quoted) {
                    problems.push_back(lineNumber + " cannot be read");
                    continue;
                }
                name = *quoted;
            }
            if (pos >= line.size() || line[pos] != '=') {
                problems.push_back(lineNumber + " cannot be read");
                continue;
            }
            ++pos;
            std::string_view data = line.substr(pos);
            Value value;
            value.name = name;
            if (!data.empty() && data.front() == '"') {
                size_t textPos = 0;
                std::optional<std::string> text = parseQuoted(data, textPos);
                if (!text || textPos != data.size()) {
                    problems.push_back(lineNumber + " cannot be read");
                    continue;
                }
                value.type = RegistryType::text;
                value.data.assign(text->begin(), text->end());
                value.data.push_back(0);
            } else {
                RegistryType type;
                std::string_view bytes;
                if (data.rfind("hex:", 0) == 0) {
                    type = RegistryType::binary;
                    bytes = data.substr(4);
                } else if (data.rfind("hex(1):", 0) == 0) {
                    type = RegistryType::text;
                    bytes = data.substr(7);
                } else if (data.rfind("hex(3):", 0) == 0) {
                    type = RegistryType::binary;
                    bytes = data.substr(7);
                } else {
                    problems.push_back(lineNumber + " cannot be read");
                    continue;
                }
                std::optional<std::vector<uint8_t>> parsed = parseHex(bytes);
                if (!parsed || parsed->size() > kMaxValueSize) {
                    problems.push_back(lineNumber + " cannot be read");
                    continue;
                }
                value.type = type;
                value.data = std::move(*parsed);
            }
            current->values[foldRegistryName(value.name)] = std::move(value);
        }
        if (!sawEnd && !cutLastLine)
            problems.push_back("the end line is missing");
    }

    if (problems.empty())
        return keys;

    mDamaged = true;
    if (!report)
        return keys;
    std::filesystem::path copy = mFile;
    copy += ".damaged";
    std::filesystem::copy_file(mFile, copy, std::filesystem::copy_options::overwrite_existing, ec);
    std::string text = "The settings file \"" + mFile.string() + "\" is damaged (";
    const size_t shown = std::min<size_t>(problems.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += "; ";
        text += problems[i];
    }
    if (problems.size() > shown)
        text += "; and " + std::to_string(problems.size() - shown) + " more";
    text += "). The settings that could not be read take their default values.";
    if (ec) {
        text += " A copy of the damaged file could not be kept.";
    } else {
        mDamagedCopy = copy;
        text += " A copy of the damaged file is kept as \"" + copy.string() + "\".";
    }
    reportLocked(text);
    return keys;
}

void RegistryHive::applyLocked(KeyMap& keys, const Change& change) const
{
    const std::string folded = foldRegistryName(change.keyPath);
    Key& key = keys[folded];
    if (key.path.empty())
        key.path = change.keyPath;
    switch (change.kind) {
    case Change::createKey:
        break;
    case Change::setValue:
        key.values[foldRegistryName(change.value.name)] = change.value;
        break;
    case Change::deleteValue:
        key.values.erase(foldRegistryName(change.value.name));
        break;
    }
}

std::string RegistryHive::serialize(const KeyMap& keys) const
{
    std::string out;
    out += kHeader;
    out += "\n; The settings of Quorvane for this user. Written by the program: quoted texts\n"
           "; are REG_SZ values, hex: values REG_BINARY bytes.\n";
    for (const auto& [folded, key] : keys) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const auto& [foldedName, value] : key.values) {
            if (value.name.empty())
                out += '@';
            else
                appendQuoted(out, value.name);
            out += '=';
            if (value.type == RegistryType::text && isPlainText(value.data)) {
                appendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                                   value.data.size() - 1));
            } else {
                out += value.type == RegistryType::text ? "hex(1):" : "hex:";
                appendHex(out, value.data);
            }
            out += '\n';
        }
    }
    out += '\n';
    out += kEndLine;
    out += '\n';
    return out;
}

int RegistryHive::writeFileLocked(const std::string& content)
{
    std::filesystem::path temporary = mFile;
    temporary += ".tmp." + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    const char* data = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), mFile.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return error != 0 ? error : EIO;
    }
    // Make the rename itself durable.
    std::filesystem::path folder = mFile.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

bool RegistryHive::flushLocked()
{
    if (!mDirty)
        return true;
    if (!usableLocked())
        return false;
    // Take in what another process wrote meanwhile, then put our changes
    // over it, so that values we did not touch keep their newest form.
    refreshLocked();
    if (int error = writeFileLocked(serialize(mView)); error != 0) {
        reportLocked("The settings file \"" + mFile.string() + "\" cannot be written (" +
                     std::strerror(error) + "); the changed settings are kept until the next attempt.");
        return false;
    }
    mChanges.clear();
    mDirty = false;
    mDamaged = false;
    mStamp = stampLocked();
    return true;
}

RegistryHive::Key* RegistryHive::findKeyLocked(const std::string& path)
{
    auto it = mView.find(foldRegistryName(path));
    return it == mView.end() ? nullptr : &it->second;
}

const RegistryHive::Key* RegistryHive::findKeyLocked(const std::string& path) const
{
    auto it = mView.find(foldRegistryName(path));
    return it == mView.end() ? nullptr : &it->second;
}

std::shared_ptr<RegistryHive> currentUserHive()
{
    static std::shared_ptr<RegistryHive> hive =
        RegistryHive::create(userConfigHome() / "Tamberlin Inc" / "Quorvane" / "9.0" / "registry.reg");
    return hive;
}
}
