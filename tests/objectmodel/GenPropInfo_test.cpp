// General-property records, property lists from program strings and the
// matching of objects by their selected properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StringTable.h"
#include "cad/SparsePtrArray.h"
#include "objectmodel/GenPropInfo.h"
#include "objectmodel/lobject.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// A copyable object that compares by its value and counts live instances.
class ValueObject : public lobject
{
public:
    explicit ValueObject(int v) : value(v) { ++alive; }
    ValueObject(const ValueObject& other) : lobject(other), value(other.value) { ++alive; }
    ~ValueObject() override { --alive; }
    lobject* copy() const override { return new ValueObject(*this); }
    bool isEqualTo(const lobject& other) const override
    {
        const auto* o = dynamic_cast<const ValueObject*>(&other);
        return o != nullptr && o->value == value;
    }
    int value;
    static int alive;
};
int ValueObject::alive = 0;

// Publishes one long per property.
class PropertyObject : public lobject
{
public:
    explicit PropertyObject(std::vector<int32_t> values, bool manufacturer = false)
        : mValues(std::move(values)), mManufacturer(manufacturer)
    {
    }
    GenPropInfo getGeneralProperty(int32_t index) const override
    {
        GenPropInfo info;
        info.setLong(mValues.at(static_cast<size_t>(index)));
        return info;
    }
    bool isManufacturerItem() const override { return mManufacturer; }
    std::vector<int32_t> mValues;
    bool mManufacturer;
};

// Replaces the program's string table for a test.
class TableScope
{
public:
    explicit TableScope(const StringTable& table)
    {
        StringTable::replaceProgramTable(std::make_shared<const StringTable>(table));
    }
    ~TableScope() { StringTable::replaceProgramTable(nullptr); }
};

GenPropInfo longInfo(int32_t value, int32_t tag = 0)
{
    GenPropInfo info;
    info.setLong(value);
    info.setTag(tag);
    return info;
}

std::vector<std::string> names(const GenPropSelection& list)
{
    std::vector<std::string> out;
    for (const GenPropEntry& entry : list.mEntries)
        out.push_back(entry.name);
    return out;
}
} // namespace

TEST(GenPropInfoRecord, FreshRecordsAreNotEqualAndReportTheUnknownKind)
{
    GenPropInfo a, b;
    EXPECT_EQ(a.getType(), gpNONE);
    EXPECT_EQ(a.getTag(), 0);
    qvtest::DiagnosticsCapture capture;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(capture.traces("GenPropInfo"), 2u);
}

TEST(GenPropInfoRecord, EqualityByKind)
{
    auto make = [](auto setter, int32_t tag = 0) {
        GenPropInfo info;
        setter(info);
        info.setTag(tag);
        return info;
    };
    struct Case
    {
        const char* what;
        GenPropInfo first;
        GenPropInfo second;
        bool equal;
    };
    std::vector<Case> cases;
    cases.push_back({"equal longs", longInfo(5), longInfo(5), true});
    cases.push_back({"different longs", longInfo(5), longInfo(6), false});
    cases.push_back({"different tags", longInfo(5, 1), longInfo(5, 2), false});
    cases.push_back({"equal doubles", make([](GenPropInfo& i) { i.setDouble(0.1 + 0.2); }),
                     make([](GenPropInfo& i) { i.setDouble(0.1 + 0.2); }), true});
    cases.push_back({"doubles compare exactly", make([](GenPropInfo& i) { i.setDouble(0.3); }),
                     make([](GenPropInfo& i) { i.setDouble(0.1 + 0.2); }), false});
    cases.push_back({"equal texts", make([](GenPropInfo& i) { i.setString("Oak"); }),
                     make([](GenPropInfo& i) { i.setString("Oak"); }), true});
    cases.push_back({"different texts", make([](GenPropInfo& i) { i.setString("Oak"); }),
                     make([](GenPropInfo& i) { i.setString("oak"); }), false});
    cases.push_back({"equal colours", make([](GenPropInfo& i) { i.setColor(rgbColor(1, 2, 3)); }),
                     make([](GenPropInfo& i) { i.setColor(rgbColor(1, 2, 3)); }), true});
    cases.push_back({"different colours", make([](GenPropInfo& i) { i.setColor(rgbColor(1, 2, 3)); }),
                     make([](GenPropInfo& i) { i.setColor(rgbColor(1, 2, 4)); }), false});
    cases.push_back({"equal long and location", make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2)); }),
                     make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2)); }), true});
    cases.push_back({"same long, other location", make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2)); }),
                     make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2.0000001)); }), false});
    cases.push_back({"same values, other tags", make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2)); }, 1),
                     make([](GenPropInfo& i) { i.setLongLoc(4, Location(1, 2)); }, 0), false});
    cases.push_back({"long against long-and-location", longInfo(4),
                     make([](GenPropInfo& i) { i.setLongLoc(4, Location(0, 0)); }), false});
    cases.push_back({"objects by content", make([](GenPropInfo& i) { i.setLObject(new ValueObject(3)); }),
                     make([](GenPropInfo& i) { i.setLObject(new ValueObject(3)); }), true});
    cases.push_back({"objects of other content", make([](GenPropInfo& i) { i.setLObject(new ValueObject(3)); }),
                     make([](GenPropInfo& i) { i.setLObject(new ValueObject(4)); }), false});
    cases.push_back({"no objects", make([](GenPropInfo& i) { i.setLObject(nullptr); }),
                     make([](GenPropInfo& i) { i.setLObject(nullptr); }), true});
    cases.push_back({"one object missing", make([](GenPropInfo& i) { i.setLObject(new ValueObject(3)); }),
                     make([](GenPropInfo& i) { i.setLObject(nullptr); }), false});
    cases.push_back({"no lists", make([](GenPropInfo& i) { i.setPointer(nullptr); }),
                     make([](GenPropInfo& i) { i.setPointer(nullptr); }), true});

    for (const Case& c : cases) {
        EXPECT_EQ(c.first == c.second, c.equal) << c.what;
        EXPECT_EQ(c.second == c.first, c.equal) << c.what << " (reversed)";
        EXPECT_EQ(c.first != c.second, !c.equal) << c.what;
    }
    EXPECT_EQ(ValueObject::alive, 5);
    cases.clear();
    EXPECT_EQ(ValueObject::alive, 0);
}

