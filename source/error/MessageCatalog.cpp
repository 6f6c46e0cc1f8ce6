#include "error/MessageCatalog.h"

#include <fstream>
#include <optional>

#include "app/AppFolders.h"
#include "error/MessagingText.h"
#include "utility/StrUtils.h"

namespace
{
// Bounds for an untrusted file: a longer catalogue or text is cut.
constexpr std::size_t kMaxRecords = 100000;
constexpr std::size_t kMaxTextLength = 64 * 1024;

struct Catalogue
{
    bool loaded = false;
    std::map<int32_t, std::string> texts;
    std::string fallback;
};

Catalogue& catalogue()
{
    static Catalogue value;
    return value;
}

void ensureLoaded()
{
    Catalogue& c = catalogue();
    if (c.loaded)
        return;
    const std::string path = messageCatalogPath();
    c.texts = path.empty() ? std::map<int32_t, std::string>{} : readMessageCatalog(path);
    c.fallback = error::implementation::programText(2031);
    // Before the installation folder is known nothing can be read: look
    // again on the next lookup instead of keeping an empty catalogue.
    c.loaded = !path.empty();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Parses the code that follows the "-" of a record start: leading blanks, an
// optional sign and decimal digits. The rest of the line is returned in rest.
std::optional<int32_t> parseCode(const std::string& line, std::string& rest)
{
    std::size_t i = 1;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    std::size_t digits = i;
    int64_t value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i] - '0');
        if (value > INT64_C(0xFFFFFFFF))
            return std::nullopt;
        ++i;
    }
    if (i == digits)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    rest = line.substr(i);
    return static_cast<int32_t>(value);
}
}

std::string messageCatalogPath()
{
    if (getInstallFolder().empty())
        return {};
    return getDataFolder() + "ERROR.INT";
}

std::map<int32_t, std::string> readMessageCatalog()
{
    const std::string path = messageCatalogPath();
    if (path.empty())
        return {};
    return readMessageCatalog(path);
}

std::map<int32_t, std::string> readMessageCatalog(const std::string& path)
{
    std::map<int32_t, std::string> texts;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return texts;
    std::string line;
    bool haveLine = static_cast<bool>(std::getline(in, line));
    while (haveLine && texts.size() < kMaxRecords) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] != '-')
            break;
        std::string text;
        std::optional<int32_t> code = parseCode(line, text);
        if (!code)
            break;
        while ((haveLine = static_cast<bool>(std::getline(in, line)))) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '-')
                break;
            if (text.size() < kMaxTextLength) {
                if (!text.empty())
                    text += ' ';
                text += line;
            }
        }
        if (text.size() > kMaxTextLength)
            text.resize(kMaxTextLength);
        StrUtils::unescapeNewlines(text);
        texts.emplace(*code, trimmed(text));
    }
    return texts;
}

std::string messageCatalogFallbackText()
{
    ensureLoaded();
    return catalogue().fallback;
}

std::string getMessageText(int32_t code)
{
    ensureLoaded();
    const Catalogue& c = catalogue();
    auto found = c.texts.find(code);
    return found != c.texts.end() ? found->second : c.fallback;
}

void resetMessageCatalog()
{
    Catalogue& c = catalogue();
    c.loaded = false;
    c.texts.clear();
    c.fallback.clear();
}
