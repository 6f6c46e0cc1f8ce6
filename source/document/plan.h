// plan: one floor of a document.
//
// The floor owns its objects in per-kind containers (walls, cabinets,
// platforms, wall corners, CAD plans and details, electrical objects,
// dimension lines, billboards, free objects and the rest), its CAD picture
// and its room parameters. Cameras placed on the floor are listed but not
// owned.
//
// Here: the containers, the floor's own values, the body's write and read
// with every version case of older files, the floor's starting state,
// clearing, the owned, linked and default-object lists and the small list
// helpers.
//
// Body, in order (lists hold guarded object records; a presence byte is 1
// when an object follows):
//   basePlan part, CadPlanOwner part, floor value (32 bits), rooms state
//   (1 signed byte), floor flags (16 bits), the stored cameras (count, then
//   each camera's body), a zero byte, the vertex table (vector form), the
//   room parameters (presence byte and record), walls, cabinets and plan
//   objects (sparse arrays), linked objects (count and records, no
//   presence bytes), billboards (vector form), platforms and wall corners
//   (sparse arrays), CAD plans (vector form), CAD details (sparse array),
//   electrical objects (list with presence bytes), the picture's body,
//   dimension lines (list with presence bytes), the room-box display byte,
//   free objects (vector form).
// Sparse array: slot count, per slot a presence byte and the record.
// Vector or list form: entry count, per entry a presence byte and the
// record.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/CadPlanOwner.h"
#include "cad/SparsePtrArray.h"
#include "document/basePlan.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/rgbColor.h"
#include "objectmodel/SmartID.h"

class BaseVisitor;
class BillBoard;
class DimensionDefaults;
class LayerObject;
class layerGroup;
class fontObj;
class genPlanInfoOptionBits;
class printerSetupInfo;
class sheetSetup;
class subDocInfo;
class Document;
class Electrical;
class FreePlanObject;
class Wall;
class WallVertex;
class cabinet;
class drawingContext;
class matExtra;
class room;
class Location;
class Line;
class VadreView;
class cadDetail;
class cadPlan;
class camera;
class dimenLine;
class picture;
class platForm;
class plan3D;
class roomParam;
class Location3;

// What the floor records of files before version 963 carry for the
// plan-wide defaults of their time. The reader collects the values here in
// the order of the file; the plan-wide defaults take them over once the
// floor has been read.
struct LegacyPlanHeader
{
    // Legacy values 1 to 25 in the order the reader hands them over
    // (index 0 is value 1).
    std::array<double, 25> values{};
    // Which of the 25 values the file carried.
    std::bitset<25> present;
    // Red, green, blue and the default flag of value 23.
    rgbColor value23Color;
    bool value23UsesDefault = false;
    // The option bits of the defaults.
    std::bitset<128> optionBits;
    bool optionBitsPresent = false;
    // The old colour index (files before 332).
    uint8_t oldColourIndex = 0;
    // The plan-wide current layer (files before 938; unset before 185).
    int32_t currentLayer = -55;
    bool currentLayerPresent = false;
    // The vertex count of files before 939 (used by the vertex records).
    int32_t vertexCount = 0;

    void set(int index, double value)
    {
        values[static_cast<size_t>(index - 1)] = value;
        present.set(static_cast<size_t>(index - 1));
    }
    double get(int index) const { return values[static_cast<size_t>(index - 1)]; }
    bool has(int index) const { return present.test(static_cast<size_t>(index - 1)); }
};

class plan : public basePlan, public CadPlanOwner
{
public:
    static constexpr int16_t typeId = 30;

