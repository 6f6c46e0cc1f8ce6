// Repairs after reading a document written by an earlier version: the steps
// whose work lies in the document itself.
#include <cmath>

#include "app/ResourceStrings.h"
#include "document/Document.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"

namespace
{
constexpr int32_t kLastVersionWithOddViewTransform = 1104;
constexpr int kStringDefaultSet = 8516;
constexpr int kStringSectionViewSet = 8519;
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
