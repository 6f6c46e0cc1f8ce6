#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/PrefTestSupport.h"
#include "app/ResourceStrings.h"
#include "error/NotBuilt.h"
#include "Text/fontObj.h"
#include "objectmodel/baseIOStream.h"
#include "platform/ShellFolders.h"

using qvtest::le32;
using qvtest::wordAt;
using Kind = PrefMgr::Kind;
using platform::RegistryType;

namespace
{
const char* const kExpectedNames[PrefMgr::kCount] = {
    "Version", // 0
    "StatusWindow", // 1
    "Text Font", // 2
    "Dimension Font", // 3
    "Materials Font", // 4
    "Autosave", // 5
    "Metric", // 6
    "Window Placement Flags", // 7
    "Background Color", // 8
    "Float Error", // 9
    "Display Help Id", // 10
    "Print Overlap", // 11
    "File Locking", // 12
    "Library Browser", // 13
    "Library Search", // 14
    "Material List Grid Type", // 15
    "Line Format", // 16
    "Line Number Height", // 17
    "Material Report Column Info", // 18
    "Material Categories", // 19
    "Master Report Column Info", // 20
    "Master Categories", // 21
    "Master Path", // 22
    "Mode", // 23
    "Poly Edit", // 24
    "Cad New Line Polar", // 25
    "Cad New Point Polar", // 26
    "Cad Move Point Polar", // 27
    "Cad Snap Dist", // 28
    "Cad Snap History", // 29
    "Cad Snap Indicator Size", // 30
    "Cad Snap Indicator Color", // 31
    "Cad Snap Extension Color", // 32
    "Cad Snap to End Points", // 33
    "Cad Snap to Mid Points", // 34
    "Cad Snap to Center", // 35
    "Cad Snap to Quadrant", // 36
    "Cad Shap to Object", // 37
    "Cad Snap to Tangents", // 38
    "Cad Snap to Perpendicular", // 39
    "Cad Snap to Points", // 40
    "Cad Snap to Intersections", // 41
    "Cad Snap to Orthogonal", // 42
    "Cad Restricted", // 43
    "Cad State", // 44
    "Cad Rotate Pt", // 45
    "Cad Grid", // 46
    "Cad Concentric Jump", // 47
    "Cad Rotate Jump", // 48
    "Cad Snap Distance", // 49
    "Cad Snap Percent", // 50
    "Cad Layout OC", // 51
    "Truss Layout OC", // 52
    "Use Contextual Menus", // 53
    "Contextual Menu Flags", // 54
    "Temp Path", // 55
    "Library Path", // 56
    "Core Library Path", // 57
    "Pattern Path", // 58
    "Backdrop Path", // 59
    "Texture Path", // 60
    "Image Path", // 61
    "Components Report Column Info", // 62
    "Thick Lines", // 63
    "Callout Rotation", // 64
    "Text Rotation", // 65
    "Dimension Rotation", // 66
    "dLatitude", // 67
    "dLongitude", // 68
    "Time Zone", // 69
    "File Menu Count", // 70
    "Layers Ruler", // 71
    "Cad Block Fill", // 72
    "Cad Block By Layer", // 73
    "Render Preview", // 74
    "Render Final", // 75
    "Material Query", // 76
    "Moving Color", // 77
    "Show Living Area", // 78
    "Lock Toolbars", // 79
    "Heap Flags 2", // 80
    "Undo Levels", // 81
    "Advanced Splines", // 82
    "View Panel X Surfs", // 83
    "Render XOR Pen", // 84
    "Use Symbol Wizard", // 85
    "DWG Export Directory", // 86
    "DWG Import Directory", // 87
    "Double Buffer 2D", // 88
    "Double Buffer 3D", // 89
    "Line Endcap Length", // 90
    "Min Text Filter", // 91
    "Max Text Filter", // 92
    "Cross Hair On", // 93
    "Cross Hair Size", // 94
    "Cross Hair Color", // 95
    "Cross Hair Aperture Size", // 96
    "Wall Edit Mode", // 97
    "Image Import Directory", // 98
    "Image Export Directory", // 99
    "Pattern Import Directory", // 100
    "Layer Set Import Directory", // 101
    "Plan Open Directory", // 102
    "Plan Save Directory", // 103
    "VRML Export Directory", // 104
    "Materials List Export Directory", // 105
    "Movie Export Directory", // 106
    "Movie Import Directory", // 107
    "Material Definition Export Directory", // 108
    "Material Definition Import Directory", // 109
    "Layout Save Directory", // 110
    "Layout Open Directory", // 111
    "Master List Export Directory", // 112
    "Master List Import Directory", // 113
    "Wall Layer Export Directory", // 114
    "Wall Layer Import Directory", // 115
    "Show Coordinates", // 116
    "Terrain Import Directory", // 117
    "GPS Import Directory", // 118
    "Grid Even Line Color", // 119
    "Grid Odd Line Color", // 120
    "Print in Color", // 121
    "Plan Export Directory", // 122
    "Merge Lines On Layouts", // 123
    "Snap To Cad Point On Layout Send", // 124
    "Default Plan Template", // 125
    "Default Layout Template", // 126
    "Use Last Open Directory", // 127
    "Metric Template File", // 128
    "Metric Layout Template", // 129
    "Undo Path", // 130
    "Last Plan Database", // 131
    "Library Browser Attributes", // 132
    "Select Handle Size", // 133
    "View Panel Y Surfs", // 134
    "Show Draw Time", // 135
    "V8 Compatible Text Enter", // 136
    "Automatic Ceiling Hole", // 137
    "Handle Fill Color", // 138
    "Library Window Docking", // 139
    "Texture Import Directory", // 140
    "Backdrop Import Directory", // 141
    "Undo Delay", // 142
    "Backup Frequency", // 143
    "Max Backup Files", // 144
    "Show Menu Item Icons", // 145
    "User Settings Folder", // 146
    "Plan Printer Setup", // 147
    "Plan Sheet Setup", // 148
    "Layout Printer Setup", // 149
    "Layout Sheet Setup", // 150
    "Enable Thumbnails", // 151
    "Large Thumbnails", // 152
    "Register File Extensions", // 153
    "Reverse opening indicators", // 154
    "Time Tracker Timeout Display", // 155
    "Spell Check Lexicon Path", // 156
    "Use Bitmap Draw Cache", // 157
    "Legacy Purge Unused Layers", // 158
    "Legacy Prepend Layer Numbers", // 159
    "Legacy Reset Layer Names", // 160
    "Always Display Images In Color", // 161
    "Already Asked to Check for Updates", // 162
    "Minimum Display Line Weight", // 163
    "Edit Handle Clickable Tolerance", // 164
    "Import Hatch Entities from DWG", // 165
    "Modify Name In All Layer Sets", // 166
    "Detailed Memory Profiling", // 167
    "CrossHairs in perspective views", // 168
    "Object Snapping Enabled", // 169
    "Stair Edit Independent of Connected Stairs", // 170
    "Layout Copy Layer Set", // 171
    "Show Layout on Send", // 172
    "Suppress Find File Prompt Dialog", // 173
    "Suppress Application Testing Title", // 174
    "Suppress File Searches", // 175
    "Default Designer Information", // 176
    "Use New Convex Polygon Functionality", // 177
    "Use Old Polyline Boolean Operations", // 178
    "Layout Use Edge Attributes", // 179
    "Layout Use Pattern Attributes", // 180
    "Layout Edge Line Weight", // 181
    "Layout Pattern Line Weight", // 182
    "Camera Arrow Mode", // 183
    "Check 3D Faces", // 184
    "Selection Highlight Color", // 185
    "Drop Down Toolbars", // 186
    "New File on Startup", // 187
    "Output Wall geometry", // 188
    "Draw Wall geometry", // 189
    "Output Wall 3D status", // 190
    "Check Wall 3D", // 191
    "Polygon Info for Decks", // 192
    "Snap Objects On Paste", // 193
    "Check for Updates Frequency", // 194
    "Last Check for Updates Date", // 195
    "Last Check for Upgrades Date", // 196
    "Select Room Before Wall", // 197
    "Marquee Select Type", // 198
    "Use Layout Line Scaling", // 199
    "Display Internal Errors", // 200
    "Bumping On", // 201
    "Bump Distance", // 202
    "Arc Creation Mode", // 203
    "Orthogonal Movement Mode", // 204
    "Debugging Behaviors", // 205
    "Start and End Line Indicators 2", // 206
    "Print to Scale", // 207
    "Draw during message", // 208
    "Multiple Copy intervals", // 209
    "OpenGL Vector View", // 210
    "Zoom by modifying the field of view in perspective views.", // 211
    "Use render view in library browser preview pane", // 212
    "Color Off is Grayscale", // 213
    "Overlay Transparency", // 214
    "New Roof 3D 2", // 215
    "AllowMultipleLaunch", // 216
    "Walls Only Snap On Allowed Angles", // 217
    "Use BSP for 3D Sorting", // 218
    "Use Panels For BSP", // 219
    "Use Space Partitioning", // 220
    "Use Wire Frame", // 221
    "DXF DWG Export", // 222
    "Prompt to Auto Convert .qlb Files", // 223
    "Text editor zoom percentage", // 224
    "Show wall ends", // 225
    "Rich text accuracy enhancements", // 226
    "Auto-Choose Filter", // 227
    "Mouse Click Tolerance", // 228
    "Use XOR Edit Feedback", // 229
    "Synchronize Cross Hair and Cursor", // 230
    "Print Page Scale", // 231
};

const std::set<int> kBoolTrue = {1,   33,  34,  35,  36,  37,  40,  41,  43,  63,  88,  89,  116, 157, 161,
                                 169, 184, 186, 193, 201, 208, 210, 212, 215, 217, 219, 220, 223, 227, 230};
const std::set<int> kBoolFalse = {9,   24,  25,  26,  27,  38,  39,  42,  82,  97,  135, 174,
                                  178, 188, 189, 200, 205, 206, 211, 216, 218, 221, 226, 229};
const std::set<int> kIntZero = {0,   10,  16,  23,  45,  54,  72,  76,  79,  96,  121, 124, 127, 136, 142, 152,
                                154, 159, 162, 163, 164, 165, 168, 170, 173, 175, 187, 190, 191, 194, 198, 225};
// 194: the update check asks the network only when the user turns it on.
const std::set<int> kIntOne = {12,  53,  64,  65,  66,  73,  78,  84,  85,  93,  123, 137, 143, 145, 151,
                               153, 155, 158, 160, 166, 171, 172, 177, 179, 180, 197, 199, 204, 207};
const std::map<int, int32_t> kIntOther = {
    {5, 5},        {11, 2},       {15, 3},        {17, 64},   {19, -1},    {21, -1},     {28, 12},
    {29, 2},       {30, 6},       {31, 0x0000FF}, {32, 0xFF0000}, {44, 261}, {69, 3},    {70, 8},
    {81, 10},      {83, 10000},   {90, 5},        {91, 9729}, {92, 9728},  {94, 100},    {119, 0xFFFFDC},
    {120, 0xDCFFE1}, {132, 0x4004 | 0x8000}, {133, 4}, {134, 2000}, {144, 14}, {181, 18}, {182, 10},
    {183, 7},      {202, 150},    {203, 23431},   {214, 20},  {224, 100},  {228, 6}};

class PrefMgrTest : public qvtest::PrefStoreTest
{
};

int32_t placementWordOf(PrefMgr& store, int word)
{
    return store.placementWord(word);
}

std::vector<uint8_t> recordBytes(PrefMgr& store, int index)
{
    std::span<uint8_t> bytes = store.record(index);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}

// ---- the table ------------------------------------------------------------------

TEST_F(PrefMgrTest, EveryNumberHasItsExactNameAndNamesAreUnique)
{
    std::set<std::string> seen;
    for (int i = 0; i < PrefMgr::kCount; ++i) {
        EXPECT_STREQ(PrefMgr::valueName(i), kExpectedNames[i]) << "preference " << i;
        EXPECT_TRUE(seen.insert(PrefMgr::valueName(i)).second) << "repeated name " << PrefMgr::valueName(i);
    }
    EXPECT_STREQ(PrefMgr::valueName(37), "Cad Shap to Object");
    EXPECT_STREQ(PrefMgr::valueName(211), "Zoom by modifying the field of view in perspective views.");
}

TEST_F(PrefMgrTest, IndexOutsideTheTableThrowsOutOfRange)
{
    for (int index : {-1, 232, 1000}) {
        try {
            PrefMgr::checkIndex(index);
            FAIL() << index << " was accepted";
        }
        catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Out of range.");
        }
        EXPECT_THROW(PrefMgr::getIntPref(index), std::out_of_range);
        EXPECT_THROW(PrefMgr::getBoolPref(index), std::out_of_range);
        EXPECT_THROW(PrefMgr::valueName(index), std::out_of_range);
    }
    EXPECT_EQ(PrefMgr::checkIndex(0), 0);
    EXPECT_EQ(PrefMgr::checkIndex(231), 231);
}

