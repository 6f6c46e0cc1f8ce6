// Repairs after reading a document written by an earlier version: the steps
// whose work lies in the document itself (the view transform, gutters,
// stairs and landings, holes of outlines, layer sets).
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/frameBox.h"
#include "Roof/Gutter.h"
#include "Roof/dormerBox.h"
#include "Roof/roofParms.h"
#include "Roof/trussFrameSpec.h"
#include "Text/fontObj.h"
#include "Text/textObj.h"
#include "app/ResourceStrings.h"
#include "cad/Line.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "geometry/DraftUnits.h"
#include "error/MessagingSystem.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/managedObject.h"
#include "polygons/polyLineS.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace
{
constexpr int32_t kLastVersionWithOddViewTransform = 1104;
constexpr int kStringDefaultSet = 8516;
constexpr int kStringSectionViewSet = 8519;
constexpr int kString3DFramingSet = 8520;
constexpr int kStringAerialViewSet = 8521;
// The name the main group's aerial set had before it took string 8521.
constexpr const char* kOldAerialViewName = "Aerial View";
// Writer product bit that selects the newer layer defaults.
constexpr int16_t kProductLayerBit = 0x100;
// The truss framing flag bit that shows the truss labels.
constexpr uint32_t kTrussLabelsBit = 1u << 17;

// Versions that switch the layer-set upgrade steps on.
constexpr int32_t kLastVersionWithGroupNormalising = 1104;
constexpr int32_t kFirstVersionWithout3DFlagUpgrade = 1014;
constexpr int32_t kFirstVersionWithUniqueLayerNames = 976;
constexpr int32_t kFirstVersionWithFloorPlanSet = 1248;
constexpr int32_t kFirstVersionWithSheetLayerSets = 1272;
constexpr int32_t kFirstVersionWithPrintSets = 1537;
constexpr int32_t kFirstTrussLabelVersion = 689;
constexpr int32_t kLastTrussLabelVersion = 1084;

// View kinds whose sets older files lack.
constexpr int32_t kViewKindFloorPlan = 6;
constexpr int32_t kViewKindCamera = 2;
constexpr int32_t kViewKindFraming = 7;
constexpr int32_t kViewKindPrintModel = 11;
constexpr int32_t kViewKindAllOn = 12;

constexpr int32_t kLastVersionWithOldGutterMaterials = 1064;
constexpr int32_t kLastVersionWithOldRoomNames = 1527;
// The default object whose text older room labels carried after the name.
constexpr int32_t kDefaultRoomLabelSlot = 32;
// Option-byte bit of a text object that is a room label.
constexpr uint8_t kRoomLabelBit = 0x01;

// The identity of an object that has one, else -1.
int32_t identityOf(const lobject& object)
{
    const auto* managed = dynamic_cast<const managedObject<>*>(&object);
    return managed != nullptr ? managed->getID().withoutFlag() : simpleID::nullValue;
}

std::string upperCaseAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
// The roof material slot of gutters, and the material of an empty slot.
constexpr int32_t kGutterMaterialSlot = 9;
constexpr uint16_t kNoMaterial = 0x8000;
// The stair-section flag bit set on every section after a read.
constexpr int32_t kSectionReadFlagBit = 4;

// Deletes the listed object at the index and everything it owns.
void deleteListed(picture& container, int32_t index)
{
    container.removeCADObjectAt(index);
}

// The own set of a floor's or sheet's group upgraded for an older file.
void upgradeOwnSet(layerGroup& group, int32_t version, const uint32_t optionBits[3])
{
    if (!group.hasOwnSets())
        return;
    layerSet* own = group.getOwnSet();
    if (own == nullptr)
        return;
    own->upgrade3DFlags(version, optionBits);
    own->upgradeNames(version);
}
} // namespace

void Document::resetViewTransform()
{
    mViewTransform = devTrans(400.0, 300.0, 400.0, 300.0);
    mViewTransform.scale(1.0, 1.0);
    mViewTransform.update();
}

