// The walk over every object of a document, in one fixed order.
//
// Per floor: walls, the openings in each wall, cabinets, architectural
// blocks (with their members in the function form), the floor's collected
// child objects, wall corners, billboards, rooms, the frame boxes of wall
// details, the plan-wide lights of the floor, cameras, platforms, the CAD
// objects, linked and owned objects, then (function form) the CAD details
// and the CAD plan sheets each with their contents, and the free objects.
// The document adds its own sheets and the plan-wide defaults.
#include <vector>

#include "Platform/platForm.h"
#include "Wall/Wall.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/CADObject.h"
#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/plight.h"
#include "images/BillBoard.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/Visitor.h"
#include "render3d/camera.h"

namespace
{
Document::ObjectWalkParts& walkParts()
{
    static Document::ObjectWalkParts parts;
    return parts;
}

// Every present entry of an indexed array, the count read again at each
// step so that entries added on the way are still visited.
template <class T>
void eachInArray(SparsePtrArray<T*>& array, const Document::ObjectOperation& operation)
{
    for (int32_t i = 0; i < array.count(); ++i) {
        if (T* object = array.at(i))
            operation(*object);
    }
}

void eachInList(const std::list<lobject*>& list, const Document::ObjectOperation& operation)
{
    for (lobject* object : std::vector<lobject*>(list.begin(), list.end())) {
        if (object != nullptr)
            operation(*object);
    }
}

void eachInPicture(picture* cad, const Document::ObjectOperation& operation)
{
    if (cad == nullptr)
        return;
    SparsePtrArray<CADObject*>& list = cad->getCADList();
    for (int32_t i = 0; i < list.count(); ++i) {
        if (CADObject* object = list.at(i))
            operation(*object);
    }
}

void sheetContents(cadPlan& sheet, const Document::ObjectOperation& operation)
{
    eachInPicture(sheet.getCadPtr(), operation);
    eachInList(sheet.getLinkedObjectList(), operation);
    eachInList(sheet.getOwnedList(), operation);
}
}

void Document::setObjectWalkParts(ObjectWalkParts parts)
{
    walkParts() = std::move(parts);
}

const Document::ObjectWalkParts& Document::getObjectWalkParts()
{
    return walkParts();
}

