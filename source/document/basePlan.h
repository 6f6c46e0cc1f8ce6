// basePlan: the common base of floor plans and sub-documents (CAD sheets,
// details and 3D view documents): the identity part, the record (the
// identity record, then the common object record), the plan flags, the
// pending actions, the owned and linked objects, and the questions every
// object may ask its plan: the unit system, the option set, the default
// objects, the page and dimension settings.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"

class DimensionDefaults;
class Document;
struct DoubleRect;
class TwoThreeTrans;
class drawingContext;
class transform3;
class LayerObject;
class MaterialTransferRecord;
class Location;
class Location3;
class cabinet;
class cadPlan;
class Segment2D;
class VadreView;
class fontObj;
class genPlanInfo;
class genPlanInfoOptionBits;
class legacyFloorDefaults;
class picture;
class plan;
class printerSetupInfo;
class rgbColor;
class sheetSetup;

class basePlan : public lobject, public managedObject<>
{
public:
    // Unregistered; a plan registers with its document when it is given
    // one.
    basePlan();
    explicit basePlan(managedDocument* document);
    // The object and identity parts of other (the same document); flags
    // clear, no legacy defaults, no pending actions.
    basePlan(const basePlan& other);
    basePlan& operator=(const basePlan&) = delete;
    ~basePlan() override;

    // Every concrete plan has a type id of its own.
    int16_t which() const override = 0;

    // From version 1062 the identity record; for older versions the
    // identity is taken from the stream's document when it has one. Then
    // the common object record.
    baseIOStream& read(baseIOStream& stream) override;
    // The identity record, then the common object record. Nothing of the
    // plan's own members is written here.
    baseIOStream& write(baseIOStream& stream) const override;

    // The document the plan belongs to (the owner of its identity), or
    // null.
    Document* getDocPtr() const;
    // The plan-wide defaults of the plan's document, or null.
    virtual genPlanInfo* getGenInfo() const;

    // The document's modified mark (nothing without a document).
    void markModified();
    // Whether the plan's document is a layout; without a document
    // "getDocPtr() != NULL" is reported and false answered.
    bool isLayout() const;

    // ---- unit system ----------------------------------------------------------------------
    // Imperial or metric by option bit 32 of the plan-wide defaults. Without
    // them "mGenInfo != NULL" is reported and the imperial values answer.
    //                                   imperial  metric
    //   getFractionBase                 16        10      fractions per unit
    //   getTolerance                    0.0625    0.1     one fraction
    //   getInchEquivalent               1.0       2.5
    //   getFootEquivalent               12        30
    //   getFractionsPerInchEquivalent   16        25
    bool isMetric() const;
    int16_t getFractionBase() const;
    double getTolerance() const;
    double getInchEquivalent() const;
    double getFootEquivalent() const;
    int16_t getFractionsPerInchEquivalent() const;

    // ---- the option set -------------------------------------------------------------------
    // The 128 plan-wide option bits; a bit above 127 throws
    // std::out_of_range.
    virtual const genPlanInfoOptionBits* getOptionBits() const = 0;
    virtual void setOptionBits(const genPlanInfoOptionBits& bits) = 0;
    virtual bool testOption(int32_t bit) const = 0;
    virtual void setOption(int32_t bit, bool value) = 0;
    bool testOption81() const { return testOption(81); }
    void setOption81(bool value) { setOption(81, value); }

    // ---- default objects ------------------------------------------------------------------
    // The prototype that the plan-wide defaults hold for a default kind
    // code; without plan-wide defaults "gp != NULL" is reported and null
    // answered.
    lobject* getDefaultObject(int16_t code) const;
    lobject* getDefaultWindow() const { return getDefaultObject(3); }
    lobject* getDefaultRoad() const { return getDefaultObject(11); }
    lobject* getDefaultRoadClass1() const { return getDefaultObject(12); }
    // The dormer prototype (code 31), only when it is a dormer.
    lobject* getDefaultDormer() const;
    // The prototype of a cabinet kind (0 to 5); kinds 6 and 10 have none,
    // any other kind is reported as an internal error (314007989). Null
    // when there is none.
    cabinet* getDefaultCabinet(int16_t cabinetKind) const;
    // The default kind code of a cabinet kind; 0 for none.
    static int16_t cabinetDefaultKind(int16_t cabinetKind);

    // ---- wall proximity ---------------------------------------------------------------------
    // The plan-wide wall proximity distance (0 without plan-wide defaults).
    // The setter also gives it to the wall searches of the whole program
    // (nothing is stored without plan-wide defaults).
    double getWallProximity() const;
    void setWallProximity(double distance);

    // The first length of the pony-wall prototype (code 16), in drafting
    // units.
    double getPonyWallDefaultLength() const;
    // How deep below the floor flat terrain regions reach: 8 inches under a
    // foundation of kind 2; otherwise the floor structure's depth (12 inches
    // when the rooms give none), 6 inches more when the document has a
    // foundation level (floor 0).
    double getBaseDepth() const;