TEST_F(PrefMgrTest, KindsOfTheTableMatchTheDefaultGroups)
{
    for (int i = 0; i < PrefMgr::kCount; ++i) {
        const Kind kind = PrefMgr::kindOf(i);
        if (kind == Kind::boolean) {
            EXPECT_TRUE(kBoolTrue.count(i) || kBoolFalse.count(i) || i == 6 || i == 213) << i;
        }
        if (kind == Kind::integer) {
            EXPECT_TRUE(kIntZero.count(i) || kIntOne.count(i) || kIntOther.count(i) || i == 95) << i;
        }
    }
    EXPECT_EQ(PrefMgr::kindOf(80), Kind::notStored);
    EXPECT_EQ(PrefMgr::kindOf(167), Kind::notStored);
    EXPECT_EQ(PrefMgr::kindOf(231), Kind::shortInt);
    EXPECT_EQ(PrefMgr::recordSize(7), 88u);
    EXPECT_EQ(PrefMgr::recordSize(74), 24u);
    EXPECT_EQ(PrefMgr::recordSize(13), 40u);
}

// ---- defaults ---------------------------------------------------------------------

TEST_F(PrefMgrTest, BeforeALoadEveryValueReadsAsZero)
{
    auto store = freshStore();
    EXPECT_EQ(store->integer(5), 0);
    EXPECT_EQ(store->flag(1), 0);
    EXPECT_EQ(store->shortValue(231), 0);
    EXPECT_EQ(store->real(67), 0.0);
    EXPECT_EQ(store->text(22), nullptr);
    EXPECT_EQ(store->recentFile(0), nullptr);
    EXPECT_FALSE(store->isLoaded());
}

