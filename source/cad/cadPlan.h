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
#include "geometry/Location3.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/rgbColor.h"
#include "layers/LayerGroup.h"
#include "objectmodel/SmartID.h"
#include "objectmodel/lobject.h"

class CadPlanOwner;
class Document;
class Segment2D;
class ShapeSurface;
class picture;
class plan;

class cadPlan : public lobject
{
public:
    static constexpr int16_t typeId = 80;
    // View kind of a sheet without a view.
    static constexpr int32_t noViewKind = 11;
    static constexpr int32_t defaultRenderTechnique = 6;
    static constexpr int32_t nameStringId = 8381;
    static constexpr int32_t codeViewNotCreated = 272031021;

    // A new, empty sheet of the document; with a document it is named
    // "Cross Section" and the document's next sheet number.
    explicit cadPlan(Document* document);
    // A copy of the other sheet made as a new sheet (no number, owner or
    // view).
    cadPlan(const cadPlan& other);
    cadPlan& operator=(const cadPlan&) = delete;
    ~cadPlan() override;

    int16_t which() const override;
    // The sub-document part, then the sheet's own fields.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override { return new cadPlan(*this); }

    // The sheet's own fields after its sub-document part, in the newest
    // form; reading takes every version.
    void writeOwnFields(baseIOStream& stream) const;
    void readOwnFields(baseIOStream& stream);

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
    bool testOption(int32_t bit) const;
    void setOption(int32_t bit, bool value);
    // Copies four 32-bit words.
    void setOptionBits(const std::array<uint32_t, 4>& words);
    const BitField<128>& getOptionBits() const { return mOptionBits; }

    // ---- plan-wide values ----------------------------------------------------------
    // mGenInfoLength times the drafting resolution.
    double getGenInfoLength() const;
    int16_t getGenInfoLengthRaw() const { return mGenInfoLength; }
    void setGenInfoLengthRaw(int16_t value) { mGenInfoLength = value; }
    uint8_t getGenInfoByte() const { return mGenInfoByte; }
    void setGenInfoByte(uint8_t value) { mGenInfoByte = value; }
    double getGenInfoDouble() const { return mGenInfoDouble; }
    void setGenInfoDouble(double value) { mGenInfoDouble = value; }
    int32_t getCalloutDefaultValue() const { return mCalloutDefaultValue; }
    void setCalloutDefaultValue(int16_t value) { mCalloutDefaultValue = value; }
    uint8_t getCalloutDefaultFlag() const { return mCalloutDefaultFlag; }
    void setCalloutDefaultFlag(uint8_t value) { mCalloutDefaultFlag = value; }

    // ---- lists ------------------------------------------------------------------------
    std::list<lobject*>& getOwnedList() { return mOwnedObjects; }
    const std::list<lobject*>& getOwnedList() const { return mOwnedObjects; }
    std::list<lobject*>& getLinkedObjectList() { return mLinkedObjects; }
    const std::list<lobject*>& getLinkedObjectList() const { return mLinkedObjects; }
    picture* getCadPtr() const { return mPicture.get(); }

    lobject* getOwnerObject() const { return mOwnerObject; }
    void setOwnerObject(lobject* camera) { mOwnerObject = camera; }

    // ---- transforms ----------------------------------------------------------------------
    void setViewTransform(const devTrans& transform);
    void setViewTransform3D(const devTrans3& transform);
    const devTrans3& getViewTransform3D() const { return *mViewTransform3D; }
    const devTrans& getViewTransform() const { return mViewTransform; }

    // ---- view ---------------------------------------------------------------------------
    // The camera name a view kind shows.
    static std::string cameraNameForKind(int32_t viewKind, bool perspective);
    // Views of kinds 3, 6 and 9 show every floor and belong to the document.
    static bool isWholeModelKind(int32_t viewKind) { return viewKind == 3 || viewKind == 6 || viewKind == 9; }
    // Mirrors the sheet with the model about a line of the plan.
    void mirror(const Segment2D& line) override;

    // The floor plan of the sheet: its owner when that is a floor, else
    // the document's floor 1; null after an assertion when there is none.
    plan* getPlan() const;
    // The view document of the sheet is going away: a saved sheet stays
    // and gets a camera; an unsaved one leaves its owner and is deleted
    // (this object is gone when the call returns).
    void viewClosed();
    // Where the section of the sheet's view cuts, for a line of the sheet:
    // the cut as a segment of the plan, the height and the floor index
    // (unchanged without a view document).
    void getSectionLine(const Segment2D& line, Segment2D& section, double& height, int16_t& floorIndex) const;
    bool hasLinkedDocument() const { return !mLinkedDocument.isNull(); }
    // The drawing surface of the sheet: the vertical plane of its view.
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
    BitField<128> mOptionBits;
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
    Document* mDocument;
    void deleteLists();
};
