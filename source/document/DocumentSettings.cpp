// Plan-wide settings of a document and the layer sets of its views.
#include <filesystem>
#include <system_error>

#include "Wall/WallType.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "images/imageObj.h"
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

std::string Document::viewLayerSetName(int32_t viewKind) const
{
    if (mGenInfo == nullptr)
        return std::string();
    return mGenInfo->getViewLayerSets().nameForKind(viewKind);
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
}

const WallType& Document::getWallType(int32_t index)
{
    if (mGenInfo == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, 5457, -1, "false");
        return WallType::defaultWallType();
    }
    return mGenInfo->getWallType(index);
}

bool Document::loadImage(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    mImage.reset();
    mImage = imageObj::load(path);
    return mImage != nullptr;
}
