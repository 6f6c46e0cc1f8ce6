// The materials-list row, row list and the extra record that objects keep
// their stored rows in. The materials list provides them; the materials
// interface of objects only passes them on.
#pragma once

#include <cstdint>

class baseIOStream;
class basePlan;
class lobject;

class matRecord
{
public:
    virtual ~matRecord() = default;
};

class matList
{
public:
    virtual ~matList() = default;
    // The plan the list was computed for, or null.
    basePlan* getPlan() const;
};

// The stored row list of an object and one byte of its own.
class matExtra
{
public:
    virtual ~matExtra() = default;
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
};

// Opens and closes the materials strings for a computation.
bool acquireMaterialsManager();
void releaseMaterialsManager();
