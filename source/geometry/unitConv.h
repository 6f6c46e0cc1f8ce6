// The unit table: every measurement unit known by name (lengths, areas,
// volumes and whatever "units.dat" adds), conversion between compatible
// units, the units of one kind for choice lists and the preferred name among
// synonyms. The drafting units (DraftUnits.h) are declared with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/DraftUnits.h"

// One unit.
struct unitInfo
{
    // Exponents of the base quantities; two units are compatible when all
    // three are equal. The built-in units use the first (1 length, 2 area,
    // 3 volume).
    std::array<int32_t, 3> dimension{0, 0, 0};
    // The unit's size in SI units (metres, square metres, cubic metres).
    double mToSI = 1.0;
    uint8_t markFlag = 0;
    // This name is the preferred one among its synonyms (the units with the
    // same dimension and exactly the same mToSI).
    uint8_t preferred = 0;

    // value (in SI units) expressed in this unit. A unit of size 0 is
    // reported as a failed assertion and the value comes back unchanged.
    double fromSI(double value) const;
    bool isSynonym(const unitInfo& other) const
    {
        return dimension == other.dimension && mToSI == other.mToSI;
    }
};

class unitConv
{
public:
    // What load accepts from a file; anything beyond is reported and left out.
    static constexpr std::size_t maxFileBytes = 1u << 20;
    static constexpr std::size_t maxLineBytes = 1024;
    static constexpr std::size_t maxNameLength = 254;
    static constexpr std::size_t maxUnits = 4096;
    static constexpr std::size_t builtInCount = 26;
    static constexpr int stringListId = 10100;

    // The process-wide table, made on first use (with the built-in names but
    // no units until load runs).
    static unitConv& instance();

    // A table of its own; the built-in names come from the string table.
    unitConv();
    // A table with the given built-in names (tests and tools).
    explicit unitConv(std::vector<std::string> names);

    // Replaces the table by the units of the file (the "units.dat" format:
    // a version line, then one TAB-separated unit per line), then adds the
    // built-in units that the file did not define. A missing or unreadable
    // file leaves the built-ins; damaged lines are reported and skipped.
    // Answers the number of units read from the file.
    std::size_t load(const std::string& path);
    // The same on the text of a file; source names it in messages.
    std::size_t loadText(const std::string& text, const std::string& source);

    // Adds or replaces a unit and keeps exactly one preferred name among its
    // synonyms: a preferred new unit takes the mark from the others; else the
    // first synonym by name gets it when none has it.
    void addUnit(int32_t d1, int32_t d2, int32_t d3, const std::string& name, double toSI, uint8_t markFlag,
                 uint8_t preferred);
    // The built-in lengths, areas and volumes that the table lacks.
    void addBuiltIns();

    const unitInfo* find(const std::string& name) const;
    // The unit of the name; a missing name is added as dimension (0, 0, 0),
    // size 1, preferred.
    unitInfo& getOrAdd(const std::string& name);

    // Built-in name by index (0 "in" ... 25 "kg"); "" out of range.
    std::string getUnitName(std::size_t index) const;
    // The preferred name of the built-in unit of a kind (kinds 1-4, 7-10,
    // 15-18 name their own built-in unit; every other kind the inch).
    std::string unitNameByKind(int kind);
    // The name of the drafting length, area and volume unit of the current
    // system: "cm", "sq cm", "cu cm" metric; "in", "sq in", "cu in" imperial
    // (each as its preferred synonym).
    std::string lengthUnitName();
    std::string areaUnitName();
    std::string volumeUnitName();

    // Converts value from one named unit to another. False, with result
    // untouched, when either name is unknown, the dimensions differ or the
    // target unit has size 0.
    bool convert(const std::string& from, const std::string& to, double value, double& result) const;
    static bool convertInfo(const unitInfo& from, const unitInfo& to, double value, double& result);

    // The preferred synonym of a unit, first by name order; false when the
    // name is unknown or no synonym is preferred.
    bool getPreferredName(const std::string& name, std::string& preferredName) const;
    // Every unit of the same dimension as name (only the preferred ones when
    // asked), in natural order; false when name is unknown or none is listed.
    bool listCompatible(const std::string& name, std::vector<std::string>& list, bool preferredOnly) const;

    const std::map<std::string, unitInfo>& getUnits() const { return units; }
    const std::vector<std::string>& getBuiltInNames() const { return builtInNames; }

private:
    std::map<std::string, unitInfo> units;
    std::vector<std::string> builtInNames;
    std::map<int, std::string> kindNames;
};
