#include "materials/matStrings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/AppFolders.h"

namespace
{
std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

bool sameKey(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}
} // namespace

namespace matStrings
{
std::string defaultPath()
{
    std::string folder = getDataFolder();
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + "matstrings.dat";
}
} // namespace matStrings

std::vector<std::string> loadMatStrings(const std::string& item, size_t count, const std::string& path)
{
    std::vector<std::string> texts(count);
    std::ifstream in(path.empty() ? matStrings::defaultPath() : path, std::ios::binary);
    if (!in)
        return texts;
    bool inItem = false;
    size_t next = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > matStrings::maxLineLength)
            line.resize(matStrings::maxLineLength);
        const std::string text = trimmed(line);
        if (text.empty() || text.front() == ';')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            if (inItem)
                break;
            inItem = sameKey(text.substr(1, text.size() - 2), item);
            continue;
        }
        if (!inItem)
            continue;
        if (next < count)
            texts[next] = text;
        if (++next >= std::min(count, matStrings::maxTextsPerItem))
            break;
    }
    return texts;
}