void Document::checkViewTransform(int32_t version)
{
    if (version > kLastVersionWithOddViewTransform)
        return;
    // A plan view has a positive x scale and a negative y scale.
    if (mViewTransform.getXScale() < 0.0)
        resetViewTransform();
    if (mViewTransform.getYScale() > 0.0)
        resetViewTransform();
    if (std::isnan(mViewTransform.getXScale()) || std::isnan(mViewTransform.getYScale()))
        resetViewTransform();
}

void Document::addCadPlanLayerSet(layerGroup& sheetLayerGroup)
{
    const std::string current = sheetLayerGroup.getSetName();
    const std::string name =
        current == getResString(kStringDefaultSet) ? getResString(kStringSectionViewSet) : current + " 3D";
    if (!sheetLayerGroup.hasSet(name)) {
        const layerSet* used = sheetLayerGroup.currentSet();
        auto set = used ? std::make_shared<layerSet>(*used) : std::make_shared<layerSet>();
        set->setName(name);
        set->showBy3D();
        sheetLayerGroup.addNamedSet(set);
    }
    sheetLayerGroup.setName(name);
}

void Document::upgradeLayerSets(int32_t version)
{
    const int32_t v = version;
    layerGroup* documentGroup = getLayerGroup();

    // 1. The default set is always there.
    const std::string defaultName = getDefaultLayerSet().getName();
    if (documentGroup != nullptr && !documentGroup->hasSet(defaultName))
        documentGroup->addNamedSet(std::make_shared<layerSet>());

    // 2. The main group's named sets with the plan-wide information.
    std::array<uint32_t, 3> optionBits{};
    if (mGenInfo != nullptr) {
        const auto words = mGenInfo->getOptionBits().words();
        optionBits = {words[0], words[1], words[2]};
        MainLayerGroup& main = mGenInfo->getMainLayerGroup();
        if (mIsLayout) {
            for (auto& [name, set] : main.getSetMap()) {
                if (set)
                    set->upgradeLayoutSet(v);
            }
        } else {
            const bool productFlag = (mGenInfo->writerProduct & kProductLayerBit) == 0;
            // The truss label layers follow the two truss framing defaults
            // of the files that had them.
            std::array<uint32_t, 2> trussFlags{};
            const uint32_t* framingFlags = nullptr;
            if (v >= kFirstTrussLabelVersion && v <= kLastTrussLabelVersion && mGenInfo->trussFraming.size() >= 2 &&
                mGenInfo->trussFraming[0] && mGenInfo->trussFraming[1]) {
                trussFlags = {mGenInfo->trussFraming[0]->getFlagWord(), mGenInfo->trussFraming[1]->getFlagWord()};
                framingFlags = trussFlags.data();
            }
            for (auto& [name, set] : main.getSetMap()) {
                if (set)
                    set->upgradeWithPlanOptions(v, optionBits.data(), productFlag, framingFlags);
            }
        }
    }

    // 3. Sheet groups of older files.
    if (v <= kLastVersionWithGroupNormalising) {
        if (v < kFirstVersionWithout3DFlagUpgrade) {
            for (cadPlan* sheet : mCadPlans)
                upgradeOwnSet(sheet->mLayerGroup, v, optionBits.data());
        }
        // Floors may share a group (the document's): each group once.
        std::set<layerGroup*> floorGroups;
        forEachFloor([&floorGroups](plan& floor) {
            if (layerGroup* group = floor.getLayerGroup())
                floorGroups.insert(group);
        });
        if (v < kFirstVersionWithUniqueLayerNames) {
            for (layerGroup* group : floorGroups)
                upgradeOwnSet(*group, v, optionBits.data());
        }
        for (cadPlan* sheet : mCadPlans)
            sheet->mLayerGroup.ensureValidSetName();
        for (layerGroup* group : floorGroups)
            group->ensureValidSetName();
    }

    // 4. Unused layers of old files.
    if (layerGroup* parent = getParentLayerGroup())
        parent->purgeOnRead(v, mIsLayout);

    // 5. The aerial set under its present name.
    if (mGenInfo != nullptr) {
        MainLayerGroup& main = mGenInfo->getMainLayerGroup();
        const std::string aerial = getResString(kStringAerialViewSet);
        if (main.hasSet(kOldAerialViewName) && !main.hasSet(aerial))
            main.renameSet(kOldAerialViewName, aerial);
    }

    // 6, 7. View sets that older files lack.
    if (v < kFirstVersionWithFloorPlanSet)
        ensureViewLayerSet(kViewKindFloorPlan, true);
    if (v < kFirstVersionWithSheetLayerSets) {
        ensureViewLayerSet(kViewKindCamera, true);
        ensureViewLayerSet(kViewKindFraming, true);
        if (documentGroup != nullptr) {
            if (std::shared_ptr<layerSet> framing = documentGroup->lookupSet(getResString(kString3DFramingSet)))
                framing->showBy3D();
        }
        for (cadPlan* sheet : mCadPlans)
            addCadPlanLayerSet(sheet->mLayerGroup);
    }

    // 8, 9.
    checkViewLayerSets();
    if (v < kFirstVersionWithPrintSets) {
        ensureViewLayerSet(kViewKindPrintModel, false);
        ensureViewLayerSet(kViewKindAllOn, false);
    }
}

