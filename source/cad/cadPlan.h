// cadPlan: a CAD plan sheet, the 2D annotation of a 3D view (cross-section,
// elevation or camera view), owned by a floor or by the document
// (CadPlanOwner). It keeps the 2D objects drawn on the view (its picture),
// its dimension lines, text and callouts, the option bits and plan-wide
// values a floor takes from the document, and what is needed to make the
// view again: its kind, view point and vector, transforms and the settings
// of the camera that showed it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "document/BitField.h"
#include "document/genPlanInfo.h"
#include "document/subDocument.h"
#include "geometry/Location3.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/rgbColor.h"
#include "images/ShapeSurface.h"
#include "layers/LayerGroup.h"
#include "objectmodel/SmartID.h"
#include "layers/LayerObject.h"

class CadPlanOwner;
class Document;
class Segment2D;
class ShapeSurface;
class VadreView;
class camera;
class picture;
class pictIO;
class plan;
class viewScene;

// Registers type 80 with the object factory (sheets are made through the
// document that reads them).
void registerCadPlanType();

class cadPlan : public subDocument, public LayerOwner
{
public:
    static constexpr int16_t typeId = 80;
    // View kind of a sheet without a view.
    static constexpr int32_t noViewKind = 11;
    static constexpr int32_t defaultRenderTechnique = 6;
    static constexpr int32_t nameStringId = 8381;
    static constexpr int32_t codeViewNotCreated = 272031021;
    // Debug trace of a sheet destroyed while its view document exists.
    static constexpr uint32_t traceDestroyedWithView = 314004777;
    // The record kinds that follow a sheet in files up to version 484.
    static constexpr int32_t lastVersionWithTrailingRecords = 484;

    // A new, empty sheet of the document; with a document it is named
    // "Cross Section" and the document's next sheet number.
    explicit cadPlan(Document* document);
    // A copy of the other sheet made as a new sheet (no number, owner or
    // view).
    cadPlan(const cadPlan& other);
    cadPlan& operator=(const cadPlan&) = delete;
    ~cadPlan() override;

    int16_t which() const override;
    // The sub-document part, then the sheet's own fields. While it reads,
    // the sheet is the stream's current plan.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Dimension lines, text, callouts, the layer group and the picture that
    // follow a sheet's record in files up to version 484.
    void readTrailingRecords(pictIO& file) override;
    // Saved sheets (and every sheet while an undo file is written).
    bool isStored() const override;
    lobject* copy() const override { return new cadPlan(*this); }
    void transferMaterials(MaterialTransferRecord& record, basePlan* target) override;

    // The sheet's own fields after its sub-document part, in the newest
    // form; reading takes every version.
    void writeOwnFields(baseIOStream& stream) const;
    void readOwnFields(baseIOStream& stream);
    // What read does once the fields of a file of the version are in: the
    // older layer, dimension settings and plan-wide length reach the sheet.
    void applyLegacySettings(int32_t version);

    // The copy step: with asNew the copy loses number, view, owner and
    // camera. Objects of the other sheet's lists and picture are copied;
    // dimension lines that measured objects of the other sheet measure the
    // copies.
    void copyFrom(const cadPlan& other, bool asNew);

    // ---- owner ------------------------------------------------------------------
    CadPlanOwner* getOwner() const { return mOwner; }
    void setOwner(CadPlanOwner* owner) { mOwner = owner; }
    // Takes the sheet back from its owner; null when it has none.
    std::unique_ptr<cadPlan> detachFromOwner();

    int32_t getCadPlanId() const { return mCadPlanId; }
    void setCadPlanId(int32_t id) { mCadPlanId = id; }

    // ---- name -------------------------------------------------------------------
    std::string getName() const { return mName; }
    void setName(const std::string& name) override { mName = name; }

    // ---- option bits ----------------------------------------------------------------
    bool testOption(int32_t bit) const override;
    void setOption(int32_t bit, bool value) override;
    const genPlanInfoOptionBits* getOptionBits() const override { return &mOptionBits; }
    void setOptionBits(const genPlanInfoOptionBits& bits) override { mOptionBits = bits; }
    // Copies four 32-bit words.
    void setOptionBits(const std::array<uint32_t, 4>& words);