TEST(GenPropInfoRecord, CopyTakesKindTagAndTheValueOfTheKind)
{
    GenPropInfo source;
    source.setLongLoc(12, Location(3, 4));
    source.setTag(9);
    GenPropInfo target;
    target.setString("kept");
    target = source;
    EXPECT_EQ(target.getType(), gpLONGLOC);
    EXPECT_EQ(target.getTag(), 9);
    EXPECT_EQ(target.getLong(), 12);
    EXPECT_EQ(target.getLocation().x, 3.0);
    EXPECT_EQ(target.getLocation().y, 4.0);
    EXPECT_TRUE(target == source);

    GenPropInfo text;
    text.setString("Maple");
    GenPropInfo copied(text);
    EXPECT_EQ(copied.getString(), "Maple");

    GenPropInfo colour;
    colour.setColor(rgbColor(10, 20, 30));
    GenPropInfo colourCopy;
    colourCopy = colour;
    EXPECT_FALSE(colourCopy.getColor().rgbDiffers(rgbColor(10, 20, 30)));

    GenPropInfo number;
    number.setDouble(2.75);
    GenPropInfo numberCopy;
    numberCopy = number;
    EXPECT_EQ(numberCopy.getDouble(), 2.75);

    // Assigning a record to itself changes nothing.
    GenPropInfo& self = target;
    target = self;
    EXPECT_EQ(target.getLong(), 12);
}

TEST(GenPropInfoRecord, CopiesOfObjectRecordsOwnTheirOwnObject)
{
    {
        auto source = std::make_unique<GenPropInfo>();
        source->setLObject(new ValueObject(7));
        GenPropInfo target;
        target.setLObject(new ValueObject(1));
        target = *source;
        ASSERT_NE(target.getLObject(), nullptr);
        EXPECT_NE(target.getLObject(), source->getLObject());
        EXPECT_EQ(ValueObject::alive, 2) << "the target's previous object was released";
        source.reset();
        EXPECT_EQ(ValueObject::alive, 1);
        EXPECT_EQ(static_cast<ValueObject*>(target.getLObject())->value, 7);

        GenPropInfo copyOfCopy(target);
        EXPECT_EQ(ValueObject::alive, 2);
        EXPECT_TRUE(copyOfCopy == target);

        // A moved record hands its object over.
        GenPropInfo moved(std::move(copyOfCopy));
        EXPECT_EQ(ValueObject::alive, 2);
        EXPECT_EQ(static_cast<ValueObject*>(moved.getLObject())->value, 7);

        // Copying a record without an object releases the held one.
        GenPropInfo empty;
        empty.setLObject(nullptr);
        moved = empty;
        EXPECT_EQ(moved.getLObject(), nullptr);
        EXPECT_EQ(ValueObject::alive, 1);
    }
    EXPECT_EQ(ValueObject::alive, 0);
}

