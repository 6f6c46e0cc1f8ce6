// picture: the CAD container of a plan: its 2D drafting objects (the CAD
// list), the settings with which lines label their lengths and angles and,
// for layout pages, the index of the sheet frame.
//
// The CAD list holds each object at the index equal to its sequence number;
// empty slots are allowed. The picture owns every listed object. Objects
// that belong to the picture but have no slot yet (their recorded index was
// taken while a file was read, or the plan parks them) wait in the
// process-wide pending registry until flushPending lists them.
//
// The picture is a box-shaped CAD object itself: its record starts with the
// box part (the CADObject part, an axis, a width, a corner radius, the box
// flags and a fill record), then the picture's own fields and the objects.
// Plans create and read their own pictures: the factory never makes one.
#pragma once


#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/BoxInterface.h"
#include "cad/CADObject.h"
#include "cad/LineProperties.h"
#include "cad/SparsePtrArray.h"
#include "geometry/LengthFormat.h"
#include "geometry/Segment2D.h"
#include "layers/LayerObject.h"

class basePlan;
class dimenLine;
class devTrans;
class pictIO;
class FindInfoParameters;
class FindInfoResult;
class point;

class pictframe;

class picture : public BoxInterface, public LayerOwner
{
public:
    // The id the picture answers and writes in a record of its own.
    static constexpr int16_t typeId = 98;
    // The format version the picture writes before its fields.
    static constexpr int16_t formatVersion = 1537;
    static constexpr int32_t defaultNorthAngle = 324000;
    // The type id of the layout sheet frame.
    static constexpr int16_t sheetFrameType = 38;
    // Message of a record file whose next record is not a versioned object.
    static constexpr uint32_t msgNotVersionedObject = 272011614;
    static constexpr uint32_t msgNoPickScale = 314003322;
    // The most slots and objects a record may announce; a larger count is a
    // damaged record.
    static constexpr int32_t maxSlots = 1 << 22;

    explicit picture(basePlan* owner);

    // The process-wide picture scale: screen pixels per inch over the scale
    // of the views' device transform. A transform of scale zero leaves it
    // (traced as an internal error).
    static void setPictureScale(const devTrans& conversion);
    static double getPictureScale();
    // A copy of the source's content, for the source's owner.
    picture(const picture& other);
    picture& operator=(const picture&) = delete;
    ~picture() override;

    int16_t which() const override;
    lobject* copy() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    basePlan* getBasePlanPtr() const override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;

    // LayerOwner: the owning plan's layer group and set.
    const layerGroup* getLayerGroup() const override;
    layerGroup* getLayerGroup() override;

    // ---- the CAD list -------------------------------------------------------
    SparsePtrArray<CADObject*>& getCADList() { return mCadList; }
    const SparsePtrArray<CADObject*>& getCADList() const { return mCadList; }
    // Lists the object: at index when index >= 0 (refused when the object
    // already has a sequence number), else in the first free slot. Then the
    // object is attached to this picture. Answers the object's sequence
    // number, or -1 when it was refused.
    int32_t addCADObject(CADObject* object, int32_t index, bool notify);
    // Appends a CAD object of an older file (text, callout) that is not yet
    // typed as a CAD object.
    virtual void addCADObject(lobject* object);
    // Takes the object out of the list (not deleted) and detaches it;
    // answers the index it had or -1.
    int32_t removeCADObject(CADObject* object, bool notify);
    // Detaches and deletes the object at index.
    void removeCADObjectAt(int32_t index);
    // Deletes every listed object (and the settings unless kept).
    void clear(bool keepSettings);
    void setDefaults();
    void copyContentFrom(const picture& source);
    // The objects of a plan file of version 484 or older, which follow the
    // picture's record as records of their own in the record file.
    void readLegacyObjects(pictIO& recordFile);
    // Appends the segments of outlines that have no slot yet.
    void relistOutlineSegments();

