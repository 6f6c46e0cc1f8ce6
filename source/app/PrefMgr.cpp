#include "app/PrefMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <stdexcept>
#include <system_error>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include "app/AppFolders.h"
#include "app/ResourceStrings.h"
#include "app/regKeyStream.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "Text/fontObj.h"
#include "geometry/DraftUnits.h"
#include "platform/Registry.h"
#include "platform/ShellFolders.h"
#include "utility/StringPool.h"

namespace
{
using Kind = PrefMgr::Kind;

// How a default that is not a constant is found.
enum class Rule : uint8_t
{
    none,
    metricLocale,       // #6: the user's locale measures in metric units
    from161,            // #213: follows the stored value of #161
    appWorkspaceColor,  // #95: the system colour of the application workspace
    tempFolder,         // #55, #130
    resourceString,     // the text of the string id in value
    userSettingsFolder, // #146
    documentsFolder,    // the folder preferences
    patternFolder,      // #100: #58 made absolute against the program folder
    samplePlanDatabase, // #131
};

struct PrefInfo
{
    const char* name;
    Kind kind;
    int32_t value;    // bool, int, short, double (whole numbers), colour 0xRRGGBB; a string id
    const char* text; // text default
    Rule rule;
    uint16_t recordSize;
};

// clang-format off
constexpr PrefInfo kPrefs[PrefMgr::kCount] = {
    /*   0 */ {"Version", Kind::integer, 0, nullptr, Rule::none, 0},
    /*   1 */ {"StatusWindow", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*   2 */ {"Text Font", Kind::font, 0, nullptr, Rule::none, 0},
    /*   3 */ {"Dimension Font", Kind::font, 0, nullptr, Rule::none, 0},
    /*   4 */ {"Materials Font", Kind::font, 0, nullptr, Rule::none, 0},
    /*   5 */ {"Autosave", Kind::integer, 5, nullptr, Rule::none, 0},
    /*   6 */ {"Metric", Kind::boolean, 0, nullptr, Rule::metricLocale, 0},
    /*   7 */ {"Window Placement Flags", Kind::record, 0, nullptr, Rule::none, 88},
    /*   8 */ {"Background Color", Kind::color, 0xFFFFFF, nullptr, Rule::none, 0},
    /*   9 */ {"Float Error", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  10 */ {"Display Help Id", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  11 */ {"Print Overlap", Kind::integer, 2, nullptr, Rule::none, 0},
    /*  12 */ {"File Locking", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  13 */ {"Library Browser", Kind::record, 0, nullptr, Rule::none, 40},
    /*  14 */ {"Library Search", Kind::record, 0, nullptr, Rule::none, 20},
    /*  15 */ {"Material List Grid Type", Kind::integer, 3, nullptr, Rule::none, 0},
    /*  16 */ {"Line Format", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  17 */ {"Line Number Height", Kind::integer, 64, nullptr, Rule::none, 0},
    /*  18 */ {"Material Report Column Info", Kind::columns, 0, nullptr, Rule::none, 0},
    /*  19 */ {"Material Categories", Kind::integer, -1, nullptr, Rule::none, 0},
    /*  20 */ {"Master Report Column Info", Kind::columns, 0, nullptr, Rule::none, 0},
    /*  21 */ {"Master Categories", Kind::integer, -1, nullptr, Rule::none, 0},
    /*  22 */ {"Master Path", Kind::text, 0, "mmaster.mat", Rule::none, 0},
    /*  23 */ {"Mode", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  24 */ {"Poly Edit", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  25 */ {"Cad New Line Polar", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  26 */ {"Cad New Point Polar", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  27 */ {"Cad Move Point Polar", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  28 */ {"Cad Snap Dist", Kind::integer, 12, nullptr, Rule::none, 0},
    /*  29 */ {"Cad Snap History", Kind::integer, 2, nullptr, Rule::none, 0},
    /*  30 */ {"Cad Snap Indicator Size", Kind::integer, 6, nullptr, Rule::none, 0},
    /*  31 */ {"Cad Snap Indicator Color", Kind::integer, 0x0000FF, nullptr, Rule::none, 0},
    /*  32 */ {"Cad Snap Extension Color", Kind::integer, 0xFF0000, nullptr, Rule::none, 0},
    /*  33 */ {"Cad Snap to End Points", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  34 */ {"Cad Snap to Mid Points", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  35 */ {"Cad Snap to Center", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  36 */ {"Cad Snap to Quadrant", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  37 */ {"Cad Shap to Object", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  38 */ {"Cad Snap to Tangents", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  39 */ {"Cad Snap to Perpendicular", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  40 */ {"Cad Snap to Points", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  41 */ {"Cad Snap to Intersections", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  42 */ {"Cad Snap to Orthogonal", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  43 */ {"Cad Restricted", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  44 */ {"Cad State", Kind::integer, 261, nullptr, Rule::none, 0},
    /*  45 */ {"Cad Rotate Pt", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  46 */ {"Cad Grid", Kind::record, 0, nullptr, Rule::none, 4},
    /*  47 */ {"Cad Concentric Jump", Kind::record, 0, nullptr, Rule::none, 8},
    /*  48 */ {"Cad Rotate Jump", Kind::record, 0, nullptr, Rule::none, 8},
    /*  49 */ {"Cad Snap Distance", Kind::record, 0, nullptr, Rule::none, 8},
    /*  50 */ {"Cad Snap Percent", Kind::record, 0, nullptr, Rule::none, 8},
    /*  51 */ {"Cad Layout OC", Kind::record, 0, nullptr, Rule::none, 4},
    /*  52 */ {"Truss Layout OC", Kind::record, 0, nullptr, Rule::none, 4},
    /*  53 */ {"Use Contextual Menus", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  54 */ {"Contextual Menu Flags", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  55 */ {"Temp Path", Kind::text, 0, nullptr, Rule::tempFolder, 0},
    /*  56 */ {"Library Path", Kind::text, 10208, nullptr, Rule::resourceString, 0},
    /*  57 */ {"Core Library Path", Kind::text, 0, "Core Libraries", Rule::none, 0},
    /*  58 */ {"Pattern Path", Kind::text, 0, "Patterns", Rule::none, 0},
    /*  59 */ {"Backdrop Path", Kind::text, 10209, nullptr, Rule::resourceString, 0},
    /*  60 */ {"Texture Path", Kind::text, 0, "Textures", Rule::none, 0},
    /*  61 */ {"Image Path", Kind::text, 10210, nullptr, Rule::resourceString, 0},
    /*  62 */ {"Components Report Column Info", Kind::columns, 0, nullptr, Rule::none, 0},
    /*  63 */ {"Thick Lines", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  64 */ {"Callout Rotation", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  65 */ {"Text Rotation", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  66 */ {"Dimension Rotation", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  67 */ {"dLatitude", Kind::real, 48, nullptr, Rule::none, 0},
    /*  68 */ {"dLongitude", Kind::real, 117, nullptr, Rule::none, 0},
    /*  69 */ {"Time Zone", Kind::integer, 3, nullptr, Rule::none, 0},
    /*  70 */ {"File Menu Count", Kind::integer, 8, nullptr, Rule::none, 0},
    /*  71 */ {"Layers Ruler", Kind::record, 0, nullptr, Rule::none, 20},
    /*  72 */ {"Cad Block Fill", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  73 */ {"Cad Block By Layer", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  74 */ {"Render Preview", Kind::record, 0, nullptr, Rule::none, 24},
    /*  75 */ {"Render Final", Kind::record, 0, nullptr, Rule::none, 24},
    /*  76 */ {"Material Query", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  77 */ {"Moving Color", Kind::color, 0x606060, nullptr, Rule::none, 0},
    /*  78 */ {"Show Living Area", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  79 */ {"Lock Toolbars", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  80 */ {"Heap Flags 2", Kind::notStored, 0, nullptr, Rule::none, 0},
    /*  81 */ {"Undo Levels", Kind::integer, 10, nullptr, Rule::none, 0},
    /*  82 */ {"Advanced Splines", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  83 */ {"View Panel X Surfs", Kind::integer, 10000, nullptr, Rule::none, 0},
    /*  84 */ {"Render XOR Pen", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  85 */ {"Use Symbol Wizard", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  86 */ {"DWG Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /*  87 */ {"DWG Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /*  88 */ {"Double Buffer 2D", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  89 */ {"Double Buffer 3D", Kind::boolean, 1, nullptr, Rule::none, 0},
    /*  90 */ {"Line Endcap Length", Kind::integer, 5, nullptr, Rule::none, 0},
    /*  91 */ {"Min Text Filter", Kind::integer, 9729, nullptr, Rule::none, 0},
    /*  92 */ {"Max Text Filter", Kind::integer, 9728, nullptr, Rule::none, 0},
    /*  93 */ {"Cross Hair On", Kind::integer, 1, nullptr, Rule::none, 0},
    /*  94 */ {"Cross Hair Size", Kind::integer, 100, nullptr, Rule::none, 0},
    /*  95 */ {"Cross Hair Color", Kind::integer, 0, nullptr, Rule::appWorkspaceColor, 0},
    /*  96 */ {"Cross Hair Aperture Size", Kind::integer, 0, nullptr, Rule::none, 0},
    /*  97 */ {"Wall Edit Mode", Kind::boolean, 0, nullptr, Rule::none, 0},
    /*  98 */ {"Image Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /*  99 */ {"Image Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 100 */ {"Pattern Import Directory", Kind::folder, 0, nullptr, Rule::patternFolder, 0},
    /* 101 */ {"Layer Set Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 102 */ {"Plan Open Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 103 */ {"Plan Save Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 104 */ {"VRML Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 105 */ {"Materials List Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 106 */ {"Movie Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 107 */ {"Movie Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 108 */ {"Material Definition Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 109 */ {"Material Definition Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 110 */ {"Layout Save Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 111 */ {"Layout Open Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 112 */ {"Master List Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 113 */ {"Master List Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 114 */ {"Wall Layer Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 115 */ {"Wall Layer Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 116 */ {"Show Coordinates", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 117 */ {"Terrain Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 118 */ {"GPS Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 119 */ {"Grid Even Line Color", Kind::integer, 0xFFFFDC, nullptr, Rule::none, 0},
    /* 120 */ {"Grid Odd Line Color", Kind::integer, 0xDCFFE1, nullptr, Rule::none, 0},
    /* 121 */ {"Print in Color", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 122 */ {"Plan Export Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 123 */ {"Merge Lines On Layouts", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 124 */ {"Snap To Cad Point On Layout Send", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 125 */ {"Default Plan Template", Kind::text, 0, "Profile.plan", Rule::none, 0},
    /* 126 */ {"Default Layout Template", Kind::text, 0, "Profile.layout", Rule::none, 0},
    /* 127 */ {"Use Last Open Directory", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 128 */ {"Metric Template File", Kind::text, 0, "ProfileM.plan", Rule::none, 0},
    /* 129 */ {"Metric Layout Template", Kind::text, 0, "ProfileM.layout", Rule::none, 0},
    /* 130 */ {"Undo Path", Kind::text, 0, nullptr, Rule::tempFolder, 0},
    /* 131 */ {"Last Plan Database", Kind::folder, 0, nullptr, Rule::samplePlanDatabase, 0},
    /* 132 */ {"Library Browser Attributes", Kind::integer, 0x4004, nullptr, Rule::none, 0},
    /* 133 */ {"Select Handle Size", Kind::integer, 4, nullptr, Rule::none, 0},
    /* 134 */ {"View Panel Y Surfs", Kind::integer, 2000, nullptr, Rule::none, 0},
    /* 135 */ {"Show Draw Time", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 136 */ {"V8 Compatible Text Enter", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 137 */ {"Automatic Ceiling Hole", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 138 */ {"Handle Fill Color", Kind::color, 0xE0E0E0, nullptr, Rule::none, 0},
    /* 139 */ {"Library Window Docking", Kind::layout, 0, nullptr, Rule::none, 0},
    /* 140 */ {"Texture Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 141 */ {"Backdrop Import Directory", Kind::folder, 0, nullptr, Rule::documentsFolder, 0},
    /* 142 */ {"Undo Delay", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 143 */ {"Backup Frequency", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 144 */ {"Max Backup Files", Kind::integer, 14, nullptr, Rule::none, 0},
    /* 145 */ {"Show Menu Item Icons", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 146 */ {"User Settings Folder", Kind::text, 0, nullptr, Rule::userSettingsFolder, 0},
    /* 147 */ {"Plan Printer Setup", Kind::printer, 0, nullptr, Rule::none, 0},
    /* 148 */ {"Plan Sheet Setup", Kind::sheet, 0, nullptr, Rule::none, 0},
    /* 149 */ {"Layout Printer Setup", Kind::printer, 0, nullptr, Rule::none, 0},
    /* 150 */ {"Layout Sheet Setup", Kind::sheet, 0, nullptr, Rule::none, 0},
    /* 151 */ {"Enable Thumbnails", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 152 */ {"Large Thumbnails", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 153 */ {"Register File Extensions", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 154 */ {"Reverse opening indicators", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 155 */ {"Time Tracker Timeout Display", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 156 */ {"Spell Check Lexicon Path", Kind::text, 0, "", Rule::none, 0},
    /* 157 */ {"Use Bitmap Draw Cache", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 158 */ {"Legacy Purge Unused Layers", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 159 */ {"Legacy Prepend Layer Numbers", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 160 */ {"Legacy Reset Layer Names", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 161 */ {"Always Display Images In Color", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 162 */ {"Already Asked to Check for Updates", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 163 */ {"Minimum Display Line Weight", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 164 */ {"Edit Handle Clickable Tolerance", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 165 */ {"Import Hatch Entities from DWG", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 166 */ {"Modify Name In All Layer Sets", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 167 */ {"Detailed Memory Profiling", Kind::notStored, 0, nullptr, Rule::none, 0},
    /* 168 */ {"CrossHairs in perspective views", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 169 */ {"Object Snapping Enabled", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 170 */ {"Stair Edit Independent of Connected Stairs", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 171 */ {"Layout Copy Layer Set", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 172 */ {"Show Layout on Send", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 173 */ {"Suppress Find File Prompt Dialog", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 174 */ {"Suppress Application Testing Title", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 175 */ {"Suppress File Searches", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 176 */ {"Default Designer Information", Kind::designer, 0, nullptr, Rule::none, 0},
    /* 177 */ {"Use New Convex Polygon Functionality", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 178 */ {"Use Old Polyline Boolean Operations", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 179 */ {"Layout Use Edge Attributes", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 180 */ {"Layout Use Pattern Attributes", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 181 */ {"Layout Edge Line Weight", Kind::integer, 18, nullptr, Rule::none, 0},
    /* 182 */ {"Layout Pattern Line Weight", Kind::integer, 10, nullptr, Rule::none, 0},
    /* 183 */ {"Camera Arrow Mode", Kind::integer, 7, nullptr, Rule::none, 0},
    /* 184 */ {"Check 3D Faces", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 185 */ {"Selection Highlight Color", Kind::color, 0xE0E0E0, nullptr, Rule::none, 0},
    /* 186 */ {"Drop Down Toolbars", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 187 */ {"New File on Startup", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 188 */ {"Output Wall geometry", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 189 */ {"Draw Wall geometry", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 190 */ {"Output Wall 3D status", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 191 */ {"Check Wall 3D", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 192 */ {"Polygon Info for Decks", Kind::polygon, 0, nullptr, Rule::none, 0},
    /* 193 */ {"Snap Objects On Paste", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 194 */ {"Check for Updates Frequency", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 195 */ {"Last Check for Updates Date", Kind::time, 0, nullptr, Rule::none, 0},
    /* 196 */ {"Last Check for Upgrades Date", Kind::time, 0, nullptr, Rule::none, 0},
    /* 197 */ {"Select Room Before Wall", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 198 */ {"Marquee Select Type", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 199 */ {"Use Layout Line Scaling", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 200 */ {"Display Internal Errors", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 201 */ {"Bumping On", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 202 */ {"Bump Distance", Kind::integer, 150, nullptr, Rule::none, 0},
    /* 203 */ {"Arc Creation Mode", Kind::integer, 23431, nullptr, Rule::none, 0},
    /* 204 */ {"Orthogonal Movement Mode", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 205 */ {"Debugging Behaviors", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 206 */ {"Start and End Line Indicators 2", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 207 */ {"Print to Scale", Kind::integer, 1, nullptr, Rule::none, 0},
    /* 208 */ {"Draw during message", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 209 */ {"Multiple Copy intervals", Kind::copies, 0, nullptr, Rule::none, 0},
    /* 210 */ {"OpenGL Vector View", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 211 */ {"Zoom by modifying the field of view in perspective views.", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 212 */ {"Use render view in library browser preview pane", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 213 */ {"Color Off is Grayscale", Kind::boolean, 0, nullptr, Rule::from161, 0},
    /* 214 */ {"Overlay Transparency", Kind::integer, 20, nullptr, Rule::none, 0},
    /* 215 */ {"New Roof 3D 2", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 216 */ {"AllowMultipleLaunch", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 217 */ {"Walls Only Snap On Allowed Angles", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 218 */ {"Use BSP for 3D Sorting", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 219 */ {"Use Panels For BSP", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 220 */ {"Use Space Partitioning", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 221 */ {"Use Wire Frame", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 222 */ {"DXF DWG Export", Kind::exportOptions, 0, nullptr, Rule::none, 0},
    /* 223 */ {"Prompt to Auto Convert .qlb Files", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 224 */ {"Text editor zoom percentage", Kind::integer, 100, nullptr, Rule::none, 0},
    /* 225 */ {"Show wall ends", Kind::integer, 0, nullptr, Rule::none, 0},
    /* 226 */ {"Rich text accuracy enhancements", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 227 */ {"Auto-Choose Filter", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 228 */ {"Mouse Click Tolerance", Kind::integer, 6, nullptr, Rule::none, 0},
    /* 229 */ {"Use XOR Edit Feedback", Kind::boolean, 0, nullptr, Rule::none, 0},
    /* 230 */ {"Synchronize Cross Hair and Cursor", Kind::boolean, 1, nullptr, Rule::none, 0},
    /* 231 */ {"Print Page Scale", Kind::shortInt, 95, nullptr, Rule::none, 0},
};
// clang-format on

// The order in which a load reads the preferences (70 stands for the
// recent-files list, which reads #70 first).
constexpr int kLoadOrder[] = {
    0, 1, 5, 81, 142, 143, 144, 79, 78,
    6,
    8, 77, 138, 185,
    133, 164, 136, 9, 10, 11, 63, 65, 64, 66, 12, 15, 76, 16, 17, 18, 20, 62, 19, 21,
    71, 23, 24, 52, 53, 54,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 72, 73, 44, 45,
    46, 47, 48, 49, 50, 51, 68, 67, 69,
    7,
    13, 132, 14,
    3, 2, 4,
    22, 55, 130, 56, 57, 58, 59, 156, 60, 61, 146, 125, 126, 127, 128, 129,
    74, 75, 83, 134, 82, 84, 91, 92, 227, 85,
    86, 87, 98, 99, 100, 101, 122, 102, 103, 104, 105, 106, 107, 108, 109, 140, 141,
    110, 111, 112, 113, 114, 115, 117, 118,
    70,
    88, 89, 90, 93, 94, 96, 95, 97, 116, 166, 119, 120, 121, 231, 123, 124, 171, 172, 179, 180, 181, 182,
    131, 135, 151, 153, 152, 137, 139,
    145,
    186, 147, 148, 149, 150, 154, 155, 157, 158, 159, 160,
    161, 213,
    162, 163, 165, 168, 169, 170, 173, 174, 175, 176, 212, 177, 178, 183, 184, 200, 187, 188, 189, 190, 191,
    192, 193, 194, 195, 196, 197, 198, 199, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 214,
    215, 216, 223, 217, 218, 219, 220, 221, 222, 224, 225, 226, 228, 229, 230,
};
static_assert(sizeof(kLoadOrder) / sizeof(kLoadOrder[0]) == PrefMgr::kCount - 2,
              "every stored preference is loaded once");

constexpr const char* kKeyChain[] = {"Software", "Tamberlin Inc", "Quorvane", "9.0"};
constexpr const char* kRecentFilesName = "Recent Files";
constexpr int kFileMenuCount = 70;
constexpr int kPlacement = 7;
constexpr int32_t kOldTimeVersion = 1343;
// The Windows default colour of the application workspace (grey), used when
// there is no display to ask.
constexpr int32_t kDefaultWorkspaceColor = 0xABABAB;

bool isObjectKind(Kind kind)
{
    switch (kind) {
    case Kind::font:
    case Kind::columns:
    case Kind::layout:
    case Kind::printer:
    case Kind::sheet:
    case Kind::designer:
    case Kind::polygon:
    case Kind::copies:
    case Kind::exportOptions:
        return true;
    default:
        return false;
    }
}

std::map<Kind, PrefMgr::ObjectHandler>& handlers()
{
    static auto* map = new std::map<Kind, PrefMgr::ObjectHandler>;
    return *map;
}

// The classes of the program's own that the store knows without a
// registration: the fonts.
const std::map<Kind, PrefMgr::ObjectHandler>& builtInHandlers()
{
    static const auto* map = [] {
        auto* made = new std::map<Kind, PrefMgr::ObjectHandler>;
        PrefMgr::ObjectHandler fonts;
        fonts.create = [](PrefMgr&, int) { return std::static_pointer_cast<void>(std::make_shared<fontObj>()); };
        fonts.reset = [](void* object, PrefMgr&, int) { *static_cast<fontObj*>(object) = fontObj(); };
        fonts.read = [](void* object, baseIOStream& in) { static_cast<fontObj*>(object)->read(in); };
        fonts.write = [](const void* object, baseIOStream& out) { static_cast<const fontObj*>(object)->write(out); };
        (*made)[Kind::font] = std::move(fonts);
        return made;
    }();
    return *map;
}

// A registered class first, else the built-in one.
const PrefMgr::ObjectHandler* findHandler(Kind kind)
{
    if (auto it = handlers().find(kind); it != handlers().end())
        return &it->second;
    auto it = builtInHandlers().find(kind);
    return it == builtInHandlers().end() ? nullptr : &it->second;
}

bool guiAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display = (x11 && *x11) || (wayland && *wayland);
    wxAppConsole* app = wxAppConsole::GetInstance();
    return display && app != nullptr && app->IsGUI() && wxIsMainThread();
}

std::optional<PrefScreenRect> systemVirtualScreen()
{
    if (!guiAvailable())
        return std::nullopt;
    const unsigned count = wxDisplay::GetCount();
    if (count == 0)
        return std::nullopt;
    wxRect all = wxDisplay(0u).GetGeometry();
    for (unsigned i = 1; i < count; ++i)
        all.Union(wxDisplay(i).GetGeometry());
    return PrefScreenRect{all.x, all.y, all.width, all.height};
}

int32_t appWorkspaceColor()
{
    if (!guiAvailable())
        return kDefaultWorkspaceColor;
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    if (!colour.IsOk())
        return kDefaultWorkspaceColor;
    // A Windows colour reference: 0x00BBGGRR.
    return static_cast<int32_t>(colour.Red() | (colour.Green() << 8) | (colour.Blue() << 16));
}

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string programFolder()
{
    return getInstallFolder().empty() ? findInstallFolder() : getInstallFolder();
}

template <typename T>
void putValue(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The default bytes of a record preference.
std::vector<uint8_t> recordDefault(int index)
{
    std::vector<uint8_t> bytes(kPrefs[index].recordSize, 0);
    switch (index) {
    case kPlacement: {
        const int32_t words[] = {0, 0, 640, 480, 1, 1, 100, 100, 45, 45, 807, 566};
        for (size_t i = 0; i < std::size(words); ++i)
            putValue(bytes, 4 * i, words[i]);
        break;
    }
    case 13:
        putValue<int32_t>(bytes, 0, 215);
        break;
    case 14: {
        const int16_t values[] = {100, 50, 50, 0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < std::size(values); ++i)
            putValue(bytes, 2 * i, values[i]);
        break;
    }
    case 71: {
        const int16_t values[] = {250, 40, 40, 40, 40, 40, 40, 80, 80, 40};
        for (size_t i = 0; i < std::size(values); ++i)
            putValue(bytes, 2 * i, values[i]);
        break;
    }
    case 46:
        putValue<int16_t>(bytes, 0, 16);
        putValue<int16_t>(bytes, 2, 1);
        break;
    case 51:
    case 52:
        putValue<int16_t>(bytes, 0, 384);
        putValue<int16_t>(bytes, 2, 600);
        break;
    case 47:
    case 48:
        putValue(bytes, 0, 0.0);
        break;
    case 49:
        putValue(bytes, 0, 1.0);
        break;
    case 50:
        putValue(bytes, 0, 0.01);
        break;
    case 74:
    case 75: {
        const bool preview = index == 74;
        bytes[0] = bytes[1] = bytes[2] = 1;
        bytes[5] = 1;
        putValue<float>(bytes, 8, preview ? 60.0f : 24.0f);
        bytes[12] = bytes[13] = 1;
        putValue<int32_t>(bytes, 16, preview ? 0 : 8);
        bytes[21] = 1;
        break;
    }
    default:
        break;
    }
    return bytes;
}

rgbColor colorDefault(int index)
{
    const int32_t packed = kPrefs[index].value;
    return rgbColor(static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                    static_cast<uint8_t>(packed));
}

// Scratch cells handed out when a preference is asked for as a kind it is
// not: the caller gets a copy of the value, and the cell stays as it is.
uint8_t gFlagScratch = 0;
int32_t gIntScratch = 0;
int16_t gShortScratch = 0;
double gDoubleScratch = 0.0;
rgbColor gColorScratch;
int64_t gTimeScratch = 0;
}

// What the store holds for record, colour, time and object preferences.
struct PrefMgr::Held
{
    // Record bytes, kept as 32-bit words (every record is a whole number of
    // words) so that the placement record can be used word by word.
    std::vector<int32_t> words;
    rgbColor color;
    int64_t time = 0;
    // An object of a registered class.
    std::shared_ptr<void> object;
    // The stored value of an object preference whose class is not
    // registered: written back unchanged at each save.
    std::vector<uint8_t> stored;
    bool hasStored = false;
};

// ---- construction and the table ----------------------------------------------

PrefMgr& PrefMgr::instance()
{
    // Never destroyed: static destructors that run after it still read
    // preferences (for example the diagnostic trace's switch).
    static PrefMgr* store = new PrefMgr(platform::currentUserHive());
    return *store;
}

PrefMgr::PrefMgr(std::shared_ptr<platform::RegistryHive> hive) : mHive(std::move(hive))
{
    for (int i = 0; i < kCount; ++i) {
        const Kind kind = kPrefs[i].kind;
        if (kind == Kind::record) {
            auto held = std::make_unique<Held>();
            held->words.assign(kPrefs[i].recordSize / 4, 0);
            const std::vector<uint8_t> bytes = recordDefault(i);
            std::memcpy(held->words.data(), bytes.data(), bytes.size());
            mHeld[i] = std::move(held);
        } else if (kind == Kind::color) {
            mHeld[i] = std::make_unique<Held>();
            mHeld[i]->color = colorDefault(i);
        } else if (kind == Kind::time || isObjectKind(kind)) {
            mHeld[i] = std::make_unique<Held>();
        }
    }
}

PrefMgr::~PrefMgr() = default;

int PrefMgr::checkIndex(int index)
{
    if (index < 0 || index >= kCount)
        throw std::out_of_range("Out of range.");
    return index;
}

const char* PrefMgr::valueName(int index)
{
    return kPrefs[checkIndex(index)].name;
}

PrefMgr::Kind PrefMgr::kindOf(int index)
{
    return kPrefs[checkIndex(index)].kind;
}

const char* PrefMgr::className(Kind kind)
{
    switch (kind) {
    case Kind::color: return "rgbColor";
    case Kind::font: return "fontObj";
    case Kind::columns: return "matColumnLayout";
    case Kind::layout: return "flLayoutInfo";
    case Kind::printer: return "printerSetupInfo";
    case Kind::sheet: return "sheetSetup";
    case Kind::designer: return "userInfo";
    case Kind::polygon: return "PolygonInfo";
    case Kind::copies: return "MultipleCopySettings";
    case Kind::exportOptions: return "DwgExportOptions";
    default: return "";
    }
}

size_t PrefMgr::recordSize(int index)
{
    return kPrefs[checkIndex(index)].recordSize;
}

int32_t PrefMgr::defaultInt(int index) const
{
    const PrefInfo& info = kPrefs[checkIndex(index)];
    switch (info.rule) {
    case Rule::metricLocale: return localeUsesMetric() ? 1 : 0;
    case Rule::from161: return mDefault213;
    case Rule::appWorkspaceColor: return appWorkspaceColor();
    default: break;
    }
    switch (info.kind) {
    case Kind::boolean:
    case Kind::integer:
    case Kind::shortInt:
    case Kind::real: return info.value;
    default: return 0;
    }
}

PrefMgr::Links& PrefMgr::links()
{
    static Links* links = [] {
        auto* made = new Links;
        made->metricLoaded = [](bool metric) { setMetricUnits(metric); };
        return made;
    }();
    return *links;
}

void PrefMgr::registerObjectHandler(Kind kind, ObjectHandler handler)
{
    QV_ASSERT(isObjectKind(kind));
    if (!isObjectKind(kind))
        return;
    handlers()[kind] = std::move(handler);
}

void PrefMgr::unregisterObjectHandler(Kind kind)
{
    handlers().erase(kind);
}

// ---- value cells ------------------------------------------------------------------

PrefMgr::Cell& PrefMgr::sizedCell(int index, uint8_t width)
{
    Cell& cell = mCells[index];
    // Bytes past the cell's size are kept zero, so growing appends zeros.
    for (uint8_t i = width; i < cell.size; ++i)
        cell.bytes[i] = 0;
    cell.size = width;
    return cell;
}

size_t PrefMgr::cellSize(int index) const
{
    return mCells[checkIndex(index)].size;
}

uint8_t& PrefMgr::flag(int index)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    Cell& cell = mCells[index];
    if (kind == Kind::boolean || kind == Kind::notStored) {
        if (cell.size > 1) {
            bool on = false;
            for (uint8_t i = 0; i < cell.size; ++i)
                on = on || cell.bytes[i] != 0;
            sizedCell(index, 1).u8 = on ? 1 : 0;
        } else if (cell.size == 0) {
            sizedCell(index, 1);
        }
        return cell.u8;
    }
    QV_ASSERT(kindOf(index) == Kind::boolean);
    switch (kind) {
    case Kind::integer: gFlagScratch = cell.size >= 4 && cell.i32 != 0; break;
    case Kind::shortInt: gFlagScratch = cell.size >= 2 && cell.i16 != 0; break;
    case Kind::real: gFlagScratch = cell.size >= 8 && cell.f64 != 0.0; break;
    default: gFlagScratch = 0; break;
    }
    return gFlagScratch;
}

int32_t& PrefMgr::integer(int index)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (kind == Kind::integer || kind == Kind::boolean || kind == Kind::notStored)
        return sizedCell(index, 4).i32;
    QV_ASSERT(kindOf(index) == Kind::integer);
    const Cell& cell = mCells[index];
    switch (kind) {
    case Kind::shortInt: gIntScratch = cell.size >= 2 ? cell.i16 : 0; break;
    case Kind::real: gIntScratch = cell.size >= 8 ? static_cast<int32_t>(std::clamp(cell.f64, -2147483648.0, 2147483647.0)) : 0; break;
    default: gIntScratch = 0; break;
    }
    return gIntScratch;
}

int16_t& PrefMgr::shortValue(int index)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (kind == Kind::shortInt || kind == Kind::notStored)
        return sizedCell(index, 2).i16;
    QV_ASSERT(kindOf(index) == Kind::shortInt);
    gShortScratch = 0;
    return gShortScratch;
}

double& PrefMgr::real(int index)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (kind == Kind::real || kind == Kind::notStored)
        return sizedCell(index, 8).f64;
    QV_ASSERT(kindOf(index) == Kind::real);
    gDoubleScratch = 0.0;
    return gDoubleScratch;
}

uint8_t& PrefMgr::getBoolPref(int index)
{
    return instance().flag(index);
}

int32_t& PrefMgr::getIntPref(int index)
{
    return instance().integer(index);
}

int16_t& PrefMgr::getShortPref(int index)
{
    return instance().shortValue(index);
}

double& PrefMgr::getDoublePref(int index)
{
    return instance().real(index);
}

void PrefMgr::setBoolPref(int index, bool value)
{
    getBoolPref(index) = value ? 1 : 0;
}

void PrefMgr::setIntPref(int index, int32_t value)
{
    getIntPref(index) = value;
}

void PrefMgr::setShortPref(int index, int16_t value)
{
    getShortPref(index) = value;
}

void PrefMgr::setDoublePref(int index, double value)
{
    getDoublePref(index) = value;
}

// ---- texts, records, colours, times and objects -------------------------------------

const char* PrefMgr::pool(const std::string& text)
{
    return StringPool::intern(text.c_str());
}

const char* PrefMgr::text(int index) const
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (kind == Kind::text || kind == Kind::folder)
        return mTexts[index];
    QV_ASSERT(kindOf(index) == Kind::text || kindOf(index) == Kind::folder);
    return nullptr;
}

bool PrefMgr::setText(int index, const std::string& text)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (kind != Kind::text && kind != Kind::folder) {
        QV_ASSERT(kindOf(index) == Kind::text || kindOf(index) == Kind::folder);
        return false;
    }
    const size_t capacity = kind == Kind::text ? kTextCapacity : kFolderCapacity;
    // A load reads the text with its zero into capacity bytes; a longer text
    // would come back as the default. Embedded zeros would cut it.
    const bool fits = text.size() < capacity && text.find('\0') == std::string::npos;
    QV_ASSERT(fits);
    if (!fits)
        return false;
    mTexts[index] = pool(text);
    return true;
}

PrefMgr::Held& PrefMgr::held(int index)
{
    return *mHeld[index];
}

std::span<uint8_t> PrefMgr::record(int index)
{
    if (kPrefs[checkIndex(index)].kind != Kind::record) {
        QV_ASSERT(kindOf(index) == Kind::record);
        return {};
    }
    std::vector<int32_t>& words = held(index).words;
    return std::span<uint8_t>(reinterpret_cast<uint8_t*>(words.data()), words.size() * sizeof(int32_t));
}

int32_t& PrefMgr::placementWord(int word)
{
    if (word < 0 || word >= placementWordCount)
        throw std::out_of_range("Out of range.");
    return held(kPlacement).words[static_cast<size_t>(word)];
}

rgbColor& PrefMgr::color(int index)
{
    if (kPrefs[checkIndex(index)].kind != Kind::color) {
        QV_ASSERT(kindOf(index) == Kind::color);
        gColorScratch = rgbColor();
        return gColorScratch;
    }
    return held(index).color;
}

int64_t& PrefMgr::time(int index)
{
    if (kPrefs[checkIndex(index)].kind != Kind::time) {
        QV_ASSERT(kindOf(index) == Kind::time);
        gTimeScratch = 0;
        return gTimeScratch;
    }
    return held(index).time;
}

void* PrefMgr::object(int index)
{
    const Kind kind = kPrefs[checkIndex(index)].kind;
    if (!isObjectKind(kind)) {
        QV_ASSERT(isObjectKind(kindOf(index)));
        return nullptr;
    }
    const ObjectHandler* handler = findHandler(kind);
    if (!handler)
        QV_NOT_BUILT(className(kind));
    Held& h = held(index);
    if (!h.object) {
        // The class was registered after the last load: make the object
        // now and read the stored value kept for it.
        h.object = handler->create(*this, index);
        bool read = false;
        if (h.hasStored && h.stored.size() >= 4) {
            try {
                buffIOStream in(h.stored.data(), static_cast<int64_t>(h.stored.size()), kStreamVersion,
                                baseIOStream::streamRead);
                int32_t version = 0;
                in.read4(version);
                if (version <= kStreamVersion) {
                    in.setVersion(version);
                    handler->read(h.object.get(), in);
                    read = true;
                }
            }
            catch (...) {
                read = false;
            }
        }
        if (!read)
            handler->reset(h.object.get(), *this, index);
        h.stored.clear();
        h.hasStored = false;
    }
    return h.object.get();
}

const std::vector<uint8_t>* PrefMgr::storedObjectBytes(int index) const
{
    if (!isObjectKind(kPrefs[checkIndex(index)].kind))
        return nullptr;
    const Held& h = *mHeld[index];
    return h.hasStored ? &h.stored : nullptr;
}

// ---- recent files -----------------------------------------------------------------------

const char* PrefMgr::recentFile(int index) const
{
    if (index < 0 || index >= kRecentFileCount)
        throw std::out_of_range("Out of range.");
    return mRecentFiles[index];
}

bool PrefMgr::setRecentFile(int index, const std::string& path)
{
    if (index < 0 || index >= kRecentFileCount)
        return false;
    if (path.empty()) {
        mRecentFiles[index] = nullptr;
        return true;
    }
    if (path.size() >= kTextCapacity || path.find('\0') != std::string::npos)
        return false;
    mRecentFiles[index] = pool(path);
    return true;
}

void PrefMgr::clearRecentFiles()
{
    std::fill(std::begin(mRecentFiles), std::end(mRecentFiles), nullptr);
}

void PrefMgr::readRecentFiles()
{
    clearRecentFiles();
    const int32_t defaultCount = 8;
    int32_t count = defaultCount;
    readBinaryValue(kFileMenuCount, &count, &defaultCount, sizeof(count));
    count = std::clamp<int32_t>(count, 0, kRecentFileCount);
    integer(kFileMenuCount) = count;
    std::vector<char> buffer(kTextCapacity);
    for (int i = 0; i < count; ++i) {
        if (!mKey) {
            trace(kTraceNoKey);
            continue;
        }
        const std::string name = std::string(kRecentFilesName) + " " + std::to_string(i);
        const platform::RegistryQuery query = mKey->query(name, buffer.data(), buffer.size());
        if (!query.ok)
            continue;
        const size_t length = strnlen(buffer.data(), std::min(query.size, buffer.size() - 1));
        if (length > 0)
            mRecentFiles[i] = pool(std::string(buffer.data(), length));
    }
}

void PrefMgr::writeRecentFiles()
{
    int32_t& count = integer(kFileMenuCount);
    count = std::clamp<int32_t>(count, 0, kRecentFileCount);
    writeBinaryValue(kFileMenuCount, &count, sizeof(count));
    for (int i = 0; i < count; ++i) {
        if (!mKey) {
            trace(kTraceNoKey);
            continue;
        }
        const std::string name = std::string(kRecentFilesName) + " " + std::to_string(i);
        const char* entry = mRecentFiles[i] ? mRecentFiles[i] : "";
        mKey->setValue(name, platform::RegistryType::binary, entry, std::strlen(entry) + 1);
    }
}

// ---- registry primitives ------------------------------------------------------------------

void PrefMgr::trace(uint32_t value)
{
    ++mTraceCounts[value == kTraceNoKey ? 0 : 1];
    QV_DEBUG_TRACE(value);
}

int PrefMgr::traceCount(uint32_t value) const
{
    if (value == kTraceNoKey)
        return mTraceCounts[0];
    if (value == kTraceSizeMismatch)
        return mTraceCounts[1];
    return 0;
}

bool PrefMgr::openRegistryKey()
{
    mKey.reset();
    if (!mHive)
        return false;
    std::unique_ptr<platform::RegistryKey> key = mHive->openRoot();
    for (const char* name : kKeyChain) {
        if (!key)
            break;
        key = key->createSubKey(name);
    }
    mKey = std::move(key);
    return mKey != nullptr;
}

void PrefMgr::closeRegistryKey()
{
    if (!mKey)
        return;
    if (!mKey->close())
        mSaveStored = false;
    mKey.reset();
}

std::string PrefMgr::readTextValue(int index, const std::string& defaultText, size_t capacity)
{
    const char* name = valueName(index);
    if (!mKey) {
        trace(kTraceNoKey);
        return defaultText;
    }
    if (capacity == 0)
        return defaultText;
    std::vector<char> buffer(capacity);
    const platform::RegistryQuery query = mKey->query(name, buffer.data(), buffer.size());
    if (!query.ok)
        return defaultText;
    // The text ends at its zero; one without a zero is cut to leave room for it.
    return std::string(buffer.data(), strnlen(buffer.data(), std::min(query.size, capacity - 1)));
}

std::string PrefMgr::readText(int index, const std::string& defaultText)
{
    return readTextValue(index, defaultText, kFolderCapacity);
}

bool PrefMgr::readBinaryValue(int index, void* target, const void* defaultValue, size_t length)
{
    const char* name = valueName(index);
    std::memcpy(target, defaultValue, length);
    if (!mKey) {
        trace(kTraceNoKey);
        return true;
    }
    const platform::RegistryQuery query = mKey->query(name, target, length);
    if (query.exists && query.size != length)
        trace(kTraceSizeMismatch);
    if (!query.ok)
        std::memcpy(target, defaultValue, length);
    return query.ok;
}

bool PrefMgr::writeBinaryValue(int index, const void* data, size_t length)
{
    const char* name = valueName(index);
    if (!mKey) {
        trace(kTraceNoKey);
        return false;
    }
    return mKey->setValue(name, platform::RegistryType::binary, data, length);
}

bool PrefMgr::writeTextValue(int index, const std::string& text)
{
    const char* name = valueName(index);
    if (!mKey) {
        trace(kTraceNoKey);
        return false;
    }
    return mKey->setText(name, text);
}

bool PrefMgr::deleteValue(int index)
{
    const char* name = valueName(index);
    if (!mKey) {
        trace(kTraceNoKey);
        return false;
    }
    return mKey->deleteValue(name);
}

// ---- defaults that depend on the system ------------------------------------------------------

bool PrefMgr::localeUsesMetric()
{
    locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        locale = newlocale(LC_MEASUREMENT_MASK, "C", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return false;
    const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    const bool metric = measurement != nullptr && measurement[0] == 1;
    freelocale(locale);
    return metric;
}

std::string PrefMgr::defaultUserSettingsFolder()
{
    return withSeparator(platform::documentsFolder().string()) + getResString(10) + " 9.0" + getResString(10218) + "/";
}

std::string PrefMgr::findSamplePlanDatabase()
{
    const std::string folder = programFolder();
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(folder) / "Samples", ec);
    std::string first;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        const std::string name = it->path().filename().string();
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        if (extension == ".db" && (first.empty() || name < first))
            first = name;
    }
    return first.empty() ? std::string() : folder + "Samples/" + first;
}

std::string PrefMgr::textDefault(int index) const
{
    const PrefInfo& info = kPrefs[index];
    switch (info.rule) {
    case Rule::tempFolder: return withSeparator(platform::tempFolder().string());
    case Rule::resourceString: return getResString(info.value);
    case Rule::userSettingsFolder: return defaultUserSettingsFolder();
    case Rule::documentsFolder: return platform::documentsFolder().string();
    case Rule::patternFolder: {
        const char* patterns = mTexts[58];
        if (!patterns || !*patterns)
            return std::string();
        std::string path = patterns[0] == '/' ? std::string(patterns) : programFolder() + patterns;
        return withSeparator(path);
    }
    case Rule::samplePlanDatabase: return findSamplePlanDatabase();
    default: return info.text ? info.text : "";
    }
}

// ---- loading -------------------------------------------------------------------------------

void PrefMgr::load()
{
    mTraceCounts[0] = mTraceCounts[1] = 0;
    mMissingFonts.clear();
    openRegistryKey();
    for (int index : kLoadOrder) {
        if (index == kFileMenuCount)
            readRecentFiles();
        else
            loadOne(index);
        // The fonts load in the order #3, #2, #4.
        if (index == 4)
            reportMissingFonts();
    }
    closeRegistryKey();
    mLoaded = true;
}

void PrefMgr::loadScalar(int index, int32_t defaultValue)
{
    int32_t value = defaultValue;
    readBinaryValue(index, &value, &defaultValue, sizeof(value));
    switch (kPrefs[index].kind) {
    case Kind::boolean: flag(index) = value != 0 ? 1 : 0; break;
    case Kind::shortInt: shortValue(index) = static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu); break;
    default: integer(index) = value; break;
    }
}

void PrefMgr::loadOne(int index)
{
    const PrefInfo& info = kPrefs[index];
    const Links& link = links();
    switch (info.kind) {
    case Kind::notStored:
        return;
    case Kind::boolean:
    case Kind::integer:
    case Kind::shortInt:
        if (index == 161) {
            // A stored -1 (or none) means on; any other value is also the
            // default of #213.
            int32_t value = -1;
            const int32_t unset = -1;
            readBinaryValue(index, &value, &unset, sizeof(value));
            flag(index) = value == -1 ? 1 : (value != 0 ? 1 : 0);
            mDefault213 = value == -1 ? 0 : (value != 0 ? 1 : 0);
            return;
        }
        loadScalar(index, defaultInt(index));
        break;
    case Kind::real: {
        const double defaultValue = info.value;
        double value = defaultValue;
        readBinaryValue(index, &value, &defaultValue, sizeof(value));
        real(index) = value;
        return;
    }
    case Kind::text:
    case Kind::folder: {
        const size_t capacity = info.kind == Kind::text ? kTextCapacity : kFolderCapacity;
        std::string value = readTextValue(index, textDefault(index), capacity);
        if (index == 22 && value.empty())
            value = "mmaster.mat";
        mTexts[index] = pool(value);
        return;
    }
    case Kind::record:
        if (index == kPlacement) {
            loadPlacement();
        } else {
            const std::vector<uint8_t> defaults = recordDefault(index);
            readBinaryValue(index, record(index).data(), defaults.data(), defaults.size());
        }
        return;
    case Kind::color:
        loadColor(index);
        if (index == 8 && link.backgroundColorLoaded)
            link.backgroundColorLoaded(held(index).color);
        if (index == 77 && link.movingColorLoaded)
            link.movingColorLoaded(held(index).color);
        return;
    case Kind::time:
        loadTime(index);
        return;
    default:
        loadObject(index);
        return;
    }

    // The rules of single scalar preferences.
    switch (index) {
    case 6:
        if (link.metricLoaded)
            link.metricLoaded(flag(6) != 0);
        break;
    case 19:
    case 21:
        if (integer(index) == 65535)
            integer(index) = -1;
        break;
    case 53: integer(53) = 1; break;
    case 54: integer(54) = 0; break;
    case 38:
    case 39:
    case 42:
    case 178: flag(index) = 0; break;
    case 32:
        if (link.snapSettingsLoaded) {
            const int32_t words[5] = {integer(30), integer(28), integer(29), integer(31), integer(32)};
            link.snapSettingsLoaded(words);
        }
        break;
    case 44:
        if (link.cadStateLoaded)
            link.cadStateLoaded(static_cast<int16_t>(static_cast<uint32_t>(integer(44)) & 0xFFFFu));
        break;
    case 132: integer(132) |= 0x8000; break;
    case 133:
        if (link.handleSizeLoaded)
            link.handleSizeLoaded(integer(133));
        break;
    case 145:
        if (link.menuIconsLoaded)
            link.menuIconsLoaded(integer(145) == 1);
        break;
    case 164:
        if (link.clickToleranceLoaded)
            link.clickToleranceLoaded(integer(164));
        break;
    case 203:
        if (link.arcCreationModeLoaded)
            link.arcCreationModeLoaded(integer(203));
        break;
    default: break;
    }
}

void PrefMgr::loadPlacement()
{
    const std::vector<uint8_t> defaults = recordDefault(kPlacement);
    readBinaryValue(kPlacement, record(kPlacement).data(), defaults.data(), defaults.size());
    const Links& link = links();
    const std::optional<PrefScreenRect> screen = link.virtualScreen ? link.virtualScreen() : systemVirtualScreen();
    if (screen) {
        placementWord(placementLeft) = std::max(placementWord(placementLeft), screen->left);
        placementWord(placementTop) = std::max(placementWord(placementTop), screen->top);
        placementWord(placementWidth) = std::min(placementWord(placementWidth), screen->width);
        placementWord(placementHeight) = std::min(placementWord(placementHeight), screen->height);
    }
    placementWord(placementMaximized) &= 0xF;
    if (placementWord(placementWidth) == 0)
        placementWord(placementWidth) = -1;
    mPlacementFlag = 1;
}

void PrefMgr::loadColor(int index)
{
    Held& h = held(index);
    regKeyStream in(mKey.get(), valueName(index), regKeyStream::in);
    if (mKey && in.found()) {
        try {
            rgbColor value;
            value.readRGB(in);
            h.color = value;
            return;
        }
        catch (const baseIOStream::exception&) {
            // Too short for a colour: the default below.
        }
    }
    h.color = colorDefault(index);
}

void PrefMgr::loadTime(int index)
{
    Held& h = held(index);
    regKeyStream in(mKey.get(), valueName(index), regKeyStream::in);
    if (mKey && in.found()) {
        try {
            if (in.getVersion() <= kOldTimeVersion) {
                uint32_t low = 0;
                in.read4(low);
                h.time = low;
            } else {
                int64_t value = 0;
                in.read8(value);
                h.time = value;
            }
            return;
        }
        catch (const baseIOStream::exception&) {
        }
    }
    h.time = 0;
}

void PrefMgr::loadObject(int index)
{
    Held& h = held(index);
    const ObjectHandler* handler = findHandler(kPrefs[index].kind);
    if (handler) {
        if (!h.object)
            h.object = handler->create(*this, index);
        h.stored.clear();
        h.hasStored = false;
        regKeyStream in(mKey.get(), valueName(index), regKeyStream::in);
        bool read = false;
        if (mKey && in.found()) {
            try {
                handler->read(h.object.get(), in);
                read = true;
            }
            catch (const baseIOStream::exception&) {
            }
            catch (const std::exception&) {
            }
        }
        if (!read)
            handler->reset(h.object.get(), *this, index);
        if (handler->missingName) {
            std::string missing = handler->missingName(h.object.get());
            if (!missing.empty())
                mMissingFonts.push_back(std::move(missing));
        }
        return;
    }
    // No class yet: keep the stored value as it is, to be written back.
    if (!mKey) {
        trace(kTraceNoKey);
        return;
    }
    std::vector<uint8_t> bytes(kStreamBufferSize);
    const platform::RegistryQuery query = mKey->query(valueName(index), bytes.data(), bytes.size());
    h.hasStored = query.ok;
    if (query.ok)
        bytes.resize(query.size);
    else
        bytes.clear();
    h.stored = std::move(bytes);
}

void PrefMgr::reportMissingFonts()
{
    if (mMissingFonts.empty())
        return;
    std::string text = getResString(6574);
    for (const std::string& face : mMissingFonts)
        text += face + "\n";
    text += getResString(6575);
    const std::string caption = getResString(6572);
    mMissingFonts.clear();
    if (links().showMessage)
        links().showMessage(caption, text);
    else
        MessagingSystem::instance().post(__FILE__, __LINE__, informationKind, codeNone, std::nullopt, "",
                                         caption + ": " + text);
}

// ---- saving ------------------------------------------------------------------------------------

bool PrefMgr::save()
{
    if (!mLoaded) {
        // Every preference still reads as zero: writing now would replace
        // the user's values with zeros.
        QV_ASSERT(isLoaded());
        return false;
    }
    mTraceCounts[0] = mTraceCounts[1] = 0;
    if (links().collectRecentFiles)
        links().collectRecentFiles(*this);
    mSaveStored = openRegistryKey();
    if (!mKey)
        trace(kTraceNoKey);
    for (int index = 0; index < kCount; ++index) {
        if (index == kFileMenuCount)
            continue;
        saveOne(index);
        if (index == 129)
            writeRecentFiles();
    }
    closeRegistryKey();
    return mSaveStored;
}

void PrefMgr::saveStream(int index, const std::function<void(baseIOStream&)>& writer)
{
    regKeyStream out(mKey.get(), valueName(index), regKeyStream::out);
    try {
        writer(out);
    }
    catch (...) {
        // The object could not write itself: keep the stored value.
        out.discard();
    }
}

void PrefMgr::saveOne(int index)
{
    const PrefInfo& info = kPrefs[index];
    switch (info.kind) {
    case Kind::notStored:
        return;
    case Kind::boolean: {
        const int32_t value = flag(index) != 0 ? 1 : 0;
        writeBinaryValue(index, &value, sizeof(value));
        return;
    }
    case Kind::integer: {
        const int32_t value = index == 0 ? 1 : integer(index);
        writeBinaryValue(index, &value, sizeof(value));
        return;
    }
    case Kind::shortInt: {
        const int32_t value = shortValue(index);
        writeBinaryValue(index, &value, sizeof(value));
        return;
    }
    case Kind::real: {
        const double value = real(index);
        writeBinaryValue(index, &value, sizeof(value));
        return;
    }
    case Kind::text:
    case Kind::folder:
        writeTextValue(index, mTexts[index] ? mTexts[index] : "");
        return;
    case Kind::record: {
        if (index == kPlacement) {
            const int64_t now = static_cast<int64_t>(std::time(nullptr));
            const int64_t stored = static_cast<int64_t>(
                (static_cast<uint64_t>(static_cast<uint32_t>(placementWord(placementTimeHigh))) << 32) |
                static_cast<uint32_t>(placementWord(placementTimeLow)));
            if (now > stored) {
                placementWord(placementTimeLow) = static_cast<int32_t>(static_cast<uint64_t>(now) & 0xFFFFFFFFu);
                placementWord(placementTimeHigh) = static_cast<int32_t>(static_cast<uint64_t>(now) >> 32);
            }
            const Links::FrameState state =
                links().mainFrameState ? links().mainFrameState() : Links::FrameState::none;
            if (state != Links::FrameState::minimized) {
                // Without a main frame its maximised state is not known:
                // keep the stored one.
                if (state != Links::FrameState::none)
                    placementWord(placementMaximized) = state == Links::FrameState::maximized ? 1 : 0;
                placementWord(placementFlag) = mPlacementFlag;
            }
        }
        const std::span<uint8_t> bytes = record(index);
        writeBinaryValue(index, bytes.data(), bytes.size());
        return;
    }
    case Kind::color: {
        const rgbColor value = held(index).color;
        saveStream(index, [&](baseIOStream& out) { value.writeRGB(out); });
        return;
    }
    case Kind::time: {
        const int64_t value = held(index).time;
        saveStream(index, [&](baseIOStream& out) { out.write8(value); });
        return;
    }
    default:
        break;
    }
    // Object kinds.
    Held& h = held(index);
    const ObjectHandler* handler = findHandler(info.kind);
    if (handler && h.object) {
        const void* object = h.object.get();
        saveStream(index, [&](baseIOStream& out) { handler->write(object, out); });
    } else if (h.hasStored) {
        writeBinaryValue(index, h.stored.data(), h.stored.size());
    }
}

std::string getPreferencePath(int index)
{
    const char* path = PrefMgr::instance().text(index);
    return path ? std::string(path) : std::string();
}
