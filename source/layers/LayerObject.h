// Layer membership of objects (LayerObject), owners of layer sets
// (LayerOwner), and layer ids on streams.
//
// The stored layer id lives in the classes that keep one; they answer it
// through getStoredLayer and setStoredLayer. An object whose stored id is
// the unset value answers its class's default layer.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class baseIOStream;
class layerGroup;
class layerSet;
class layerSpec;
class LayerOwner;

class LayerObject
{
public:
    // The stored value of an object that is on its default layer.
    static constexpr int32_t unsetLayer = -55;
    // Debug-trace number of setStoredLayer on a class that stores no layer.
    static constexpr uint32_t traceNoStoredLayer = 314002641;

    virtual ~LayerObject();

    // The layer of an object of this class whose layer is unset; 0 here.
    virtual int32_t getDefaultLayer() const;
    // Inserts the object's layer id into a set of used layers; objects made
    // of parts on several layers add each part's layer.
    virtual void addUsedLayer(std::set<int32_t>& layers) const;
    virtual LayerObject* asLayerObject();
    virtual const LayerObject* asLayerObject() const;

    // The stored id without any mapping; unsetLayer for objects that keep
    // no layer field.
    virtual int32_t getStoredLayer() const;
    // Sets the stored id; a class that keeps no layer reports an internal
    // error and stays unchanged.
    virtual void setStoredLayer(int32_t layerId);

    // The object's layer: the stored id, or the default layer while unset.
    virtual int32_t getLayer() const;
    // Stores the id; the object's default layer is stored as unsetLayer, so
    // the object follows later changes of that default.
    virtual void setLayer(int32_t layerId);

    // Turns on, in the owner, every layer the object uses.
    void showUsedLayers(LayerOwner& owner) const;
};

// Everything that has layer sets to look layers up in: drawing contexts,
// views, plans, sub-documents, the document and layer groups.
class LayerOwner
{
public:
    virtual ~LayerOwner();

    // The group whose named sets this owner's group looks its set up in;
    // the process-wide main group here.
    virtual const layerGroup* getParentLayerGroup() const;
    virtual layerGroup* getParentLayerGroup();
    virtual const layerGroup* getLayerGroup() const = 0;
    virtual layerGroup* getLayerGroup() = 0;
    // The current set of the owner's layer group.
    virtual const layerSet* getLayerSet() const;
    virtual layerSet* getLayerSet();
    // The layer entry of the id in that set (layer 0 of the default set when the
    // set lacks the id).
    virtual const layerSpec* getLayerSpec(int32_t id) const;
    virtual layerSpec* getLayerSpec(int32_t id);
    // Owners of objects add the layer of every object they hold to
    // objectLayers and their own layers to ownLayers (the same set may be
    // passed twice). Nothing here.
    virtual void collectUsedLayers(std::set<int32_t>& objectLayers, std::set<int32_t>& ownLayers) const;
    // "" here; the document and CAD plans answer their names.
    virtual std::string getOwnerName() const;
    virtual bool keepsNamedSets() const;

    // Display with the set's display mode applied.
    bool isLayerDisplayed(int32_t id) const;
    bool isLayerLocked(int32_t id) const;
    // Displayed and not locked.
    bool isLayerEditable(int32_t id) const;
    // Sets the display bit; answers the display state before.
    bool setLayerDisplayed(int32_t id, bool on);
};

// Layer ids on streams: written as 4 bytes; read as 1 byte before version
// 900, 2 bytes (signed) up to 964 and 4 bytes after that. Ids of plans of
// version 214 and older are translated through the old-id tables; an id 255
// read before version 967 is the unset value -55.
baseIOStream& writeLayerId(int32_t id, baseIOStream& stream);
int32_t readLayerId(baseIOStream& stream);
// The same with the layout flag given (layouts keep their old ids).
int32_t readLayerId(baseIOStream& stream, bool isLayout);
// The old-id translation of a file version (the id itself when the tables
// do not list it or the version is above 214).
int32_t translateOldLayerId(int32_t id, int32_t version);
// Whether the document a stream reads into is a layout (false when the
// stream has no document).
bool streamReadsLayout(const baseIOStream& stream);