    // Versions at which the body's form changed.
    static constexpr int32_t firstVersionWithCameraZeroByte = 330;
    static constexpr int32_t firstVersionWithCameras = 480;
    static constexpr int32_t firstVersionWithFloorValue = 696;
    static constexpr int32_t firstVersionWithVertexTable = 939;
    static constexpr int32_t lastVersionWithDefaultsRecord = 973;
    static constexpr int32_t firstVersionWithoutFoundationDefault = 949;
    static constexpr int32_t firstVersionWithBillboards = 951;
    static constexpr int32_t firstVersionWithCurrentHeader = 963;
    static constexpr int32_t firstVersionWithRoomBoxDisplay = 1024;
    static constexpr int32_t firstVersionWithElectricalCollection = 1093;
    static constexpr int32_t versionWithExtraValueList = 1303;
    static constexpr int32_t firstVersionWithFreeObjects = 1304;
    static constexpr int32_t firstVersionWithElectricalList = 1319;
    static constexpr int32_t firstVersionWithCadDetails = 1439;
    static constexpr int32_t firstVersionWithOwnerCadPlans = 1460;
    static constexpr int32_t firstVersionWithFloorCadDetailKinds = 1465;
    static constexpr int32_t firstVersionWithStoredDetailNumbers = 1483;

    // A new, empty floor of the document, ready for its read. The floor's
    // rooms are to be found (rooms state 1), its room-box display is on,
    // and it has its own empty picture. A floor without a document is
    // unregistered.
    explicit plan(Document* document);
    plan(const plan&) = delete;
    plan& operator=(const plan&) = delete;
    // Deletes every object the floor owns (and the cameras no view shows).
    ~plan() override;

    int16_t which() const override;
    // "Floor " and the floor number ("Floor -1" until the document numbers
    // the floor).
    std::string getNameText() const override;

    // ---- the floor as a plan ------------------------------------------------------------
    // Sets the floor's starting state: rooms to be found, floor value and
    // flags 0, no discard array, no pending roof parameters, floor number
    // -1 and new room parameters.
    void initFloor();
    // New room parameters for an ordinary floor. A floor that already has
    // them reports an internal error (314007734) and replaces them.
    roomParam* createRoomParams();
    // The countertops are to be fitted again when the floor is drawn.
    void markChanged() { mCountertopsNeedFitting = 1; }
    uint8_t getCountertopsNeedFitting() const { return mCountertopsNeedFitting; }
    void clearCountertopsNeedFitting() { mCountertopsNeedFitting = 0; }

    void resetCache() override { mExtentValid = 0; }
    // The extent of everything the view (the context's view) would show of
    // the floor, added to box. The result is kept until the cache is reset;
    // a box of the kept kind is answered from it.
    void getExtent(drawingContext* view, BoundingBox3D& box) const override;
    // The floor's extent (a 2D box for a 2D transform, else 3D) mapped
    // through the transform into rect and widened by the picture; the view
    // takes rect as its extent. False, and rect from the origin to the
    // view's stored size, when the floor shows nothing.
    bool computeViewExtent(drawingContext& view, DoubleRect& rect, const TwoThreeTrans& transform) override;
    bool isExtentCacheValid() const { return mExtentValid != 0; }
    void setExtentCacheValid() { mExtentValid = 1; }
    // Empties the floor: every object it owns is deleted (each once). The
    // cameras are detached; those that no view shows are deleted. The floor
    // can be refilled afterwards.
    void clearContents() override;

