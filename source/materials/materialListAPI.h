// The interface through which an object reports its materials-list rows:
// which rows it contributes, its primary row and category, its listed
// sub-objects and how many of each it holds, its sizes for size labels, and
// whether its layer is listed at all. Objects that keep their rows between
// computations also derive from materialListComponentObj.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class baseIOStream;
class basePlan;
class lobject;
class matExtra;
class matList;
class matRecord;
class materialListComponentObj;

class materialListAPI
{
public:
    virtual ~materialListAPI();

    // ---- the interface, in the order of its virtual table -------------------
    virtual bool getPrimaryRow(matRecord& row);
    virtual int32_t describeRow(matRecord& row, uint8_t& category);
    virtual void fillRowTexts(matRecord& row, int32_t flag);
    virtual void addStoredRows(matList& list, int32_t multiplier);
    virtual void addMaterialRows(matList& list);
    virtual int16_t getPrimaryCategory() const;
    virtual void storeRows(matList& list);
    virtual void findStoredRowsByText(const std::string& text, std::vector<matRecord*>& rows);
    virtual materialListComponentObj* refreshStoredRows();
    virtual void collectListedSubObjects(std::vector<lobject*>& objects);
    virtual int32_t getSubObjectCount(const lobject* subObject) const;
    // The plan to ask is the list's plan, else the object's own; without
    // either the object is listed. Otherwise the materials flag of the
    // layer of the object decides.
    virtual bool isOnListedLayer(const matList* list) const;
    virtual double getListWidth() const;
    virtual double getListDepth() const;
    virtual double getListHeight() const;
    virtual double getListSize4() const;

    // The object's materials-list component, or null.
    virtual materialListComponentObj* getMaterialListComponent();
    const materialListComponentObj* getMaterialListComponent() const;

    // ---- operations built on the interface -----------------------------------
    bool isMaterialObj() const;
    // Kept name of isMaterialObj.
    bool hasMaterialListComponent() const { return isMaterialObj(); }
    void addToList(matList& list);
    void cachePrimaryRow();
    // The description text of the primary row; empty without a component.
    std::string getDescriptionText(int32_t flags);
    // Clears the prototype flag of the component (nothing without one).
    void clearMaterialListCache();
    // The text of the first of the object's materials-list rows that has a
    // value for a user schedule column.
    std::string getUserColumnText(const std::string& columnName);
};

// The stored rows of an object: its extra (row list and a byte), the
// prototype row and further rows.
class materialListComponentObj
{
public:
    // Number of materials-list categories.
    static constexpr int32_t categoryCount = 32;
    // Upper bound of further rows read from a stream.
    static constexpr int32_t maxFurtherRows = 100000;

    // An empty extra with a new empty row list, an empty prototype.
    materialListComponentObj();
    // The extra deep-copied, prototype and further rows copied; the copy
    // adopts all its rows.
    materialListComponentObj(const materialListComponentObj& other);
    materialListComponentObj& operator=(const materialListComponentObj& other);
    virtual ~materialListComponentObj();

    // The extra from version 503, the further rows from 1519; then the
    // prototype is invalid and the rows are adopted.
    virtual void readComponent(baseIOStream& stream);
    // The extra, then the count and the further rows.
    virtual void writeComponent(baseIOStream& stream) const;

    // The stored row list; clears the prototype flag.
    matList* getStoredRows();
    bool getPrototype(matRecord& row) const;
    void setPrototype(const matRecord& row);
    bool isPrototypeValid() const { return mPrototypeValid; }
    void invalidatePrototype() { mPrototypeValid = false; }
    // Makes this component the owner of every row (and accessory row) of a
    // category of the list, or of all categories for -1.
    void adoptRows(matList* list, int32_t category);
    // The extra becomes a copy of the other; the other's second list moves
    // here.
    void assignStoredRows(matExtra& other);
    void registerWithPlan(basePlan* floorPlan, lobject* owner);
    size_t furtherRowCount() const { return mFurtherRows.size(); }
    std::vector<std::unique_ptr<matRecord>>& getFurtherRows() { return mFurtherRows; }

private:
    std::unique_ptr<matExtra> mExtra;
    std::unique_ptr<matRecord> mPrototype;
    bool mPrototypeValid = false;
    std::vector<std::unique_ptr<matRecord>> mFurtherRows;
};
