#include "utility/StringPool.h"

#include <string>
#include <unordered_map>

const char* StringPool::intern(const char* text)
{
    // Nodes of the map never move, so the value's characters keep their
    // address however much the map grows.
    static std::unordered_map<std::string, std::string> pool;
    static std::string key;

    key.assign(text ? text : "");
    auto found = pool.find(key);
    if (found == pool.end())
        found = pool.emplace(key, key).first;
    return found->second.c_str();
}