// ---- floors, stairs, gutters --------------------------------------------------------------

void Document::afterReadFloor(plan* floor, int32_t version)
{
    if (floor == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "pln != NULL");
        return;
    }
    // Lights handed back to the floor, the floor's own step and the
    // dimension-line upgrades of the floor and its details belong to the
    // later parts of the program.
    AfterReadContext context;
    context.version = version;
    context.writingUndo = mWritingUndo;
    context.floor = floor;
    runAfterReadStep(AfterReadStep::floorReadUpgrade, context);
    fixFloorObjects(*floor, version);
}

void Document::fixFloorObjects(plan& floor, int32_t version)
{
    picture* container = floor.getCadPtr();
    if (container == nullptr)
        return;
    SparsePtrArray<CADObject*>& list = container->getCADList();
    for (int32_t index = 0; index < list.count(); ++index) {
        CADObject* object = list.at(index);
        if (object == nullptr)
            continue;
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            section->setFlagBit(kSectionReadFlagBit);
            if (section->getStepCount() == 0 && section->getStartLandingLink() == -1 &&
                section->getEndLandingLink() == -1)
                deleteListed(*container, index);
        } else if (auto* outline = dynamic_cast<polyLineS*>(object)) {
            std::vector<polyLineS*> holes;
            outline->collectHoles(holes);
            for (polyLineS* hole : holes) {
                if (hole->getSegmentCount() != 0)
                    continue;
                // A listed hole leaves the list first; deleting it takes it
                // out of its outline's chain.
                const int32_t listed = hole->getSequence();
                if (listed >= 0 && list.at(listed) == hole)
                    container->removeCADObject(hole, false);
                delete hole;
            }
        } else if (auto* dormer = dynamic_cast<dormerBox*>(object)) {
            dormer->afterReadUpdate(*this, version);
        }
    }
}

void Document::deleteStepLessStairs(plan& floor)
{
    picture* container = floor.getCadPtr();
    if (container == nullptr)
        return;
    SparsePtrArray<CADObject*>& list = container->getCADList();
    for (int32_t index = 0; index < list.count(); ++index) {
        auto* section = dynamic_cast<stairSection*>(list.at(index));
        if (section != nullptr && section->getStepCount() <= 0)
            deleteListed(*container, index);
    }
}

