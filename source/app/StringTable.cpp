#include "app/StringTable.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <system_error>

#include "app/AppFolders.h"
#include "error/MessagingSystem.h"

namespace
{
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

// The quoted text of a line: "..." with its escapes; nullopt when it is not
// well formed or anything follows the closing quote.
std::optional<std::string> unquote(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"')
        return std::nullopt;
    std::string out;
    size_t pos = 1;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"')
            return pos == text.size() ? std::optional<std::string>(out) : std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size())
            return std::nullopt;
        const char e = text[pos++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (pos + 2 > text.size())
                return std::nullopt;
            const int high = hexDigit(text[pos]);
            const int low = hexDigit(text[pos + 1]);
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            pos += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

void logProblem(const std::string& text)
{
    try {
        ScopedMessageMode logOnly(modeLogOnly);
        MessagingSystem::instance().post(__FILE__, __LINE__, warningKind, codeNone, std::nullopt, "", text);
    }
    catch (...) {
    }
}

struct ProgramTable
{
    std::mutex mutex;
    std::shared_ptr<const StringTable> table;
    std::shared_ptr<const StringTable> replacement;
};

ProgramTable& programTable()
{
    static ProgramTable* state = new ProgramTable;
    return *state;
}
}

StringTable StringTable::parse(std::string_view content, std::vector<std::string>* problems)
{
    StringTable table;
    size_t lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        auto problem = [&](const std::string& what) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNumber) + ": " + what);
        };
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            problem("no tab after the id");
            continue;
        }
        int id = 0;
        std::string_view idText = line.substr(0, tab);
        auto [ptr, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (ec != std::errc() || ptr != idText.data() + idText.size() || id <= 0) {
            problem("the id is not a positive number");
            continue;
        }
        std::optional<std::string> text = unquote(line.substr(tab + 1));
        if (!text) {
            problem("the text of id " + std::to_string(id) + " is not a well-formed quoted text");
            continue;
        }
        if (table.mTexts.count(id) != 0) {
            problem("id " + std::to_string(id) + " appears a second time");
            continue;
        }
        table.set(id, *text);
    }
    return table;
}

std::optional<StringTable> StringTable::loadFile(const std::filesystem::path& file, std::vector<std::string>* problems)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileSize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return parse(content, problems);
}

const std::string* StringTable::find(int id) const
{
    auto it = mTexts.find(id);
    return it == mTexts.end() ? nullptr : &it->second;
}

void StringTable::set(int id, std::string_view text)
{
    mTexts[id] = std::string(text.substr(0, std::min(text.size(), kMaxText)));
}

std::filesystem::path StringTable::programFile()
{
    std::string folder = getInstallFolder().empty() ? findInstallFolder() + "resources/" : getResourcesFolder();
    return std::filesystem::path(folder) / kFileName;
}

const StringTable& StringTable::program()
{
    ProgramTable& state = programTable();
    std::shared_ptr<const StringTable> table;
    {
        std::lock_guard lock(state.mutex);
        if (state.replacement)
            return *state.replacement;
        table = state.table;
    }
    if (table)
        return *table;

    // Read outside the lock: reporting a problem may look texts up.
    const std::filesystem::path file = programFile();
    std::vector<std::string> problems;
    std::optional<StringTable> loaded = loadFile(file, &problems);
    auto made = std::make_shared<const StringTable>(loaded ? std::move(*loaded) : StringTable());
    bool installed = false;
    {
        std::lock_guard lock(state.mutex);
        if (!state.table) {
            state.table = made;
            installed = true;
        }
        table = state.replacement ? state.replacement : state.table;
    }
    if (installed) {
        if (!loaded) {
            logProblem("The string table \"" + file.string() + "\" cannot be read; the program's texts are missing.");
        } else if (!problems.empty()) {
            std::string text = "The string table \"" + file.string() + "\" is damaged: " + problems.front();
            if (problems.size() > 1)
                text += " (and " + std::to_string(problems.size() - 1) + " more)";
            logProblem(text + ".");
        }
    }
    return *table;
}

std::shared_ptr<const StringTable> StringTable::replaceProgramTable(std::shared_ptr<const StringTable> table)
{
    ProgramTable& state = programTable();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<const StringTable> previous = state.replacement ? state.replacement : state.table;
    state.replacement = std::move(table);
    return previous;
}