    // ---- plan-wide values ----------------------------------------------------------
    // mGenInfoLength times the drafting resolution.
    double getGenInfoLength() const override;
    int16_t getGenInfoLengthRaw() const override { return mGenInfoLength; }
    void setGenInfoLengthRaw(int16_t value) override { mGenInfoLength = value; }
    uint8_t getGenInfoByte() const override { return mGenInfoByte; }
    void setGenInfoByte(uint8_t value) override { mGenInfoByte = value; }
    double getGenInfoDouble() const override { return mGenInfoDouble; }
    void setGenInfoDouble(double value) override { mGenInfoDouble = value; }
    int16_t getCalloutDefaultValue() const override { return static_cast<int16_t>(mCalloutDefaultValue); }
    // The 16-bit value is stored sign-extended.
    void setCalloutDefaultValue(int16_t value) override { mCalloutDefaultValue = value; }
    uint8_t getCalloutDefaultFlag() const override { return mCalloutDefaultFlag; }
    void setCalloutDefaultFlag(uint8_t value) override { mCalloutDefaultFlag = value; }

    // The dimension defaults are those of the sheet's settings bundle.
    DimensionDefaults getDimensionDefaults() const override;
    void setDimensionDefaults(const DimensionDefaults& defaults) override;
    void getDimensionStyle(uint8_t& styleByte, int16_t& styleValue, rgbColor& colour) const override;
    void setDimensionStyle(uint8_t styleByte, int16_t styleValue, const rgbColor& colour) override;

    // ---- lists ------------------------------------------------------------------------
    std::list<lobject*>& getOwnedList() override { return mOwnedObjects; }
    const std::list<lobject*>& getOwnedList() const override { return mOwnedObjects; }
    std::list<lobject*>& getLinkedObjectList() override { return mLinkedObjects; }
    const std::list<lobject*>& getLinkedObjectList() const override { return mLinkedObjects; }
    picture* getCadPtr() const override { return mPicture.get(); }
    // Deletes the dimension lines, the linked objects and the picture's
    // objects.
    void clearContents() override;
    // True when the sheet holds something the user drew: an object of the
    // picture that is not on the cross-section line layer, is not generated
    // and is not a cross box, or any dimension line or linked object.
    bool hasUserContent() const;

    lobject* getOwnerObject() const { return mOwnerObject; }
    void setOwnerObject(lobject* camera) { mOwnerObject = camera; }

    // ---- layers ----------------------------------------------------------------------------
    // The parent group is the document's; the sheet's own group is
    // mLayerGroup, which the sheet owns; the owner name is the sheet's name.
    const layerGroup* getParentLayerGroup() const override;
    layerGroup* getParentLayerGroup() override;
    const layerGroup* getLayerGroup() const override { return &mLayerGroup; }
    layerGroup* getLayerGroup() override { return &mLayerGroup; }
    std::string getOwnerName() const override { return mName; }
    using basePlan::getLayer;

    // ---- transforms ----------------------------------------------------------------------
    void setViewTransform(const devTrans& transform);
    void setViewTransform3D(const devTrans3& transform);
    const devTrans3& getViewTransform3D() const { return *mViewTransform3D; }
    const devTrans& getViewTransform() const { return mViewTransform; }

    // ---- view ---------------------------------------------------------------------------
    // The camera name a view kind shows.
    static std::string cameraNameForKind(int32_t viewKind, bool perspective);
    // Views of kinds 3, 6 and 9 show every floor.
    static bool isWholeModelKind(int32_t viewKind) { return viewKind == 3 || viewKind == 6 || viewKind == 9; }
    // Sheets of views of kinds 6 and 9 belong to the document.
    static bool isDocumentKind(int32_t viewKind) { return viewKind == 6 || viewKind == 9; }
    // Views of kinds 7, 8 and 9 are perspective views.
    static bool isPerspectiveKind(int32_t viewKind) { return viewKind >= 7 && viewKind <= 9; }
    // Mirrors the sheet with the model about a line of the plan.
    void mirror(const Segment2D& line) override;

    // The floor plan of the sheet: its owner when that is a floor, else
    // the document's floor 1; null after an assertion when there is none.
    plan* getPlan() override;
    plan* getFloorPlanOfSheet() const;