TEST(GenPropInfoRecord, ObjectListsAreOwnedCopiedAndComparedByContent)
{
    auto makeList = [](std::vector<int> values) {
        auto* list = new GenPropObjectList;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] >= 0)
                list->setAt(static_cast<int32_t>(i), new ValueObject(values[i]));
        }
        return list;
    };
    {
        GenPropInfo source;
        source.setPointer(makeList({1, -1, 3}));
        source.setTag(4);
        EXPECT_EQ(ValueObject::alive, 2);

        GenPropInfo target;
        target.setPointer(makeList({9}));
        target = source;
        EXPECT_EQ(ValueObject::alive, 4) << "the held list and its object were released, the source's copied";
        ASSERT_NE(target.getPointer(), nullptr);
        EXPECT_NE(target.getPointer(), source.getPointer());
        EXPECT_NE(target.getPointer()->at(0), source.getPointer()->at(0));
        EXPECT_EQ(target.getPointer()->at(1), nullptr);
        EXPECT_TRUE(target == source);

        GenPropInfo other;
        other.setTag(4);
        other.setPointer(makeList({1, -1, 5}));
        EXPECT_FALSE(other == source);
        other.setPointer(makeList({1, 2, 3}));
        EXPECT_FALSE(other == source) << "an empty slot against an object";
        other.setPointer(makeList({1, -1, 3, -1}));
        EXPECT_TRUE(other == source) << "trailing empty slots do not count";
        other.setPointer(nullptr);
        EXPECT_FALSE(other == source);
        EXPECT_EQ(ValueObject::alive, 4);
    }
    EXPECT_EQ(ValueObject::alive, 0);
}

TEST(GenPropInfoRecord, CopyingAnUnknownKindReports)
{
    GenPropInfo fresh;
    fresh.setTag(3);
    GenPropInfo target;
    target.setLong(8);
    qvtest::DiagnosticsCapture capture;
    target = fresh;
    EXPECT_EQ(capture.traces("GenPropInfo"), 1u);
    EXPECT_EQ(target.getType(), gpNONE);
    EXPECT_EQ(target.getTag(), 3);
}

TEST(GenPropInfoRecord, TypedAccessorsAssertTheirKind)
{
    qvtest::DiagnosticsCapture capture;
    GenPropInfo withLocation;
    withLocation.setLongLoc(5, Location(1, 1));
    EXPECT_EQ(withLocation.getLong(), 5);
    EXPECT_EQ(capture.count(), 0u);

    GenPropInfo number;
    number.setDouble(1.5);
    number.setTag(2);
    EXPECT_EQ(number.getLong(), 0) << "the stored field is answered all the same";
    EXPECT_EQ(capture.assertions("mType == gpLONG || mType == gpLONGLOC"), 1u);
    number.getLocation();
    EXPECT_EQ(capture.assertions("mType == gpLONGLOC"), 2u);
    EXPECT_EQ(number.getLObject(), nullptr);
    EXPECT_EQ(capture.assertions("mType == gpLOBJECT"), 1u);
    EXPECT_EQ(number.getPointer(), nullptr);
    EXPECT_EQ(capture.assertions("mType == gpPOINTER"), 1u);
}