TEST_F(PrefMgrTest, ScalarDefaultsAfterALoadFromAnEmptyStore)
{
    auto store = loadedStore();
    for (int i : kBoolTrue)
        EXPECT_EQ(store->flag(i), 1) << i;
    for (int i : kBoolFalse)
        EXPECT_EQ(store->flag(i), 0) << i;
    for (int i : kIntZero)
        EXPECT_EQ(store->integer(i), 0) << i;
    for (int i : kIntOne)
        EXPECT_EQ(store->integer(i), 1) << i;
    for (auto [i, value] : kIntOther)
        EXPECT_EQ(store->integer(i), value) << i;
    EXPECT_EQ(store->flag(6), PrefMgr::localeUsesMetric() ? 1 : 0);
    EXPECT_EQ(store->flag(213), 0);
    // No display in the tests: the fixed grey of the application workspace.
    EXPECT_EQ(store->integer(95), 0xABABAB);
    EXPECT_EQ(store->shortValue(231), 95);
    EXPECT_EQ(store->real(67), 48.0);
    EXPECT_EQ(store->real(68), 117.0);
    EXPECT_EQ(store->time(195), 0);
    EXPECT_EQ(store->time(196), 0);
    EXPECT_EQ(store->integer(80), 0);
    EXPECT_EQ(store->integer(167), 0);
    ASSERT_EQ(mMetricCalls.size(), 1u);
    EXPECT_EQ(mMetricCalls[0], PrefMgr::localeUsesMetric());
}

TEST_F(PrefMgrTest, TextAndFolderDefaults)
{
    auto store = loadedStore();
    const std::map<int, std::string> fixed = {
        {22, "mmaster.mat"},       {57, "Core Libraries"},  {58, "Patterns"},       {60, "Textures"},
        {125, "Profile.plan"},     {126, "Profile.layout"}, {128, "ProfileM.plan"}, {129, "ProfileM.layout"},
        {56, "Libraries"},         {59, "Backdrops"},       {61, "Images"},         {156, ""}};
    for (const auto& [i, text] : fixed) {
        ASSERT_NE(store->text(i), nullptr) << i;
        EXPECT_EQ(std::string(store->text(i)), text) << i;
    }
    const std::string temp = platform::tempFolder().string() + "/";
    EXPECT_EQ(std::string(store->text(55)), temp);
    EXPECT_EQ(std::string(store->text(130)), temp);
    const std::string documents = platform::documentsFolder().string();
    EXPECT_EQ(std::string(store->text(146)), documents + "/Quorvane 9.0 Data/");
    for (int i : {86, 87, 98, 99, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 117,
                  118, 122, 140, 141})
        EXPECT_EQ(std::string(store->text(i)), documents) << i;
    const std::string program = getInstallFolder().empty() ? findInstallFolder() : getInstallFolder();
    EXPECT_EQ(std::string(store->text(100)), program + "Patterns/");
    EXPECT_EQ(std::string(store->text(131)), PrefMgr::findSamplePlanDatabase());
}

