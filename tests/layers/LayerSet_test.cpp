// Layer specifications, layer sets, the built-in layers and the standard
// sets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/PrefMgr.h"
#include "layers/LayerObject.h"
#include "layers/LayerSet.h"
#include "layers/LayerTestSupport.h"
#include "objectmodel/baseIOStream.h"

namespace
{
using qvtest::ScopedIntPref;

struct ExpectedLayer
{
    int32_t id;
    const char* name;
    int r, g, b;
    int style;
    bool displayed, in3D, materials, locked, reference, selected;
};

// The built-in layer table as published for this version of the program.
const ExpectedLayer kExpected[] = {
    {-84, "Plants, Labels", 0, 128, 128, 0, false, true, true, false, false, false},
    {-83, "Sprinklers, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-82, "Architectural Blocks, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-81, "Millwork, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-80, "Hardware, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-79, "Geometric Shapes, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-78, "Furniture, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-77, "Fixtures, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-76, "Cabinets, Face Indicators", 128, 128, 128, 0, true, true, true, false, false, false},
    {-75, "Walls, Main Layer Only", 0, 0, 0, 0, false, true, true, false, false, false},
    {-74, "Audio/Video", 0, 0, 0, 0, true, true, true, false, false, false},
    {-73, "Plumbing", 0, 0, 0, 0, true, true, true, false, false, false},
    {-72, "HVAC", 0, 0, 0, 0, true, true, true, false, false, false},
    {-71, "Electrical, Connections", 255, 0, 0, 1, true, true, true, false, false, false},
    {-70, "Auto Dormers", 0, 0, 0, 0, true, true, true, false, false, false},
    {-69, "Plants", 0, 128, 0, 0, true, true, true, false, false, false},
    {-68, "Framing, Floor/Ceiling Truss Labels", 0, 0, 0, 0, true, true, true, false, false, false},
    {-67, "Framing, Roof Truss Labels", 0, 0, 0, 0, true, true, true, false, false, false},
    {-66, "Roofs, Frieze Moldings", 128, 64, 0, 0, false, true, true, true, false, false},
    {-65, "Fences", 0, 0, 0, 0, true, true, true, false, false, false},
    {-64, "Sprinklers, Spray Lines", 0, 0, 0, 0, true, true, true, false, false, false},
    {-63, "Sprinklers", 0, 0, 0, 0, true, true, true, false, false, false},
    {-62, "Layout Box Borders", 0, 0, 0, 0, false, true, true, false, false, false},
    {-61, "Framing, Deck Framing", 0, 0, 0, 0, false, true, true, false, false, false},
    {-60, "Old Framing", 0, 0, 0, 0, true, true, true, false, false, false},
    {-59, "Ceiling Surfaces", 0, 0, 0, 0, true, true, true, false, false, false},
    {-58, "Floor Surfaces", 0, 0, 0, 0, true, true, true, false, false, false},
    {-57, "Patterns, 3D Views", 0, 0, 0, 0, true, true, false, false, false, false},
    {-56, "Opening Indicators", 0, 0, 0, 0, false, false, false, false, false, false},
    {-55, "Default", 0, 0, 0, 0, true, true, true, false, false, false},
    {-54, "Roofs, Gutters", 0, 0, 0, 0, false, true, true, true, false, false},
    {-53, "Old 3D Roof Framing", 0, 0, 0, 0, true, true, true, false, false, false},
    {-52, "Old 3D Floor Framing", 0, 0, 0, 0, true, true, true, false, false, false},
    {-51, "Old 3D Wall Framing", 0, 0, 0, 0, true, true, true, false, false, false},
    {-50, "Rooms", 0, 128, 128, 0, true, true, true, false, false, false},
    {-49, "Slabs, Custom", 0, 0, 0, 0, true, true, true, false, false, false},
    {-48, "Electrical, Labels", 0, 0, 128, 0, true, true, true, false, false, false},
    {-47, "Architectural Blocks", 0, 128, 0, 3, true, true, true, false, false, false},
    {-46, "Geometric Shapes", 128, 0, 0, 0, true, true, true, false, false, false},
    {-45, "Furniture, Exterior", 0, 0, 128, 0, true, true, true, false, false, false},
    {-44, "Fixtures, Exterior", 0, 128, 128, 0, true, true, true, false, false, false},
    {-43, "Millwork", 0, 128, 0, 0, true, true, true, false, false, false},
    {-42, "Schedules", 0, 0, 128, 0, true, true, true, false, false, false},
    {-41, "Cabinets,  Shelves & Partitions", 128, 128, 128, 0, true, true, true, false, false, false},
    {-40, "Light Sources", 0, 128, 0, 0, true, true, true, false, false, false},
    {-39, "Doors, Labels", 0, 0, 128, 0, true, true, true, false, false, false},
    {-38, "Walls,  No Locate", 128, 128, 128, 2, true, true, true, false, false, false},
    {-37, "Corner Boards", 0, 0, 0, 0, true, true, true, false, false, false},
    {-36, "Cabinets,  Soffits", 128, 128, 128, 2, true, true, true, false, false, false},
    {-35, "Cabinets,  Full", 128, 128, 128, 0, true, true, true, false, false, false},
    {-34, "Cabinets,  Wall", 128, 128, 128, 1, true, true, true, false, false, false},
    {-33, "Footings", 0, 0, 0, 1, true, true, true, false, false, false},
    {-32, "Fireplaces", 0, 0, 0, 0, true, true, true, false, false, false},
    {-31, "Foundation", 0, 0, 0, 0, true, true, true, false, false, false},
    {-30, "Hardware", 128, 128, 0, 0, true, true, true, false, false, false},
    {-29, "Rooms, Interior Area", 0, 128, 128, 0, true, true, true, false, false, false},
    {-28, "Walls,  Foundation", 0, 0, 0, 0, true, true, true, false, false, false},
    {-27, "Images", 0, 0, 0, 0, true, true, true, false, false, false},
    {-26, "Doors, Headers", 0, 0, 0, 0, true, true, true, false, false, false},
    {-25, "Windows", 0, 0, 0, 0, true, true, true, false, false, false},
    {-24, "Walls,  Railings", 0, 0, 0, 0, true, true, true, false, false, false},
    {-23, "Walls,  Normal", 0, 0, 0, 0, true, true, true, false, false, false},
    {-22, "Cameras, Inactive", 0, 128, 0, 0, true, true, true, false, false, false},
    {-21, "Walls, Default Fill Color", 255, 255, 255, 0, true, true, true, false, false, false},
    {-20, "Cabinets, Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-19, "Windows, Labels", 0, 0, 128, 0, true, true, true, false, false, false},
    {-18, "Walls,  Attic", 0, 0, 0, 0, true, true, true, false, false, false},
    {-17, "Walls, Layers", 0, 0, 0, 0, true, true, true, false, false, false},
    {-16, "Old Roof", 0, 0, 0, 0, true, true, true, false, false, false},
    {-15, "Walls, Hatching", 0, 0, 0, 0, true, true, true, false, false, false},
    {-14, "Rooms, Interior Dimensions", 0, 128, 128, 0, true, true, true, false, false, false},
    {-13, "Rooms, Standard Area", 0, 128, 128, 0, true, true, true, false, false, false},
    {-12, "Ceiling Break Lines", 0, 0, 0, 1, true, true, true, false, false, false},
    {-11, "Walls,  Invisible", 0, 0, 0, 1, true, true, true, false, false, false},
    {-10, "Electrical", 255, 0, 0, 0, true, true, true, false, false, false},
    {-9, "Furniture, Interior", 192, 192, 192, 0, true, true, true, false, false, false},
    {-8, "Fixtures, Interior", 128, 128, 128, 0, true, true, true, false, false, false},
    {-7, "Cabinets, Module Lines", 128, 128, 128, 0, true, true, true, false, false, false},
    {-6, "Cabinets,  Base", 128, 128, 128, 0, true, true, true, false, false, false},
    {-5, "Doors", 128, 128, 0, 0, true, true, true, false, false, false},
    {-4, "Text", 0, 64, 128, 0, true, true, true, false, false, false},
    {-3, "Room Labels", 0, 128, 128, 0, true, true, true, false, false, false},
    {-2, "Dimensions, Automatic", 0, 0, 128, 0, true, true, true, false, false, false},
    {-1, "Dimensions, Manual", 0, 0, 128, 0, true, true, true, false, false, false},
    {0, " DEFAULT CAD LAYER", 0, 0, 0, 0, true, true, true, false, false, true},
    {1, "Framing, Roof", 0, 0, 0, 0, false, false, true, false, false, false},
    {2, "Framing, Ceiling", 0, 0, 0, 0, false, false, true, false, false, false},
    {3, "Framing, Floor", 0, 0, 0, 0, false, false, true, false, false, false},
    {4, "Framing, Wall", 0, 0, 0, 0, false, false, true, false, false, false},
    {5, "Framing, Roof Trusses", 0, 0, 0, 0, false, false, true, false, false, false},
    {6, "Framing, Bearing Lines", 0, 128, 0, 0, true, true, true, false, false, false},
    {7, "Cabinets, Countertops", 0, 0, 0, 0, true, true, true, false, false, false},
    {8, "Roofs, Gable Lines", 0, 128, 0, 3, true, true, true, false, false, false},
    {9, "Cross Section Lines", 0, 0, 0, 0, true, true, true, false, false, false},
    {10, "Roof Planes", 0, 128, 0, 1, true, true, true, false, false, false},
    {11, "Ceiling Planes", 255, 0, 255, 3, true, true, true, false, false, false},
    {12, "Roofs, Valley Truss Base", 255, 0, 0, 3, true, true, true, false, false, false},
    {13, "Roofs, Openings", 0, 128, 0, 1, true, true, true, false, false, false},
    {14, "Roofs, Overhang Area", 0, 0, 128, 1, false, true, true, true, false, false},
    {15, "Roofs, Baseline Polylines", 0, 0, 0, 0, true, true, true, false, false, false},
    {16, "Stairs & Landings", 0, 0, 0, 0, true, true, true, false, true, false},
    {17, "House Wizard Room Boxes, Hidden", 0, 0, 0, 0, false, true, true, false, false, false},
    {18, "House Wizard Room Boxes", 0, 0, 0, 0, true, true, true, false, false, false},
    {19, "Moldings", 128, 64, 0, 0, true, true, true, false, false, false},
    {20, "Sun Angle & Shadows", 192, 192, 192, 0, true, true, true, false, false, false},
    {21, "Terrain Perimeter", 0, 0, 0, 0, true, true, true, false, false, false},
    {22, "Terrain, Elevation Data", 0, 128, 0, 0, true, true, true, false, false, false},
    {23, "Terrain, Primary Contours", 128, 64, 0, 0, true, true, true, false, false, false},
    {24, "Terrain, Secondary Contours", 192, 96, 0, 0, true, true, true, false, false, false},
    {25, "Terrain Features", 0, 128, 0, 0, true, true, true, false, false, false},
    {26, "Roads", 128, 128, 128, 0, true, true, true, false, false, false},
    {27, "Roads, Curbs", 128, 128, 128, 0, true, true, true, false, false, false},
    {28, "Roads, Center Lines", 128, 128, 128, 3, true, true, true, false, false, false},
    {29, "Roads, Markings", 128, 128, 0, 0, true, true, true, false, false, false},
    {30, "Roads, Sidewalks", 128, 128, 128, 0, true, true, true, false, false, false},
    {31, "Framing, Deck Planking", 0, 0, 0, 0, false, true, true, false, false, false},
    {32, "Footings, Post", 0, 0, 0, 0, false, true, true, false, false, false},
};
} // namespace

TEST(LayerDefaultSet, HoldsExactlyTheBuiltinTable)
{
    const layerSet set;
    EXPECT_EQ(set.getName(), "Default Set");
    EXPECT_EQ(set.getOriginalName(), "Default Set");
    ASSERT_EQ(set.size(), 117u);
    ASSERT_EQ(std::size(kExpected), 117u);
    EXPECT_EQ(set.layers().begin()->first, -84);
    EXPECT_EQ(set.layers().rbegin()->first, 32);
    for (const ExpectedLayer& e : kExpected) {
        SCOPED_TRACE("layer " + std::to_string(e.id));
        const layerSpec* spec = set.find(e.id);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->getName(), e.name);
        EXPECT_EQ(spec->mColor.red, e.r);
        EXPECT_EQ(spec->mColor.green, e.g);
        EXPECT_EQ(spec->mColor.blue, e.b);
        EXPECT_EQ(spec->mLineStyle, e.style);
        EXPECT_EQ(spec->mLineWeight, 1);
        EXPECT_EQ(spec->rawDisplayed(), e.displayed);
        EXPECT_EQ(spec->is3D(), e.in3D);
        EXPECT_EQ(spec->hasFlag(layerSpec::flagMaterials), e.materials);
        EXPECT_EQ(spec->isLocked(), e.locked);
        EXPECT_EQ(spec->hasFlag(layerSpec::flagReference), e.reference);
        EXPECT_EQ(spec->hasFlag(layerSpec::flagSelected), e.selected);
        EXPECT_FALSE(spec->hasFlag(layerSpec::flagUsedByObjects | layerSpec::flagUsedByOwner));
        EXPECT_EQ(spec->getSet(), &set);
    }
}

TEST(LayerDefaultSet, ProcessWideSetIsBuiltOnceAndBacksMissingIds)
{
    layerSet& first = getDefaultLayerSet();
    EXPECT_EQ(&first, &getDefaultLayerSet());
    layerSet set;
    set.removeLayers({0, 7});
    EXPECT_FALSE(set.hasLayer(5000));
    const layerSpec* fallback = set.getLayerSpec(5000);
    EXPECT_EQ(fallback, first.find(0)) << "a missing id answers layer 0 of the default set";
    EXPECT_EQ(set.findLayerSpec(7), first.find(0));
    EXPECT_FALSE(set.hasLayer(5000)) << "lookups create nothing";
    EXPECT_EQ(set.size(), 115u);
}

TEST(LayerDefaultSet, DefaultNamesByIdRange)
{
    EXPECT_EQ(layerSpec::defaultName(-1), "Dimensions, Manual");
    EXPECT_EQ(layerSpec::defaultName(0), " DEFAULT CAD LAYER");
    EXPECT_EQ(layerSpec::defaultName(-41), "Cabinets,  Shelves & Partitions");
    EXPECT_EQ(layerSpec::defaultName(33), "33");
    EXPECT_EQ(layerSpec::defaultName(999), "999");
    EXPECT_EQ(layerSpec::defaultName(1000), "1000");
    EXPECT_EQ(layerSpec::defaultName(-85), "85");
}

TEST(LayerDefaultSet, HiddenFromLayerLists)
{
    for (int32_t id : {-75, -62, -60, -55, -53, -52, -51, -16, 1, 29, 33, 500})
        EXPECT_TRUE(layerSpec::isHiddenFromLayerList(id)) << id;
    for (int32_t id : {-84, -76, -1, 0, 7, 8, 10, 13, 16, 19, 30, 32})
        EXPECT_FALSE(layerSpec::isHiddenFromLayerList(id)) << id;
}

TEST(LayerSpec, DisplayModesOverrideTheDisplayBit)
{
    layerSet set;
    set.find(-3)->setDisplayed(false);
    set.find(-2)->setDisplayed(true);
    set.find(0)->setDisplayed(true);
    set.find(6)->setDisplayed(false);
    struct Row
    {
        uint8_t mode;
        bool hiddenBuiltin, shownBuiltin, shownCad, hiddenCad;
    };
    const Row rows[] = {
        {0, false, true, true, false}, {1, true, true, true, false},   {2, false, false, true, false},
        {3, false, true, false, false}, {4, false, true, true, true},  {5, true, true, true, true},
        {6, false, false, false, false},
    };
    for (const Row& row : rows) {
        set.mDisplayMode = row.mode;
        SCOPED_TRACE(static_cast<int>(row.mode));
        EXPECT_EQ(set.find(-3)->isDisplayed(), row.hiddenBuiltin);
        EXPECT_EQ(set.find(-2)->isDisplayed(), row.shownBuiltin);
        EXPECT_EQ(set.find(0)->isDisplayed(), row.shownCad);
        EXPECT_EQ(set.find(6)->isDisplayed(), row.hiddenCad);
    }
}

TEST(LayerSpec, ComparisonsAndCopies)
{
    layerSet set;
    layerSpec& a = *set.find(-4);
    layerSpec& b = set.addLayerCopy(40, a);
    EXPECT_EQ(b.getName(), a.getName());
    EXPECT_FALSE(b.equals(a)) << "ids differ";
    EXPECT_TRUE(b.sameAppearance(a));
    b.setFlag(layerSpec::flagUsedByObjects | layerSpec::flagSelected, true);
    layerSet other;
    layerSpec& c = other.addLayerCopy(40, b);
    c.setFlag(layerSpec::flagUsedByObjects | layerSpec::flagSelected, false);
    EXPECT_TRUE(c.equals(b)) << "bits 5..7 are ignored";
    c.setFlag(layerSpec::flagReference, true);
    EXPECT_FALSE(c.equals(b));
    EXPECT_TRUE(b.setDisplayed(false));
    EXPECT_FALSE(b.setDisplayed(false));
    EXPECT_FALSE(b.sameAppearance(a));
    b.resetAttributes();
    EXPECT_EQ(b.mFlags, layerSpec::defaultFlags);
    EXPECT_EQ(b.getName(), "40");
    b.setColorIndex(4);
    EXPECT_FALSE(b.mColor.rgbDiffers(rgbColor(getStandardPaletteColor(4, false))));
}

TEST(LayerSet, CopyIsDeepAndClearsDefaultNameFlag)
{
    layerSet set;
    set.mName = "Mine";
    set.mOriginalName = "Origin";
    set.mDisplayMode = 3;
    set.find(-4)->mNameFlags = layerSpec::nameIsDefault;
    layerSet copy(set);
    EXPECT_EQ(copy.mName, "Mine");
    EXPECT_EQ(copy.mOriginalName, "Origin");
    EXPECT_EQ(copy.mDisplayMode, 3);
    ASSERT_EQ(copy.size(), set.size());
    EXPECT_NE(copy.find(-4), set.find(-4));
    EXPECT_EQ(copy.find(-4)->getSet(), &copy);
    EXPECT_EQ(copy.find(-4)->mNameFlags, 0);
    copy.find(-4)->mLineWeight = 9;
    EXPECT_EQ(set.find(-4)->mLineWeight, 1);
}

TEST(LayerSet, NamedLayersAndReferenceSets)
{
    layerSet plain;
    layerSpec& added = plain.addNamedLayer(40, "Decks", 3);
    EXPECT_EQ(added.getName(), "Decks");
    EXPECT_EQ(added.mLineWeight, 3);
    EXPECT_EQ(added.mFlags, 0);
    EXPECT_EQ(plain.addNamedLayer(41, "", 1).getName(), "41");
    EXPECT_EQ(plain.userLayerCount(), 33 + 2);

    layerSet reference;
    reference.mName = "my reFERence layers";
    EXPECT_TRUE(reference.isReferenceSet());
    layerSpec& red = reference.addNamedLayer(40, "Decks", 5);
    EXPECT_FALSE(red.mColor.rgbDiffers(rgbColor(255, 0, 0)));
    EXPECT_TRUE(red.isLocked());
    EXPECT_EQ(red.mLineWeight, 1);
    EXPECT_FALSE(plain.isReferenceSet());
}

TEST(LayerSet, MakeNamesUniqueRenamesLaterDuplicates)
{
    layerSet set;
    set.addNamedLayer(40, "Walls", 1);
    set.addNamedLayer(41, "walls", 1);
    set.addNamedLayer(42, "Walls", 1);
    set.addNamedLayer(43, "Layer7", 1);
    set.addNamedLayer(44, "Layer7", 1);
    set.makeNamesUnique();
    EXPECT_EQ(set.find(40)->getName(), "Walls");
    EXPECT_EQ(set.find(41)->getName(), "walls2");
    EXPECT_EQ(set.find(42)->getName(), "Walls3");
    EXPECT_EQ(set.find(44)->getName(), "Layer8");
}

TEST(LayerSet, DisplayMaskLineStylesAndMissingLayers)
{
    layerSet set;
    set.setBuiltinDisplayMask(0x00000005u);
    EXPECT_TRUE(set.find(-1)->rawDisplayed());
    EXPECT_FALSE(set.find(-2)->rawDisplayed());
    EXPECT_TRUE(set.find(-3)->rawDisplayed());
    EXPECT_TRUE(set.find(-33)->rawDisplayed()) << "ids -33 .. -64 reuse bits 0 .. 31";
    EXPECT_TRUE(set.find(-35)->rawDisplayed());
    EXPECT_FALSE(set.find(-34)->rawDisplayed());

    set.find(8)->mLineStyle = 3;
    set.find(10)->mLineStyle = 1;
    set.clampLineStyles(2);
    EXPECT_EQ(set.find(8)->mLineStyle, 0);
    EXPECT_EQ(set.find(10)->mLineStyle, 1);

    layerSet other;
    other.addNamedLayer(50, "Extra", 2);
    set.addMissingLayers(other);
    ASSERT_TRUE(set.hasLayer(50));
    EXPECT_EQ(set.find(50)->getName(), "Extra");
    EXPECT_EQ(set.find(50)->mLineWeight, 2);
}

// ---- the records --------------------------------------------------------------------------

TEST(LayerSetRecord, RoundTripsAtTheCurrentVersion)
{
    layerSet set;
    set.mName = "Working Set";
    layerSpec& user = set.addNamedLayer(57, "Survey", 4);
    user.mColor = rgbColor(10, 20, 30);
    user.mLineStyle = 2;
    user.set3D(true);
    user.setFlag(layerSpec::flagDisplay | layerSpec::flagLock | layerSpec::flagMaterials |
                     layerSpec::flagUsedByObjects | layerSpec::flagUsedByOwner | layerSpec::flagSelected,
                 true);
    set.find(-4)->setDisplayed(false);
    set.find(12)->mName = "Renamed";

    memoryBufferIOStream stream(baseIOStream::currentVersion);
    set.write(stream);
    stream.seek(0);
    layerSet back;
    back.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(back.mName, "Working Set");
    EXPECT_EQ(back.mOriginalName, "Working Set");
    ASSERT_EQ(back.size(), set.size());
    for (const auto& entry : set.layers()) {
        SCOPED_TRACE(entry.first);
        const layerSpec* read = back.find(entry.first);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->equals(*entry.second));
        // The 3D and reference bits are not stored any more; the rest are.
        EXPECT_EQ(read->mFlags & 0xED, entry.second->mFlags & 0xED);
    }
}

