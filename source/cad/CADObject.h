// CADObject: the common base of the 2D drafting objects of a plan (lines,
// arcs, polylines, boxes, callouts, the picture itself).
//
// It adds to lobject the drafting attributes every such object carries: a
// line style, weight and colour (each explicit or taken from the layer),
// the layer, the layout page, two flag bytes, its index in the CAD list of
// its picture (the sequence number), an optional utility record (which
// model edge a segment is) and an optional arrow record (arrowheads and the
// references that tie the ends to other objects).
//
// Flag byte A: bit 0 owns an arrow record; bits 1 and 2 not editable (bit 2
// also marks a special line); bit 3 not selectable (a gable line on lines);
// bits 4 and 6 carried; bit 5 the legacy flag that lines consult when they
// offset sideways; bit 7 length text in the line label.
// Flag byte B: bit 0 angle text; bit 1 angle text on horizontal and
// vertical segments too; bit 2 display flag; bit 3 edit category 1; bits 4
// and 5 exposed through lobject; bit 6 edit category 13; bit 7 colour by
// layer. Bits 3 and 6 exclude each other when set through their setters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Direction2D.h"
#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "geometry/rgbColor.h"
#include "objectmodel/RelativeReference.h"
#include "objectmodel/lobject.h"

class picture;
class polyLine;
class Line;
class utility;
class frameBox;
class cadPlan;
class cadDetail;
class roofParms;
class dimenLine;
class DimensionDefaults;
class LayerOwner;
class lineStyle;
class genPlanInfo;
class Document;

// Kinds of utility records (the model edge a segment is).
enum utilityType : int32_t
{
    utilityNone = 0,
    utilityPlatEd = 1,
    utilityRoomLine = 2,
    utilityWallPolyEdge = 3,
    utilityLineBox = 4,
    utilityLandEdge = 5,
    utilityRoofEd = 6,
    utilityTreadEdge = 7,
    utilityTrussPolyEdge = 8,
    utilityTrussInfo = 11,
    utilityRoadEdge = 12,
    utilitySoffitEdge = 13,
};

// The kind of a utility record from its class; 0 for a null record or a
// class that is not one of the kinds.
int32_t utilityKindOf(const utility* record);
// A new empty record of a kind, as old files re-create them; null for a
// kind without a class (9, 10, 13 and anything outside the table). The
// classes of most kinds belong to later subsystems: creating one of those
// reaches the place where they are not built yet.
utility* createLegacyUtility(int32_t kind);

// The arrowheads of an object's ends and the references that tie its start
// and end to other objects.
class ArrowRecord
{
public:
    static constexpr int16_t defaultKind = 11;
    static constexpr int16_t lastKind = 15;
    // A size that is never scaled.
    static constexpr int16_t unscaledSize = 32766;
    // The slot of the plan-wide default objects that holds the arrow
    // defaults.
    static constexpr int32_t arrowDefaultsSlot = 27;

    // The built-in defaults: kind 11, size 5 times the drafting size count,
    // value -1, the default colour, no references, flag clear.
    ArrowRecord();
    // A record for a plan: the arrow record of the plan's default arrow
    // object when there is one (its kind kept within 11 to 15), else the
    // built-in defaults.
    explicit ArrowRecord(basePlan* owner);
    ArrowRecord(const ArrowRecord& other);
    ArrowRecord& operator=(const ArrowRecord& other);
    ~ArrowRecord();

    // Kind (16 bits; remapped below version 335), size (16 bits), the
    // flagged colour, a value (16 bits, above version 353), from version
    // 1062 the end and then the start reference and one flag byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Ties both references to the object.
    void setOwner(lobject& owner);
    void swapReferences();
    // Multiplies the size by the factor (rounded) unless it is 32766.
    void scaleSize(double factor);
    bool hasReference() const { return startReference.isSet() || endReference.isSet(); }

    int16_t kind = defaultKind;
    int16_t size = 0;
    int16_t value = -1;
    colorInfo color;
    RelativeReference startReference;
    RelativeReference endReference;
    bool flag = false;
};