void Document::repairStairLandingLinks(picture& container)
{
    std::vector<stairSection*> sections;
    std::vector<landing*> landings;
    const SparsePtrArray<CADObject*>& list = container.getCADList();
    for (int32_t index = 0; index < list.count(); ++index) {
        CADObject* object = list.at(index);
        if (auto* section = dynamic_cast<stairSection*>(object))
            sections.push_back(section);
        else if (auto* flat = dynamic_cast<landing*>(object))
            landings.push_back(flat);
    }
    if (sections.empty() && landings.empty())
        return;

    // Bit 1: a landing lists the section as starting at it; bit 2: ending.
    std::vector<uint8_t> marks(sections.size(), 0);
    for (landing* flat : landings) {
        const int32_t landingNumber = flat->getSequence();
        for (int32_t k = 0; k < flat->getSegmentCount(); ++k) {
            const Line* segment = flat->segmentAt(k);
            auto* edge = segment != nullptr ? dynamic_cast<landEdge*>(segment->getUtility()) : nullptr;
            if (edge == nullptr || edge->getStairNumber() < 0)
                continue;
            const int32_t stair = edge->getStairNumber();
            bool found = false;
            for (size_t s = 0; s < sections.size() && !found; ++s) {
                if (sections[s]->getSequence() != stair)
                    continue;
                if (sections[s]->getStartLandingLink() == landingNumber) {
                    marks[s] |= 1;
                    found = true;
                } else if (sections[s]->getEndLandingLink() == landingNumber) {
                    marks[s] |= 2;
                    found = true;
                }
            }
            if (!found)
                edge->setStairNumber(-1);
        }
    }
    for (size_t s = 0; s < sections.size(); ++s) {
        if ((marks[s] & 1) == 0)
            sections[s]->setStartLandingLink(-1);
        if ((marks[s] & 2) == 0)
            sections[s]->setEndLandingLink(-1);
    }
}

void Document::upgradeGutterMaterials(int32_t version)
{
    if (version > kLastVersionWithOldGutterMaterials)
        return;
    std::vector<Gutter*> gutters;
    forEachFloor([&gutters](plan& floor) {
        if (picture* container = floor.getCadPtr()) {
            const SparsePtrArray<CADObject*>& list = container->getCADList();
            for (int32_t index = 0; index < list.count(); ++index) {
                if (auto* gutter = dynamic_cast<Gutter*>(list.at(index)))
                    gutters.push_back(gutter);
            }
        }
    });
    // Without gutters there is nothing to change, whatever the roofs say.
    if (gutters.empty())
        return;
    const roofParms* parms = getRoofParms();
    if (parms == nullptr)
        return;
    const uint16_t material = parms->getSlotMaterial(kGutterMaterialSlot);
    if (material == kNoMaterial)
        return;
    for (Gutter* gutter : gutters)
        gutter->setAllMaterials(material);
}

void Document::upgradeRoomNames(int32_t version)
{
    if (version > kLastVersionWithOldRoomNames)
        return;
    // The default label's text, asked for only when a label is found.
    std::optional<std::string> labelTail;
    auto defaultLabelText = [this, &labelTail]() -> const std::string& {
        if (!labelTail) {
            labelTail.emplace();
            if (mGenInfo != nullptr) {
                if (const auto* label = dynamic_cast<const textObj*>(mGenInfo->peekDefaultObject(kDefaultRoomLabelSlot)))
                    *labelTail = label->getText();
            }
        }
        return *labelTail;
    };
    for (int16_t index = 0; index < getFloorCount(); ++index) {
        plan* floor = getFloorPlan(index);
        picture* container = floor != nullptr ? floor->getCadPtr() : nullptr;
        if (container == nullptr)
            continue;
        std::optional<std::vector<room*>> rooms;
        const SparsePtrArray<CADObject*>& list = container->getCADList();
        for (int32_t k = 0; k < list.count(); ++k) {
            const auto* text = dynamic_cast<const textObj*>(list.at(k));
            if (text == nullptr || (text->getOptionByte() & kRoomLabelBit) == 0)
                continue;
            const int32_t identity = identityOf(*text);
            if (identity == simpleID::nullValue)
                continue;
            if (!rooms)
                rooms = room::roomsOf(*floor);
            for (room* each : *rooms) {
                if (each == nullptr || each->getLabelTextId() != identity)
                    continue;
                std::string name = text->getText();
                const std::string& tail = defaultLabelText();
                if (!tail.empty()) {
                    const size_t at = name.find(tail);
                    if (at != std::string::npos)
                        name.erase(at);
                }
                if (name == upperCaseAscii(each->getTypeName())) {
                    each->setUsesTypeName(true);
                } else {
                    each->setUsesTypeName(false);
                    each->setName(name);
                }
            }
        }
    }
}