    // ---- terrain ----------------------------------------------------------------------------
    // The plan's terrain, or null (also without plan-wide defaults).
    lobject* getTerrain() const;
    // The terrain when it lies on this plan, else null.
    lobject* getOwnTerrain() const;
    // The floor number of the terrain's plan; 1 without a terrain on a
    // floor.
    int16_t getTerrainFloor() const;
    // The ground's height at the point; found (when given) is set to false
    // and 0 answered when there is no terrain.
    double getTerrainElevation(const Location& point, bool* found) const;

    // ---- roof parameters --------------------------------------------------------------------
    // The document's roof parameters (held by the plan-wide defaults); null
    // without a document. Before the document has plan-wide defaults, a
    // floor answers the parameters it keeps for them; once they exist, any
    // it keeps are handed over first.
    lobject* getRoofParms();
    // Without a document "docPtr != NULL" is reported and the parameters
    // are deleted. With plan-wide defaults they take the parameters; without
    // them a floor keeps them until it can hand them over (other plans
    // delete them). The plan takes the parameters in every case.
    void setRoofParms(lobject* parms);

    // ---- the legacy per-floor defaults of older files ---------------------------------------
    // The record, created with its defaults on first use.
    legacyFloorDefaults& getLegacyDefaults();
    legacyFloorDefaults* getLegacyDefaultsIfAny() const { return mLegacyDefaults.get(); }
    // The record's colour for an index below 40; yellow otherwise or when
    // the plan has no record.
    rgbColor getLegacyColor(int32_t index) const;
    // The colour of an old palette number: the same as getLegacyColor.
    rgbColor getPaletteColor(int32_t index) const;
    // The record's scale byte; without a record 3.5 times the fractions per
    // inch equivalent now in force (56 imperial, 88 metric).
    uint8_t getLegacyScaleByte() const;
    void setLegacyScaleByte(uint8_t value);

    // ---- page and dimension settings --------------------------------------------------------
    virtual printerSetupInfo& getPrinterSetupInfo() const = 0;
    virtual sheetSetup& getSheetSetup() const = 0;
    virtual const fontObj& getDimensionFont() const = 0;
    virtual void setDimensionFont(const fontObj& font) = 0;
    // The layer object whose layer is the plan's current layer.
    virtual LayerObject* getLayerObject() const = 0;
    // The plan's layer is that of its layer object (the object's own stored
    // layer while the plan has none).
    int32_t getLayer() const override;
    void setLayer(int32_t layerId) override;
    // A default-constructed set here; floors answer the plan-wide one.
    virtual DimensionDefaults getDimensionDefaults() const;
    virtual void setDimensionDefaults(const DimensionDefaults&) {}
    // Nothing here: the outputs keep their values.
    virtual void getDimensionStyle(uint8_t& styleByte, int16_t& styleValue, rgbColor& colour) const;
    virtual void setDimensionStyle(uint8_t, int16_t, const rgbColor&) {}

    // ---- plan flags ---------------------------------------------------------------------
    // Bit 0 and bit 1 of the flag byte; the other bits are left as they are.
    virtual void setFlag0(bool value);
    virtual void setFlag1(bool value);
    uint8_t getPlanFlags() const { return mPlanFlags; }

    // ---- pending actions ----------------------------------------------------------------
    // Work to be done once the current edit is finished.
    void addPendingAction(std::function<void()> action);
    // Runs every pending action once, in order, and empties the list. An
    // action queued while the list runs waits for the next run. An empty
    // action throws std::bad_function_call (the list is still emptied).
    void runPendingActions();
    size_t getPendingActionCount() const { return mPendingActions->size(); }

    // ---- the plan interface ---------------------------------------------------------------
    // Forgets cached derived values (the floor's extent).
    virtual void resetCache();
    // Empties the plan of everything it owns. Each plan kind defines it.
    virtual void clearContents() = 0;
    // Plan coordinates of a point; plans without their own mapping copy the
    // point (at height 0 for the 3D form).
    virtual void mapPoint2D(Location& out, const Location& point) const;
    virtual void mapPoint(Location3& out, const Location& point) const;

    // The owned objects (the plan deletes them) and the linked objects (only
    // referred to). Each plan kind keeps its own lists.
    virtual std::list<lobject*>& getOwnedList() = 0;
    virtual const std::list<lobject*>& getOwnedList() const = 0;
    virtual std::list<lobject*>& getLinkedObjectList() = 0;
    virtual const std::list<lobject*>& getLinkedObjectList() const = 0;
    // Null is ignored; the object is put at the back or the front and
    // attached to the plan.
    virtual void addOwnedObject(lobject* object, bool atBack);
    // Takes the first entry of the object out and detaches it (not
    // deleted). Nothing when it is not listed.
    virtual void removeOwnedObject(lobject* object);
    // Appends the object; a registered object is attached to the plan.
    virtual void addLinkedObject(lobject* object);
    // Takes the first entry of the object out and detaches it.
    virtual void removeLinkedObject(lobject* object);
    // Detaches and deletes every owned object and empties the list.
    void deleteOwnedObjects();

