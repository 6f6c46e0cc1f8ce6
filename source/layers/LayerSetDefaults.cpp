// The built-in layers and the standard layer sets.
#include "layers/LayerSet.h"

#include <initializer_list>

#include "app/StringTable.h"

namespace
{
constexpr uint8_t kD = layerSpec::flagDisplay;
constexpr uint8_t kT = layerSpec::flag3D;
constexpr uint8_t kM = layerSpec::flagMaterials;
constexpr uint8_t kL = layerSpec::flagLock;
constexpr uint8_t kR = layerSpec::flagReference;
constexpr uint8_t kS = layerSpec::flagSelected;
constexpr uint8_t kDefault = layerSpec::defaultFlags;

constexpr uint8_t f(int flags)
{
    return static_cast<uint8_t>(flags);
}

std::string textOf(int id)
{
    const std::string* text = StringTable::program().find(id);
    return text ? *text : std::string();
}
} // namespace

// Every built-in layer has weight 1. The name of each is its default name
// (string 3200 + (-id - 1) or 8600 + id), noted after the entry.
const std::vector<BuiltinLayerInfo>& builtinLayerTable()
{
    static const std::vector<BuiltinLayerInfo> table = {
    {-84, rgbColor(0, 128, 128), 0, f(kDefault & ~kD)}, // "Plants, Labels"
    {-83, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Sprinklers, Labels"
    {-82, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Architectural Blocks, Labels"
    {-81, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Millwork, Labels"
    {-80, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Hardware, Labels"
    {-79, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Geometric Shapes, Labels"
    {-78, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Furniture, Labels"
    {-77, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Fixtures, Labels"
    {-76, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Cabinets, Face Indicators"
    {-75, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "Walls, Main Layer Only"
    {-74, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Audio/Video"
    {-73, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Plumbing"
    {-72, rgbColor(0, 0, 0), 0, f(kDefault)}, // "HVAC"
    {-71, rgbColor(255, 0, 0), 1, f(kDefault)}, // "Electrical, Connections"
    {-70, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Auto Dormers"
    {-69, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Plants"
    {-68, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Framing, Floor/Ceiling Truss Labels"
    {-67, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Framing, Roof Truss Labels"
    {-66, rgbColor(128, 64, 0), 0, f((kDefault & ~kD) | kL)}, // "Roofs, Frieze Moldings"
    {-65, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Fences"
    {-64, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Sprinklers, Spray Lines"
    {-63, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Sprinklers"
    {-62, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "Layout Box Borders"
    {-61, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "Framing, Deck Framing"
    {-60, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Old Framing"
    {-59, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Ceiling Surfaces"
    {-58, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Floor Surfaces"
    {-57, rgbColor(0, 0, 0), 0, f(kDefault & ~kM)}, // "Patterns, 3D Views"
    {-56, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT & ~kM)}, // "Opening Indicators"
    {-55, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Default"
    {-54, rgbColor(0, 0, 0), 0, f((kDefault & ~kD) | kL)}, // "Roofs, Gutters"
    {-53, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Old 3D Roof Framing"
    {-52, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Old 3D Floor Framing"
    {-51, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Old 3D Wall Framing"
    {-50, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Rooms"
    {-49, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Slabs, Custom"
    {-48, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Electrical, Labels"
    {-47, rgbColor(0, 128, 0), 3, f(kDefault)}, // "Architectural Blocks"
    {-46, rgbColor(128, 0, 0), 0, f(kDefault)}, // "Geometric Shapes"
    {-45, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Furniture, Exterior"
    {-44, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Fixtures, Exterior"
    {-43, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Millwork"
    {-42, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Schedules"
    {-41, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Cabinets,  Shelves & Partitions"
    {-40, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Light Sources"
    {-39, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Doors, Labels"
    {-38, rgbColor(128, 128, 128), 2, f(kDefault)}, // "Walls,  No Locate"
    {-37, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Corner Boards"
    {-36, rgbColor(128, 128, 128), 2, f(kDefault)}, // "Cabinets,  Soffits"
    {-35, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Cabinets,  Full"
    {-34, rgbColor(128, 128, 128), 1, f(kDefault)}, // "Cabinets,  Wall"
    {-33, rgbColor(0, 0, 0), 1, f(kDefault)}, // "Footings"
    {-32, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Fireplaces"
    {-31, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Foundation"
    {-30, rgbColor(128, 128, 0), 0, f(kDefault)}, // "Hardware"
    {-29, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Rooms, Interior Area"
    {-28, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls,  Foundation"
    {-27, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Images"
    {-26, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Doors, Headers"
    {-25, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Windows"
    {-24, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls,  Railings"
    {-23, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls,  Normal"
    {-22, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Cameras, Inactive"
    {-21, rgbColor(255, 255, 255), 0, f(kDefault)}, // "Walls, Default Fill Color"
    {-20, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Cabinets, Labels"
    {-19, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Windows, Labels"
    {-18, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls,  Attic"
    {-17, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls, Layers"
    {-16, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Old Roof"
    {-15, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Walls, Hatching"
    {-14, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Rooms, Interior Dimensions"
    {-13, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Rooms, Standard Area"
    {-12, rgbColor(0, 0, 0), 1, f(kDefault)}, // "Ceiling Break Lines"
    {-11, rgbColor(0, 0, 0), 1, f(kDefault)}, // "Walls,  Invisible"
    {-10, rgbColor(255, 0, 0), 0, f(kDefault)}, // "Electrical"
    {-9, rgbColor(192, 192, 192), 0, f(kDefault)}, // "Furniture, Interior"
    {-8, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Fixtures, Interior"
    {-7, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Cabinets, Module Lines"
    {-6, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Cabinets,  Base"
    {-5, rgbColor(128, 128, 0), 0, f(kDefault)}, // "Doors"
    {-4, rgbColor(0, 64, 128), 0, f(kDefault)}, // "Text"
    {-3, rgbColor(0, 128, 128), 0, f(kDefault)}, // "Room Labels"
    {-2, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Dimensions, Automatic"
    {-1, rgbColor(0, 0, 128), 0, f(kDefault)}, // "Dimensions, Manual"
    {0, rgbColor(0, 0, 0), 0, f(kDefault | kS)}, // " DEFAULT CAD LAYER"
    {1, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT)}, // "Framing, Roof"
    {2, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT)}, // "Framing, Ceiling"
    {3, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT)}, // "Framing, Floor"
    {4, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT)}, // "Framing, Wall"
    {5, rgbColor(0, 0, 0), 0, f(kDefault & ~kD & ~kT)}, // "Framing, Roof Trusses"
    {6, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Framing, Bearing Lines"
    {7, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Cabinets, Countertops"
    {8, rgbColor(0, 128, 0), 3, f(kDefault)}, // "Roofs, Gable Lines"
    {9, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Cross Section Lines"
    {10, rgbColor(0, 128, 0), 1, f(kDefault)}, // "Roof Planes"
    {11, rgbColor(255, 0, 255), 3, f(kDefault)}, // "Ceiling Planes"
    {12, rgbColor(255, 0, 0), 3, f(kDefault)}, // "Roofs, Valley Truss Base"
    {13, rgbColor(0, 128, 0), 1, f(kDefault)}, // "Roofs, Openings"
    {14, rgbColor(0, 0, 128), 1, f((kDefault & ~kD) | kL)}, // "Roofs, Overhang Area"
    {15, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Roofs, Baseline Polylines"
    {16, rgbColor(0, 0, 0), 0, f(kDefault | kR)}, // "Stairs & Landings"
    {17, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "House Wizard Room Boxes, Hidden"
    {18, rgbColor(0, 0, 0), 0, f(kDefault)}, // "House Wizard Room Boxes"
    {19, rgbColor(128, 64, 0), 0, f(kDefault)}, // "Moldings"
    {20, rgbColor(192, 192, 192), 0, f(kDefault)}, // "Sun Angle & Shadows"
    {21, rgbColor(0, 0, 0), 0, f(kDefault)}, // "Terrain Perimeter"
    {22, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Terrain, Elevation Data"
    {23, rgbColor(128, 64, 0), 0, f(kDefault)}, // "Terrain, Primary Contours"
    {24, rgbColor(192, 96, 0), 0, f(kDefault)}, // "Terrain, Secondary Contours"
    {25, rgbColor(0, 128, 0), 0, f(kDefault)}, // "Terrain Features"
    {26, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Roads"
    {27, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Roads, Curbs"
    {28, rgbColor(128, 128, 128), 3, f(kDefault)}, // "Roads, Center Lines"
    {29, rgbColor(128, 128, 0), 0, f(kDefault)}, // "Roads, Markings"
    {30, rgbColor(128, 128, 128), 0, f(kDefault)}, // "Roads, Sidewalks"
    {31, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "Framing, Deck Planking"
    {32, rgbColor(0, 0, 0), 0, f(kDefault & ~kD)}, // "Footings, Post"
    };
    return table;
}

// ---- standard sets ------------------------------------------------------------------------

namespace
{
void blackPlain(layerSpec& spec)
{
    spec.mColor = rgbColor(0, 0, 0);
    spec.mLineWeight = 1;
    spec.mLineStyle = 0;
}

bool inList(int32_t id, std::initializer_list<int32_t> ids)
{
    for (int32_t listed : ids)
        if (listed == id)
            return true;
    return false;
}

bool inRange(int32_t id, int32_t low, int32_t high)
{
    return id >= low && id <= high;
}
} // namespace

void layerSet::shapeAerialView()
{
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        const int32_t id = entry.first;
        spec.setFlag(layerSpec::flagMaterials, false);
        spec.setFlag(layerSpec::flagLock, true);
        if (inRange(id, -84, -75) || inList(id, {-57, -50, -48, -42, -40, -39, -17, -15, -14, -13, -7}) ||
            inRange(id, -22, -19) || inRange(id, -4, -1))
            spec.setDisplayed(false);
        else if (id == -23)
            spec.setDisplayed(true);
    }
}

void layerSet::shapeViewSet(bool derive, bool sectionView)
{
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        const int32_t id = entry.first;
        if (sectionView && derive &&
            (inRange(id, -84, -76) ||
             inList(id, {-71, -68, -67, -56, -48, -42, -39, -29, -22, -20, -19, -14, -13, -7, 0, 6, 9, 17, 18}) ||
             inRange(id, -4, -1)))
            continue;
        blackPlain(spec);
        if (derive)
            spec.setDisplayed(spec.is3D());
    }
}

void layerSet::shapePlanFootprint()
{
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        spec.setFlag(layerSpec::flagMaterials, false);
        spec.setDisplayed(inList(entry.first, {-65, -28, -25, -24, -23, -5, 0, 10, 21, 25, 26, 30}));
    }
}

void layerSet::shapeFramingView()
{
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        const int32_t id = entry.first;
        blackPlain(spec);
        if (id > layerIds::lastBuiltin)
            continue;
        if (inList(id, {-61, -33, -31, 32}) || inRange(id, 1, 5))
            spec.setDisplayed(true);
        else if (!inList(id, {-69, -57, -28, -27, 0, 21, 25, 26, 27, 29, 30}))
            spec.setDisplayed(false);
    }
}

void layerSet::shapeReferenceDisplay(bool derive)
{
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        spec.setFlag(layerSpec::flagMaterials, false);
        spec.setFlag(layerSpec::flagLock, true);
        spec.mColor = rgbColor(255, 0, 0);
        spec.mLineWeight = 1;
        spec.mLineStyle = 0;
        if (derive)
            spec.setDisplayed(spec.hasFlag(layerSpec::flagReference));
        else
            spec.setDisplayed(inList(entry.first, {-65, -28, -25, -24, -23, -18, -5, 16, 18}));
    }
}

void layerSet::shapeWallDetail()
{
    if (layerSpec* spec = find(4))
        spec->setDisplayed(true);
    if (layerSpec* spec = find(5)) {
        spec->mName = textOf(layerStrings::wallPolyline);
        spec->setDisplayed(false);
        spec->setFlag(layerSpec::flagLock, true);
    }
    makeNamesUnique();
}

void layerSet::shapeTrussDetail()
{
    if (layerSpec* spec = find(8))
        spec->mName = textOf(layerStrings::trussPolyline);
    if (layerSpec* spec = find(6))
        spec->mName = textOf(layerStrings::trussLabels);
    for (int32_t id : {5, 8})
        if (layerSpec* spec = find(id))
            spec->setFlag(layerSpec::flagLock, true);
    if (layerSpec* spec = find(8))
        spec->setDisplayed(false);
    makeNamesUnique();
}

void layerSet::shapePrintModel()
{
    for (int32_t id : {-23, -25, -4, -42})
        if (layerSpec* spec = find(id))
            spec->setDisplayed(true);
}

void layerSet::shapeAllOn()
{
    for (auto& entry : mLayers) {
        entry.second->setDisplayed(true);
        entry.second->setFlag(layerSpec::flagMaterials, true);
    }
}

void layerSet::shapeAllOff()
{
    for (auto& entry : mLayers) {
        entry.second->setDisplayed(false);
        entry.second->setFlag(layerSpec::flagMaterials, false);
    }
}

void layerSet::shapeForKind(int32_t kind, bool derive)
{
    switch (static_cast<layerSetKind>(kind)) {
    case layerSetKind::aerialView:
        shapeAerialView();
        break;
    case layerSetKind::cameraView:
        shapeViewSet(derive, false);
        break;
    case layerSetKind::sectionView:
        shapeViewSet(derive, true);
        break;
    case layerSetKind::planFootprint:
        shapePlanFootprint();
        break;
    case layerSetKind::framing3D:
        shapeFramingView();
        break;
    case layerSetKind::referenceDisplay:
        shapeReferenceDisplay(derive);
        break;
    case layerSetKind::wallDetail:
        shapeWallDetail();
        break;
    case layerSetKind::trussDetail:
        shapeTrussDetail();
        break;
    case layerSetKind::printModel:
        shapePrintModel();
        break;
    case layerSetKind::allOn:
        shapeAllOn();
        break;
    case layerSetKind::allOff:
        shapeAllOff();
        break;
    default:
        break;
    }
}
