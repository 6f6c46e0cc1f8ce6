#include "layers/LayerObject.h"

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
    return 0;
}

void LayerObject::addUsedLayer(std::set<int32_t>& layers) const
{
    layers.insert(getLayer());
}

int32_t LayerObject::getStoredLayer() const
{
    return unsetLayer;
}

void LayerObject::setStoredLayer(int32_t)
{
}
