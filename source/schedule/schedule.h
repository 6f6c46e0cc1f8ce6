// schedule: a table of the objects of a kind on a plan, one row per object
// and one column per chosen property.
#pragma once

#include <cstdint>
#include <string>

class schedule
{
public:
    schedule() = default;
    virtual ~schedule();

    // The kind of a column (what the column shows: numbers, sizes, list
    // fields or, above 99, a user column).
    virtual int32_t getColumnKind(int32_t column) const;
    // The name of a column as the user gave it (user columns look their
    // values up by it).
    virtual std::string getColumnName(int32_t column) const;
    // The schedule's kind word and its column-flag word (which columns it
    // shows).
    virtual int16_t getKindWord() const;
    virtual uint32_t getColumnFlags() const;
    virtual void setColumnFlags(uint32_t flags);
    // Takes the settings of a label style of the oldest plan files.
    virtual void applyLegacyLabel(const class objectLabel& label);
};