// ---- the roof master of older files -----------------------------------------------------

void Document::clearRoofMaster()
{
    roofParms* parameters = getRoofParms();
    if (parameters == nullptr)
        return;
    roofMaster* master = parameters->getRoofMaster();
    if (master == nullptr)
        return;
    parameters->removeSurfaceMaterials();
    for (SparsePtrArray<roofSec*>* sections : {&master->getFirstList(), &master->getSecondList()}) {
        for (int32_t i = 0; i < sections->count(); ++i) {
            roofSec* section = sections->at(i);
            if (section == nullptr)
                continue;
            sections->setAt(i, nullptr);
            discardRoofSection(section);
        }
    }
}

// ---- framing of older files placed on the floor below ----------------------------------

void Document::moveMisplacedObjectsUp(plan& lower, plan& upper)
{
    picture* from = lower.getCadPtr();
    picture* to = upper.getCadPtr();
    if (from == nullptr || to == nullptr)
        return;
    // Over an empty foundation level only members well above floor 1's
    // base that stand on a room of the floor above belong to it.
    const bool limited = lower.getFloorNumber() == 1 && getFloorPlan(0) == nullptr;
    const roomParam* upperHeights = upper.getRoomParamsIfAny();
    const double limit = limited && upperHeights != nullptr ? upperHeights->ceilingHeight * draftGrid * 0.25 : 0.0;

    std::vector<frameBox*> moving;
    SparsePtrArray<CADObject*>& objects = from->getCADList();
    for (int32_t i = 0; i < objects.count(); ++i) {
        auto* box = dynamic_cast<frameBox*>(objects.at(i));
        if (box == nullptr || !box->getLowerSideFlag() || !box->getUpperSideFlag())
            continue;
        if (limited) {
            const double elevation = box->getElevation();
            if (!(elevation > limit))
                continue;
            const room* standsOn = upper.findRoomAtPoint(box->getPosition());
            if (standsOn == nullptr || std::fabs(elevation - standsOn->getFloorElevation()) >= draftGrid)
                continue;
        }
        moving.push_back(box);
    }
    for (frameBox* box : moving) {
        if (from->removeCADObject(box, true) < 0)
            continue;
        // A member the upper picture refuses stays where it was.
        if (to->addCADObject(box, -1, true) < 0 && from->addCADObject(box, -1, true) < 0)
            delete box;
    }
}

// ---- fonts that are not installed ---------------------------------------------------------

void Document::checkFonts()
{
    std::set<fontObj> used;
    forEachObject([&used](lobject& object) {
        if (!object.hasFont())
            return;
        if (const fontObj* font = object.getDefaultFont())
            used.insert(*font);
    });
    if (used.empty())
        return;
    std::map<fontObj, fontObj> replacements;
    replaceMissingFonts(used, replacements);
    if (replacements.empty())
        return;
    forEachObject([&replacements](lobject& object) {
        if (!object.hasFont())
            return;
        const fontObj* font = object.getDefaultFont();
        if (font == nullptr)
            return;
        const auto replacement = replacements.find(*font);
        if (replacement != replacements.end())
            object.setFont(replacement->second);
    });
}
