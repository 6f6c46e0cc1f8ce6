// The materials an object carries with it.
//
// Objects refer to materials by 16-bit indices into their plan's material
// table, slot by slot. An index means nothing outside its plan, so an object
// that leaves its plan (for another document or the library) carries full
// copies of its materials, each tagged with the slot it belongs to, and
// registers them in the plan it arrives in.
//
// privilegedObject adds the catalogue data of openings, cabinets,
// fireplaces, materials and library symbols: two texts, a size label and two
// sets.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class baseIOStream;
class basePlan;
class Document;
class genPlanInfo;
class lobject;
struct fileObject;
class matDesc;
class materialTable;

// Collects the materials handed over while objects transfer their
// materials: each material once, in the order they arrive.
class MaterialTransferRecord
{
public:
    MaterialTransferRecord() = default;
    virtual ~MaterialTransferRecord() = default;
    // Takes a material (not owned); a material already taken is ignored.
    virtual void collect(matDesc* material);
    const std::vector<matDesc*>& collected() const { return mCollected; }
    // Takes an entry of the application's file list that an object refers
    // to (a picture, a texture); a null entry or one already taken is
    // ignored.
    virtual void collectFile(const std::shared_ptr<fileObject>& entry);
    const std::vector<std::shared_ptr<fileObject>>& collectedFiles() const { return mFiles; }

private:
    std::vector<matDesc*> mCollected;
    std::vector<std::shared_ptr<fileObject>> mFiles;
};

class MaterialObject
{
public:
    // The slot code that keeps a slot's carried entry as it is.
    static constexpr int16_t keepSlotCode = -32765;

    MaterialObject();
    MaterialObject(const MaterialObject& other);
    MaterialObject& operator=(const MaterialObject& other);
    virtual ~MaterialObject();

    // The object this part belongs to.
    virtual lobject* getMaterialHost() = 0;
    virtual const lobject* getMaterialHost() const = 0;
    // The carried list inside the owner's record: a 32-bit count, then each
    // material's own record body. Reading replaces the list.
    virtual void readCarried(baseIOStream& stream);
    virtual void writeCarried(baseIOStream& stream) const;
    // Finds or adds each carried material in the table, sets its slot to
    // the index found, then empties the list.
    virtual void registerMaterials(materialTable& table);
    // Library symbols, doors, windows and cabinets record their own slots.
    virtual void captureOwnMaterials(const genPlanInfo* defaults);
    // Molding profiles record their one material as slot 0.
    virtual void captureProfileMaterial(const genPlanInfo* defaults);
    // Objects forward this to their own slot setter.
    virtual void setMaterialIndex(int32_t slot, int16_t index);
    virtual void clearMaterials();

    // Records the material at index of the source table for the slot:
    // keepSlotCode changes nothing, any other negative index drops the slot.
    void setSlotMaterial(const materialTable& source, int32_t slot, int16_t index);
    // Replaces the entry of the material's slot (its table-index field), or
    // appends a copy.
    void putCarried(const matDesc& material);
    // Appends a copy tagged with the current entry count as slot.
    void appendCarried(const matDesc& material);
    void removeSlot(int32_t slot);
    int32_t findCarriedIndex(int32_t slot) const;
    const matDesc* getCarried(int32_t position) const;
    size_t carriedCount() const { return mCarried.size(); }
    bool hasNoCarried() const { return mCarried.empty(); }

    // Every slot of the owning object (its own index, without defaults), then
    // the same for its sub-objects that carry materials.
    void captureMaterials(const genPlanInfo* defaults, const materialTable& source);
    void registerMaterialsRecursively(materialTable& target);
    // Moves the object's materials from one table to another; nothing when
    // they are the same table.
    void transferBetween(const genPlanInfo* sourceDefaults, const materialTable& source, materialTable& target);
    // The same between two documents (their plan-wide defaults).
    void transferDocumentMaterials(Document* oldDocument, Document* newDocument);
    void transferCarried(MaterialTransferRecord& record, basePlan* target);
    // Hands the object's carried materials to the transfer record.
    virtual void transferMaterials(MaterialTransferRecord& record, basePlan* target);

    // The slot code that symbols and molding profiles store for "no
    // material": -k names plan-wide default material k.
    static int16_t getDefaultMaterialCode(int32_t objectCategory);

    // Roofs keep no carried list; they use a temporary one.
    static void collectRoofMaterials(std::vector<std::unique_ptr<matDesc>>& list, const lobject& roof,
                                     const genPlanInfo* defaults, const materialTable& source);
    static void applyCarriedToRoof(const std::vector<std::unique_ptr<matDesc>>& list, lobject& roof,
                                   materialTable& target);
    static void transferRoofMaterials(lobject& roof, const genPlanInfo* sourceDefaults, const materialTable& source,
                                      materialTable& target);

    bool carriedEquals(const MaterialObject& other) const;

protected:
    std::vector<std::unique_ptr<matDesc>> mCarried;
};

class privilegedObject : public MaterialObject
{
public:
    // How the object's size is written after its name.
    struct Strings
    {
        int32_t kind = 0; // 0 to 7: which of width, depth, height
        std::string first;
        std::string second;
        int32_t flags = 0;

        bool operator==(const Strings& other) const = default;
        bool isEmpty() const { return kind == 0 && first.empty() && second.empty() && flags == 0; }
    };

    privilegedObject();
    privilegedObject(const privilegedObject& other);
    privilegedObject& operator=(const privilegedObject& other);
    ~privilegedObject() override;

    virtual std::string getFirstText() const { return mFirstText; }
    virtual void setFirstText(const std::string& text) { mFirstText = text; }
    virtual std::string getSecondText() const { return mSecondText; }
    virtual std::string getDisplayName() const;
    virtual void setSecondText(const std::string& text) { mSecondText = text; }

    // " [label]" for a non-empty size label, else empty.
    std::string getSizeSuffix() const;
    bool privilegedEquals(const privilegedObject& other) const;
    void assignPrivileged(const privilegedObject& other);

    void readPrivileged(baseIOStream& stream);
    void writePrivileged(baseIOStream& stream) const;

    std::string mFirstText;
    std::string mSecondText;
    Strings mSizeLabel;
    std::set<std::string> mTextSet;
    std::set<int32_t> mNumberSet;
};