namespace
{
struct OldLayer
{
    uint8_t d = 0x01;
    uint8_t b = 0;
    uint8_t colorIndex = 3;
    uint16_t weight = 1;
    uint16_t style = 0;
    std::string name = "Name";
    rgbColor color{1, 2, 3};
};

// One layer record as a file of the given version stored it.
void writeOldLayer(baseIOStream& s, const OldLayer& layer)
{
    const int32_t v = s.getVersion();
    s.write1(layer.d);
    if (v < 970)
        s.write1(0).write1(0).write1(0);
    if (v >= 978)
        s.write1(layer.b);
    if (v < 332)
        s.write1(layer.colorIndex);
    if (v < 900)
        s.write1(static_cast<uint8_t>(layer.weight));
    else
        s.writeValue<uint16_t>(layer.weight);
    if (v < 900)
        s.write1(static_cast<uint8_t>(layer.style));
    else
        s.writeValue<uint16_t>(layer.style);
    if (v < 900)
        s.write1(0).write1(0).write1(0);
    if (v < 306)
        s.write1(0).write1(0);
    else
        s.writeString(layer.name);
    if (v < 300)
        s.write4(0);
    s.write1(layer.color.red).write1(layer.color.green).write1(layer.color.blue);
    if (v < 1028)
        s.write1(0);
}

layerSpec& readOld(layerSet& set, int32_t id, int32_t version, const OldLayer& layer, uint8_t startFlags)
{
    memoryBufferIOStream stream(version);
    writeOldLayer(stream, layer);
    stream.seek(0);
    if (!set.hasLayer(id))
        set.addNamedLayer(id, "", 1);
    layerSpec& spec = *set.find(id);
    spec.mFlags = startFlags;
    spec.read(stream);
    EXPECT_EQ(stream.tell(), stream.size()) << "version " << version;
    return spec;
}
} // namespace