TEST(GenPropLists, EntriesComeFromCommaSeparatedProgramStrings)
{
    StringTable table;
    table.set(9100, "Width,Height,Depth");
    table.set(9101, "More,Names");
    table.set(9110, "First,Second");
    table.set(9111, "Third,Fourth,Fifth");
    table.set(9120, std::string(120, 'x') + ",Short");
    TableScope scope(table);
    Edit* const edit = reinterpret_cast<Edit*>(&table); // never used through the pointer

    std::unique_ptr<GenPropSelection> list(GenProp::setEntries(edit, 9100, 3, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->gpEdGen, edit);
    EXPECT_EQ(list->mFirstValue, 0);
    EXPECT_EQ(list->mSecondValue, 0);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Width", "Height", "Depth"}));
    for (const GenPropEntry& entry : list->mEntries)
        EXPECT_EQ(entry.selected, 0);

    // Appending to a list; the names go on in the following strings.
    EXPECT_EQ(GenProp::setEntries(edit, 9110, 4, list.get()), list.get());
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Width", "Height", "Depth", "First", "Second", "Third", "Fourth"}));

    // Fewer names asked than the string holds: the rest are not taken.
    std::unique_ptr<GenPropSelection> two(GenProp::setEntries(edit, 9100, 2, nullptr));
    EXPECT_EQ(names(*two), (std::vector<std::string>{"Width", "Height"}));

    // Names are cut to 100 characters.
    std::unique_ptr<GenPropSelection> longNames(GenProp::setEntries(edit, 9120, 2, nullptr));
    EXPECT_EQ(longNames->mEntries[0].name, std::string(100, 'x'));
    EXPECT_EQ(longNames->mEntries[1].name, "Short");
}

TEST(GenPropLists, BadCountsAndMissingStringsAreReported)
{
    StringTable table;
    table.set(9200, "Only,Two");
    TableScope scope(table);
    Edit* const edit = reinterpret_cast<Edit*>(&table);
    qvtest::DiagnosticsCapture capture;

    std::unique_ptr<GenPropSelection> none(GenProp::setEntries(edit, 9200, 0, nullptr));
    EXPECT_EQ(capture.assertions("count > 0"), 1u);
    EXPECT_TRUE(none->mEntries.empty());

    // The string after 9200 is missing: the names it should give are empty,
    // and the entries keep their places.
    std::unique_ptr<GenPropSelection> missing(GenProp::setEntries(edit, 9200, 3, nullptr));
    EXPECT_EQ(names(*missing), (std::vector<std::string>{"Only", "Two", ""}));
    EXPECT_GE(capture.count(), 2u);

    capture.clear();
    std::unique_ptr<GenPropSelection> withoutEdit(GenProp::setEntries(nullptr, 9200, 2, nullptr));
    EXPECT_EQ(capture.assertions("edGen != NULL"), 1u);
    EXPECT_EQ(withoutEdit->mEntries.size(), 2u) << "the list is built all the same";
}

TEST(GenPropLists, TheProgramsPropertyNameLists)
{
    Edit* const edit = reinterpret_cast<Edit*>(&ValueObject::alive);
    struct Case
    {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> parts;
        size_t index;
        const char* name;
    };
    const std::vector<Case> cases{
        {"room", {{2650, 38}}, 37, "Roof Group"},
        {"room", {{2650, 38}}, 0, "Room Type (Living - Dining - etc)"},
        {"door", {{2660, 37}, {2670, 26}}, 36, "Rough Opening Bottom"},
        {"door", {{2660, 37}, {2670, 26}}, 37, "Type (Doorway Hinged Slider etc)"},
        {"door", {{2660, 37}, {2670, 26}}, 62, "Exterior Lintel Molding"},
        {"window", {{2660, 37}, {2665, 39}}, 37, "Type (Double Hung Casement etc.)"},
        {"window", {{2660, 37}, {2665, 39}}, 75, "Height of Exterior Sill"},
        {"cabinet", {{2680, 53}}, 52, "Flat Corner Width"},
    };
    qvtest::DiagnosticsCapture capture;
    for (const Case& c : cases) {
        GenPropSelection* list = nullptr;
        size_t total = 0;
        for (const auto& [id, count] : c.parts) {
            list = GenProp::setEntries(edit, id, count, list);
            total += static_cast<size_t>(count);
        }
        std::unique_ptr<GenPropSelection> owned(list);
        ASSERT_EQ(owned->mEntries.size(), total) << c.what;
        EXPECT_EQ(owned->mEntries[c.index].name, c.name) << c.what << " " << c.index;
        for (const GenPropEntry& entry : owned->mEntries)
            EXPECT_FALSE(entry.name.empty()) << c.what;
    }
    EXPECT_EQ(capture.count(), 0u) << "every name list is complete";
}

TEST(GenPropMatching, OnlySelectedPropertiesAreCompared)
{
    StringTable table;
    table.set(9300, "A,B,C");
    TableScope scope(table);
    qvtest::DiagnosticsCapture capture;

    PropertyObject reference({1, 2, 3});
    PropertyObject sameFirst({1, 9, 9});
    PropertyObject otherFirst({5, 2, 3});

    // No edit: everything up to the edit is compared, then false.
    std::unique_ptr<GenPropSelection> list(GenProp::setEntries(nullptr, 9300, 3, nullptr));
    capture.clear();

    EXPECT_FALSE(GenProp::matchesReference(*list, reference, sameFirst)) << "nothing selected";
    EXPECT_EQ(capture.count(), 0u);

    list->select(0, true);
    EXPECT_FALSE(GenProp::matchesReference(*list, reference, otherFirst)) << "a selected property differs";
    EXPECT_EQ(capture.count(), 0u) << "a difference answers before the edit is looked for";

    EXPECT_FALSE(GenProp::matchesReference(*list, reference, sameFirst)) << "a match without an edit";
    EXPECT_EQ(capture.assertions("gpEdGen != NULL"), 1u);

    PropertyObject manufacturerItem({1, 2, 3}, true);
    capture.clear();
    EXPECT_FALSE(GenProp::matchesReference(*list, reference, manufacturerItem));
    EXPECT_FALSE(GenProp::matchesReference(*list, manufacturerItem, reference));
    EXPECT_EQ(capture.count(), 0u);

    std::unique_ptr<GenPropSelection> empty(GenProp::setEntries(nullptr, 9300, 0, nullptr));
    capture.clear();
    EXPECT_FALSE(GenProp::matchesReference(*empty, reference, reference)) << "a list without entries";
    EXPECT_EQ(capture.count(), 0u);
}
