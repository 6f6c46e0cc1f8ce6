// DefaultTextObject: the default text settings of a page-like document;
// new text objects take them. It carries a layer id of its own.
//
// Its record is the layer id alone, in the stored layer-id form.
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

    // The built-in layer of texts.
    int32_t getDefaultLayer() const override { return -4; }
    int32_t getStoredLayer() const override { return mLayerId; }
    void setStoredLayer(int32_t layerId) override { mLayerId = layerId; }
    // The 32-bit layer id field alone.
    int32_t getLayerId() const { return mLayerId; }
    void setLayerId(int32_t layerId) { mLayerId = layerId; }

    // The layer id in the layer-id form of the stream's version.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;

private:
    int32_t mLayerId = unsetLayer;
};
