#include "layers/LayerObject.h"

#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "objectmodel/baseIOStream.h"

// ---- LayerObject ------------------------------------------------------------------------

LayerObject::~LayerObject() = default;

int32_t LayerObject::getLayer() const
{
    const int32_t stored = getStoredLayer();
    return stored == unsetLayer ? getDefaultLayer() : stored;
}

void LayerObject::setLayer(int32_t layerId)
{
    setStoredLayer(layerId == getDefaultLayer() ? unsetLayer : layerId);
}

int32_t LayerObject::getDefaultLayer() const
{
    return layerIds::defaultCadLayer;
}

void LayerObject::addUsedLayer(std::set<int32_t>& layers) const
{
    layers.insert(getLayer());
}

LayerObject* LayerObject::asLayerObject()
{
    return this;
}

const LayerObject* LayerObject::asLayerObject() const
{
    return this;
}

int32_t LayerObject::getStoredLayer() const
{
    return unsetLayer;
}

void LayerObject::setStoredLayer(int32_t)
{
    // This class keeps no layer of its own.
    debugTrace(__FILE__, __LINE__, traceNoStoredLayer);
}

void LayerObject::showUsedLayers(LayerOwner& owner) const
{
    std::set<int32_t> layers;
    addUsedLayer(layers);
    for (int32_t id : layers)
        owner.setLayerDisplayed(id, true);
}

// ---- LayerOwner -------------------------------------------------------------------------

LayerOwner::~LayerOwner() = default;

const layerGroup* LayerOwner::getParentLayerGroup() const
{
    return &getMainLayerGroup();
}

layerGroup* LayerOwner::getParentLayerGroup()
{
    return &getMainLayerGroup();
}

const layerSet* LayerOwner::getLayerSet() const
{
    const layerGroup* group = getLayerGroup();
    return group ? group->currentSet() : nullptr;
}

layerSet* LayerOwner::getLayerSet()
{
    layerGroup* group = getLayerGroup();
    return group ? group->currentSet() : nullptr;
}

const layerSpec* LayerOwner::getLayerSpec(int32_t id) const
{
    const layerSet* set = getLayerSet();
    return set ? set->findLayerSpec(id) : getDefaultLayerSet().findLayerSpec(id);
}

layerSpec* LayerOwner::getLayerSpec(int32_t id)
{
    layerSet* set = getLayerSet();
    return set ? set->getLayerSpec(id) : getDefaultLayerSet().getLayerSpec(id);
}

void LayerOwner::collectUsedLayers(std::set<int32_t>&, std::set<int32_t>&) const {}

std::string LayerOwner::getOwnerName() const
{
    return std::string();
}

bool LayerOwner::keepsNamedSets() const
{
    return true;
}

bool LayerOwner::isLayerDisplayed(int32_t id) const
{
    const layerSpec* spec = getLayerSpec(id);
    return spec && spec->isDisplayed();
}

bool LayerOwner::isLayerLocked(int32_t id) const
{
    const layerSpec* spec = getLayerSpec(id);
    return spec && spec->isLocked();
}

bool LayerOwner::isLayerEditable(int32_t id) const
{
    return isLayerDisplayed(id) && !isLayerLocked(id);
}

bool LayerOwner::setLayerDisplayed(int32_t id, bool on)
{
    layerSpec* spec = getLayerSpec(id);
    if (!spec)
        return false;
    const bool before = spec->isDisplayed();
    spec->setDisplayed(on);
    return before;
}

// ---- layer ids on streams ---------------------------------------------------------------

baseIOStream& writeLayerId(int32_t id, baseIOStream& stream)
{
    stream.write4(id);
    return stream;
}

int32_t translateOldLayerId(int32_t id, int32_t version)
{
    if (version > 214)
        return id;
    if (version <= 152) {
        switch (id) {
        case 4:
            return 101;
        case 5:
            return 8;
        case 8:
            return 102;
        case 11:
            return 103;
        default:
            return (id >= 12 && id <= 107) ? id + 92 : id;
        }
    }
    if (version <= 186) {
        switch (id) {
        case 4:
            return 5;
        case 5:
            return 8;
        case 8:
            return 101;
        case 13:
            return 102;
        case 15:
            return 103;
        case 17:
            return 104;
        case 18:
            return 105;
        case 19:
            return 106;
        default:
            return (id >= 21 && id <= 113) ? id + 86 : id;
        }
    }
    switch (id) {
    case 4:
        return 5;
    case 5:
        return 8;
    default:
        return id;
    }
}

bool streamReadsLayout(const baseIOStream& stream)
{
    if (stream.getDocument() == nullptr)
        return false;
    return stream.getDocument()->isLayout();
}

int32_t readLayerId(baseIOStream& stream)
{
    const bool layout = stream.getVersion() <= 214 && streamReadsLayout(stream);
    return readLayerId(stream, layout);
}

int32_t readLayerId(baseIOStream& stream, bool isLayout)
{
    const int32_t v = stream.getVersion();
    int32_t id = 0;
    if (v < 900) {
        uint8_t byte = 0;
        stream.read1(byte);
        id = byte;
    } else if (v <= 964) {
        int16_t shortId = 0;
        stream.read2(shortId);
        id = shortId;
    } else {
        stream.read4(id);
    }
    if (v <= 214 && !isLayout)
        id = translateOldLayerId(id, v);
    if (v < 967 && id == 255)
        id = LayerObject::unsetLayer;
    return id;
}
