// DefaultTextObject: the default text settings of a page-like document;
// new text objects take them. It carries a layer id of its own.
//
// Only the layer id is here so far; the text settings and the record belong
// to the text subsystem and come with it.
#pragma once

#include <cstdint>

#include "layers/LayerObject.h"

class baseIOStream;

class DefaultTextObject : public LayerObject
{
public:
    DefaultTextObject() = default;
    DefaultTextObject(const DefaultTextObject&) = default;
    DefaultTextObject& operator=(const DefaultTextObject&) = default;
    ~DefaultTextObject() override;

    int32_t getStoredLayer() const override { return mLayerId; }
    void setStoredLayer(int32_t layerId) override { mLayerId = layerId; }
    // The 32-bit layer id field alone.
    int32_t getLayerId() const { return mLayerId; }
    void setLayerId(int32_t layerId) { mLayerId = layerId; }

    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;

private:
    int32_t mLayerId = unsetLayer;
};
