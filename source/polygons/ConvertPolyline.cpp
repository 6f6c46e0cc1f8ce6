#include "polygons/ConvertPolyline.h"

#include <memory>

#include "cad/CADObject.h"
#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "polygons/polyLineS2.h"
#include "site/ElevationLine.h"
#include "site/TerrainFeature.h"

namespace
{

// Codes that keep the holes of the outline.
bool keepsHoles(char code)
{
    switch (code) {
    case 'e':
    case 'f':
    case 'g':
    case 'h':
    case 'x':
    case 'y':
        return true;
    default:
        return false;
    }
}

std::unique_ptr<polyLineS2> makeConverted(const polyLineS2& outline, char code)
{
    switch (code) {
    case 'n':
        return std::make_unique<TerrainSpace::ElevationLine>(outline, true);
    case 'p':
        return std::make_unique<TerrainSpace::TerrainFeature>(outline, true);
    default:
        return nullptr;
    }
}

} // namespace

lobject* convertPolyLine(lobject* object, char code, drawingContext* /*ctx*/, basePlan* target)
{
    if (object == nullptr)
        return nullptr;
    // An unknown code changes nothing: the holes of the old object are
    // only dropped from the new one, once it exists.
    if (code != 'n' && code != 'p') {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "false");
        return nullptr;
    }
    auto* cad = dynamic_cast<CADObject*>(object);
    lobject* source = object;
    if (cad != nullptr)
        if (polyLine* asPolyLine = cad->asPolyLine())
            source = asPolyLine;
    if (target == nullptr)
        target = object->getBasePlanPtr();

    std::unique_ptr<polyLineS2> made;
    if (auto* outline = dynamic_cast<polyLineS2*>(source)) {
        made = makeConverted(*outline, code);
    } else if (cad != nullptr) {
        std::unique_ptr<lobject> temporary(cad->makeOutlinePolyLine());
        if (auto* outline = dynamic_cast<polyLineS2*>(temporary.get()))
            made = makeConverted(*outline, code);
    }
    if (!made)
        return nullptr;
    if (!keepsHoles(code))
        made->deleteContained();

    if (cad != nullptr && cad->getPicture() != nullptr && cad->getSequence() >= 0)
        cad->getPicture()->removeCADObject(cad, true);
    delete object;

    polyLineS2* result = made.release();
    result->attachToPlan(target);
    result->updateBox();
    if (!result->isContained())
        result->orientPositive();
    return result;
}
