// The materials-list row, row list, the extra record that objects keep
// their stored rows in, the size-label formatter and the materials manager.
// The materials list provides them; the materials interface of objects only
// passes them on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "materials/MaterialObject.h"

class baseIOStream;
class basePlan;
class lobject;
class materialListComponentObj;

// One row of the materials list.
class matRecord
{
public:
    matRecord() = default;
    matRecord(const matRecord&) = default;
    matRecord& operator=(const matRecord&) = default;
    virtual ~matRecord() = default;

    // Marks the row stale so that the materials list computes it again.
    void markStale();
    // The row is the primary row of its object.
    bool hasPrimaryFlag() const;
    // The row was listed by hand and keeps its quantity.
    bool hasListedFlag() const;
    double getQuantity() const;
    void setQuantity(double quantity);
    // The component that owns the row.
    void setOwner(materialListComponentObj* owner);
    // The accessory rows of the row.
    std::vector<matRecord*> getAccessories();
    // The text field that rows are found by, normalised for comparison.
    std::string getNormalizedText() const;
    // Normalises a text the way getNormalizedText does.
    static std::string normalizeText(const std::string& text);
    // The row's description text formatted with the text flags.
    std::string formatDescription(int32_t flags) const;
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
};

// A list of rows in 32 categories.
class matList
{
public:
    matList() = default;
    matList(const matList& other);
    virtual ~matList() = default;

    // The plan the list was computed for, or null.
    basePlan* getPlan() const;
    // The rows of one category, in list order.
    std::vector<matRecord*> getRows(int32_t category);
    // Adds one row under a category with a quantity (equal rows merge).
    void addObjectRecord(const matRecord& row, int32_t category, double quantity);
    // Adds every row of every category of another list.
    void addAll(const matList& other);
    // Replaces the rows of a category by copies of another list's rows.
    void copyRowsFrom(const matList& other, int32_t category);
    // The value of a user schedule column in the first row that has one
    // (empty when none has).
    std::string findUserColumnText(const std::string& columnName) const;
};

// The stored row list of an object and one byte of its own; the list is
// made with the extra and lives as long as it does.
class matExtra
{
public:
    matExtra();
    matExtra(const matExtra& other);
    matExtra& operator=(const matExtra& other) = delete;
    virtual ~matExtra();

    matList* getList() { return mList.get(); }
    const matList* getList() const { return mList.get(); }
    uint8_t getByte() const { return mByte; }
    // The second list, handed from one extra to the next on assignment.
    std::vector<matRecord>& getSecondList() { return mSecondList; }

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // The stored rows join the object that owns them; a null owner is
    // reported ("owner != NULL") and changes nothing.
    void attachToOwner(lobject* owner);

private:
    std::unique_ptr<matList> mList;
    uint8_t mByte = 0;
    std::vector<matRecord> mSecondList;
};

// The size label of an object formatted with its sizes.
class matSize
{
public:
    static std::string getSizeText(const privilegedObject::Strings& label, const privilegedObject& object);
};

// Opens and closes the materials strings for a computation.
class matCache
{
public:
    static bool acquire();
    static void release();
};
