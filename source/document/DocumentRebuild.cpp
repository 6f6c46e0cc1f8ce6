// The rebuild pipeline of a document: roofs, floors and ceilings, framing.
// Its phases come with the roofs, platforms and framing.
#include "cad/ArrowInterface.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "geometry/DraftUnits.h"
#include "error/NotBuilt.h"

int16_t Document::BuildRoofFloorsCeilings(int16_t, bool)
{
    QV_NOT_BUILT("Document::BuildRoofFloorsCeilings");
}

uint8_t Document::getRebuildFlags()
{
    QV_NOT_BUILT("Document::getRebuildFlags");
}

void Document::updateAfterModelChange(VadreView*, bool)
{
    QV_NOT_BUILT("Document::updateAfterModelChange");
}

void Document::updateAutoFraming()
{
    QV_NOT_BUILT("Document::updateAutoFraming");
}

int32_t Document::getModeFlags() const
{
    QV_NOT_BUILT("Document::getModeFlags");
}

void Document::makeFootTopText()
{
    genPlanInfo* defaults = getGenInfo();
    if (defaults == nullptr) {
        forEachObject([this](lobject& object) { refreshArrowLabel(object); });
        return;
    }
    // The labels are measured with a default length of ten drafting units;
    // the plan's own value comes back afterwards, also when a label fails.
    struct DefaultLengthScope
    {
        genPlanInfo& info;
        double saved;
        ~DefaultLengthScope() { info.defaultLength = saved; }
    } scope{*defaults, defaults->defaultLength};
    defaults->defaultLength = 10.0 * draftInch;
    forEachObject([this](lobject& object) { refreshArrowLabel(object); });
}

void Document::refreshArrowLabel(lobject& object)
{
    // Only arrows carry height labels.
    if (dynamic_cast<ArrowInterface*>(&object) == nullptr)
        return;
    // The label test, the arrow's target and the heights under its tip
    // come with the arrows, walls, landings, countertops and slabs.
    QV_NOT_BUILT("Document::refreshArrowLabel");
}