class CADObject : public lobject, public RelativeReferenceOwner
{
public:
    static constexpr int16_t byLayerStyle = -1;
    static constexpr uint16_t byLayerWeight = 0xffff;
    static constexpr int16_t defaultLayoutPage = 1;
    static constexpr uint8_t defaultFlagsB = 0x82;

    // Messages reported by the attribute resolution and queries.
    static constexpr uint32_t msgNoViewForStyle = 314020207;
    static constexpr uint32_t msgNoViewForWeight = 314020210;
    static constexpr uint32_t msgNotOnFloor = 314003729;
    static constexpr uint32_t msgUnknownUtilityKind = 314002368;

    // The stream versions at which the record changes.
    static constexpr int32_t firstVersionWithoutLegacyAxis = 1413;
    static constexpr int32_t firstVersionWithIdentity = 1229;

    CADObject();
    // Default fields; then the picture lists the object.
    explicit CADObject(picture* owner);
    // A copy in no picture, with its own utility and arrow records.
    CADObject(const CADObject& other);
    CADObject& operator=(const CADObject&) = delete;
    ~CADObject() override;

    // ---- lobject overrides --------------------------------------------------
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    bool isEditable() const override;
    bool isSelectable() const override;
    bool isCadObject() const override { return true; }
    void drawPlain(drawingContext& ctx) override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    bool getFlagB4() const override;
    bool getFlagB5() const override;
    void setFlagB4(bool value) override;
    void setFlagB5(bool value) override;
    lobject* copyForPlan(basePlan* target) const override;
    std::shared_ptr<lobject> copyShared() const override;
    basePlan* getBasePlanPtr() const override;
    void switchUnits(bool metric) override;
    Location getPosition() const override;
    Segment2D getEdgeSegment() const override;
    void removeFromPlan() override;
    void setColorRecord(const rgbColor& color, bool useDefault) override;
    const rgbColor& getColorRecord() const override;
    void setLayoutPage(int32_t page) override;
    void offsetBy(const Direction2D& offset) override;
    void moveTo(const Location3& point, VadreView* view) override;
    // A move of the object in sheet coordinates: on a CAD plan sheet the
    // delta is taken through the sheet's drawing surface (toPlanOffset from
    // model to sheet, fromPlanOffset from sheet to model); elsewhere the
    // delta itself.
    Location3 toPlanOffset(const Location3& delta) const;
    Location3 fromPlanOffset(const Location3& delta) const;
    int32_t getLayer() const override;
    int32_t getStoredLayer() const override { return mLayerId; }
    void setStoredLayer(int32_t layerId) override { mLayerId = layerId; }
    bool canBeRelativeReferenceOwner() const override { return true; }
    void fixupIDs() override;
    void unregister() override;

