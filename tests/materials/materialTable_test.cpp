#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "materials/MaterialObject.h"
#include "materials/matAnnotation.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
std::shared_ptr<matDesc> named(const std::string& name)
{
    auto m = std::make_shared<matDesc>();
    m->mName = name;
    return m;
}

std::shared_ptr<matDesc> nullMaterial()
{
    auto m = std::make_shared<matDesc>();
    m->mNullMaterial = 1;
    return m;
}

materialTable tableOf(size_t n)
{
    materialTable table;
    for (size_t i = 0; i < n; ++i)
        table.add(named("M" + std::to_string(i)), false);
    return table;
}

// An object with a few material slots and a materials part.
class SlotObject : public lobject, public MaterialObject
{
public:
    explicit SlotObject(std::vector<int16_t> slots) : mSlots(std::move(slots)) {}
    int32_t getMaterialSlotCount() const override { return static_cast<int32_t>(mSlots.size()); }
    int16_t getMaterialSlotId(const genPlanInfo*, int32_t slot) const override { return mSlots.at(slot); }
    void setMaterialSlotId(int32_t slot, int16_t id) override { mSlots.at(slot) = id; }
    void setMaterialIndex(int32_t slot, int16_t index) override { setMaterialSlotId(slot, index); }
    MaterialObject* asMaterialObject() override { return this; }
    lobject* getMaterialHost() override { return this; }
    const lobject* getMaterialHost() const override { return this; }
    int32_t collectSubObjects(std::vector<lobject*>& objects) const override
    {
        for (lobject* child : mChildren)
            objects.push_back(child);
        return static_cast<int32_t>(mChildren.size());
    }

    std::vector<int16_t> mSlots;
    std::vector<lobject*> mChildren;
};
} // namespace

TEST(MaterialsTable, GetGivesEmptyEntriesOutsideTheTable)
{
    const materialTable table = tableOf(3);
    EXPECT_EQ(table.get(-1), nullptr);
    EXPECT_EQ(table.get(-32768), nullptr);
    EXPECT_EQ(table.get(3), nullptr);
    ASSERT_NE(table.get(2), nullptr);
    EXPECT_EQ(table.get(2)->mTableIndex, 2);
}

TEST(MaterialsTable, AdditionsReuseFreeEntriesOnlyFrom43)
{
    materialTable table = tableOf(60);
    table.setAt(50, nullMaterial());
    table.setAt(10, nullptr);
    auto first = named("New");
    ASSERT_TRUE(table.add(first, true));
    EXPECT_EQ(first->mTableIndex, 50);
    auto second = named("Other");
    ASSERT_TRUE(table.add(second, false));
    EXPECT_EQ(second->mTableIndex, 60);
    EXPECT_EQ(table.get(10), nullptr); // below 43: never reused

    materialTable small = tableOf(10);
    auto third = named("Third");
    ASSERT_TRUE(small.add(third, true));
    EXPECT_EQ(third->mTableIndex, 10);
    EXPECT_FALSE(small.add(nullptr, true));
    EXPECT_EQ(small.size(), 11u);
}

TEST(MaterialsTable, FindsEqualAndSameMaterials)
{
    materialTable table = tableOf(45);
    auto nullOne = nullMaterial();
    table.setAt(44, nullOne);
    matDesc sought;
    sought.mNullMaterial = 1;
    EXPECT_EQ(table.findEqual(sought), -32768); // null entries are skipped
    EXPECT_EQ(table.findSame(nullOne), -32768);
    matDesc m3;
    m3.mName = "M3";
    EXPECT_EQ(table.findEqual(m3), 3);
    EXPECT_EQ(table.findSame(table.get(7)), 7);
    EXPECT_EQ(table.findSame(named("M7")), -32768);

    // Find or add: an equal material is reused; a new one fills entry 44.
    EXPECT_EQ(table.findOrAdd(m3), 3);
    matDesc fresh;
    fresh.mName = "Fresh";
    EXPECT_EQ(table.findOrAdd(fresh), 44);
    EXPECT_EQ(table.findOrAdd(fresh), 44);
}

TEST(MaterialsTable, CopiesNeverShareMaterials)
{
    const materialTable a = tableOf(2);
    materialTable b = a;
    b.get(0)->mName = "Changed";
    EXPECT_EQ(a.get(0)->mName, "M0");
}

