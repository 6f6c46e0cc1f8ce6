#include "app/ResourceStrings.h"

#include <stdexcept>

#include "app/StringTable.h"
#include "app/applicationManager.h"
#include "error/MessagingSystem.h"
#include "utility/StrUtils.h"

namespace
{
// Room per requested item of a string list.
constexpr int kListBytesPerItem = 512;
}

std::string findResString(int id)
{
    const std::string* text = StringTable::program().find(id);
    if (!text || text->empty())
        throw std::runtime_error("stringID " + std::to_string(id) + " not found");
    return *text;
}

std::string getResString(int id)
{
    try {
        return findResString(id);
    }
    catch (const std::runtime_error&) {
        QV_ASSERT(false);
        return std::string();
    }
}

std::string loadFilterString(int firstId, int count)
{
    std::string filter;
    for (int i = 0; i < count; ++i) {
        filter += getResString(firstId + i);
        filter += '\0';
    }
    for (char& c : filter) {
        if (c == ',')
            c = '\0';
    }
    filter += '\0';
    return filter;
}

void applicationManager::loadStringList(int firstId, int count, std::vector<std::string>& list, char separator)
{
    list.clear();
    if (count <= 0)
        return;
    // A list of more items than any screen shows is a caller's mistake;
    // bound the buffer all the same.
    constexpr int kMaxItems = 4096;
    QV_ASSERT(count <= kMaxItems);
    count = std::min(count, kMaxItems);

    const int limit = count * kListBytesPerItem;
    std::vector<char> buffer(static_cast<size_t>(limit), '\0');
    std::vector<char*> slots(static_cast<size_t>(count), nullptr);
    int id = firstId;
    int used = 0;
    StrUtils::loadResourceStrings(id, count, slots.data(), buffer.data(), used, limit, separator, true);

    for (int i = 0; i < count; ++i)
        list.emplace_back(slots[static_cast<size_t>(i)] ? slots[static_cast<size_t>(i)] : "");

    // The loader leaves whatever followed the last wanted item in the last
    // item, separators and all; those are items past the count and are
    // dropped. A separator after a backslash is part of the item.
    std::string& last = list.back();
    for (size_t i = 0; i < last.size(); ++i) {
        if (last[i] == '\\') {
            ++i;
        } else if (last[i] == separator) {
            last.resize(i);
            break;
        }
    }
}

std::string getStringListItem(int firstId, int index, char separator)
{
    if (index < 0) {
        QV_ASSERT(index >= 0);
        return std::string();
    }
    std::vector<std::string> list;
    applicationManager::loadStringList(firstId, index + 1, list, separator);
    if (list.size() <= static_cast<size_t>(index)) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "list.size() > index");
        return std::string();
    }
    return list[static_cast<size_t>(index)];
}