    // ---- CADObject's own virtual operations ---------------------------------
    virtual polyLine* asPolyLine() { return nullptr; }
    virtual void setSequence(int32_t sequence) { mSequence = sequence; }
    virtual int16_t getLineStyleRaw() const { return mLineStyle; }
    virtual void setLineStyle(int16_t style) { mLineStyle = style; }
    virtual std::shared_ptr<lobject> getSharedPart() const { return {}; }
    virtual bool isCallout() const { return false; }
    virtual void moveEditPoint(int32_t handle, const Location& point, drawingContext* ctx);
    virtual bool hasEditPoints() const { return false; }
    virtual int32_t handleToIndex(int32_t handle) const;
    virtual int16_t getHandleKind(int32_t handle) const;
    virtual void fillSelectionInfo(void* record);
    virtual int32_t attachToPicture(picture* owner, bool notify);
    virtual void detachFromPicture(picture* owner, bool notify);
    virtual void setPicture(picture* owner, bool notify);
    virtual void refreshGeometry() {}
    virtual int16_t getEffectiveLineStyle(const LayerOwner* owner) const;
    virtual void setLineWeight(uint16_t weight) { mLineWeight = weight; }
    virtual int32_t getEditCategory() const;
    virtual int32_t getSpecialKind() const { return 0; }
    virtual CADObject* getEditTarget() { return this; }
    virtual bool isPlanSelectable() const { return true; }
    virtual bool canJoinWith(const CADObject* other, int32_t end) const;
    virtual bool isPolyLinePart() const { return false; }
    virtual polyLine* getOwnerPolyLine(int32_t index) const;
    virtual bool getFlagA7() const;
    virtual void setFlagA7(bool value);
    virtual bool getFlagB0() const;
    virtual void setFlagB0(bool value);
    virtual bool getFlagB1() const;
    virtual void setFlagB1(bool value);
    virtual bool getFlagB2() const;
    virtual void setFlagB2(bool value);
    virtual bool getFlagB3() const;
    virtual void setFlagB3(bool value);
    virtual bool getFlagB6() const;
    virtual void setFlagB6(bool value);
    virtual bool isLinear() const { return false; }
    virtual bool isImageBox() const { return false; }
    virtual bool getShowOutline() const { return true; }
    virtual void setShowOutline(bool) {}
    virtual bool usesSharedPen() const { return true; }
    virtual void getDimensionDefaults(drawingContext& ctx, DimensionDefaults& record) const;
    virtual bool wantsFullDimensions() const { return true; }
    virtual double getSegmentLength() const;
    // Reads a Segment2D and drops it; boxes and lines keep it as their axis.
    virtual void readLegacyAxis(baseIOStream& stream);
    virtual Direction2D getDirectionAt(int32_t end, const Location& point) const;
    virtual lobject* makeOutlinePolyLine() const;
    virtual Segment2D getAxis(int32_t reversed) const;
    virtual Segment2D getSideAxis(int32_t side) const;
    virtual double signedDistance(const Location& point) const;
    virtual double projectPoint(int16_t& outEnd, const Location& point) const;
    virtual Location pointAtDistance(double distance, bool fromEnd) const;
    virtual Location pointAtDistanceAlong(double distance, bool fromEnd) const;
    virtual double distanceAlong(bool fromEnd, const Location& point) const;
    virtual bool containsPoint(const Location& point) const;
    virtual double getRadius() const;
    virtual int32_t findDimensionAnchor(const dimenLine& dimension, const Location& point) const;
    virtual int32_t getDimensionHandle(const dimenLine& dimension, const Location& point) const;
    virtual bool isExtrusion() const { return false; }
    virtual void buildObjectDimensions(Edit* edit, bool flag);
    // The axis the object's own dimensions measure across during an edit:
    // the edited segment when the edit concerns one of the object's
    // segments, else the side of the dragged handle, else the object's axis.
    Segment2D getDimensionAxis(Edit& edit) const;
    // The axis segment of the object; a zero segment along x here (lines
    // and boxes answer their own).
    virtual Segment2D getAxisSegment() const;
    // Number of outline points (sides); 1 here.
    virtual int32_t getOutlinePointCount() const { return 1; }

    // ---- attributes ---------------------------------------------------------
    int32_t getSequence() const { return mSequence; }
    uint16_t getLineWeightRaw() const { return mLineWeight; }
    const rgbColor& getColor() const { return mColor; }
    void setColor(const rgbColor& color) { mColor = color; }
    bool isColorByLayer() const { return (mFlagsB & 0x80) != 0; }
    void setColorByLayer(bool value);
    int16_t getLayoutPage() const { return mLayoutPage; }
    // A CAD object's layout tag is its layout page (0: shared by every page).
    int32_t getLayoutTag() const override { return getLayoutPage(); }
    // Stores clampLayoutPage(page, force).
    void setLayoutPage(int32_t page, bool force);
    static int16_t clampLayoutPage(int32_t page, bool force);
    uint8_t getFlagsA() const { return mFlagsA; }
    uint8_t getFlagsB() const { return mFlagsB; }
    bool getFlagA(int32_t bit) const { return (mFlagsA & (1u << bit)) != 0; }
    void setFlagA(int32_t bit, bool value);
    void setFlagsA(uint8_t flags) { mFlagsA = flags; }
    void setFlagsB(uint8_t flags) { mFlagsB = flags; }
    // Flag A bit 5, the legacy flag.
    bool getFlag5() const { return getFlagA(5); }
    void copyAttributes(const CADObject& other);