    // ---- plan-wide questions ---------------------------------------------------------------
    // Values the plan-wide defaults hold (nothing, and 0, without them):
    // the dimension format value (raw fractions, and as a length), a byte
    // value and the dimension unit length.
    double getGenInfoLength() const override;
    int16_t getGenInfoLengthRaw() const override;
    void setGenInfoLengthRaw(int16_t value) override;
    uint8_t getGenInfoByte() const override;
    void setGenInfoByte(uint8_t value) override;
    double getGenInfoDouble() const override;
    void setGenInfoDouble(double value) override;
    // The callout defaults of the plan-wide defaults (the default callout);
    // without them 256 and 0, and the setters keep nothing.
    int16_t getCalloutDefaultValue() const override;
    void setCalloutDefaultValue(int16_t value) override;
    uint8_t getCalloutDefaultFlag() const override;
    void setCalloutDefaultFlag(uint8_t flag) override;
    // The dimension settings of the first floor of a new document: the
    // callout default value, the dimension defaults' first three lengths and
    // style value, the dimension unit length and format value, all for the
    // units now in force.
    void initDimensionDefaults();
    // The material index that the plan-wide defaults (defaults; the
    // floor's own when null) hold for a default-material slot. A slot of 43
    // or more ("id < NUM_PLAN_DEFAULT_MATERIALS") and a slot without a
    // material are reported (314007790) and answer -32768.
    int16_t getDefaultMaterialSlotId(const genPlanInfo* defaults, int32_t slot) const override;
    // The option set of the plan-wide defaults. Without them "gInfo !=
    // NULL" is reported and the getters answer null and false.
    const genPlanInfoOptionBits* getOptionBits() const override;
    void setOptionBits(const genPlanInfoOptionBits& bits) override;
    bool testOption(int32_t bit) const override;
    void setOption(int32_t bit, bool value) override;
    // The page and dimension settings of the plan-wide defaults' bundle,
    // shared by every floor. Without plan-wide defaults these throw
    // ArtException 272000004.
    printerSetupInfo& getPrinterSetupInfo() const override;
    sheetSetup& getSheetSetup() const override;
    const fontObj& getDimensionFont() const override;
    void setDimensionFont(const fontObj& font) override;
    LayerObject* getLayerObject() const override;
    // A default-constructed set without plan-wide defaults.
    DimensionDefaults getDimensionDefaults() const override;
    // Nothing without plan-wide defaults.
    void setDimensionDefaults(const DimensionDefaults& defaults) override;
    // Of the colour only red, green, blue and the default flag are given.
    void getDimensionStyle(uint8_t& styleByte, int16_t& styleValue, rgbColor& colour) const override;
    void setDimensionStyle(uint8_t styleByte, int16_t styleValue, const rgbColor& colour) override;

    std::list<lobject*>& getOwnedList() override { return mOwnedObjects; }
    const std::list<lobject*>& getOwnedList() const override { return mOwnedObjects; }
    std::list<lobject*>& getLinkedObjectList() override { return mLinkedObjects; }
    const std::list<lobject*>& getLinkedObjectList() const override { return mLinkedObjects; }
    // Loose prototypes collected while an old file is read (the floor owns
    // them), and objects that lost against another prototype of their kind.
    std::list<lobject*>& getDefaultObjects() { return mDefaultObjects; }
    SparsePtrArray<lobject*>* getDiscardArray() const { return mDiscard.get(); }
    // Stores the object at the discard array's first free slot, creating
    // the array on first use. The floor owns it.
    void addToDiscard(lobject* object);
    // Deletes the discard array and its objects.
    void deleteDiscard();

    int16_t getFloorIndex() const override { return mFloorNumber; }
    plan* getPlan() override { return this; }

    // ---- the record body ----------------------------------------------------------
    // Both set the stream's document, plan and current plan to this floor's
    // for their duration and put the previous values back afterwards.
    //
    // Writing numbers the floor's electrical objects, rebuilds the vertex
    // table from the walls and, when the rooms state is 1, finds the
    // floor's rooms first: the floor's derived state is brought up to date
    // before it is stored.
    baseIOStream& write(baseIOStream& stream) const override;
    // Reads every form back to version 152. A stream failure inside the
    // lists is reported (272030113) and the floor keeps what was read; the
    // per-version repairs still run. abortRead ends the read.
    baseIOStream& read(baseIOStream& stream) override;

    // ---- CadPlanOwner -------------------------------------------------------------
    std::optional<cadPlan*> findCadPlan(int32_t identity) const override;
    // Appends the sheet to the floor's CAD plans (the floor owns it). A
    // null sheet fails the pointer check ("addItem.get()"); with assign set
    // the sheet is numbered from the floor's CAD-plan counter, which then
    // goes up by one.
    cadPlan* addCadPlan(cadPlan* sheet, bool assign) override;
    // Takes the sheet out of the floor's CAD plans; null when it is not
    // there.
    cadPlan* releaseCadPlan(cadPlan* sheet) override;

    // ---- file names -------------------------------------------------------------------
    // 0 when the path ends in ".plan" or ".layout" (any case). Otherwise the
    // user is asked (272030923): yes gives the folder and title with ".plan"
    // and 1; any other answer leaves the path and gives 3.
    static int32_t forcePlanExtension(std::string& path);

