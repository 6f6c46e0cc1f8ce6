#include "geometry/unitConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/applicationManager.h"
#include "dimensions/DimensionHelpers.h"
#include "error/MessagingSystem.h"

namespace
{
// A failed assertion whose condition text is given apart from the code that
// tests it (the same text wherever the condition is checked).
void reportFailedCondition(const char* file, int line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

struct BuiltInUnit
{
    const char* name;
    int32_t dimension;
    double toSI;
};

// In the order they are added: this order decides which synonym is
// preferred ("ft" before the foot mark, "in" before the inch mark).
constexpr BuiltInUnit kBuiltInUnits[] = {
    {"cm", 1, 0.01},
    {"cu cm", 3, 1e-6},
    {"cu ft", 3, 0.028316846592},
    {"cu in", 3, 0.000016387064},
    {"cu m", 3, 1.0},
    {"0.01 cu m", 3, 0.01},
    {"cu dm", 3, 0.001},
    {"cu mm", 3, 1e-9},
    {"cu yd", 3, 0.764554857984},
    {"0.01 cu yd", 3, 0.00764554857984},
    {"dm", 1, 0.1},
    {"ft", 1, 0.3048},
    {"'", 1, 0.3048},
    {"in", 1, 0.0254},
    {"\"", 1, 0.0254},
    {"m", 1, 1.0},
    {"mm", 1, 0.001},
    {"sq cm", 2, 0.0001},
    {"sq dm", 2, 0.01},
    {"sq ft", 2, 0.092903},
    {"sq in", 2, 0.000645159722222222},
    {"sq m", 2, 1.0},
    {"0.01 sq m", 2, 0.01},
    {"sq mm", 2, 1e-6},
    {"sq yd", 2, 0.836127},
    {"yd", 1, 0.9144},
};

// Kinds that name their own built-in unit; every other kind names unit 0.
bool kindHasOwnUnit(int kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 4:
    case 7: case 8: case 9: case 10:
    case 15: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

bool parseInt32(std::string_view field, int32_t& value)
{
    if (field.empty())
        return false;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool parseDouble(std::string_view field, double& value)
{
    if (field.empty())
        return false;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end;
}

bool parseFlag(std::string_view field, uint8_t& value)
{
    if (field == "0")
        value = 0;
    else if (field == "1")
        value = 1;
    else
        return false;
    return true;
}

struct ParsedUnit
{
    int32_t d[3] = {0, 0, 0};
    std::string name;
    double toSI = 1.0;
    uint8_t markFlag = 0;
    uint8_t preferred = 0;
};

// One unit line: d1 TAB d2 TAB d3 TAB name TAB toSI TAB markFlag, and from
// version 2 on TAB preferred. Every field is taken as it stands (no white
// space is skipped); the name is 1 to 254 printable characters.
bool parseUnitLine(std::string_view line, int version, ParsedUnit& unit)
{
    const size_t wanted = version >= 2 ? 7 : 6;
    std::string_view fields[7];
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (count == wanted)
            return false; // more fields than the version has
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != wanted)
        return false;

    for (int i = 0; i < 3; ++i) {
        if (!parseInt32(fields[i], unit.d[i]))
            return false;
    }
    const std::string_view name = fields[3];
    if (name.empty() || name.size() > unitConv::maxNameLength)
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    unit.name.assign(name);
    // A unit's size must be a real, positive number: a zero, negative or
    // infinite factor would make every conversion with it meaningless.
    if (!parseDouble(fields[4], unit.toSI) || !std::isfinite(unit.toSI) || unit.toSI <= 0.0)
        return false;
    if (!parseFlag(fields[5], unit.markFlag))
        return false;
    unit.preferred = 0;
    if (version >= 2 && !parseFlag(fields[6], unit.preferred))
        return false;
    return true;
}

void reportFileProblem(const std::string& text)
{
    MessagingSystem::instance().post(__FILE__, __LINE__, warningKind, codeNone, std::nullopt, "", text);
}
} // namespace

// ---------------------------------------------------------------------------

double unitInfo::fromSI(double value) const
{
    if (mToSI == 0.0) {
        reportFailedCondition(__FILE__, __LINE__, "mToSI != 0.0");
        return value;
    }
    return value / mToSI;
}

// ---------------------------------------------------------------------------

unitConv& unitConv::instance()
{
    static unitConv table;
    return table;
}

unitConv::unitConv()
{
    applicationManager::loadStringList(stringListId, static_cast<int>(builtInCount), builtInNames, ',');
}

unitConv::unitConv(std::vector<std::string> names) : builtInNames(std::move(names)) {}

std::size_t unitConv::load(const std::string& path)
{
    std::string text;
    bool readable = false;
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    if (regular && !error) {
        if (size > maxFileBytes) {
            units.clear();
            kindNames.clear();
            reportFileProblem("The unit file \"" + path + "\" is too large (" + std::to_string(size) +
                              " bytes); only the built-in units are available.");
            addBuiltIns();
            return 0;
        }
        std::ifstream in(path, std::ios::binary);
        if (in) {
            // Read to the end (the file may have changed since its size was
            // taken), never beyond the bound.
            text.resize(maxFileBytes + 1);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<std::size_t>(in.gcount()));
            readable = !in.bad();
        }
    }
    if (!readable) {
        // A missing or unreadable file leaves the built-in units.
        units.clear();
        kindNames.clear();
        addBuiltIns();
        return 0;
    }
    return loadText(text, path);
}

std::size_t unitConv::loadText(const std::string& text, const std::string& source)
{
    units.clear();
    kindNames.clear();

    std::size_t added = 0;
    std::size_t damaged = 0;
    std::size_t firstDamaged = 0;
    bool tooMany = false;
    bool badVersion = false;

    std::string_view rest(text);
    if (rest.size() > maxFileBytes)
        rest = rest.substr(0, maxFileBytes);
    int version = 0;
    std::size_t lineNumber = 0;
    while (!rest.empty()) {
        // The last line counts also without a final line break.
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (lineNumber == 1) {
            int32_t value = 0;
            if (!parseInt32(line, value) || value < 1) {
                badVersion = true;
                break;
            }
            version = value;
            continue;
        }
        if (line.empty())
            continue;
        if (added >= maxUnits) {
            tooMany = true;
            break;
        }
        ParsedUnit unit;
        if (line.size() > maxLineBytes || !parseUnitLine(line, version, unit)) {
            if (damaged++ == 0)
                firstDamaged = lineNumber;
            continue;
        }
        addUnit(unit.d[0], unit.d[1], unit.d[2], unit.name, unit.toSI, unit.markFlag, unit.preferred);
        ++added;
    }

    if (badVersion) {
        reportFileProblem("The unit file \"" + source +
                          "\" does not start with a version number; only the built-in units are available.");
    }
    if (damaged > 0) {
        reportFileProblem("The unit file \"" + source + "\" has " + std::to_string(damaged) +
                          (damaged == 1 ? " damaged line" : " damaged lines") + " (the first is line " +
                          std::to_string(firstDamaged) + "); " + (damaged == 1 ? "it was" : "they were") +
                          " left out.");
    }
    if (tooMany) {
        reportFileProblem("The unit file \"" + source + "\" holds more than " + std::to_string(maxUnits) +
                          " units; the rest were left out.");
    }
    addBuiltIns();
    return added;
}

void unitConv::addUnit(int32_t d1, int32_t d2, int32_t d3, const std::string& name, double toSI, uint8_t markFlag,
                       uint8_t preferred)
{
    if (toSI == 0.0)
        reportFailedCondition(__FILE__, __LINE__, "toSI != 0.0");

    const bool existed = units.find(name) != units.end();
    unitInfo& unit = getOrAdd(name);
    const unitInfo previous = unit;
    unit.dimension = {d1, d2, d3};
    unit.mToSI = toSI;
    unit.markFlag = markFlag;
    unit.preferred = preferred;

    // Keeps exactly one preferred name in the class of synonyms of model:
    // when `keep` is preferred every other member loses the mark; otherwise,
    // with no member preferred, the first by name takes it.
    auto settleClass = [this](const unitInfo& model, const std::string* keep) {
        const bool keepPreferred = keep != nullptr && units.at(*keep).preferred != 0;
        unitInfo* first = nullptr;
        bool anyPreferred = false;
        for (auto& [otherName, other] : units) {
            if (!other.isSynonym(model))
                continue;
            if (first == nullptr)
                first = &other;
            if (keepPreferred && otherName != *keep)
                other.preferred = 0;
            else if (other.preferred != 0)
                anyPreferred = true;
        }
        if (!anyPreferred && first != nullptr)
            first->preferred = 1;
    };

    const unitInfo current = unit;
    settleClass(current, &name);

    // A preferred unit that changed its size or dimension leaves its old
    // synonyms; one of them takes over the preferred name.
    if (existed && previous.preferred != 0 && !previous.isSynonym(current))
        settleClass(previous, nullptr);
}

void unitConv::addBuiltIns()
{
    for (const BuiltInUnit& builtIn : kBuiltInUnits) {
        if (units.find(builtIn.name) == units.end())
            addUnit(builtIn.dimension, 0, 0, builtIn.name, builtIn.toSI, 1, 0);
    }
}

const unitInfo* unitConv::find(const std::string& name) const
{
    auto it = units.find(name);
    return it == units.end() ? nullptr : &it->second;
}

unitInfo& unitConv::getOrAdd(const std::string& name)
{
    auto [it, inserted] = units.try_emplace(name);
    if (inserted) {
        it->second.dimension = {0, 0, 0};
        it->second.mToSI = 1.0;
        it->second.markFlag = 0;
        it->second.preferred = 1;
    }
    return it->second;
}

std::string unitConv::getUnitName(std::size_t index) const
{
    if (index >= builtInNames.size()) {
        reportFailedCondition(__FILE__, __LINE__, "index < builtInNames.size()");
        return std::string();
    }
    return builtInNames[index];
}

std::string unitConv::unitNameByKind(int kind)
{
    auto it = kindNames.find(kind);
    if (it == kindNames.end()) {
        const std::size_t index = kindHasOwnUnit(kind) ? static_cast<std::size_t>(kind) : 0;
        it = kindNames.emplace(kind, getUnitName(index)).first;
    }
    std::string preferredName;
    if (getPreferredName(it->second, preferredName))
        it->second = preferredName;
    return it->second;
}

std::string unitConv::lengthUnitName()
{
    return unitNameByKind(metricUnits != 0 ? 2 : 0);
}

std::string unitConv::areaUnitName()
{
    return unitNameByKind(metricUnits != 0 ? 8 : 7);
}

std::string unitConv::volumeUnitName()
{
    return unitNameByKind(metricUnits != 0 ? 16 : 15);
}

bool unitConv::convert(const std::string& from, const std::string& to, double value, double& result) const
{
    const unitInfo* fromUnit = find(from);
    const unitInfo* toUnit = find(to);
    if (fromUnit == nullptr || toUnit == nullptr)
        return false;
    return convertInfo(*fromUnit, *toUnit, value, result);
}

bool unitConv::convertInfo(const unitInfo& from, const unitInfo& to, double value, double& result)
{
    if (from.dimension != to.dimension)
        return false;
    if (to.mToSI == 0.0) {
        // fromSI reports the zero size; no made-up number is handed back.
        to.fromSI(value);
        return false;
    }
    result = to.fromSI(value * from.mToSI);
    return true;
}

bool unitConv::getPreferredName(const std::string& name, std::string& preferredName) const
{
    const unitInfo* unit = find(name);
    if (unit == nullptr)
        return false;
    for (const auto& [otherName, other] : units) {
        if (other.preferred != 0 && other.isSynonym(*unit)) {
            preferredName = otherName;
            return true;
        }
    }
    return false;
}

bool unitConv::listCompatible(const std::string& name, std::vector<std::string>& list, bool preferredOnly) const
{
    list.clear();
    const unitInfo* unit = find(name);
    if (unit == nullptr)
        return false;
    for (const auto& [otherName, other] : units) {
        if (other.dimension != unit->dimension)
            continue;
        if (preferredOnly && other.preferred == 0)
            continue;
        list.push_back(otherName);
    }
    std::sort(list.begin(), list.end(), naturalLess);
    return !list.empty();
}