    // The line style (-1: the layer's), the weight (0xffff: the layer's,
    // when resolve is set) and the colour (flag B bit 7: the layer's).
    int16_t getEffectiveLineStyleInView(const LayerOwner* owner) const;
    uint16_t getEffectiveLineWeight(const LayerOwner* owner, bool resolve) const;
    uint16_t getEffectiveLineWeightIn(const LayerOwner& owner) const;
    rgbColor getEffectiveColor(const LayerOwner* owner) const;

    // ---- pictures, plans and documents --------------------------------------
    picture* getPicture() const { return mPicture; }
    void attachToPlanPicture(basePlan* target);
    // Moves the object into the plan (its picture and its document).
    void attachToPlan(basePlan* target);
    void remapLineStyle(const genPlanInfo* sourceInfo, Document* targetDocument);
    Document* getDocument() const;
    genPlanInfo* getGenInfo() const;
    roofParms* getRoofParms() const;
    cadPlan* getCadPlan() const;
    cadDetail* getCadDetail() const;
    int32_t getFloorNumber() const;
    bool canMoveToFront() const;
    bool isOrphan() const;
    void moveToFront();

    // ---- utility and arrow records ------------------------------------------
    utility* getUtility() const { return mUtility; }
    // Stores the record; the old one stays the caller's.
    void setUtility(utility* record);
    int32_t getUtilityType() const;
    ArrowRecord* getArrowRecord() const { return mArrowRecord; }
    // Creates the arrow record for the plan (flag A bit 0) unless present.
    void ensureEndData(basePlan* owner);
    void dropArrowRecord();
    void scaleArrows(double factor);

    // ---- drawing helpers ----------------------------------------------------
    // The length and angle label of a line segment of the object.
    void drawLineLabel(drawingContext& ctx, const Segment2D& segment, const Line* line) const;
    std::string formatAngleText(const Segment2D& segment) const;
    // The length text below (side 0) or above (side 1) the middle of the
    // segment and the angle text on the other side, in the context's text
    // format.
    struct LabelTextFormat
    {
        double height = 1.0;
        // The width of one character, as a share of the height.
        double widthFactor = 0.6;
        int32_t alignment = 0;
        double widthOf(const std::string& text) const
        {
            return static_cast<double>(text.size()) * height * widthFactor;
        }
    };
    void drawLabelTexts(drawingContext& ctx, const Segment2D& segment, const LabelTextFormat& textFormat, int32_t side,
                        const std::string& lengthText, const std::string& angleText) const;
    // The position, or the anchor of an arrow-carrying object of the
    // picture whose end reference is tied to this object.
    Location getTiedPosition() const;
    // The length text of a segment in the picture's length format; empty
    // without a picture.
    std::string formatLengthText(const Segment2D& segment) const;

    // The 16-bit type ids that dimension lines attach to.
    static bool isDimensionableType(int16_t type);
    // Half the axis length (arcs: their radius).
    static double halfExtentForDimension(const CADObject& object);

protected:
    // Hands a utility record's back pointer to this object.
    void adoptUtilityCopyOf(const utility* source);
    void deleteUtility();

    // The legacy attribute word of the record being read (files before
    // version 945); derived readers consult it.
    int32_t mLegacyWord = 0;
    // The flag byte of records before version 950 as it was read; 0 for
    // newer records.
    uint8_t mLegacyCadFlagByte = 0;

public:
    uint8_t getLegacyCadFlagByte() const { return mLegacyCadFlagByte; }

protected:

private:
    void readUtilityRecord(baseIOStream& stream, int32_t version, uint8_t byte1);
    bool utilityIsStored() const;

    utility* mUtility = nullptr;
    int32_t mSequence = -1;
    int16_t mLineStyle = byLayerStyle;
    uint16_t mLineWeight = byLayerWeight;
    int32_t mLayerId = LayerObject::unsetLayer;
    picture* mPicture = nullptr;
    ArrowRecord* mArrowRecord = nullptr;
    int16_t mLayoutPage = defaultLayoutPage;
    uint8_t mFlagsA = 0;
    uint8_t mFlagsB = defaultFlagsB;
    rgbColor mColor;
    // The colour record lobject hands out (colour and by-layer flag).
    mutable rgbDefaultColor mColorByLayer;
};

// True when flag A bit 3 (gable line) is set.
bool IsGableLine(const CADObject* object);