    // ---- the floor's own values ---------------------------------------------------------
    int32_t getFloorValue() const { return mFloorValue; }
    void setFloorValue(int32_t value) { mFloorValue = value; }
    // 1 means the floor's rooms must be found again before it is written.
    int32_t getRoomsState() const { return mRoomsState; }
    void setRoomsState(int32_t state) { mRoomsState = state; }
    int16_t getFloorFlags() const { return mFloorFlags; }
    void setFloorFlags(int16_t flags) { mFloorFlags = flags; }
    uint8_t getRoomBoxDisplay() const { return mRoomBoxDisplay; }
    void setRoomBoxDisplay(uint8_t value) { mRoomBoxDisplay = value; }
    int16_t getFloorNumber() const override { return mFloorNumber; }
    // Also gives the number to every CAD detail of the floor.
    void setFloorNumber(int16_t number);
    // The number the next CAD detail of the floor gets.
    int32_t getNextDetailNumber() const { return mNextDetailNumber; }

    // ---- default objects --------------------------------------------------------------
    // Default kind codes of prototype objects (0: no default kind).
    static constexpr int16_t defaultKindWindow = 3;
    static constexpr int16_t defaultKindLight = 10;
    static constexpr int16_t defaultKindRoadMarking = 14;
    static constexpr int16_t defaultKindPonyWall = 16;
    static constexpr int16_t defaultKindCamera = 30;
    // The default kind code of an object.
    static int16_t getDefaultKind(const lobject& object);
    // True when two objects of one class are prototypes of the same kind.
    static bool isSameDefaultKind(const lobject& entry, const lobject& object);
    // Files before the plan-wide defaults kept each kind's prototype as a
    // loose object on the floor. A kind already registered sends the
    // object to the discard array; an object of a kind already listed
    // takes the listed one's place (which is discarded, with message
    // 314007701); a new kind is appended. recordKind registers the kind.
    void registerObjectKind(lobject* object, bool recordKind);
    // The prototype of a default kind code among floor 1's loose
    // prototypes, or null. Codes 17 to 22 are answered by the plan-wide
    // defaults. Needs the document ("getDocPtr() != NULL").
    lobject* findDefaultObject(int16_t code) const;
    // True when the object is the prototype of the code.
    static bool matchesDefaultKind(const lobject& object, int16_t code);
    bool isKindRegistered(int16_t code) const { return mRegisteredKinds.count(code) != 0; }

    // ---- registration -----------------------------------------------------------------
    // Stores the cabinet at the first free slot of the cabinet array and
    // answers the slot; -1 for null. The floor owns the cabinet.
    int32_t addCabinet(cabinet* unit);
    // Closes the gaps of the cabinet array and tells each cabinet its new
    // slot.
    void compactCabinets();
    // Gives each cabinet without a number (negative) the lowest number its
    // series (the cabinet's two numbering tests) has free, in array order;
    // numbered cabinets keep theirs. Cabinets of neither series stay
    // unnumbered.
    void numberCabinets();
    // Each cabinet recomputes its connections to its neighbours.
    void connectAllCabinets();
    // Stores the detail at the first free slot (or at the given one) of the
    // CAD-detail array, tells the detail its slot and this floor's number,
    // and answers the slot (-1 for null).
    int32_t addCadDetail(cadDetail* detail);
    int32_t setCadDetailAt(int32_t index, cadDetail* detail);
    // Takes the detail out of the CAD-detail array (not deleted); its slot,
    // or -1.
    int32_t removeCadDetail(cadDetail* detail);
    // Moves the details of kind 2 of another floor to this one.
    void takeCadDetailsFrom(plan& other);
    // The second object array (wall corners and the like).
    int32_t setSecondObjectAt(int32_t index, lobject* object);
    // A corner already held answers its slot and is not stored again.
    int32_t addWallCorner(lobject* corner);
    int32_t removeWallCorner(lobject* corner);
    // True when the room array holds the object (false for null).
    bool hasRoom(const lobject* object) const;
    // True when the floor's picture holds a room box (type id 246).
    bool hasRoomBoxes() const;