TEST(MaterialsTable, StreamFormKeepsEmptyEntries)
{
    ObjectFactory::ScopedRegistration materials(matDesc::typeId, &ObjectFactory::construct<matDesc>);
    materialTable table;
    table.setAt(0, named("A"));
    table.setAt(2, named("C"));
    memoryBufferIOStream stream;
    table.write(stream);
    stream.seek(0);
    materialTable copy = tableOf(5);
    copy.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.get(1), nullptr);
    EXPECT_TRUE(copy.get(0)->equals(*table.get(0)));
    EXPECT_TRUE(copy.get(2)->equals(*table.get(2)));

    for (int32_t count : {-1, 1000000}) {
        memoryBufferIOStream damaged;
        damaged.write4(count);
        damaged.write1(0);
        damaged.seek(0);
        EXPECT_THROW(copy.read(damaged), baseIOStream::exception) << count;
    }
}

TEST(MaterialsTable, CategoryRecords)
{
    memoryBufferIOStream stream;
    matCategory(std::string("Masonry")).write(stream);
    matCategory(std::nullopt).write(stream);
    stream.seek(0);
    matCategory a, b;
    a.read(stream);
    b.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(a.mCategoryName, std::optional<std::string>("Masonry"));
    EXPECT_FALSE(b.mCategoryName.has_value());

    memoryBufferIOStream zero(300);
    zero.write2(0);
    zero.write1(0);
    zero.seek(0);
    matCategory c(std::string("stale"));
    c.read(zero);
    EXPECT_FALSE(c.mCategoryName.has_value());

    memoryBufferIOStream old(250);
    old.write4(0); // the object base's bytes below 300
    old.write4(1);
    old.seek(0);
    matCategory d;
    d.read(old);
    EXPECT_TRUE(d.mNamePending);
}

TEST(MaterialsCarried, SlotMaterialsAreCapturedDroppedAndKept)
{
    const materialTable table = tableOf(5);
    SlotObject object({2, 4, -32768});
    object.captureMaterials(nullptr, table);
    ASSERT_EQ(object.carriedCount(), 2u);
    EXPECT_EQ(object.getCarried(0)->mName, "M2");
    EXPECT_EQ(object.getCarried(0)->mTableIndex, 0); // tagged by slot
    EXPECT_EQ(object.getCarried(1)->mTableIndex, 1);

    object.setSlotMaterial(table, 0, MaterialObject::keepSlotCode);
    EXPECT_EQ(object.findCarriedIndex(0), 0);
    object.setSlotMaterial(table, 0, -32768);
    EXPECT_EQ(object.findCarriedIndex(0), -1);
    object.setSlotMaterial(table, 1, 3);
    EXPECT_EQ(object.carriedCount(), 1u);
    EXPECT_EQ(object.getCarried(0)->mName, "M3");
    EXPECT_EQ(object.getCarried(5), nullptr);
}

TEST(MaterialsCarried, MovingBetweenTablesReusesEqualMaterials)
{
    const materialTable source = tableOf(6);
    materialTable target;
    target.add(named("Other"), false);
    target.add(named("M4"), false);
    SlotObject child({5});
    SlotObject object({4, 1, -32768});
    object.mChildren.push_back(&child);
    object.transferBetween(nullptr, source, target);
    EXPECT_EQ(object.mSlots[0], 1);      // equal material reused
    EXPECT_EQ(object.mSlots[1], 2);      // M1 added
    EXPECT_EQ(object.mSlots[2], -32768); // untouched
    EXPECT_EQ(child.mSlots[0], 3);       // the child's M5
    EXPECT_TRUE(object.hasNoCarried());
    EXPECT_TRUE(child.hasNoCarried());
    EXPECT_EQ(target.size(), 4u);

    // The same table: nothing moves.
    SlotObject same({4});
    same.transferBetween(nullptr, source, const_cast<materialTable&>(source));
    EXPECT_EQ(same.mSlots[0], 4);
    EXPECT_TRUE(same.hasNoCarried());
}

