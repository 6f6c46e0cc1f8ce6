// Keeps the set name of a layer group for a scope: whatever set the group
// is switched to meanwhile, it uses the kept set again when the scope ends
// (and its cached set is dropped).
#pragma once

#include <string>

#include "layers/LayerGroup.h"

class ScopedLayerSetName
{
public:
    explicit ScopedLayerSetName(layerGroup& group) : mGroup(&group), mSetName(group.getSetName()) {}
    ~ScopedLayerSetName()
    {
        mGroup->setName(mSetName);
        mGroup->dropCachedSet();
    }
    ScopedLayerSetName(const ScopedLayerSetName&) = delete;
    ScopedLayerSetName& operator=(const ScopedLayerSetName&) = delete;

    const std::string& keptName() const { return mSetName; }

private:
    layerGroup* mGroup;
    std::string mSetName;
};