    // Plan-wide values that only floors keep: the others answer these
    // fixed values and ignore the setters.
    virtual double getGenInfoLength() const { return 0.0; }
    virtual int16_t getGenInfoLengthRaw() const { return 0; }
    virtual void setGenInfoLengthRaw(int16_t) {}
    virtual uint8_t getGenInfoByte() const { return 0; }
    virtual void setGenInfoByte(uint8_t) {}
    virtual double getGenInfoDouble() const { return 0.0; }
    virtual void setGenInfoDouble(double) {}
    virtual int16_t getCalloutDefaultValue() const { return 256; }
    virtual void setCalloutDefaultValue(int16_t) {}
    virtual uint8_t getCalloutDefaultFlag() const { return 0; }
    virtual void setCalloutDefaultFlag(uint8_t) {}

    // -1 for everything but floors.
    virtual int16_t getFloorIndex() const { return -1; }
    virtual const basePlan* getBasePlan() const { return this; }
    virtual basePlan* getBasePlan() { return this; }
    // The floor itself; null for plans that are not floors.
    virtual plan* getPlan();
    // Only floors have a number: the others report it and answer -1.
    virtual int16_t getFloorNumber() const;
    // The floors of number + 1 and number - 1 of the document, or null.
    plan* getFloorAbove() const;
    plan* getFloorBelow() const;

    bool isRegistered() const override { return true; }
    basePlan* getBasePlanPtr() const override;

    // Asks the document to redraw one object (mode -1), or the whole plan
    // (no object, mode 2), in the windows that show the plan. Nothing
    // without a document.
    virtual void redrawObject(lobject* object, int32_t mode, bool erase);
    // Refreshes the plan after objects moved between floors: cached values
    // are dropped and the whole plan is redrawn.
    virtual void refresh();
    // The plan's drawing (its CAD objects); null for plan kinds without one.
    virtual picture* getCadPtr() const;

    // Draws the plan into the context over the device rectangle; answers 0.
    // The plan drawing belongs to each plan kind.
    virtual int32_t drawPlan(drawingContext& ctx, const DoubleRect& deviceRect);
    // A 3D view window of the plan from the placement (a camera placed by
    // it, or the owner camera); the new view or null.
    virtual VadreView* createViewWindow(VadreView* startView, Document* document, const Segment2D& placement,
                                        int32_t viewKind, int32_t renderTechnique, bool hasClipDistance,
                                        bool perspective, cadPlan* sheet, lobject* ownerCamera);
    // Drawing a plan as an object draws the plan over the rectangle.
    using lobject::draw;
    virtual void draw(drawingContext& ctx, int32_t ignored, const DoubleRect& deviceRect);

    // ---- views and layout pages ------------------------------------------------------------
    // The extent of the whole plan as the view shows it, into rect through
    // the transform; false (and rect from the origin to the view's stored
    // size) when there is nothing to show. Floors define it; other plan
    // kinds answer false and leave rect.
    virtual bool computeViewExtent(drawingContext& view, DoubleRect& rect, const TwoThreeTrans& transform);
    // The transform from the plan into model space: the identity unless a
    // plan kind places its contents elsewhere.
    virtual void getTransformTo(transform3& out) const;
    // The page of a layout document that objects of no page of their own
    // are on.
    static constexpr int16_t currentLayoutPage = 1;
    // The object's layout page: CAD objects carry their own, every other
    // object is on the current page.
    static int16_t getLayoutPageOf(const lobject& object);
    // The layout filters. In a plan document (or without a document) both
    // answer true; in a layout document the first passes the objects of the
    // current page, the second also those of page 0 (shared by every page).
    virtual bool isOnCurrentPage(const lobject& object) const;
    virtual bool isOnCurrentPageOrShared(const lobject& object) const;
    // The second filter when acceptShared is set, else the first.
    bool acceptsObject(const lobject& object, bool acceptShared) const;

    // Records an object that a material transfer carries into this plan.
    virtual void registerTransferredObject(MaterialTransferRecord& record, lobject* object, int32_t value);

protected:
    // The layer object, or null while the plan cannot give one.
    virtual LayerObject* layerObjectIfAny() const { return getLayerObject(); }

private:
    std::unique_ptr<legacyFloorDefaults> mLegacyDefaults;
    uint8_t mPlanFlags = 0;
    std::unique_ptr<std::vector<std::function<void()>>> mPendingActions =
        std::make_unique<std::vector<std::function<void()>>>();
};
