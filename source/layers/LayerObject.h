// The layer membership of an object. The stored layer id lives in the
// classes that keep one; they answer it through getStoredLayer and
// setStoredLayer. An object whose stored id is the unset value answers its
// class's default layer.
#pragma once

#include <cstdint>
#include <set>

class LayerObject
{
public:
    // The stored value of an object that is on its default layer.
    static constexpr int32_t unsetLayer = -55;

    virtual ~LayerObject();

    // The object's layer: the stored id, or the default layer while unset.
    virtual int32_t getLayer() const;
    // Stores the id; the object's default layer is stored as unsetLayer.
    virtual void setLayer(int32_t layerId);
    // The layer of an object of this class whose layer is unset; 0 here.
    virtual int32_t getDefaultLayer() const;
    // Inserts the object's layer id into a set of used layers.
    virtual void addUsedLayer(std::set<int32_t>& layers) const;

    // The stored id without any mapping; unsetLayer for objects that keep
    // no layer field.
    virtual int32_t getStoredLayer() const;
    // Sets the stored id without further effect; nothing for objects that
    // keep no layer field.
    virtual void setStoredLayer(int32_t layerId);
};