    // ---- the containers ---------------------------------------------------------------
    // Places a camera on this floor (taking it off the floor it was on).
    // It is numbered one more than the greatest number on the floor when
    // renumber is set or it has no number. Clearing the floor deletes the
    // cameras that no view shows.
    void addCamera(camera* floorCamera, bool renumber);
    // Every other listed camera with the camera's number is replaced by it;
    // each replaced camera is unlinked, unnumbered, loses its view and is
    // deleted. True when one was replaced.
    bool replaceCameraWithSameNumber(camera* floorCamera);
    const std::list<camera*>& getCameras() const { return mCameras; }
    // The cameras of the open 3D views of the document that show this
    // floor (scenes of kinds 6 and 9 always, kinds 4, 7 and 8 when on this
    // floor) and are not placed on a floor.
    void collectViewCameras(std::vector<camera*>& cameras) const;
    // The view objects of the floor, in order: the cameras of the open 3D
    // views, the owners of the floor's and the document's CAD plans, the
    // floor's cameras without a view, and (except on floor 1) the cameras
    // of open 3D views of kind 3.
    void forEachViewObject(const std::function<void(lobject&)>& operation) const;

    const std::vector<std::shared_ptr<WallVertex>>& getVertexTable() const { return mVertexTable; }
    int32_t getVertexCount() const { return mVertexCount; }

    // The floor's room parameters; a floor without them throws ArtException
    // 272000004 ("roomPar").
    roomParam& getRoomParams() const;
    roomParam* getRoomParamsIfAny() const { return mRoomParams.get(); }

    // ---- floor heights ------------------------------------------------------------------
    // In the document's length unit: the stored fractions times the
    // drafting fraction.
    double getRoomParamHeight() const;
    double getCeilingElevation() const;
    // The ceiling height that puts the ceiling at z.
    void setCeilingElevation(double z);
    // Move this floor's ceiling or base to z and carry the change to the
    // neighbouring floors; the document then restacks its floors and
    // shifts the room heights (its answer is returned).
    int16_t changeCeilingElevation(double z);
    int16_t changeFloorElevation(double z);
    // Inserts the material indexes of the room parameters (none without
    // them).
    void collectRoomParamMaterials(std::set<int16_t>& materials) const;
    // Settings of a floor modelled on another: the floor value, the
    // dimension style, a copy of the room parameters (keeping this floor's
    // flag word and, for the floor at index 0, its third height) and the
    // picture's frame.
    void copyFloorSettings(const plan* oldPlan);
    // Takes the record (null removes the floor's record).
    void setRoomParams(roomParam* params);

    // ---- wall searches --------------------------------------------------------------------
    // The wall at the point that runs parallel (within angleTolerance) to
    // the reference line there, or null. A tolerance below 0.00001 means
    // the plan-wide wall proximity distance. Walls the filter rejects are
    // passed over.
    Wall* findWallAtPoint(const Location& point, const Line* referenceLine, double tolerance, double angleTolerance,
                          const std::function<bool(const Wall&)>& filter = {}) const;

    // ---- platforms ------------------------------------------------------------------------
    // The platform of the kind (2: floor, 1: ceiling) whose outline holds the
    // point and none of whose holes do, or null. Of several, the lowest
    // floor platform or the highest other one.
    platForm* findPlatform(const Location& point, int16_t kind = 2) const;

    // ---- free objects -------------------------------------------------------------------
    // The object's wrapper on this floor, made (with the placement) when
    // there is none; null for an object that cannot stand freely.
    FreePlanObject* getFreePlanObject(lobject* object, const Location3& placement);
    // Moves a wrapper from this floor to another (materials and identity go
    // to the other floor's document).
    void moveFreePlanObject(plan& destination, FreePlanObject* wrapper);
    // Takes the object's wrapper off the free-object list (not deleted); a
    // reference to it is kept in the released-wrapper list.
    void removeFreePlanObject(const lobject* object);
    const std::vector<SmartID>& getReleasedWrappers() const { return mReleasedWrappers; }
    void clearReleasedWrappers() { mReleasedWrappers.clear(); }

