// Plan-wide settings of a document and the layer sets of its views.
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

void Document::ensureGenInfo()
{
    if (mGenInfo == nullptr)
        makeDefaultGenInfo();
}

double Document::getMarkSize() const
{
    return draftInch * (mIsLayout ? 0.05 : 2.5);
}

genPlanInfo* Document::readOptionalGenInfo(baseIOStream& stream)
{
    uint8_t present = 0;
    stream.read1(present);
    if (present == 0)
        return nullptr;
    return readObjectAs<genPlanInfo>(stream);
}

std::string Document::viewLayerSetName(int32_t) const
{
    if (mGenInfo == nullptr)
        return std::string();
    QV_NOT_BUILT("genPlanInfo::getViewLayerSets");
}

void Document::ensureViewLayerSet(int32_t viewKind, bool derive)
{
    if (mIsLayout)
        return;
    const std::string name = viewLayerSetName(viewKind);
    if (layerGroup* group = getLayerGroup())
        group->createStandardSet(viewKind, name, derive);
}

void Document::checkViewLayerSets()
{
    for (int32_t kind = 1; kind <= 10; ++kind)
        ensureViewLayerSet(kind, false);
}

void Document::hideFramingAndRoadLayers()
{
    if (layerSet* set = getLayerSet()) {
        for (int32_t id : {1, 2, 3, 32, 31, 4, 5, 28, 29, 27}) {
            if (layerSpec* spec = set->getLayerSpec(id))
                spec->setDisplayed(false);
        }
    }
    if (mGenInfo != nullptr)
        QV_NOT_BUILT("genPlanInfo::refreshAfterOpen");
}