    // Low-level list operations that keep the sequence numbers.
    int32_t insertAt(CADObject* object, int32_t index);
    int32_t detachAt(int32_t index);
    int32_t detach(CADObject* object);
    // Deletes every entry at and past n and resizes the list to n slots.
    void setSize(int32_t n);
    // Number of listed objects (non-empty slots).
    int32_t countObjects() const;

    // ---- pending registry ---------------------------------------------------
    static int32_t registerPending(picture* owner, CADObject* object);
    static void removePending(picture* owner, CADObject* object);
    static void flushPending(picture* owner);
    static size_t pendingCount(const picture* owner);

    // ---- sheet frame --------------------------------------------------------
    int32_t getSheetFrameIndex() const { return mSheetFrameIndex; }
    void validateSheetFrame();
    // The layout sheet frame; an ArtException (272000002) when the list
    // holds none.
    pictframe* getSheetFrame();
    // Makes a frame in this picture when the list holds none.
    void ensureSheetFrame();
    // The frame, made when missing; null when none could be made.
    pictframe* getOrCreateSheetFrame();
    // The frame (made when missing) takes the given frame's box.
    void copySheetFrameFrom(const pictframe& frame);
    // The present frame, and a new frame for the picture.
    const pictframe& getFrame();
    void setFrame(const pictframe& frame);

    // ---- settings -----------------------------------------------------------
    basePlan* getOwner() const { return mOwner; }
    int32_t getNorthAngle() const { return mNorthAngle; }
    void setNorthAngle(int32_t angle) { mNorthAngle = angle; }
    int16_t getLabelTextSize() const { return mLabelTextSize; }
    void setLabelTextSize(int16_t size) { mLabelTextSize = size; }
    uint16_t getOptions() const { return mOptions; }
    void setOptions(uint16_t options) { mOptions = options; }
    const LengthFormat& getLengthFormat() const { return mLengthFormat; }
    void setLengthFormat(const LengthFormat& format) { mLengthFormat = format; }
    std::string formatLength(double length) const;
    LengthFormat makeDefaultLengthFormat() const;

    // ---- drawing order --------------------------------------------------------
    // Appends the listed objects of an edit category that the context shows.
    void collectByEditCategory(drawingContext& ctx, int32_t category, std::vector<lobject*>& objects) const;
    // Group 0: categories 1-3; group 1: categories 4-10; group 2: the
    // plan's own and linked objects, categories 11-13 and the CAD points;
    // any other group: groups 0, 1 and 2 in turn.
    void collectByCategoryGroup(drawingContext& ctx, bool skipPoints, bool subSymbols, int32_t group,
                                std::vector<lobject*>& objects) const;
    void drawInCategoryOrder(drawingContext& ctx, int32_t group) const;
    static void drawObjects(drawingContext& ctx, const std::vector<lobject*>& objects);

    // The dimension line is visible in the context and the picture's plan
    // takes it.
    bool isDimensionShown(drawingContext& ctx, const dimenLine& dimension) const;

    // ---- picking ------------------------------------------------------------
    // Offers every listed object to the search; answers the result list.
    std::vector<FindInfoResult>& findInCadList(FindInfoParameters& parameters);
    // The pick search over the picture's objects, with the preference of
    // objects on the default layer and of outlines the point lies outside.
    int32_t pickNearest(FindInfoParameters& parameters, FindInfoResult& result);

private:
    void putAsidePendingContent();
    void readObjects(baseIOStream& stream, int32_t version);
    void placeReadObject(CADObject* object);
    void deleteListedObjects();
    void renumberCompacted();

    SparsePtrArray<CADObject*> mCadList;
    std::vector<point*> mPoints;
    point* mCurrentPoint = nullptr;
    int32_t mNorthAngle = defaultNorthAngle;
    int16_t mLabelTextSize = 4;
    uint16_t mOptions = 0;
    LengthFormat mLengthFormat;
    basePlan* mOwner;
    int32_t mSheetFrameIndex = -1;
};

// The value rounded half away from zero, saturated to the range of a long;
// a saturated value is reported when asked.
long roundToLong(double value, bool report);