    // ---- neighbouring floors, 3D views and room boxes ---------------------------------------
    // Fills the two adjacent-floor lists from the walls of the floor below
    // (kind 1) and above (kind 2), each emptied first.
    void buildAdjacentFloorReferences();
    void clearAdjacentFloorReferences();
    const std::list<std::unique_ptr<lobject>>& getFloorBelowReferences() const { return mFloorBelowReferences; }
    const std::list<std::unique_ptr<lobject>>& getFloorAboveReferences() const { return mFloorAboveReferences; }
    // The floor's 3D face store (shared with its 3D views), or null.
    const std::shared_ptr<plan3D>& getFaceStore() const { return mFaceStore; }
    void setFaceStore(std::shared_ptr<plan3D> store) { mFaceStore = std::move(store); }
    // Lets go of the face store: each 3D view document it holds is emptied
    // and taken out; with closeWindows, the windows of a document that
    // shows no floor any more are closed.
    void releaseViewDocuments(bool closeWindows);
    // Clears bits 0x320 of the room parameters of each room of the floor
    // floorNumber + 1 (nothing when there is none).
    void clearRoomParamFlagsOnFloor(int16_t floorNumber);
    // Mode 2 toggles the room boxes' display, 1 hides them and 0 shows
    // them (and checks or clears menu command 452). Room boxes, and
    // outlines of kind 17, go to layer 18 when shown, else to layer 17;
    // layer 17 is hidden and 18 shown.
    void setRoomBoxesHidden(int32_t mode);
    // Every object of the floor (the document's walk of the floor) accepts
    // the visitor, then the floor's layer object does (when the plan-wide
    // defaults give one).
    void acceptVisitor(BaseVisitor& visitor, int32_t argument);

    // ---- layers ---------------------------------------------------------------------------
    // Every floor shows the document's layers: the document's layer group,
    // or null without a document.
    layerGroup* getLayerGroup();
    const layerGroup* getLayerGroup() const;

    // ---- activation ----------------------------------------------------------------------
    // The first open floor-plan view of the document (a view in use that
    // shows a floor of this document), or null.
    VadreView* findOpenPlanView() const;
    // Makes that view show this floor and tells its window; nothing without
    // such a view.
    void showInPlanView();

    // The arrays and lists own what they hold; add objects through them.
    SparsePtrArray<Wall*>& getWalls() { return mWalls; }
    SparsePtrArray<cabinet*>& getCabinets() { return mCabinets; }
    // The room array (the rooms found on the floor).
    SparsePtrArray<lobject*>& getPlanObjects() { return mPlanObjects; }
    std::list<lobject*>& getLinkedObjects() { return mLinkedObjects; }
    std::vector<BillBoard*>& getBillboards() { return mBillboards; }
    SparsePtrArray<platForm*>& getPlatforms() { return mPlatforms; }
    SparsePtrArray<lobject*>& getWallCorners() { return mWallCorners; }
    const std::vector<cadPlan*>& getCadPlans() const { return mCadPlans; }
    SparsePtrArray<cadDetail*>& getCadDetails() { return mCadDetails; }
    // The first CAD detail with the number, or null.
    cadDetail* findCadDetail(int32_t number) const;
    std::list<Electrical*>& getElectricals() { return mElectricals; }
    // Puts the object at the front of the electrical list and attaches it
    // to the floor; an object already listed is left as it is.
    void addElectrical(Electrical* object);
    // Takes the first entry of the object out (not detached, not deleted).
    void removeElectrical(Electrical* object);
    // Attaches the billboard to the floor and appends it; null is ignored.
    void addBillboard(BillBoard* board);
    // Takes the first entry of the billboard out; null or absent: nothing.
    void removeBillboard(BillBoard* board);
    // Deletes the free objects from the last to the first.
    void deleteOwnedPointers();
    std::list<dimenLine*>& getDimensionLines() { return mDimensionLines; }
    std::vector<FreePlanObject*>& getFreeObjects() { return mFreeObjects; }

    picture* getCadPtr() const override { return mPicture.get(); }
    // Replaces the floor's picture (the floor takes it; null is refused).
    void setPicture(std::unique_ptr<picture> floorPicture);

    // Roof parameters kept until the document has plan-wide defaults to take
    // them (an old file's floor may carry them before).
    lobject* getPendingRoofParms() const { return mPendingRoofParms.get(); }
    void setPendingRoofParms(std::unique_ptr<lobject> parms) { mPendingRoofParms = std::move(parms); }
    // The plan-wide defaults take the kept roof parameters (nothing when
    // there are none).
    void handOverPendingRoofParms(genPlanInfo& info);