TEST_F(PrefMgrTest, PlacementAndRenderRecordDefaults)
{
    auto store = loadedStore();
    const int32_t placement[22] = {0, 0, 640, 480, 1, 1, 100, 100, 45, 45, 807, 566, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(store->record(7).size(), 88u);
    for (int word = 0; word < 22; ++word)
        EXPECT_EQ(placementWordOf(*store, word), placement[word]) << "word " << word;

    for (int index : {74, 75}) {
        const std::vector<uint8_t> bytes = recordBytes(*store, index);
        ASSERT_EQ(bytes.size(), 24u);
        const bool preview = index == 74;
        float quality = 0;
        std::memcpy(&quality, &bytes[8], 4);
        const std::vector<uint8_t> flags = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
        EXPECT_EQ(flags, (std::vector<uint8_t>{1, 1, 1, 0, 0, 1})) << index;
        EXPECT_EQ(quality, preview ? 60.0f : 24.0f);
        EXPECT_EQ(bytes[12], 1);
        EXPECT_EQ(bytes[13], 1);
        EXPECT_EQ(bytes[14], 0);
        EXPECT_EQ(wordAt(bytes, 16), preview ? 0 : 8);
        EXPECT_EQ(bytes[20], 0);
        EXPECT_EQ(bytes[21], 1);
    }
}

TEST_F(PrefMgrTest, OtherRecordAndColourDefaults)
{
    auto store = loadedStore();
    auto shorts = [&](int index) {
        std::vector<uint8_t> bytes = recordBytes(*store, index);
        std::vector<int16_t> values(bytes.size() / 2);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    };
    auto real = [&](int index) {
        double value = -1;
        std::memcpy(&value, store->record(index).data(), 8);
        return value;
    };
    EXPECT_EQ(shorts(14), (std::vector<int16_t>{100, 50, 50, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shorts(71), (std::vector<int16_t>{250, 40, 40, 40, 40, 40, 40, 80, 80, 40}));
    EXPECT_EQ(shorts(46), (std::vector<int16_t>{16, 1}));
    EXPECT_EQ(shorts(51), (std::vector<int16_t>{384, 600}));
    EXPECT_EQ(shorts(52), (std::vector<int16_t>{384, 600}));
    EXPECT_EQ(real(47), 0.0);
    EXPECT_EQ(real(48), 0.0);
    EXPECT_EQ(real(49), 1.0);
    EXPECT_EQ(real(50), 0.01);
    std::vector<uint8_t> library = recordBytes(*store, 13);
    EXPECT_EQ(wordAt(library, 0), 215);
    EXPECT_TRUE(std::all_of(library.begin() + 4, library.end(), [](uint8_t b) { return b == 0; }));

    auto rgb = [&](int index) {
        const rgbColor& c = store->color(index);
        return std::vector<int>{c.red, c.green, c.blue};
    };
    EXPECT_EQ(rgb(8), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgb(77), (std::vector<int>{96, 96, 96}));
    EXPECT_EQ(rgb(138), (std::vector<int>{224, 224, 224}));
    EXPECT_EQ(rgb(185), (std::vector<int>{224, 224, 224}));
}

// ---- round trips ------------------------------------------------------------------------

TEST_F(PrefMgrTest, EveryKindSurvivesASaveAndTheNextProcessReadsIt)
{
    auto first = loadedStore();
    // Every flag and integer gets a value that is not its default (the ones
    // that a load always resets are left out).
    const std::set<int> reset = {0, 38, 39, 42, 53, 54, 70, 132, 161, 178};
    for (int i = 0; i < PrefMgr::kCount; ++i) {
        if (reset.count(i))
            continue;
        if (PrefMgr::kindOf(i) == Kind::boolean)
            first->flag(i) = first->flag(i) ? 0 : 1;
        else if (PrefMgr::kindOf(i) == Kind::integer)
            first->integer(i) = 1000 + i;
    }
    first->integer(132) = 0x1234;
    first->integer(70) = 3;
    first->shortValue(231) = -5;
    first->real(67) = 12.5;
    first->real(68) = -0.25;
    ASSERT_TRUE(first->setText(22, "my materials.mat"));
    ASSERT_TRUE(first->setText(86, "/home/someone/dwg out"));
    ASSERT_TRUE(first->setText(146, "/home/someone/Quorvane Data/"));
    const std::string cp1252 = "caf\xE9 \"plans\"\\";
    ASSERT_TRUE(first->setText(156, cp1252));
    first->placementWord(PrefMgr::placementLeft) = -20;
    first->placementWord(PrefMgr::placementWidth) = 1234;
    first->placementWord(12) = 77;
    first->record(74)[8] = 0x42;
    std::memcpy(first->record(49).data(), &first->real(67), 8);
    first->color(8) = rgbColor(1, 2, 3);
    first->time(195) = 0x123456789LL;
    first->time(196) = -1;
    ASSERT_TRUE(first->setRecentFile(0, "/plans/a.plan"));
    ASSERT_TRUE(first->setRecentFile(2, "/plans/c.plan"));
    ASSERT_TRUE(first->save());

    auto next = loadedStore();
    for (int i = 0; i < PrefMgr::kCount; ++i) {
        if (reset.count(i))
            continue;
        if (PrefMgr::kindOf(i) == Kind::boolean) {
            EXPECT_EQ(next->flag(i), first->flag(i)) << i;
        } else if (PrefMgr::kindOf(i) == Kind::integer) {
            EXPECT_EQ(next->integer(i), 1000 + i) << i;
        }
    }
    EXPECT_EQ(next->integer(0), 1);
    EXPECT_EQ(next->integer(132), 0x1234 | 0x8000);
    EXPECT_EQ(next->integer(70), 3);
    EXPECT_EQ(next->shortValue(231), -5);
    EXPECT_EQ(next->real(67), 12.5);
    EXPECT_EQ(next->real(68), -0.25);
    EXPECT_STREQ(next->text(22), "my materials.mat");
    EXPECT_STREQ(next->text(86), "/home/someone/dwg out");
    EXPECT_STREQ(next->text(146), "/home/someone/Quorvane Data/");
    EXPECT_EQ(std::string(next->text(156)), cp1252);
    EXPECT_EQ(next->placementWord(PrefMgr::placementLeft), -20);
    EXPECT_EQ(next->placementWord(PrefMgr::placementWidth), 1234);
    EXPECT_EQ(next->placementWord(12), 77);
    EXPECT_EQ(next->record(74)[8], 0x42);
    EXPECT_EQ(recordBytes(*next, 49), recordBytes(*first, 49));
    for (int i : {13, 14, 46, 47, 48, 50, 51, 52, 71, 75})
        EXPECT_EQ(recordBytes(*next, i), recordBytes(*first, i)) << i;
    EXPECT_FALSE(next->color(8).rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_FALSE(next->color(77).rgbDiffers(rgbColor(96, 96, 96)));
    EXPECT_EQ(next->time(195), 0x123456789LL);
    EXPECT_EQ(next->time(196), -1);
    EXPECT_STREQ(next->recentFile(0), "/plans/a.plan");
    EXPECT_EQ(next->recentFile(1), nullptr);
    EXPECT_STREQ(next->recentFile(2), "/plans/c.plan");
}

TEST_F(PrefMgrTest, SavedValuesHaveTheirRegistryForms)
{
    auto store = loadedStore();
    store->shortValue(231) = -5;
    store->flag(9) = 7;
    store->integer(0) = 55;
    store->color(8) = rgbColor(10, 20, 30);
    store->time(195) = 0x0102030405060708LL;
    store->integer(70) = 2;
    ASSERT_TRUE(store->setRecentFile(0, "/a.plan"));
    ASSERT_TRUE(store->save());

    RegistryType type = RegistryType::none;
    EXPECT_EQ(stored("Print Page Scale", &type), (std::vector<uint8_t>{0xFB, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(type, RegistryType::binary);
    EXPECT_EQ(stored("Float Error"), le32(1));
    EXPECT_EQ(stored("Version"), le32(1));
    EXPECT_EQ(stored("dLatitude")->size(), 8u);
    EXPECT_EQ(stored("Window Placement Flags")->size(), 88u);
    EXPECT_EQ(stored("Render Preview")->size(), 24u);
    EXPECT_EQ(stored("Master Path", &type), (std::vector<uint8_t>{'m', 'm', 'a', 's', 't', 'e', 'r', '.', 'm', 'a', 't', 0}));
    EXPECT_EQ(type, RegistryType::text);
    EXPECT_EQ(stored("Background Color"), (std::vector<uint8_t>{0x01, 0x06, 0, 0, 10, 20, 30}));
    EXPECT_EQ(stored("Last Check for Updates Date"),
              (std::vector<uint8_t>{0x01, 0x06, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(stored("File Menu Count"), le32(2));
    EXPECT_EQ(stored("Recent Files 0", &type), (std::vector<uint8_t>{'/', 'a', '.', 'p', 'l', 'a', 'n', 0}));
    EXPECT_EQ(type, RegistryType::binary);
    EXPECT_EQ(stored("Recent Files 1"), (std::vector<uint8_t>{0}));
    EXPECT_FALSE(stored("Recent Files 2"));
    EXPECT_FALSE(stored("Heap Flags 2"));
    EXPECT_FALSE(stored("Detailed Memory Profiling"));
    // The placement record carries the time of the save.
    const std::vector<uint8_t> placement = *stored("Window Placement Flags");
    EXPECT_GT(wordAt(placement, 80), 0);
    EXPECT_EQ(wordAt(placement, 20), 1);
}

TEST_F(PrefMgrTest, ValuesOfOtherProgramsInTheKeyAreKept)
{
    putText("Written By Another Version", "keep me");
    auto store = loadedStore();
    store->integer(5) = 9;
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Written By Another Version"), (std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e', 0}));
    EXPECT_EQ(stored("Autosave"), le32(9));
}

// ---- load rules ----------------------------------------------------------------------------

TEST_F(PrefMgrTest, LoadRulesOfSingleValues)
{
    putInt(19, 65535);
    putInt(21, 65535);
    putInt(53, 0);
    putInt(54, 5);
    for (int i : {38, 39, 42, 178})
        putInt(i, 1);
    putText("Master Path", "");
    putInt(132, 0x0004);
    putInt(231, 0x00010050);
    putInt(9, 7);
    putInt(0, 77);
    auto store = loadedStore();
    EXPECT_EQ(store->integer(19), -1);
    EXPECT_EQ(store->integer(21), -1);
    EXPECT_EQ(store->integer(53), 1);
    EXPECT_EQ(store->integer(54), 0);
    for (int i : {38, 39, 42, 178})
        EXPECT_EQ(store->flag(i), 0) << i;
    EXPECT_STREQ(store->text(22), "mmaster.mat");
    EXPECT_EQ(store->integer(132), 0x8004);
    EXPECT_EQ(store->shortValue(231), 80);
    EXPECT_EQ(store->flag(9), 1);
    EXPECT_EQ(store->integer(0), 77);

    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Print Page Scale"), le32(80));
    EXPECT_EQ(stored("Version"), le32(1));
}

TEST_F(PrefMgrTest, ShorterBinaryValuesOverlayTheDefaultAndLongerOnesAreIgnored)
{
    putBinary("Autosave", {7});
    putBinary("Undo Levels", {1, 2, 3, 4, 5, 6, 7, 8});
    putBinary("Cad Grid", {0x20});
    auto store = loadedStore();
    EXPECT_EQ(store->integer(5), 7);
    EXPECT_EQ(store->integer(81), 10);
    EXPECT_EQ(recordBytes(*store, 46), (std::vector<uint8_t>{0x20, 0, 1, 0}));
    EXPECT_EQ(store->traceCount(PrefMgr::kTraceSizeMismatch), 3);
    EXPECT_EQ(store->traceCount(PrefMgr::kTraceNoKey), 0);
}

TEST_F(PrefMgrTest, AlwaysDisplayImagesInColorDecidesTheGrayscaleDefault)
{
    struct Case
    {
        std::optional<int32_t> stored161;
        uint8_t expect161;
        uint8_t expect213;
    };
    const Case cases[] = {{std::nullopt, 1, 0}, {-1, 1, 0}, {0, 0, 0}, {5, 1, 1}};
    for (const Case& c : cases) {
        std::filesystem::remove(mFile);
        if (c.stored161)
            putInt(161, *c.stored161);
        auto store = loadedStore();
        EXPECT_EQ(store->flag(161), c.expect161) << (c.stored161 ? *c.stored161 : 999);
        EXPECT_EQ(store->flag(213), c.expect213) << (c.stored161 ? *c.stored161 : 999);
    }
    // A stored #213 wins over the default.
    std::filesystem::remove(mFile);
    putInt(161, 5);
    putInt(213, 0);
    EXPECT_EQ(loadedStore()->flag(213), 0);
}

TEST_F(PrefMgrTest, RecentFilesFollowTheFileMenuCount)
{
    putInt(70, 5);
    for (int i : {0, 1, 3, 4})
        putBinary("Recent Files " + std::to_string(i),
                  {'/', static_cast<uint8_t>('a' + i), '.', 'p', 'l', 'a', 'n', 0});
    putBinary("Recent Files 5", {'/', 'x', 0});
    auto store = loadedStore();
    EXPECT_EQ(store->integer(70), 5);
    EXPECT_STREQ(store->recentFile(0), "/a.plan");
    EXPECT_STREQ(store->recentFile(1), "/b.plan");
    EXPECT_EQ(store->recentFile(2), nullptr);
    EXPECT_STREQ(store->recentFile(3), "/d.plan");
    EXPECT_STREQ(store->recentFile(4), "/e.plan");
    EXPECT_EQ(store->recentFile(5), nullptr);

    // Saving leaves the values at and above the count as they are.
    store->integer(70) = 2;
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Recent Files 4"), (std::vector<uint8_t>{'/', 'e', '.', 'p', 'l', 'a', 'n', 0}));
    EXPECT_EQ(stored("Recent Files 5"), (std::vector<uint8_t>{'/', 'x', 0}));
}

TEST_F(PrefMgrTest, FileMenuCountIsClamped)
{
    putInt(70, 500);
    EXPECT_EQ(loadedStore()->integer(70), 100);

    std::filesystem::remove(mFile);
    putInt(70, -3);
    putBinary("Recent Files 0", {'/', 'a', 0});
    auto store = loadedStore();
    EXPECT_EQ(store->integer(70), 0);
    EXPECT_EQ(store->recentFile(0), nullptr);
}

TEST_F(PrefMgrTest, RecentFileTooLongForItsBufferIsEmpty)
{
    putInt(70, 1);
    std::vector<uint8_t> longPath(600, 'a');
    longPath.push_back(0);
    putBinary("Recent Files 0", longPath);
    auto store = loadedStore();
    EXPECT_EQ(store->recentFile(0), nullptr);
    EXPECT_FALSE(store->setRecentFile(0, std::string(600, 'b')));
    EXPECT_FALSE(store->setRecentFile(100, "/x.plan"));
}

TEST_F(PrefMgrTest, PlacementIsKeptOnTheVirtualScreen)
{
    PrefMgr::links().virtualScreen = [] { return std::optional<PrefScreenRect>(PrefScreenRect{-100, 0, 3000, 1000}); };
    struct Case
    {
        int32_t left, top, width, height, maximized;
        int32_t expectLeft, expectTop, expectWidth, expectHeight, expectMaximized;
    };
    const Case cases[] = {
        {-500, -5, 800, 600, 1, -100, 0, 800, 600, 1},   // left of the screen
        {9000, 10, 800, 600, 0, 9000, 10, 800, 600, 0},  // far to the right: kept
        {0, 0, 5000, 2000, 0, 0, 0, 3000, 1000, 0},      // larger than the screen
        {0, 0, 0, 600, 0x13, 0, 0, -1, 600, 3},          // no width; high bits of word 4
    };
    for (const Case& c : cases) {
        std::filesystem::remove(mFile);
        std::vector<uint8_t> bytes(88, 0);
        const int32_t words[5] = {c.left, c.top, c.width, c.height, c.maximized};
        std::memcpy(bytes.data(), words, sizeof(words));
        putBinary("Window Placement Flags", bytes);
        auto store = loadedStore();
        EXPECT_EQ(store->placementWord(0), c.expectLeft) << c.left;
        EXPECT_EQ(store->placementWord(1), c.expectTop) << c.left;
        EXPECT_EQ(store->placementWord(2), c.expectWidth) << c.left;
        EXPECT_EQ(store->placementWord(3), c.expectHeight) << c.left;
        EXPECT_EQ(store->placementWord(4), c.expectMaximized) << c.left;
    }
}

TEST_F(PrefMgrTest, SaveStampsThePlacementWithTheFrameState)
{
    auto store = loadedStore();
    store->placementWord(4) = 1;
    PrefMgr::links().mainFrameState = [] { return PrefMgr::Links::FrameState::normal; };
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->placementWord(4), 0);
    EXPECT_EQ(store->placementWord(5), 1);

    PrefMgr::links().mainFrameState = [] { return PrefMgr::Links::FrameState::minimized; };
    store->placementWord(4) = 1;
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->placementWord(4), 1);

    // A stored time later than now is kept.
    const int64_t later = 4102444800LL; // 2100
    store->placementWord(20) = static_cast<int32_t>(later & 0xFFFFFFFF);
    store->placementWord(21) = static_cast<int32_t>(later >> 32);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->placementWord(20), static_cast<int32_t>(later & 0xFFFFFFFF));
}

TEST_F(PrefMgrTest, ColourAndTimeStreamVersions)
{
    putStream(8, 1600, {1, 2, 3});           // written by a newer program
    putStream(77, 1537, {9});                // too short for a colour
    putStream(138, 1000, {5, 6, 7, 0});      // old stream: a pad byte follows
    putStream(195, 1343, {1, 0, 0, 0});      // old time: the low half only
    putStream(196, 1537, {1, 0, 0, 0, 2, 0, 0, 0});
    auto store = loadedStore();
    EXPECT_FALSE(store->color(8).rgbDiffers(rgbColor(255, 255, 255)));
    EXPECT_FALSE(store->color(77).rgbDiffers(rgbColor(96, 96, 96)));
    EXPECT_FALSE(store->color(138).rgbDiffers(rgbColor(5, 6, 7)));
    EXPECT_EQ(store->time(195), 1);
    EXPECT_EQ(store->time(196), 0x200000001LL);
}

TEST_F(PrefMgrTest, HeldValuesKeepTheirAddressAcrossLoads)
{
    auto store = freshStore();
    store->load();
    uint8_t* placement = store->record(7).data();
    rgbColor* background = &store->color(8);
    int64_t* checked = &store->time(195);
    putStream(8, 1537, {1, 1, 1});
    store->load();
    EXPECT_EQ(store->record(7).data(), placement);
    EXPECT_EQ(&store->color(8), background);
    EXPECT_EQ(&store->time(195), checked);
    EXPECT_EQ(background->red, 1);
}

TEST_F(PrefMgrTest, LoadedValuesAreHandedToTheirSubsystems)
{
    std::vector<int32_t> snap;
    int16_t cadState = 0;
    bool icons = true;
    int32_t handle = 0, tolerance = 0, arcMode = 0;
    rgbColor background, moving;
    auto& links = PrefMgr::links();
    links.snapSettingsLoaded = [&](const int32_t (&words)[5]) { snap.assign(words, words + 5); };
    links.cadStateLoaded = [&](int16_t state) { cadState = state; };
    links.menuIconsLoaded = [&](bool on) { icons = on; };
    links.handleSizeLoaded = [&](int32_t size) { handle = size; };
    links.clickToleranceLoaded = [&](int32_t value) { tolerance = value; };
    links.arcCreationModeLoaded = [&](int32_t mode) { arcMode = mode; };
    links.backgroundColorLoaded = [&](const rgbColor& c) { background = c; };
    links.movingColorLoaded = [&](const rgbColor& c) { moving = c; };
    putInt(44, 0x00120105);
    putInt(145, 2);
    putInt(6, 0);
    auto store = loadedStore();
    EXPECT_EQ(snap, (std::vector<int32_t>{6, 12, 2, 0x0000FF, 0xFF0000}));
    EXPECT_EQ(cadState, 0x0105);
    EXPECT_EQ(store->integer(44), 0x00120105);
    EXPECT_FALSE(icons);
    EXPECT_EQ(store->integer(145), 2);
    EXPECT_EQ(handle, 4);
    EXPECT_EQ(tolerance, 0);
    EXPECT_EQ(arcMode, 23431);
    EXPECT_FALSE(background.rgbDiffers(rgbColor(255, 255, 255)));
    EXPECT_FALSE(moving.rgbDiffers(rgbColor(96, 96, 96)));
    ASSERT_EQ(mMetricCalls.size(), 1u);
    EXPECT_FALSE(mMetricCalls[0]);
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(PrefMgrTest, TruncatedFileGivesDefaultsForWhatIsLostAndALogLine)
{
    {
        auto store = loadedStore();
        store->integer(5) = 42;
        store->integer(183) = 3;
        store->integer(228) = 9;
        ASSERT_TRUE(store->save());
    }
    std::string content;
    {
        std::ifstream in(mFile, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Cut the file in the middle of the Camera Arrow Mode line, as a crash
    // while writing would (the Autosave line comes before it).
    const size_t cut = content.find("\"Camera Arrow Mode\"=hex:03,00");
    ASSERT_NE(cut, std::string::npos);
    ASSERT_LT(content.find("\"Autosave\""), cut);
    const std::string truncated = content.substr(0, cut + 26);
    {
        std::ofstream out(mFile, std::ios::binary | std::ios::trunc);
        out << truncated;
    }

    auto store = loadedStore();
    EXPECT_EQ(store->integer(5), 42);
    EXPECT_EQ(store->integer(183), 7) << "the cut line gives the default";
    EXPECT_EQ(store->integer(228), 6) << "a value after the cut gives the default";
    EXPECT_EQ(qvtest::countMessages(mHistoryStart, "is damaged"), 1);

    // The damaged file is kept beside it, and not written over by a load.
    std::filesystem::path copy = mFile;
    copy += ".damaged";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), truncated.size());
    EXPECT_EQ(std::filesystem::file_size(mFile), truncated.size());

    // Saving writes a whole file again.
    ASSERT_TRUE(store->save());
    auto repaired = loadedStore();
    EXPECT_EQ(repaired->integer(5), 42);
    EXPECT_EQ(qvtest::countMessages(mHistoryStart, "is damaged"), 1);
}

TEST_F(PrefMgrTest, GarbageFileGivesDefaults)
{
    {
        std::ofstream out(mFile, std::ios::binary);
        std::string noise;
        for (int i = 0; i < 4096; ++i)
            noise += static_cast<char>((i * 7919 + 13) % 256);
        out << noise;
    }
    auto store = loadedStore();
    EXPECT_EQ(store->integer(5), 5);
    EXPECT_EQ(store->flag(1), 1);
    EXPECT_STREQ(store->text(22), "mmaster.mat");
    EXPECT_EQ(qvtest::countMessages(mHistoryStart, "is damaged"), 1);
}

TEST_F(PrefMgrTest, WithoutAKeyEveryValueTakesItsDefaultAndNothingIsStored)
{
    // The registry file's folder cannot be made: a regular file is in the way.
    const std::filesystem::path blocker = mFolder / "not a folder";
    std::ofstream(blocker) << "x";
    PrefMgr store(platform::RegistryHive::create(blocker / "registry.reg"));
    store.load();
    EXPECT_EQ(store.integer(5), 5);
    EXPECT_EQ(store.flag(1), 1);
    EXPECT_STREQ(store.text(22), "mmaster.mat");
    EXPECT_EQ(store.integer(70), 8);
    EXPECT_GT(store.traceCount(PrefMgr::kTraceNoKey), 200);
    EXPECT_FALSE(store.save());
    EXPECT_GT(store.traceCount(PrefMgr::kTraceNoKey), 200);
}

TEST_F(PrefMgrTest, SaveBeforeLoadStoresNothing)
{
    auto store = freshStore();
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(std::filesystem::exists(mFile));
    EXPECT_EQ(qvtest::countMessages(mHistoryStart, "isLoaded()"), 1);
}

TEST_F(PrefMgrTest, TextsThatALoadCouldNotReadBackAreRefused)
{
    auto store = loadedStore();
    EXPECT_FALSE(store->setText(86, std::string(300, 'x'))); // a folder: 260 bytes
    EXPECT_TRUE(store->setText(22, std::string(300, 'x')));  // a text: 512 bytes
    EXPECT_FALSE(store->setText(22, std::string(600, 'x')));
    EXPECT_FALSE(store->setText(5, "not a text preference"));
    // A stored text longer than its buffer loads as the default.
    putText("DWG Export Directory", std::string(400, 'y'));
    EXPECT_EQ(std::string(loadedStore()->text(86)), platform::documentsFolder().string());
}

// ---- flags and cells ---------------------------------------------------------------------------

TEST_F(PrefMgrTest, FlagCellsAreOneByte)
{
    auto store = freshStore();
    EXPECT_EQ(store->cellSize(9), 0u);
    EXPECT_EQ(store->flag(9), 0);
    EXPECT_EQ(store->cellSize(9), 1u);
    store->flag(9) = 1;

    // A flag read through the integer accessor widens without change, and
    // the flag accessor makes it one byte again.
    EXPECT_EQ(store->integer(9), 1);
    EXPECT_EQ(store->cellSize(9), 4u);
    store->integer(9) = 0x100;
    EXPECT_EQ(store->flag(9), 1) << "a set higher byte still means on";
    EXPECT_EQ(store->cellSize(9), 1u);
    store->integer(9) = 0;
    EXPECT_EQ(store->flag(9), 0);
}

TEST_F(PrefMgrTest, FlagAccessToAnIntegerDoesNotCutIt)
{
    auto store = loadedStore();
    store->integer(94) = 0x1234;
    const size_t before = MessagingSystem::instance().history().size();
    uint8_t& cell = store->flag(94);
    EXPECT_EQ(cell, 1);
    cell = 0; // lands in a copy
    EXPECT_EQ(store->integer(94), 0x1234);
    EXPECT_EQ(store->cellSize(94), 4u);
    EXPECT_EQ(qvtest::countMessages(before, "Kind::boolean"), 1);

    store->shortValue(231) = -2;
    EXPECT_EQ(store->integer(231), -2);
    EXPECT_EQ(store->shortValue(231), -2);
    EXPECT_EQ(store->cellSize(231), 2u);
    EXPECT_EQ(store->integer(22), 0) << "a text has no integer form here";
    EXPECT_STREQ(store->text(22), "mmaster.mat");
}

TEST_F(PrefMgrTest, ProcessWideAccessorsUseTheProcessStore)
{
    uint8_t& flag = PrefMgr::getBoolPref(205);
    const uint8_t saved = flag;
    PrefMgr::setBoolPref(205, true);
    EXPECT_EQ(PrefMgr::instance().flag(205), 1);
    EXPECT_EQ(&PrefMgr::getBoolPref(205), &flag);
    PrefMgr::getBoolPref(205) = saved;
    EXPECT_EQ(PrefMgr::instance().cellSize(205), 1u);
}

// ---- object preferences ------------------------------------------------------------------------

TEST_F(PrefMgrTest, ObjectValuesWithoutTheirClassAreKeptUnchanged)
{
    // A sheet record while no sheet class is registered.
    const std::vector<uint8_t> sheet = {0x01, 0x06, 0, 0, 'S', 'h', 'e', 'e', 't', 0, 0x10, 0x20};
    putBinary("Plan Sheet Setup", sheet);
    auto store = loadedStore();
    ASSERT_NE(store->storedObjectBytes(148), nullptr);
    EXPECT_EQ(*store->storedObjectBytes(148), sheet);
    EXPECT_EQ(store->storedObjectBytes(150), nullptr);
    try {
        store->object(148);
        FAIL() << "an object of an unregistered class";
    }
    catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "sheetSetup");
    }
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Plan Sheet Setup"), sheet);
    EXPECT_FALSE(stored("Layout Sheet Setup"));
}

TEST_F(PrefMgrTest, FontsAreReadAndWrittenAsFontRecords)
{
    // Version 1537, the face "Tahoma", bold and italic, character set 0.
    const std::vector<uint8_t> font = {0x01, 0x06, 0, 0, 6, 0, 0, 0, 'T', 'a', 'h', 'o', 'm', 'a', 0, 0x03, 0x00};
    putBinary("Text Font", font);
    auto store = loadedStore();
    const auto* text = static_cast<const fontObj*>(store->object(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFace(), "Tahoma");
    EXPECT_EQ(text->flags(), fontObj::boldFlag | fontObj::italicFlag);
    EXPECT_EQ(text->getCharSet(), 0);
    // A font never stored is the default font.
    const auto* dimension = static_cast<const fontObj*>(store->object(3));
    ASSERT_NE(dimension, nullptr);
    EXPECT_TRUE(dimension->sameFont(fontObj()));
    EXPECT_TRUE(dimension->isLegacyCompatibleSize());
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Text Font"), font);
}

namespace
{
// A stand-in class for the polygon kind: a count and that many bytes.
struct FakePolygon
{
    int32_t kind = 0;
    std::vector<uint8_t> points;
};

PrefMgr::ObjectHandler fakePolygonHandler(int* reads)
{
    PrefMgr::ObjectHandler handler;
    handler.create = [](PrefMgr&, int) { return std::static_pointer_cast<void>(std::make_shared<FakePolygon>(FakePolygon{2, {}})); };
    handler.reset = [](void* object, PrefMgr&, int) { *static_cast<FakePolygon*>(object) = FakePolygon{2, {}}; };
    handler.read = [reads](void* object, baseIOStream& in) {
        auto* polygon = static_cast<FakePolygon*>(object);
        in.read4(polygon->kind);
        int32_t count = 0;
        in.read4(count);
        polygon->points.resize(in.checkCount(count));
        in.readBytes(polygon->points.data(), static_cast<uint32_t>(polygon->points.size()));
        ++*reads;
    };
    handler.write = [](const void* object, baseIOStream& out) {
        const auto* polygon = static_cast<const FakePolygon*>(object);
        out.write4(polygon->kind);
        out.write4(static_cast<int32_t>(polygon->points.size()));
        out.writeBytes(polygon->points.data(), static_cast<uint32_t>(polygon->points.size()));
    };
    return handler;
}

struct HandlerScope
{
    explicit HandlerScope(PrefMgr::ObjectHandler handler)
    {
        PrefMgr::registerObjectHandler(Kind::polygon, std::move(handler));
    }
    ~HandlerScope() { PrefMgr::unregisterObjectHandler(Kind::polygon); }
};
}

TEST_F(PrefMgrTest, RegisteredClassReadsAndWritesItsObject)
{
    putStream(192, 1537, {7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'});
    auto keeper = loadedStore(); // loaded before the class exists
    int reads = 0;
    HandlerScope scope(fakePolygonHandler(&reads));

    auto* kept = static_cast<FakePolygon*>(keeper->object(192));
    EXPECT_EQ(kept->kind, 7) << "made from the value kept for it";
    EXPECT_EQ(kept->points, (std::vector<uint8_t>{'a', 'b', 'c'}));

    auto store = loadedStore();
    auto* polygon = static_cast<FakePolygon*>(store->object(192));
    EXPECT_EQ(polygon->kind, 7);
    polygon->points = {'x', 'y'};
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Polygon Info for Decks"),
              (std::vector<uint8_t>{0x01, 0x06, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'}));
    EXPECT_EQ(static_cast<FakePolygon*>(loadedStore()->object(192))->points, (std::vector<uint8_t>{'x', 'y'}));
}

TEST_F(PrefMgrTest, ObjectOfANewerProgramOrTooLargeLoadsAsDefault)
{
    int reads = 0;
    HandlerScope scope(fakePolygonHandler(&reads));
    putStream(192, 1600, {7, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(static_cast<FakePolygon*>(loadedStore()->object(192))->kind, 2);

    putStream(192, 1537, {7, 0, 0, 0, 200, 0, 0, 0}); // a count past the data
    EXPECT_EQ(static_cast<FakePolygon*>(loadedStore()->object(192))->kind, 2);

    // A form that does not fit in the value's 16300 bytes is not stored; the
    // previous value stays.
    putStream(192, 1537, {9, 0, 0, 0, 0, 0, 0, 0});
    auto store = loadedStore();
    auto* polygon = static_cast<FakePolygon*>(store->object(192));
    EXPECT_EQ(polygon->kind, 9);
    polygon->points.assign(20000, 1);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(stored("Polygon Info for Decks"), (std::vector<uint8_t>{0x01, 0x06, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PrefMgrTest, FontsThatAreNotInstalledAreListedInOneMessage)
{
    // A stand-in font class: its stream form is the face name.
    PrefMgr::ObjectHandler fonts;
    fonts.create = [](PrefMgr&, int) { return std::static_pointer_cast<void>(std::make_shared<std::string>("Sans")); };
    fonts.reset = [](void* object, PrefMgr&, int) { *static_cast<std::string*>(object) = "Sans"; };
    fonts.read = [](void* object, baseIOStream& in) { in.readString(*static_cast<std::string*>(object)); };
    fonts.write = [](const void* object, baseIOStream& out) { out.writeString(*static_cast<const std::string*>(object)); };
    fonts.missingName = [](const void* object) {
        const auto& face = *static_cast<const std::string*>(object);
        return face.rfind("Gone", 0) == 0 ? face : std::string();
    };
    PrefMgr::registerObjectHandler(Kind::font, fonts);
    struct Unregister
    {
        ~Unregister() { PrefMgr::unregisterObjectHandler(Kind::font); }
    } unregister;

    auto form = [](const std::string& face) {
        std::vector<uint8_t> bytes = le32(static_cast<int32_t>(face.size()));
        bytes.insert(bytes.end(), face.begin(), face.end());
        bytes.push_back(0);
        return bytes;
    };
    putStream(2, 1537, form("Gone Text"));
    putStream(3, 1537, form("Gone Dimension"));
    putStream(4, 1537, form("Sans"));
    std::vector<std::pair<std::string, std::string>> shown;
    PrefMgr::links().showMessage = [&](const std::string& caption, const std::string& text) {
        shown.emplace_back(caption, text);
    };
    auto store = loadedStore();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Missing Fonts");
    EXPECT_EQ(shown[0].second, findResString(6574) + "Gone Dimension\nGone Text\n" + findResString(6575));
    EXPECT_EQ(*static_cast<std::string*>(store->object(4)), "Sans");

    std::filesystem::remove(mFile);
    shown.clear();
    loadedStore();
    EXPECT_TRUE(shown.empty());
}