TEST(MaterialsCarried, DefaultMaterialCodes)
{
    const std::pair<int32_t, int16_t> cases[] = {{0, -12}, {16, -12}, {1, -16}, {2, -27}, {3, -4}, {7, -5},
                                                 {11, -3}, {21, -26}, {14, -6}, {5, -10}, {99, -10}};
    for (const auto& [category, code] : cases)
        EXPECT_EQ(MaterialObject::getDefaultMaterialCode(category), code) << category;
}

TEST(MaterialsCarried, PrivilegedPartVersions)
{
    // Version 1100 discards a text after the first; version 1200 skips the
    // value that stands for the number set.
    for (int32_t version : {1100, 1200, 1537}) {
        memoryBufferIOStream s(version);
        s.writeString("first");
        if (version >= 1087 && version <= 1211)
            s.writeString("discarded");
        s.writeString("second");
        s.write4(2);
        s.writeString("W");
        s.writeString("H");
        s.write4(1);
        s.write4(0); // carried list
        s.write4(1);
        s.writeString("tag");
        if (version > 1265) {
            s.write4(1);
            s.write4(42);
        } else {
            s.write4(12345);
        }
        const int64_t end = s.tell();
        s.seek(0);
        matDesc m;
        m.readPrivileged(s);
        EXPECT_EQ(s.tell(), end) << version;
        EXPECT_EQ(m.mFirstText, "first");
        EXPECT_EQ(m.mSecondText, "second");
        EXPECT_EQ(m.mSizeLabel.kind, 2);
        EXPECT_EQ(m.mTextSet.count("tag"), 1u);
        EXPECT_EQ(m.mNumberSet.size(), version > 1265 ? 1u : 0u);
    }
    matDesc empty;
    empty.mSecondText = "Window";
    EXPECT_EQ(empty.getDisplayName(), "Window");
}

TEST(MaterialsCarried, NestedCarriedListsAreBounded)
{
    // Each material's carried list holds one material, without end.
    memoryBufferIOStream s;
    for (int i = 0; i < 20; ++i) {
        s.writeString("");
        s.writeString("");
        s.write4(0);
        s.writeString("");
        s.writeString("");
        s.write4(0);
        s.write4(1);
    }
    s.seek(0);
    matDesc m;
    EXPECT_THROW(m.readPrivileged(s), baseIOStream::exception);
}

TEST(MaterialsAnnotation, ValuesByKey)
{
    matAnnotation a;
    const std::string text = "Priceless:no;Price:12.50;Supplier:Acme Stone;Comment";
    a.mText.assign(text.begin(), text.end());
    a.mText.push_back(0);
    std::string value;
    EXPECT_TRUE(a.getValue("Price", value));
    EXPECT_EQ(value, "12.50");
    EXPECT_TRUE(a.getValue("Supplier", value));
    EXPECT_EQ(value, "Acme Stone");
    EXPECT_FALSE(a.getValue("Comment", value)); // no ":" after the key
    EXPECT_FALSE(a.getValue("Manufacturer", value));

    matAnnotation none;
    EXPECT_FALSE(none.getValue("Price", value));
}

TEST(MaterialsAnnotation, RecordFormats)
{
    // Format 1 (an old file before the text records): text inline.
    memoryBufferIOStream s(400);
    s.write4(1);
    s.write4(16);
    s.write4(7);
    s.write4(8);
    const char text[] = "Price:3;";
    s.writeBytes(text, sizeof(text));
    s.seek(0);
    matAnnotation a;
    a.read(s);
    std::string value;
    EXPECT_TRUE(a.getValue("Price", value));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(a.mFormat, 2);
    EXPECT_EQ(a.mValueA, 7);

    // Format 0: no text.
    memoryBufferIOStream zero(400);
    zero.write4(0);
    zero.seek(0);
    matAnnotation b;
    b.read(zero);
    EXPECT_FALSE(b.getValue("Price", value));
    EXPECT_EQ(b.mTextSize, 0);

    // A size beyond any text is damage.
    memoryBufferIOStream damaged(400);
    damaged.write4(1);
    damaged.write4(-5);
    damaged.write4(0);
    damaged.write4(0);
    damaged.seek(0);
    matAnnotation c;
    EXPECT_THROW(c.read(damaged), baseIOStream::exception);
}