    // What a file before version 963 carried for the plan-wide defaults.
    const LegacyPlanHeader* getLegacyHeader() const { return mLegacyHeader.get(); }

    // ---- list helpers -----------------------------------------------------------------
    // Appends the object to the floor's array of objects registered by
    // kind, creating the array on first use. The floor owns the object.
    void addObjectOfKind(lobject* object);
    // Deletes that array and its objects.
    void freeObjectsOfKind();
    const SparsePtrArray<lobject*>* getObjectsOfKind() const { return mObjectsOfKind.get(); }
    // Removes every light with flag bit 4 (16) set from the plan-wide light
    // list. Nothing without plan-wide defaults.
    void removeFlaggedLights();
    // Appends the object to the pending list when it passes the test.
    void queueObject(lobject* object, const std::function<bool(const lobject&)>& test);
    // Runs the floor's list update for each pending object and empties the
    // list.
    void flushQueuedObjects();
    const std::vector<lobject*>& getQueuedObjects() const { return mQueuedObjects; }
    // The electrical defaults of the plan-wide defaults (default object
    // 24); without plan-wide defaults the assertion "gInfo != NULL" and
    // null.
    lobject* getElectricalDefaults() const;

    // ---- services of other parts of the plan model ----------------------------------
    // Rebuilds the floor's rooms from its walls (the rooms subsystem).
    void findRoomsOnFloor(bool mark, int32_t version);
    // Moves the per-floor defaults of older files into the plan-wide
    // defaults; without plan-wide defaults the assertion "gInfo != NULL".
    void migrateLegacyDefaults(int32_t version);
    // The document takes the plan-wide defaults read with an older floor
    // (null is reported and ignored); they take the roof parameters the
    // floor kept for them.
    void installGenInfo(genPlanInfo* info);
    // Brings the floor's object lists up to date for an object that arrived
    // on the floor (its plan is this floor) or left it: cabinets, electrical
    // objects and billboards are listed while they are on the floor and
    // taken out of the lists (not deleted) once they are not.
    void updateObjectLists(lobject* object);

    // ---- requests of other modules -------------------------------------------------------
    // Materials-list rows stored with an object, and the object: recorded
    // while a file is read (each pair once; incomplete pairs are ignored).
    void addStoredRowHolder(matExtra* extra, lobject* owner);
    const std::vector<std::pair<matExtra*, lobject*>>& getStoredRowHolders() const { return mStoredRowHolders; }
    // A pair is complete when both the rows and their owner are given.
    static bool isOwnerPairComplete(const std::pair<matExtra*, lobject*>& pair);
    // The rows join their owner; an incomplete pair is reported
    // ("mfdComponents != NULL", "mfdOwner != NULL") and changes nothing.
    static void resolveOwnerPair(const std::pair<matExtra*, lobject*>& pair);
    // Resolves every recorded pair and empties the list (the end of a read).
    void resolveStoredRowHolders();
    // Takes an object that lost its parent as a top-level object of the
    // floor.
    void addTopLevelObject(lobject* object, drawingContext* ctx);
    // The room of the floor containing the point, or null (the rooms
    // subsystem).
    room* findRoomAtPoint(const Location& point) const;
    // Appends the sub-objects of the floor's walls (with wide also the
    // parts of architectural blocks). A floor without walls and cabinets
    // has none.
    void collectChildObjects(std::vector<lobject*>& objects, bool wide);
    // The room parameters go back to a new floor's: their three further
    // heights are cleared.
    void resetRoomParams();
    // Runs the wall update over every wall of the floor.
    void updateWallJoins();
    // Clears the foundation marks (object flag bits 0x321) of every object
    // of the floor.
    void clearFoundationMarks();
    // The sheet scale that fits the drawing, and centring the sheet on it.
    void scaleToFit(VadreView* view);
    void centerSheet(VadreView* view);

protected:
    LayerObject* layerObjectIfAny() const override;

private:
    // The plan-wide defaults, or null when the floor has no document.
    genPlanInfo* genInfoOrNull() const;
    // The settings bundle of the plan-wide defaults; without them the
    // pointer check throws ArtException 272000004 ("gInfo").
    subDocInfo& sharedBundle() const;