    // Makes a sheet for a view document, hands it to its owner (the
    // document for views of kinds 6 and 9 or without a floor plan, else the
    // view's floor plan) and fills it from the view.
    static cadPlan* createForView(Document& document, viewScene& view, const devTrans3& transform);
    // A sheet read from a record of an older file: one record header and
    // the body; the sheet takes the document's dimension font and goes to
    // the document (kinds 6 and 9) or to the floor.
    static cadPlan* createFromOldRecord(Document& document, pictIO& file, plan* floor);
    // Fills the sheet from the view document.
    void initFromView(Document& document, viewScene& view, const devTrans3& transform);
    // Takes the clip, technique and BSP settings of the camera.
    void copyCameraSettings(const camera& source);
    // The sheet's open 3D view document, or null.
    viewScene* getLinkedDocument() const;
    // Points at the object's identity, or clears the link (null).
    void setLinkedDocument(const managedObject<>* document);
    bool hasLinkedDocument() const { return !mLinkedDocument.isNull(); }
    // Opens the sheet's 3D view from the starting view; quiet opens it
    // without redrawing a camera made for it. Null when no view was made.
    viewScene* openView(VadreView* startView, Document& document, bool quiet);
    // Activates the window of the sheet's open view, or opens the view
    // from the document's first plan view.
    void show();
    // The view document of the sheet is going away: a saved sheet stays
    // and gets a camera; an unsaved one leaves its owner and is deleted
    // (this object is gone when the call returns).
    void viewClosed();
    // Places a camera object for a saved sheet (nothing when it has one).
    void makeCamera();
    // Where the section of the sheet's view cuts, for a line of the sheet:
    // the cut as a segment of the plan, the height and the floor index
    // (unchanged without a view document).
    void getSectionLine(const Segment2D& line, Segment2D& section, double& height, int16_t& floorIndex) const;
    // The camera placement of the sheet's view: position from the view
    // point, the plan direction of the view vector snapped to a standard
    // angle, and its length; with the clip distance set, that distance (a
    // negative one kept positive with the direction reversed).
    Segment2D cameraPlacement(bool withClipDistance) const;
    // The drawing surface of the sheet: the vertical plane of its view
    // (through the view point, across the view direction). A sheet point
    // (u, v) is u along that plane's horizontal axis, measured from the
    // plan's origin, and v the height.
    const ShapeSurface* getPlanWorkSurface() const;

    // The pieces of the record that the drafting subsystem writes and
    // reads: the picture's body. A test or a tool may put others in place;
    // the previous pair is returned.
    struct PictureBodyHooks
    {
        void (*read)(cadPlan& sheet, baseIOStream& stream) = nullptr;
        void (*write)(const cadPlan& sheet, baseIOStream& stream) = nullptr;
    };
    static PictureBodyHooks setPictureBodyHooks(const PictureBodyHooks& hooks);

    // ---- members ----------------------------------------------------------------------------
    int32_t mCadPlanId = -1;
    int16_t mFloorIndex = -1;
    genPlanInfoOptionBits mOptionBits;
    int16_t mSaved = 0;
    uint8_t mHasClipDistance = 0;
    double mClipDistance = 0.0;
    int32_t mRenderTechnique = defaultRenderTechnique;
    uint8_t mUseBspSorting = 0;
    uint8_t mUseBspPanels = 1;
    std::list<lobject*> mOwnedObjects;
    int16_t mGenInfoLength = 0;
    double mGenInfoDouble = 0.0;
    uint8_t mGenInfoByte = 0;
    uint8_t mSuppressCameraRedraw = 0;
    std::list<lobject*> mLinkedObjects;
    std::unique_ptr<picture> mPicture;
    SmartID mLinkedDocument;
    CadPlanOwner* mOwner = nullptr;
    devTrans mViewTransform;
    uint8_t mTransformSet = 0;
    std::unique_ptr<devTrans3> mViewTransform3D;
    // Owned by the sheet (a member), with the sheet as its LayerOwner.
    layerGroup mLayerGroup;
    lobject* mOwnerObject = nullptr;
    Location3 mViewPoint;
    Location3 mViewVector;
    int32_t mViewKind = noViewKind;
    int32_t mValue732 = 0;
    int16_t mValue736 = 0;
    int32_t mCalloutDefaultValue = 0;
    uint8_t mCalloutDefaultFlag = 0;
    std::string mName;
    // The sheet's layer from older files (before 938), -55 for the default.
    int32_t mLegacyLayer = -55;
    // Dimension settings of files before 1431 and 1436, for the dimension
    // defaults of the sub-document part.
    struct LegacyDimensionSettings
    {
        bool present = false;
        uint8_t lineValue = 0;
        colorInfo colour;
        int16_t value = 0;
        bool updateFromOptions = false;
    } legacyDimensions;

private:
    mutable std::unique_ptr<ShapeSurface> mWorkSurface;
    void deleteLists();
    camera* ownerCamera() const;
};