void Document::forEachObjectOfFloor(plan& floor, const ObjectOperation& operation, WalkForm form) const
{
    const ObjectWalkParts& parts = walkParts();
    const bool full = form == WalkForm::function;

    // 1, 2: walls, then the openings in each.
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    eachInArray(walls, operation);
    for (int32_t i = 0; i < walls.count(); ++i) {
        Wall* wall = walls.at(i);
        if (wall == nullptr)
            continue;
        if (parts.wallOpenings)
            parts.wallOpenings(*wall, operation);
        else
            wall->forEachOpening(operation);
    }

    // 3, 4: cabinets, then architectural blocks (with their members).
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    std::vector<lobject*> blocks;
    for (int32_t i = 0; i < cabinets.count(); ++i) {
        lobject* unit = cabinets.at(i);
        if (unit == nullptr)
            continue;
        const bool isBlock = parts.isArchitecturalBlock ? parts.isArchitecturalBlock(*unit) : unit->isArchitecturalBlock();
        if (isBlock)
            blocks.push_back(unit);
        else
            operation(*unit);
    }
    for (lobject* block : blocks) {
        operation(*block);
        if (full) {
            if (parts.blockMembers)
                parts.blockMembers(*block, operation);
            else
                ArchitecturalBlock::forEachMember(*block, operation);
        }
    }

    // 5: the child objects the floor collects for its walls and blocks.
    if (walls.count() > 0 || cabinets.count() > 0) {
        bool anyOwner = false;
        for (int32_t i = 0; i < walls.count() && !anyOwner; ++i)
            anyOwner = walls.at(i) != nullptr;
        for (int32_t i = 0; i < cabinets.count() && !anyOwner; ++i)
            anyOwner = cabinets.at(i) != nullptr;
        if (anyOwner) {
            std::vector<lobject*> children;
            if (parts.childObjects)
                children = parts.childObjects(floor, full);
            else
                floor.collectChildObjects(children, full);
            for (lobject* child : children) {
                if (child != nullptr)
                    operation(*child);
            }
        }
    }

    // 6, 7, 8: wall corners, billboards, rooms.
    eachInArray(floor.getWallCorners(), operation);
    for (BillBoard* board : std::vector<BillBoard*>(floor.getBillboards())) {
        if (board != nullptr)
            operation(*board);
    }
    if (parts.rooms)
        parts.rooms(floor, operation);

    // 9: the frame boxes of the walls' CAD details.
    if (parts.wallDetailFrameBoxes) {
        for (int32_t i = 0; i < walls.count(); ++i) {
            if (Wall* wall = walls.at(i))
                parts.wallDetailFrameBoxes(*wall, operation);
        }
    }

    // 10: the plan-wide lights of every floor and of this one.
    if (mGenInfo != nullptr) {
        for (lobject* light : std::vector<lobject*>(mGenInfo->getLights())) {
            if (light == nullptr)
                continue;
            int32_t number = 0;
            if (parts.lightFloorNumber) {
                number = parts.lightFloorNumber(*light);
            } else if (const auto* planLight = dynamic_cast<const plight*>(light)) {
                number = planLight->getFloorNumber();
            } else {
                // A record kept as it was read: not a light of this program.
                continue;
            }
            if (number < 0 || number == floor.getFloorNumber())
                operation(*light);
        }
    }

    // 11: cameras.
    if (parts.cameras)
        parts.cameras(floor, operation);
    else if (!floor.getCameras().empty() || !floor.getCadPlans().empty())
        camera::forEachOfFloor(const_cast<Document&>(*this), floor, operation);

    // 12: platforms.
    if (form != WalkForm::redraw)
        eachInArray(floor.getPlatforms(), operation);

    // 13: CAD objects, linked objects, owned objects.
    eachInPicture(floor.getCadPtr(), operation);
    eachInList(floor.getLinkedObjects(), operation);
    eachInList(floor.getOwnedList(), operation);

    if (!full)
        return;

    // 14: CAD details, each with its contents.
    SparsePtrArray<cadDetail*>& details = floor.getCadDetails();
    for (int32_t i = 0; i < details.count(); ++i) {
        cadDetail* detail = details.at(i);
        if (detail == nullptr)
            continue;
        operation(*detail);
        if (parts.detailContents)
            parts.detailContents(*detail, operation);
        else
            detail->forEachObject(operation);
    }

    // 15: CAD plan sheets, each with its contents.
    for (cadPlan* sheet : std::vector<cadPlan*>(floor.getCadPlans())) {
        if (sheet == nullptr)
            continue;
        operation(*sheet);
        sheetContents(*sheet, operation);
    }

    // 16: free objects.
    for (FreePlanObject* object : std::vector<FreePlanObject*>(floor.getFreeObjects())) {
        if (object != nullptr)
            operation(*object);
    }
}

void Document::forEachObject(const ObjectOperation& operation, WalkForm form) const
{
    forEachFloor([&](plan& floor) { forEachObjectOfFloor(floor, operation, form); });
    if (form != WalkForm::function)
        return;

    // The document's own sheets, then each one's contents.
    const std::vector<cadPlan*> sheets(mCadPlans);
    for (cadPlan* sheet : sheets)
        operation(*sheet);
    for (cadPlan* sheet : sheets)
        sheetContents(*sheet, operation);

    if (mGenInfo == nullptr)
        return;
    const ObjectWalkParts& parts = walkParts();
    const std::vector<lobject*> blocks(mGenInfo->cadBlocks);
    for (lobject* block : blocks) {
        if (block != nullptr)
            operation(*block);
    }
    for (lobject* block : blocks) {
        if (block == nullptr)
            continue;
        if (parts.cadBlockContents)
            parts.cadBlockContents(*block, operation);
        else
            cadBlock::forEachObject(*block, operation);
    }
    for (int32_t i = 0; i < 38; ++i) {
        if (lobject* object = mGenInfo->peekDefaultObject(i))
            operation(*object);
    }
    if (parts.defaultTextObject) {
        if (lobject* text = parts.defaultTextObject(*mGenInfo))
            operation(*text);
    }
}

void Document::acceptVisitor(BaseVisitor& visitor, int32_t)
{
    forEachObject([&](lobject& object) { object.accept(visitor); }, WalkForm::member);
    if (mGenInfo != nullptr) {
        for (int32_t i = 0; i < 38; ++i) {
            if (lobject* object = mGenInfo->peekDefaultObject(i))
                object->accept(visitor);
        }
    }
    forEachCadPlan([&](cadPlan* sheet) {
        if (sheet != nullptr)
            sheet->accept(visitor);
    });
    forEachFloor([&](plan& floor) { floor.accept(visitor); });
}