TEST(LayerRecord, OldVersionsReadAsStored)
{
    struct Case
    {
        int32_t version;
        OldLayer layer;
        uint8_t startFlags;
        uint8_t flags;
        uint16_t weight;
        uint16_t style;
    };
    auto make = [](uint8_t d, uint8_t b, uint16_t weight, uint16_t style) {
        OldLayer layer;
        layer.d = d;
        layer.b = b;
        layer.weight = weight;
        layer.style = style;
        return layer;
    };
    const Case cases[] = {
        // weight 0xFFFF is 1 in any version; weight 0 is 1 only before 1031
        {1537, make(0x01, 0x01, 0xFFFF, 2), 0x00, 0x05, 1, 2},
        {1030, make(0x01, 0x03, 0, 2), 0x00, 0x07, 1, 2},
        {1031, make(0x01, 0x03, 0, 2), 0x00, 0x07, 0, 2},
        // 1260: the second byte holds 3D and materials; 1300 only materials
        {1260, make(0x00, 0x01, 1, 0), 0x04, 0x02, 1, 0},
        {1300, make(0x00, 0x00, 1, 0), 0x02, 0x02, 1, 0},
        // the flag byte: lock, used-by-owner, used-by-objects, selected;
        // bit 3 is the reference bit below 1248 only
        {1247, make(0x6F, 0x01, 1, 0), 0x00, 0xF9 | 0x02 | 0x20, 1, 0},
        {1248, make(0x6F, 0x00, 1, 0), 0x10, 0xF9 & ~0x06, 1, 0},
        // style 255 below 1031 is "no style" until clamped
        {1000, make(0x01, 0x02, 3, 255), 0x00, 0x05, 3, 0xFFFF},
        // before 978 no second byte: 3D and materials keep their values
        {975, make(0x01, 0xEE, 2, 1), 0x06, 0x07, 2, 1},
        // one-byte weight and style before 900
        {899, make(0x01, 0, 0, 255), 0x00, 0x01, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        layerSet set;
        const layerSpec& spec = readOld(set, 40, c.version, c.layer, c.startFlags);
        EXPECT_EQ(static_cast<int>(spec.mFlags), static_cast<int>(c.flags));
        EXPECT_EQ(spec.mLineWeight, c.weight);
        EXPECT_EQ(spec.mLineStyle, c.style);
        EXPECT_FALSE(spec.mColor.rgbDiffers(rgbColor(1, 2, 3)));
    }
}

TEST(LayerRecord, VeryOldRecordsTakeThePaletteColourAndNoName)
{
    layerSet set;
    OldLayer layer;
    layer.colorIndex = 4;
    set.addNamedLayer(40, "Before", 1);
    const std::string before = set.find(40)->getName();
    const layerSpec& spec = readOld(set, 40, 299, layer, 0);
    EXPECT_FALSE(spec.mColor.rgbDiffers(rgbColor(getStandardPaletteColor(4, false))));
    EXPECT_EQ(spec.getName(), before) << "records before 306 carry no name";
}

TEST(LayerRecord, LegacyNamesWithPrependedNumbers)
{
    ScopedIntPref prepend(159, 1);
    ScopedIntPref reset(160, 0);
    layerSet set;
    set.addNamedLayer(45, "", 1);
    OldLayer layer;
    layer.name = "  Walls";
    EXPECT_EQ(readOld(set, 45, 974, layer, 0).getName(), "045 Walls");
    layer.name = "";
    layerSpec& spec = readOld(set, 45, 974, layer, 0);
    EXPECT_EQ(spec.getName(), "045");
    EXPECT_EQ(spec.mNameFlags & layerSpec::nameIsDefault, layerSpec::nameIsDefault);
    layer.name = "Kept as is";
    EXPECT_EQ(readOld(set, 45, 975, layer, 0).getName(), "Kept as is");
    layer.name = "Framing";
    EXPECT_EQ(readOld(set, 3, 974, layer, 0).getName(), "003 Framing");
}

TEST(LayerRecord, LegacyNamesResetForBuiltinIds)
{
    ScopedIntPref prepend(159, 0);
    ScopedIntPref reset(160, 1);
    layerSet set;
    OldLayer layer;
    layer.name = "Old Title";
    layerSpec& builtin = readOld(set, -4, 900, layer, 0);
    EXPECT_EQ(builtin.getName(), "Text");
    EXPECT_EQ(builtin.mNameFlags & layerSpec::nameIsDefault, layerSpec::nameIsDefault);
    EXPECT_EQ(readOld(set, 40, 900, layer, 0).getName(), "Old Title");
}

TEST(LayerSetRecord, Pre971RecordsAndTheirBounds)
{
    ScopedIntPref reset(160, 0);
    // Version 965: 4-byte counts, then the built-in records and the records
    // of layers 0 .. U-1, ids implied by their position.
    memoryBufferIOStream stream(965);
    stream.writeString("Old Set");
    stream.write4(2);   // legacy built-in count
    stream.write4(1);   // user layer count
    OldLayer layer;
    layer.d = 0x00;
    layer.name = "first";
    writeOldLayer(stream, layer);
    layer.name = "second";
    writeOldLayer(stream, layer);
    layer.name = "cad";
    writeOldLayer(stream, layer);
    stream.seek(0);
    layerSet set;
    set.read(stream);
    EXPECT_EQ(set.mName, "Old Set");
    EXPECT_EQ(set.mLegacyBuiltinCount, 2);
    EXPECT_EQ(set.find(-1)->getName(), "first");
    EXPECT_FALSE(set.find(-1)->rawDisplayed());
    EXPECT_EQ(set.find(-2)->getName(), "second");
    EXPECT_EQ(set.find(0)->getName(), "cad");
    EXPECT_TRUE(set.hasLayer(199)) << "default user layers up to id 199";
    EXPECT_FALSE(set.hasLayer(200));
    EXPECT_TRUE(set.find(0)->hasFlag(layerSpec::flagSelected)) << "the selected-bit step ran";

    memoryBufferIOStream bad(965);
    bad.writeString("Too many");
    bad.write4(85);
    bad.write4(0);
    bad.seek(0);
    layerSet other;
    try {
        other.read(bad);
        FAIL() << "a built-in count above 84 is a bad record";
    } catch (baseIOStream::exception code) {
        EXPECT_EQ(code, baseIOStream::badData);
    }

    memoryBufferIOStream huge(1537);
    huge.writeString("Huge");
    huge.write4(0x7FFFFFFF);
    huge.seek(0);
    try {
        other.read(huge);
        FAIL() << "a count beyond the data is refused";
    } catch (baseIOStream::exception code) {
        EXPECT_EQ(code, baseIOStream::badData);
    }
}

TEST(LayerSetDefaults, NamesByKindAndRecord)
{
    const layerSetDefaults defaults;
    EXPECT_EQ(defaults.nameForKind(1), "Aerial View Set");
    EXPECT_EQ(defaults.nameForKind(3), "");
    EXPECT_EQ(defaults.nameForKind(6), "Reference Display Set");
    EXPECT_EQ(defaults.nameForKind(10), "Print Model Set");
    EXPECT_EQ(defaults.nameForKind(11), "All On Set");
    EXPECT_EQ(defaults.nameForKind(12), "All Off Set");
    EXPECT_EQ(defaults.nameForKind(13), "");
    EXPECT_EQ(defaults.nameForKind(0), "");
    EXPECT_EQ(layerSetDefaults(true).nameForKind(1), "");
    EXPECT_EQ(standardLayerSetName(3), "CAD Detail Set");

    layerSetDefaults changed(true);
    for (int i = 0; i < layerSetDefaults::kCount; ++i)
        changed.mNames[i] = "n" + std::to_string(i);
    memoryBufferIOStream stream;
    changed.write(stream);
    stream.seek(0);
    std::string first;
    std::string second;
    stream.readString(first);
    stream.readString(second);
    EXPECT_EQ(first, "n0");
    EXPECT_EQ(second, "n5") << "the record's order is 0, 5, 4, 6, 2, 1, 3, 8, 7, 9";
    stream.seek(0);
    layerSetDefaults back(true);
    back.read(stream);
    for (int i = 0; i < layerSetDefaults::kCount; ++i)
        EXPECT_EQ(back.mNames[i], changed.mNames[i]);
}

// ---- standard sets --------------------------------------------------------------------------

TEST(LayerStandardSets, AllOffThenAllOn)
{
    layerSet set;
    set.shapeForKind(12, false);
    for (const auto& entry : set.layers()) {
        EXPECT_FALSE(entry.second->rawDisplayed());
        EXPECT_FALSE(entry.second->hasFlag(layerSpec::flagMaterials));
    }
    set.shapeForKind(11, false);
    for (const auto& entry : set.layers()) {
        EXPECT_TRUE(entry.second->rawDisplayed());
        EXPECT_TRUE(entry.second->hasFlag(layerSpec::flagMaterials));
    }
}

TEST(LayerStandardSets, ReferenceDisplayWithoutAndWithDerive)
{
    layerSet set;
    set.shapeForKind(6, false);
    const std::set<int32_t> shown = {-65, -28, -25, -24, -23, -18, -5, 16, 18};
    for (const auto& entry : set.layers()) {
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(entry.second->rawDisplayed(), shown.count(entry.first) != 0);
        EXPECT_TRUE(entry.second->isLocked());
        EXPECT_FALSE(entry.second->mColor.rgbDiffers(rgbColor(255, 0, 0)));
        EXPECT_FALSE(entry.second->hasFlag(layerSpec::flagMaterials));
    }
    layerSet derived;
    derived.find(-4)->setFlag(layerSpec::flagReference, true);
    derived.shapeForKind(6, true);
    EXPECT_TRUE(derived.find(-4)->rawDisplayed());
    EXPECT_FALSE(derived.find(-23)->rawDisplayed());
    EXPECT_TRUE(derived.find(16)->rawDisplayed()) << "16 carries the reference bit by default";
}

TEST(LayerStandardSets, ViewFootprintFramingAndDetailSets)
{
    layerSet camera;
    camera.find(-10)->set3D(false);
    camera.shapeForKind(2, true);
    EXPECT_FALSE(camera.find(-10)->rawDisplayed());
    EXPECT_FALSE(camera.find(-10)->mColor.rgbDiffers(rgbColor(0, 0, 0)));
    EXPECT_TRUE(camera.find(1)->rawDisplayed() == camera.find(1)->is3D());

    layerSet section;
    section.find(-4)->set3D(false);
    section.find(-5)->set3D(false);
    section.shapeForKind(7, true);
    EXPECT_TRUE(section.find(-4)->rawDisplayed()) << "-4 stays as it is";
    EXPECT_FALSE(section.find(-4)->mColor.rgbDiffers(rgbColor(0, 64, 128)));
    EXPECT_FALSE(section.find(-5)->rawDisplayed());
    EXPECT_FALSE(section.find(-5)->mColor.rgbDiffers(rgbColor(0, 0, 0)));

    layerSet footprint;
    footprint.shapeForKind(4, false);
    EXPECT_TRUE(footprint.find(-23)->rawDisplayed());
    EXPECT_TRUE(footprint.find(30)->rawDisplayed());
    EXPECT_FALSE(footprint.find(-4)->rawDisplayed());

    layerSet framing;
    framing.addNamedLayer(40, "", 1).setDisplayed(true);
    framing.find(-27)->setDisplayed(false);
    framing.shapeForKind(5, false);
    EXPECT_TRUE(framing.find(1)->rawDisplayed());
    EXPECT_TRUE(framing.find(-61)->rawDisplayed());
    EXPECT_FALSE(framing.find(-27)->rawDisplayed()) << "-27 unchanged";
    EXPECT_TRUE(framing.find(0)->rawDisplayed()) << "0 unchanged";
    EXPECT_FALSE(framing.find(-4)->rawDisplayed());
    EXPECT_TRUE(framing.find(40)->rawDisplayed()) << "user layers keep their display";

    layerSet wall;
    wall.shapeForKind(8, false);
    EXPECT_EQ(wall.find(5)->getName(), "Wall polyline");
    EXPECT_TRUE(wall.find(5)->isLocked());
    EXPECT_TRUE(wall.find(4)->rawDisplayed());

    layerSet truss;
    truss.shapeForKind(9, false);
    EXPECT_EQ(truss.find(8)->getName(), "Truss polyline");
    EXPECT_EQ(truss.find(6)->getName(), "Truss labels");
    EXPECT_FALSE(truss.find(8)->rawDisplayed());
    EXPECT_TRUE(truss.find(5)->isLocked());

    layerSet aerial;
    aerial.shapeForKind(1, false);
    EXPECT_FALSE(aerial.find(-20)->rawDisplayed());
    EXPECT_TRUE(aerial.find(-23)->rawDisplayed());
    EXPECT_TRUE(aerial.find(-5)->rawDisplayed());
    EXPECT_TRUE(aerial.find(-5)->isLocked());

    layerSet print;
    print.find(-42)->setDisplayed(false);
    print.shapeForKind(10, false);
    EXPECT_TRUE(print.find(-42)->rawDisplayed());
}