    // Writing: the floor's derived state, brought up to date first.
    void prepareForWrite();
    void rebuildVertexTable();
    void numberElectricals();

    // Reading.
    void readLegacyHeader(baseIOStream& stream);
    void readCameras(baseIOStream& stream);
    void readZeroByte(baseIOStream& stream);
    void readLists(baseIOStream& stream);
    void readCadPlans(baseIOStream& stream);
    void readCadDetails(baseIOStream& stream);
    void readElectricals(baseIOStream& stream);
    void repairAfterRead(int32_t version);
    void repairCabinets(int32_t version);
    void checkCadDetails();
    void removeNullDimensionLines();

    int16_t mFloorNumber = -1;
    uint8_t mCountertopsNeedFitting = 1;
    mutable uint8_t mExtentValid = 0;
    std::list<lobject*> mOwnedObjects;
    std::list<lobject*> mDefaultObjects;
    std::set<int16_t> mRegisteredKinds;
    std::unique_ptr<SparsePtrArray<lobject*>> mDiscard;
    int32_t mFloorValue = 0;
    int32_t mRoomsState = 1;
    int16_t mFloorFlags = 0;
    uint8_t mRoomBoxDisplay = 1;
    int32_t mNextDetailNumber = 1;

    std::list<camera*> mCameras;
    std::vector<std::shared_ptr<WallVertex>> mVertexTable;
    int32_t mVertexCount = 0;
    std::unique_ptr<roomParam> mRoomParams;
    SparsePtrArray<Wall*> mWalls;
    SparsePtrArray<cabinet*> mCabinets;
    SparsePtrArray<lobject*> mPlanObjects;
    std::list<lobject*> mLinkedObjects;
    std::vector<BillBoard*> mBillboards;
    SparsePtrArray<platForm*> mPlatforms;
    SparsePtrArray<lobject*> mWallCorners;
    std::vector<cadPlan*> mCadPlans;
    SparsePtrArray<cadDetail*> mCadDetails;
    std::list<Electrical*> mElectricals;
    std::unique_ptr<picture> mPicture;
    std::list<dimenLine*> mDimensionLines;
    std::vector<FreePlanObject*> mFreeObjects;
    std::vector<SmartID> mReleasedWrappers;
    std::list<std::unique_ptr<lobject>> mFloorBelowReferences;
    std::list<std::unique_ptr<lobject>> mFloorAboveReferences;
    std::shared_ptr<plan3D> mFaceStore;
    mutable BoundingBox3D mCachedExtent;

    std::unique_ptr<SparsePtrArray<lobject*>> mObjectsOfKind;
    std::vector<lobject*> mQueuedObjects;
    std::unique_ptr<LegacyPlanHeader> mLegacyHeader;
    std::unique_ptr<lobject> mPendingRoofParms;
    std::vector<std::pair<matExtra*, lobject*>> mStoredRowHolders;
};

// Replaces the first entry of the old object by the new one, in place.
// Throws std::domain_error("Value not found in list.") when it is absent.
template <class T>
void replaceInList(std::list<T>& list, const T& oldValue, const T& newValue)
{
    for (T& entry : list) {
        if (entry == oldValue) {
            entry = newValue;
            return;
        }
    }
    throw std::domain_error("Value not found in list.");
}

// Removes the first entry equal to value; true when one was removed.
template <class T>
bool removeFirstFromList(std::list<T>& list, const T& value)
{
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (*entry == value) {
            list.erase(entry);
            return true;
        }
    }
    return false;
}

// Deletes the pointers of a vector from the back, taking each out before it
// is deleted, until the vector is empty.
template <class T>
void deletePointersFromBack(std::vector<T*>& pointers)
{
    while (!pointers.empty()) {
        T* last = pointers.back();
        pointers.pop_back();
        delete last;
    }
}

class CADObject;
// True when a picture's list of CAD objects holds the object.
bool pictureContains(const SparsePtrArray<CADObject*>& objects, const lobject* object);

// Registers the floor plan and its room parameters with the object factory.
void registerPlanTypes();
