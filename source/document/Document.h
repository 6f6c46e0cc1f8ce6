// Document: one open plan or layout: its floors, its plan-wide defaults,
// its CAD plan sheets, its schedules, its identity table, the state of its
// file and of its undo history.
//
// The document is itself a persistent object: its lobject read and write
// handle the whole content record (see DocumentContent.cpp). Every open
// document is linked into one process-wide list (UI thread only).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cad/CadPlanOwner.h"
#include "cad/SparsePtrArray.h"
#include "geometry/devTrans.h"
#include "layers/LayerObject.h"
#include "objectmodel/RelativeReference.h"
#include "objectmodel/SmartID.h"
#include "objectmodel/idManager.h"
#include "objectmodel/lobject.h"
#include "objectmodel/simpleID.h"

class BaseVisitor;
class VadreView;
class baseIOStream;
class basePlan;
class cadPlan;
class genPlanInfo;
class materialsListFileRecord;
class layerGroup;
class materialsListCalculator;
class picture;
class plan;
class progressDlg;
class schedule;

class Document : public managedDocument, public lobject, public LayerOwner, public CadPlanOwner
{
public:
    // The content record's signature and the version this program writes.
    static constexpr uint16_t contentSignature = 51713;
    static constexpr int32_t currentVersion = 1537;
    // Content kinds.
    static constexpr uint32_t kindPlan = 1;
    static constexpr uint32_t kindLayout = 2;
    // Bit 0 of the document flags: a copy made for the clipboard or a floor
    // copy; its read skips the symbol and electrical-default steps.
    static constexpr uint32_t flagDuplicate = 1u;

    // An empty document: no floors, no plan-wide defaults. It becomes the
    // head of the list of documents.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Releases sheets and floors, unlinks the document and empties the
    // identity table; never lets an exception out.
    ~Document() override;

    Document* asDocument() override { return this; }
    int16_t which() const override { return -1; }

    // ---- the process-wide list of documents ------------------------------
    static Document* getFirstDocument();
    Document* getNextDocument() const { return mNextDocument; }
    static size_t documentCount();

    // ---- content record ---------------------------------------------------
    // Writes the whole content; returns the stream.
    baseIOStream& write(baseIOStream& stream) const override;
    // Replaces the content from the stream. A damaged record is reported and
    // thrown on as baseIOStream::contentUnreadable, so that no caller takes
    // a partial read for a document (abortRead passes unchanged).
    baseIOStream& read(baseIOStream& stream) override;
    // The upgrade and rebuild steps every read ends with.
    void afterRead(int32_t version, bool writingUndo, progressDlg* progress);
    void afterRead(baseIOStream& stream) override { lobject::afterRead(stream); }
    // One of the after-read steps: brings the layer sets up to date.
    void upgradeLayerSets(int32_t version);
    // Frame boxes of the lower floor that stand on a room of the upper
    // floor move to the upper floor's picture (files before 1200).
    void moveMisplacedObjectsUp(plan& lower, plan& upper);
    // Drops the material records of the roof surfaces and deletes every
    // roof section the roof master holds; nothing without a roof master.
    void clearRoofMaster();
    // The fonts the objects use that are not installed are offered for
    // replacement; the replacements chosen are applied to every object.
    void checkFonts();

    // The after-read steps that belong to other parts of the program, in
    // the order they run. Each part registers its step where it is built;
    // a step with nothing registered is skipped with a log line.
    enum class AfterReadStep : int32_t
    {
        sheetPictureUpgrade,    // per sheet
        floorReadUpgrade,       // per floor
        wallUpgrade,            // v <= 1333
        findRooms,              // per floor
        oldRoofConversion,      // v < 939 with a roof master
        roofUpgrade,            // v <= 1370
        floorPictureUpgrade,    // per floor
        oldStairsConversion,    // per floor, v < 900
        documentUpgrade,
        oldDefaultMaterials,    // 153 <= v <= 187, v odd
        roomParamRefresh,       // per floor
        terrainUpgrade,
        symbolRefresh,          // duplicate flag clear
        genInfoUpgrade,
        schedulesAndText,
        electricalDefaults,     // plan, duplicate flag clear
        electricalUpgrade,      // v < 1320
        readReport,             // not an undo read, messages in dialogs: what the read collected
        wallRepair,             // 1284 <= v <= 1348
        sunTime,
        oldFileSteps,           // v < 1368
        secondWallRepair,       // 1104 <= v <= 1370
        doorReattach,           // v < 1370
        doorSwing,              // v <= 1488
        wallJoints,
        cadLines,               // v < 1507
        wallRoomLinks,          // v < 1515
        buildRoofFloorsCeilings,
        count
    };
    struct AfterReadContext
    {
        int32_t version = currentVersion;
        bool writingUndo = false;
        progressDlg* progress = nullptr;
        // The floor or sheet of per-floor and per-sheet steps.
        plan* floor = nullptr;
        cadPlan* sheet = nullptr;
        // The old-roof conversion sets it when there was a roof master to
        // convert (the roof upgrade then ran as part of it).
        bool* handled = nullptr;
    };
    using AfterReadHook = std::function<void(Document& document, const AfterReadContext& context)>;
    // Installs (or with an empty hook removes) the step; answers the one
    // it replaced.
    static AfterReadHook registerAfterReadStep(AfterReadStep step, AfterReadHook hook);
    static bool hasAfterReadStep(AfterReadStep step);
    static const char* afterReadStepName(AfterReadStep step);
    // Progress positions 100 to 125 of the after-read steps go here with the
    // sink of the read; nothing without a reporter or a sink.
    using ProgressHook = std::function<void(progressDlg* sink, int32_t position)>;
    static void setProgressHook(ProgressHook hook);

    // ---- opening, saving, closing ------------------------------------------
    // Reads a whole document from the stream; true on success. passedOn is
    // set when the read was aborted as a whole.
    bool readFromStream(baseIOStream& stream, bool& passedOn);
    // Reads the file into this empty document; true on success.
    bool openFile(const std::string& path, bool askAutoSave);
    // Writes the document to its path; 0 on success, -1 otherwise. The
    // file is written beside the original and takes its place only when
    // the whole write succeeded.
    int32_t save(bool quiet);
    // Empties the document (saving first unless skipSave or unmodified).
    void closeContents(bool skipSave);
    // The save the close question asks for; true when saved.
    bool saveForClose(bool forceSaveAs);
    // 6 go on (saved or nothing to save), 7 go on without saving, 2 cancel.
    int32_t queryClose();
    // The Save (command 105) or Save As (104) of a view's document: true when
    // it was saved. A save that fails (or meets a part of the program not in
    // it yet, which is passed on) leaves the path name and the change count
    // as they were.
    bool saveForView(VadreView& view, int32_t command);
    // Reads a plan of the older one-file-per-floor format.
    bool openOldFormat(const std::string& path);
    bool readOldFormatFloors(const std::string& path, int32_t version);
    bool isSaving() const { return mSaving; }
    const std::string& getSavedPathName() const { return mSavedPathName; }
    void setSavedPathName(const std::string& path) { mSavedPathName = path; }
    bool getReadFromOlderVersion() const { return mReadFromOlderVersion; }
    void setReadFromOlderVersion(bool value) { mReadFromOlderVersion = value; }

    // The user-interface services that opening, saving and closing need:
    // the main frame installs them. Without one, questions answer as the
    // comments say and nothing is shown.
    struct FileUiHooks
    {
        // The auto-save recovery question: true to read the auto-save file
        // (default: false).
        std::function<bool(Document&)> askUseAutoSave;
        // The save question of queryClose: 6 yes, 7 no, 2 cancel. Without it
        // there is no main frame: the assertion is reported and the answer
        // is yes.
        std::function<int32_t(Document&, const std::string& question)> askSaveChanges;
        // The notice before saving over a file of an older version: true for
        // OK (default: false).
        std::function<bool(Document&)> confirmSaveOverOlder;
        // The Save As of the plan-file code for floor 1: a non-zero answer
        // means the document was saved (-2 cancelled); 0 goes on. Default -2.
        std::function<int32_t(Document&)> saveAs;
        // Adds the path to the recent-files list.
        std::function<void(const std::string& path)> addRecentFile;
    };
    static void setFileUiHooks(FileUiHooks hooks);
    static const FileUiHooks& getFileUiHooks();

    // ---- floors ---------------------------------------------------------------
    // The floor at the index; null for a negative index, one past the end or
    // an empty entry.
    virtual plan* getFloorPlan(int16_t floorNumber) const;
    int16_t getFloorCount() const { return static_cast<int16_t>(mFloors.size()); }
    const std::vector<std::shared_ptr<plan>>& getFloors() const { return mFloors; }
    void renumberFloors();
    void setFloorRoles();
    plan* findNearestFloor(int16_t floor) const;
    plan* findAtticFloor() const;
    plan* getTopRegularFloor() const;
    static bool isAtticFloor(const plan& floor);
    static bool isFoundationFloor(const plan& floor);
    // "1st", "2nd", "Foundation", "Attic" ...
    std::string floorName(int16_t floor, bool useAttic) const;
    // floorName, with " Floor" after a numbered name.
    std::string floorDisplayName(int16_t floor, bool useAttic) const;
    // Calls the operation with every present floor, in index order (the
    // count is read again after each call).
    void forEachFloor(const std::function<void(plan&)>& operation) const;
    template <class... Args>
    void forEachFloor(void (plan::*operation)(Args...), Args... args) const
    {
        forEachFloor([&](plan& floor) { (floor.*operation)(args...); });
    }
    void forEachSheet(const std::function<void(cadPlan&)>& operation) const;

    // ---- floor list operations ------------------------------------------------
    // Puts the floor (or, for null, nothing) at the index, growing the list
    // with empty entries; the floor moves into this document's identity
    // table, which shares it with the entry. Renumbers the floors and
    // answers their count.
    int16_t setFloorPlan(int16_t index, plan* floor);
    // Empties the entry and deletes its floor; the list shrinks when it was
    // the last entry.
    void removeFloor(int16_t index);
    // Every floor removed and deleted; the list is empty afterwards.
    void deleteAllFloors();
    // A new empty floor at the index, with the settings of the nearest
    // floor (taken before it exists). At index 0 it becomes the foundation
    // level with the foundation room height of the plan-wide defaults.
    void newEmptyFloor(int16_t index);
    // Builds the floor at the index from the nearest floor (its rooms found
    // again first); without a nearest floor an empty floor is put there.
    // The operation owns the foundation defaults it is given.
    void buildFloorFromNearest(class VadreView* view, int16_t index, lobject* foundationDefaults);
    // Moves the floor at from to the index to; the floor there is marked
    // modified and gets the foundation role exactly when it lands at 0.
    // Nothing happens when from is empty or to holds another floor.
    void moveFloor(class VadreView* view, int16_t from, int16_t to);
    // Calls the visitor with every present floor and a function that
    // redraws one object of that floor; with mode 2 each floor is then
    // redrawn as a whole.
    using RedrawFunction = std::function<void(lobject&)>;
    void forEachFloorRedraw(int32_t mode, const std::function<void(plan&, const RedrawFunction&)>& visitor);
    void redrawAllWalls(int32_t mode);
    void redrawAllRoofs(int32_t mode);
    void redrawAllCabinets(int32_t mode);

    // ---- inserting and deleting floors, the foundation, the house wizard --------
    // The position that asks for the next free floor index.
    static constexpr uint16_t nextFreeFloor = 0xFFFF;
    // Inserts a floor: mode 0 asks the user how to make it, 1 derives it
    // from the floor below, 2 makes it blank. The floors from the new index
    // up move up by one; roofs and walls above it rise by its height.
    void insertFloor(class VadreView* view, int32_t mode, bool switchView, uint16_t position);
    // Deletes the floor at the index (message 272028905 when it holds
    // none); the floors above move down and roofs and walls come down by
    // its height.
    void deleteFloor(class VadreView* view, int16_t index);
    // Builds floor 0 from floor 1 (or blank for a slab foundation).
    void buildFoundation(class VadreView* view);
    // Runs the house wizard for a plan view; true when it ended with OK.
    // Preferences 6, 125 and 128 keep the values they had before.
    bool runHouseWizard(class VadreView* view);
    // Every wall of the floors from the index up that stands on a lower
    // wall is raised by delta.
    void shiftWallHeightsFrom(int16_t firstFloor, double delta);
    // Every door of the floor's walls fits its heights to its wall again.
    void refitDoorsOfFloor(plan& floor);
    // The height a floor adds to the building: its ceiling height plus its
    // floor and ceiling structure thicknesses (sixteenths of an inch).
    static int32_t floorStoreyHeight(const plan& floor);

    // ---- the rebuild pipeline -----------------------------------------------------
    int16_t BuildRoofFloorsCeilings(int16_t flags, bool onlyIfNeeded);
    uint8_t getRebuildFlags();
    void updateAfterModelChange(class VadreView* view, bool rebuild);
    void updateAutoFraming();
    // The mode flags of the document for the rebuild (its state plus the
    // bits of its pending rebuilds).
    int32_t getModeFlags() const;
    // The arrow labels of foot and top heights refreshed by themselves:
    // every object gets refreshArrowLabel while the plan-wide default
    // length is ten drafting units.
    void makeFootTopText();
    void refreshArrowLabel(lobject& object);
    // Set while the rebuild is to leave the room ceilings as they are.
    bool isRoomFixSkipped() const { return mRoomFixSkipped != 0; }
    void setRoomFixSkipped(bool skip) { mRoomFixSkipped = skip ? 1 : 0; }

    // ---- the floor a view shows ------------------------------------------------
    // Makes the view show the floor (nothing when it is out of range; a
    // missing floor only records previous as the view's previous floor).
    void setViewFloor(int16_t floor, int16_t previous, class VadreView* view, bool mark);
    // Moves the view up or down by step floors, or back to its previous
    // floor for step 0; 1 when it moved, 0 otherwise.
    int32_t stepViewFloor(class VadreView* view, int16_t step);

    // ---- redrawing objects in the views ----------------------------------------
    // Redraws the object (null with mode 2: the whole plan) in every plan
    // window of this document that shows the plan; with rebuild the
    // object's 3D form and its dependents are rebuilt first. While redrawing
    // is held, mode 2 becomes -1.
    void redrawObject(basePlan* shownPlan, lobject* object, int32_t mode, bool rebuild);
    // Holds whole-plan redraws (counted); used while a file is read.
    void holdRedraw() { ++mRedrawHold; }
    void releaseRedraw() { if (mRedrawHold > 0) --mRedrawHold; }
    int32_t redrawHoldCount() const { return mRedrawHold; }
    // Unless redrawing is held: brings the derived model up to date when it
    // is out of date, then marks every open view of the document for
    // repainting.
    void refreshViews();
    // The floor platforms' restacking of floor elevations: floor 1 at 0,
    // each higher floor on the one below (elevation, ceiling height and the
    // floor's structure thickness).
    void restackFloorElevations();
    // Moves the overridden heights of every room from the floor upward by
    // the changes.
    int16_t shiftRoomHeights(int16_t fromFloor, int32_t baseChange, int32_t topChange);

    // ---- edits -------------------------------------------------------------------
    // Appends the object to the edit's change list (when there is a list and
    // the object is not on it yet).
    static void recordChange(std::vector<lobject*>* changeList, lobject* object);
    // A document option: new objects take the current settings.
    bool appliesCurrentSetting() const { return mAppliesCurrentSetting; }
    void setAppliesCurrentSetting(bool on) { mAppliesCurrentSetting = on; }
    // The index of the floor, or -1.
    int16_t indexOfFloor(const plan* floor) const;

    // ---- CAD plan sheets ---------------------------------------------------------
    std::optional<cadPlan*> findCadPlan(int32_t identity) const override;
    cadPlan* addCadPlan(cadPlan* sheet, bool assign) override;
    cadPlan* releaseCadPlan(cadPlan* sheet) override;
    const std::vector<cadPlan*>& getCadPlans() const { return mCadPlans; }
    // Releases and deletes every sheet of the document.
    void deleteAllCadPlans();
    // The document's own sheets, then every floor's, in order.
    void forEachCadPlan(const std::function<void(cadPlan*)>& function) const;
    // Calls the operation on every sheet of the document's own list.
    void forEachCadPlanMember(const std::function<void(cadPlan&)>& operation) const;
    // Floor 1 takes the CAD details of kinds 2 to 4 of every other floor.
    void gatherCadDetailsOnFloor1();
    // Gives every sheet whose number repeats an earlier one a new number
    // above the largest; answers the largest number (at least 1).
    static int32_t renumberDuplicateCadPlanIds(const std::vector<cadPlan*>& sheets);
    int32_t getNextSheetNumber() const { return mNextSheetNumber; }
    void setNextSheetNumber(int32_t number) { mNextSheetNumber = number; }

    // ---- change counts, posted undo and redo --------------------------------------
    void markModified();
    void markModifiedAndPostUndo();
    int32_t getModificationCount() const { return mModificationCount; }
    void setModificationCount(int32_t count);
    int32_t getChangeCount() const { return mChangeCount; }
    bool isModified() const { return mModificationCount != 0; }
    void postUndo(VadreView* view);
    void postRedo(VadreView* view);
    bool isUndoPosted() const { return mUndoPosted; }
    bool isRedoPosted() const { return mRedoPosted; }
    VadreView* getPostedUndoView() const { return mPostedUndoView; }
    // Clears both posted flags and the view (the handler of posted requests
    // calls it after running the request).
    void clearPostedUndoRedo();
    bool isWritingUndo() const { return mWritingUndo; }
    void setWritingUndo(bool value) { mWritingUndo = value; }
    // How a posted request reaches the main frame: the frame installs a
    // hook that queues a call of the posted-request handler. Without one
    // the posts are counted and the handler runs when it is next called.
    using PostToMainFrame = std::function<void()>;
    static void setPostToMainFrame(PostToMainFrame hook);
    static int32_t pendingMainFramePosts();
    static void clearPendingMainFramePosts();

    // ---- rebuild flags (the rebuild byte of the plan-wide defaults) -----------
    void invalidateFloorsCeilings();
    void markFloorsCeilingsBuilt();
    bool needsFloorsCeilings() const;
    void invalidateRoofs();
    bool needsRoofs() const;
    void invalidateDecks();
    void markDecksBuilt();

    // ---- plan-wide settings and layers -----------------------------------------
    virtual genPlanInfo* getGenInfo() const;
    // Replaces the plan-wide defaults (the old ones are deleted).
    void setGenInfo(genPlanInfo* info);
    // New defaults made for this document: wall-layer materials, framing,
    // the standard categories, the default materials (from the colour
    // table of a plan of the oldest formats when one is given), wall types.
    void makeDefaultGenInfo(const class LegacyColourTable* olderPlan = nullptr);
    // Runs a step whose work belongs to a part of the program that is not
    // in it yet; when that part is missing the step is logged as skipped.
    static void runLaterSubsystemStep(const char* name, const std::function<void()>& step);
    bool isLayout() const { return mIsLayout; }
    uint32_t getDocumentFlags() const { return mDocumentFlags; }
    void setDocumentFlags(uint32_t flags) { mDocumentFlags = flags; }
    bool testGenInfoFlag(int32_t bit) const;
    void setGenInfoFlag(int32_t bit, bool value);
    int32_t getFileVersion() const { return mFileVersion; }
    void setFileVersion(int32_t version) { mFileVersion = version; }
    int32_t getPlantGrowthAge() const { return mPlantGrowthAge; }
    void setPlantGrowthAge(int32_t age) { mPlantGrowthAge = age; }
    const devTrans& getViewTransform() const { return mViewTransform; }
    void setViewTransform(const devTrans& transform) { mViewTransform = transform; }
    const std::string& getTemplatePath() const { return mTemplatePath; }
    void setTemplatePath(const std::string& path) { mTemplatePath = path; }
    bool getAddDefaultLayers() const { return mAddDefaultLayers; }
    void setAddDefaultLayers(bool value) { mAddDefaultLayers = value; }
    void requestFloorBuild() { mBuildFloorsPending = true; }
    bool isFloorBuildPending() const { return mBuildFloorsPending; }
    void clearFloorBuildPending() { mBuildFloorsPending = false; }
    uint8_t getTextPassDone() const { return mTextPassDone; }
    void setTextPassDone(uint8_t value) { mTextPassDone = value; }
    uint8_t get3DBuildMark() const { return m3DBuildMark; }
    void set3DBuildMark(uint8_t value) { m3DBuildMark = value; }

    // The roof parameters the plan-wide defaults hold; null after the
    // assertion "getGenInfo() != NULL" when there are none.
    class roofParms* getRoofParms() const;
    // Makes the default plan-wide defaults when there are none.
    void ensureGenInfo();
    // The plan's wall type n; without plan-wide defaults the default wall
    // type (after an assertion report).
    const class WallType& getWallType(int32_t index);
    // The picture the document holds (a backdrop): loaded from an existing
    // file (true when it loaded), emptied, asked for.
    bool loadImage(const std::string& path);
    void clearImage() { mImage.reset(); }
    const std::shared_ptr<class imageObj>& getImage() const { return mImage; }
    // Option bit 32 of the plan-wide defaults.
    bool isMetric() const { return testGenInfoFlag(32); }
    // The size of arc, tick and stair marks.
    double getMarkSize() const;
    bool isReadFromOlderVersion() const { return mReadFromOlderVersion; }
    // A presence byte, then (when it is not 0) the plan-wide defaults.
    static genPlanInfo* readOptionalGenInfo(baseIOStream& stream);

    // ---- layer sets of views ---------------------------------------------------
    // The name of the layer set views of the kind use ("" without plan-wide
    // defaults).
    std::string viewLayerSetName(int32_t viewKind) const;
    // A plan's layer group gets the set of the kind when it lacks it.
    void ensureViewLayerSet(int32_t viewKind, bool derive);
    // ensureViewLayerSet for the kinds 1 to 10.
    void checkViewLayerSets();
    // Hides the framing and road layers of the current set.
    void hideFramingAndRoadLayers();

    // LayerOwner: the document's own layer group, which is its parent group
    // too (the main group of the plan-wide defaults, or the process-wide
    // one without them).
    const layerGroup* getLayerGroup() const override;
    layerGroup* getLayerGroup() override;
    const layerGroup* getParentLayerGroup() const override { return getLayerGroup(); }
    layerGroup* getParentLayerGroup() override { return getLayerGroup(); }
    std::string getOwnerName() const override;

    // ---- object walks ------------------------------------------------------------
    // What the walk visits: the function form reaches every container of a
    // floor and, for the whole document, the document's sheets and the
    // plan-wide defaults; the member form leaves out block members, the
    // floors' CAD details, sheets and free objects and visits the floors
    // only; the redraw form also leaves out platforms.
    enum class WalkForm
    {
        function,
        member,
        redraw
    };
    using ObjectOperation = std::function<void(lobject&)>;
    // The parts of a floor that other parts of the program know how to
    // walk. Each installs its part where it is built. A floor that holds
    // something whose part is missing stops the walk as not built; a part
    // whose objects cannot exist yet is skipped.
    struct ObjectWalkParts
    {
        std::function<void(lobject& wall, const ObjectOperation&)> wallOpenings;
        std::function<bool(const lobject& cabinet)> isArchitecturalBlock;
        std::function<void(lobject& block, const ObjectOperation&)> blockMembers;
        std::function<std::vector<lobject*>(plan& floor, bool withBlockParts)> childObjects;
        std::function<void(plan& floor, const ObjectOperation&)> rooms;
        std::function<void(lobject& wall, const ObjectOperation&)> wallDetailFrameBoxes;
        std::function<int32_t(const lobject& light)> lightFloorNumber;
        std::function<void(plan& floor, const ObjectOperation&)> cameras;
        std::function<void(lobject& detail, const ObjectOperation&)> detailContents;
        std::function<void(lobject& cadBlock, const ObjectOperation&)> cadBlockContents;
        std::function<lobject*(genPlanInfo& defaults)> defaultTextObject;
    };
    static void setObjectWalkParts(ObjectWalkParts parts);
    static const ObjectWalkParts& getObjectWalkParts();
    // Every object of the document in the fixed order of the walk.
    void forEachObject(const ObjectOperation& operation, WalkForm form = WalkForm::function) const;
    // Every object of one floor, in the same order.
    void forEachObjectOfFloor(plan& floor, const ObjectOperation& operation,
                              WalkForm form = WalkForm::function) const;
    // Applies the visitor to every object of every floor, the defaults,
    // every sheet and every floor.
    void acceptVisitor(BaseVisitor& visitor, int32_t argument);

    // ---- materials list ------------------------------------------------------------
    // Prepares a materials list of the plan (the area only, when given) for
    // the view; nothing when no further window can be opened.
    // The materials-list file record of the plan-wide defaults; null
    // (with an assertion) without them.
    materialsListFileRecord* getMaterialsListFiles();
    void computeMaterialsList(class VadreView* view, basePlan* shownPlan, const struct DoubleRect* area,
                              int32_t options, int32_t mode);
    bool hasPendingMaterialsList() const { return mPendingMaterialsList != nullptr; }

    // ---- copies --------------------------------------------------------------------
    // A new document with the same content; the flag marks the copy
    // (bit 0 of the document flags). This document stays as it was.
    std::unique_ptr<Document> duplicate(bool markCopy);

    // ---- shared objects and schedules ------------------------------------------------
    SparsePtrArray<lobject*>& getSharedObjects() { return mSharedObjects; }
    std::set<SmartID>& getSchedules() { return mSchedules; }
    // Relative references: the owners that refer to each target.
    RelativeReferenceRegistry& getReferenceMap();
    // Schedules register and unregister themselves; the set does not own
    // them.
    void registerSchedule(const managedObject<>* schedule);
    void unregisterSchedule(const managedObject<>* schedule);
    void clearSchedules() { mSchedules.clear(); }
    // Builds the set again (identities may have changed in a read).
    void resortSchedules();
    // The schedules whose identities still resolve, in set order.
    void collectSchedules(std::vector<schedule*>& schedules) const;
    // Schedules of kind 1 that showed every column through bit 0 of their
    // column flags show columns 6 to 21 instead (run after every read).
    void upgradeScheduleColumns();
    // Called by a managed object of a plan before it marks itself changed:
    // every object that refers to it by a relative reference follows it
    // (once per change: handled holds the objects already passed).
    void updateRelativeReferences(std::set<lobject*>& handled, lobject& changedObject);

    // ---- 3D forms and layer redraws --------------------------------------------------
    // Every open 3D view is invalidated, every object of every floor
    // rebuilds its 3D form, and the views that show 3D are refreshed.
    void rebuildAll3D();
    // Every object of every floor rebuilds its 3D form.
    void refreshAll3D();
    // Redraws every object of every floor on one of the layers, then the
    // view's plan as a whole.
    void redrawObjectsOnLayers(class VadreView* view, const std::set<int32_t>& layers);

    // ---- files, file kinds, undo steps, auto-save and backups: members
    // defined in DocumentFiles.cpp / DocumentUndo.cpp (begin) ----

    // -- names, probes, whole-file write (DocumentFiles.cpp) --
    // The document's path, "" when it has none.
    std::string getPathName() const;
    // Stores the name with its extension replaced by ".plan" (".layout" for
    // a layout); an empty name leaves the document without a path.
    void setPathName(const std::string& name);
    // The path, or for a document without one "Untitled <n>.plan" made on
    // first need; with or without the extension.
    std::string getDisplayName(bool withExtension);
    std::string getPathOrDisplayName();
    // The path (the document's when empty) without its extension, followed
    // by "_p.jpg" ("_l.jpg" for a layout).
    std::string thumbnailName(const std::string& path) const;
    // Copies the thumbnail of the first path to that of the second unless
    // the target thumbnail exists.
    void copyThumbnail(const std::string& fromPath, const std::string& toPath) const;
    // "<path without extension>_archive/".
    static std::string legacyArchiveFolderName(const std::string& path);
    // The undo file of a step (kinds 0 and 2) or the pattern of every undo
    // file of the document (kind 1), in the undo folder; kept in
    // mUndoFileName.
    const std::string& undoFileName(int32_t step, int32_t kind);
    // The undo file of the step exists and a view shows the document.
    bool undoFileExists(int32_t step);
    // Deletes the file(s) undoFileName(step, kind) names.
    void deleteUndoFile(int32_t kind, int32_t step);
    // The private folder of this user's undo files, ending in '/': a folder
    // only the user may enter, inside the folder of preference 130 "Undo
    // Path" (the temporary folder by default). "" when none can be made.
    static std::string undoFolder();
    // Reads a floor of the oldest format: "<path>.pl<floor character>", or
    // "<path>.la1" for a layout.
    bool readLegacyFloorFile(const std::string& path, int16_t floor);
    // The name readLegacyFloorFile opens.
    std::string legacyFloorFileName(const std::string& path, int16_t floor) const;
    // Probes that never throw.
    static bool isFileEmpty(const std::string& path);
    static bool hasPlanFileSignature(const std::string& path);
    // The content version after the signature, -1 when there is none.
    static int32_t readPlanFileVersion(const std::string& path);
    // True when content of the version may be read (152 to 1537).
    bool checkFileVersion(int32_t version);
    // Writes the whole document; 0 on success (the document is then
    // unmodified), -1 after a report.
    int32_t writeToStream(baseIOStream& stream);
    // Writes the whole document into the file; the result of writeToStream.
    int16_t saveToFile(const std::string& path, bool commit);
    bool isFileLocked() const;
    // Takes the lock on the file; false when it is held elsewhere or the
    // file does not open.
    bool lockFile(const std::string& path);
    void releaseFileLock();
    void setIsLayout(bool layout) { mIsLayout = layout; }
    // Whether the object belongs in this document (a layout takes objects
    // of layout tag 1; the loose test also tag 0).
    bool acceptsObject(const class lobject* object) const;
    bool acceptsObjectLoose(const class lobject* object) const;
    // The candidate is a ".jpg" thumbnail of the document or of a file of
    // its family of the kind (DocumentFileKinds.cpp).
    static bool isCompanionThumbnail(const std::string& candidate, const std::string& documentPath, int kind);
    const std::string& getUntitledName() const { return mUntitledName; }
    int32_t getUndoDocumentNumber() const { return mUndoDocumentNumber; }

    // -- undo steps, auto-save, backups (DocumentUndo.cpp) --
    // Writes the next undo step when one is due.
    void postUndoStep(bool force);
    void flushDeferredUndoStep();
    void refreshUndoLevels();
    bool canUndo();
    bool canRedo();
    // Reads the neighbouring undo step into this document.
    void undoRedo(class VadreView* view, bool undo);
    // Runs the posted undo, redo or deferred step of every document.
    static void processPostedUndoRedo();
    // "<user data>/Archives/<title>_<sha1 of path without extension>/".
    static std::string archiveFolder(const std::string& path, bool create);
    // "<archive><title>_auto_save<ext>", "" when the path names no file.
    std::string autoSaveFileName(bool create);
    void backupAutoSaveFile();
    bool backupBeforeSave(const std::string& path);
    void migrateOldBackups(const std::string& planPath);

    int32_t getUndoStep() const { return mUndoStep; }
    int32_t getOldestUndoStep() const { return mOldestUndoStep; }
    int32_t getUndoStepMax() const { return mUndoStepMax; }
    int32_t getUndoLevels() const { return mUndoLevels; }
    bool isUndoDeferred() const { return mUndoDeferred; }
    bool isCurrentStateSaved() const { return mCurrentStateSaved; }
    bool isAfterUndo() const { return mAfterUndo; }

    // What undo asks of the application; the main frame installs it.
    struct UndoServices
    {
        // Milliseconds of a monotonic clock; unset: the steady clock.
        std::function<uint32_t()> tickCount;
        // The tick of the last user input; unset: no input recorded.
        std::function<uint32_t()> lastInputTick;
        // Modal dialogs running; unset: none.
        std::function<int()> modalDepth;
        // The menu manager brings the Undo and Redo entries up to date.
        std::function<void(Document&)> updateUndoMenus;
    };
    static UndoServices& undoServices();

    // How an undo step goes to disk and comes back. Unset members use the
    // whole-file writer and closeContents + openFile.
    struct UndoFileAccess
    {
        std::function<bool(Document&, const std::string& path)> write;
        std::function<bool(Document&, const std::string& path)> read;
    };
    void setUndoFileAccess(UndoFileAccess access) { mUndoFileAccess = std::move(access); }

    // -- views of the document (DocumentViews.cpp) --
    // What is kept of one view while the document is read again. The window
    // layer keeps what 3D, CAD and materials-list views need in its own
    // record (held through other).
    struct ViewState
    {
        class VadreView* view = nullptr;
        int slot = -1;
        int viewType = 0;
        int16_t planNumber = -1;
        int16_t referenceFloor = -1;
        int16_t floor = -1;
        int32_t cadPlanId = -1;
        std::shared_ptr<void> other;
    };
    // The process-wide table of ten view slots as the document sees it; the
    // window layer installs it. Without one no view is open.
    class ViewTable
    {
    public:
        static constexpr int kSlotCount = 10;
        virtual ~ViewTable() = default;
        virtual class VadreView* view(int slot) = 0;
        virtual bool isWindowValid(int slot) = 0;
        virtual Document* documentOf(int slot) = 0;
        virtual const void* planOf(int slot) = 0;
        // 1 floor plan, 2 CAD, 4 materials list, others.
        virtual int viewType(int slot) = 0;
        virtual bool hasWindow(int slot) = 0;
        virtual bool isPlanWindow(int slot) = 0;
        virtual void refreshPlanWindow(int slot) = 0;
        virtual void refreshActivePlanWindow() = 0;
        // Marks for redrawing; empties the spatial index when asked.
        virtual void resetAfterRebuild(int slot, bool clearSpatialIndex) = 0;
        virtual void invalidate(int slot) = 0;
        // Asks the window to close (not forced); false when it refuses.
        virtual bool requestClose(int slot) = 0;
        virtual class Edit* currentEdit(int slot) = 0;
        virtual class Edit* moveEdit(int slot) = 0;
        // The floor number of the shown plan; -1 for other plans.
        virtual int16_t planNumber(int slot) = 0;
        virtual void setFloor(int slot, int16_t floor) = 0;
        // 3D scenes: whether the view shows one, whether it shows every
        // floor; attachFloors re-attaches them and moves the camera to the
        // scene's floor, which it answers.
        virtual bool showsScene(int slot) = 0;
        virtual bool sceneShowsAllFloors(int slot) = 0;
        virtual int16_t attachSceneFloors(int slot) = 0;
        virtual int16_t referenceFloor(int slot) = 0;
        // Floor-plan views: the view lets go of its plan, and later shows
        // the floor again.
        virtual void detachPlan(int slot) = 0;
        virtual void attachFloor(int slot, int16_t floor, int16_t referenceFloor) = 0;
        // Views of other kinds (3D, CAD, materials list): the window layer
        // fills the state and detaches the view (false: keep no record),
        // and later gives the view back what it showed.
        virtual bool saveOtherViewState(int slot, ViewState& state) = 0;
        virtual void rebindOtherView(Document& document, const ViewState& state) = 0;
        // The floor a view showed before its last change of floor (below 0:
        // none), kept by the view.
        virtual int16_t previousFloor(int slot) = 0;
        virtual void setPreviousFloor(int slot, int16_t floor) = 0;
        // A 3D view whose document is a sub-document: that document's floor
        // becomes the floor, the view document is brought up to date and the
        // window's timer 400 started. Nothing for other views.
        virtual void moveSceneToFloor(int slot, int16_t floor) = 0;
        // Marks the view after a change of floor.
        virtual void markView(int slot) = 0;
        // The status bar shows the view, the toolbars update their buttons
        // and the view's title is brought up to date.
        virtual void showFloorChange(int slot) = 0;
        // Redraws the object (null: the whole plan) in a plan window.
        virtual void redrawObject(int slot, lobject* object, int32_t mode) = 0;
        // The view shows 3D (a 3D scene or a rendered view).
        virtual bool is3DView(int slot) = 0;
        // Sends a menu command to the view's window.
        virtual void sendCommand(int slot, int32_t command) = 0;
    };
    static ViewTable* setViewTable(ViewTable* table);
    static ViewTable* getViewTable();

    void refreshOtherViews(class VadreView* except);
    void refreshAllViews();
    class VadreView* findPlanView();
    int viewPresence(int exceptSlot);
    void resetPlanWindows();
    static class Edit* findOpenEdit();
    void collectOpenViews(std::vector<class VadreView*>& views);
    void collectOpenViewsOfPlan(const void* shownPlan, std::vector<class VadreView*>& views);
    void invalidateAllViews();
    bool closeOtherViews(class VadreView* closing);
    void updateViewsAfterFloorChange();

    void saveViewStates(std::vector<ViewState>& states);
    void rebindViews(const std::vector<ViewState>& states);

    // -- repairs after reading (DocumentRepairs.cpp) --
    void resetViewTransform();
    void checkViewTransform(int32_t version);
    // Files up to 1527: rooms whose label is a room-label text object take
    // their name from it, or use their type's name when the label shows it.
    void upgradeRoomNames(int32_t version);
    // Files up to 1064: every gutter takes the roofs' gutter material.
    void upgradeGutterMaterials(int32_t version);
    // Files before 900: stair sections without steps are deleted.
    void deleteStepLessStairs(plan& floor);
    // The per-floor upgrade after a read: the steps of the later parts of
    // the program (floorReadUpgrade), then fixFloorObjects.
    void afterReadFloor(plan* floor, int32_t version);
    // Stair sections marked read, empty sections without landings deleted,
    // empty holes of outlines deleted, dormers updated.
    void fixFloorObjects(plan& floor, int32_t version);
    // Landing and stair-section links that do not point at each other are
    // cut (-1).
    void repairStairLandingLinks(picture& container);
    // The layer upgrade of a sheet's layer group: the group uses (and gets
    // when missing) the 3D form of its set ("Section View Set" for
    // "Default Set", "<name> 3D" otherwise).
    void addCadPlanLayerSet(layerGroup& sheetLayerGroup);

protected:
    bool writeUndoStepFile(const std::string& path);
    bool readUndoStepFile(const std::string& path);
    bool undoStepFileExists(int32_t step);
    class FileListRef& pathRef() const;

    // Held through pointers so that this header needs no more includes.
    mutable std::shared_ptr<class FileListRef> mPath;
    std::shared_ptr<class FileLock> mFileLock;
    std::string mUntitledName;
    std::string mUndoFileName;
    bool mCanUndo = false;
    bool mCurrentStateSaved = false;
    bool mAfterUndo = false;
    bool mUndoDeferred = false;
    bool mUndoForce = false;
    int32_t mUndoStep = 0;
    int32_t mUndoDocumentNumber = -1;
    int32_t mUndoLevels = initialUndoLevels();
    int32_t mUndoStepMax = 0;
    int32_t mOldestUndoStep = 0;
    int32_t mChangeCountAtUndoStep = 0;
    UndoFileAccess mUndoFileAccess;

    static int32_t initialUndoLevels();

public:
    // ---- files, file kinds, undo steps, auto-save and backups (end) ----

protected:
    // Shared by every constructor: links the document into the list and
    // reads the undo levels.
    void linkIntoList();
    void unlinkFromList();
    void destroyContents() noexcept;
    void deletePendingMaterialsList() noexcept;
    // The auto-save file becomes a backup and the undo files go.
    void releaseFileState();
    void readContent(baseIOStream& stream);
    static uint32_t readU32(baseIOStream& stream);
    void recomputeNextCadPlanId(int32_t version);
    static int32_t sheetNumber(const cadPlan& sheet);
    static void setSheetNumber(cadPlan& sheet, int32_t number);
    void reportProgress(progressDlg* sink, int32_t position) const;
    // The steps every floor operation ends with: floor roles and details,
    // the rebuild, rooms, framing and views, then the view's bars.
    void finishFloorOperation(class VadreView* view);
    void runAfterReadStep(AfterReadStep step, const AfterReadContext& context);

    SparsePtrArray<lobject*> mSharedObjects;
    materialsListCalculator* mPendingMaterialsList = nullptr;
    std::unique_ptr<lobject> mHeldObject;
    Document* mNextDocument = nullptr;
    bool mAddDefaultLayers = true;
    std::unique_ptr<lobject> mAttachedObject;
    std::string mSavedPathName;
    std::vector<std::shared_ptr<plan>> mFloors;
    std::vector<cadPlan*> mCadPlans;
    std::set<SmartID> mSchedules;
    bool mSaving = false;
    genPlanInfo* mGenInfo = nullptr;
    bool mIsLayout = false;
    bool mWritingUndo = false;
    bool mUndoPosted = false;
    bool mRedoPosted = false;
    uint8_t mTextPassDone = 0;
    uint8_t m3DBuildMark = 0;
    uint8_t mRoomFixSkipped = 0;
    VadreView* mPostedUndoView = nullptr;
    int32_t mChangeCount = 0;
    int32_t mModificationCount = 0;
    bool mReadFromOlderVersion = false;
    bool mWarnPrereleaseVersion = true;
    bool mBuildFloorsPending = false;
    devTrans mViewTransform;
    std::string mTemplatePath;
    int32_t mFileVersion = currentVersion;
    int32_t mNextSheetNumber = 1;
    int32_t mPlantGrowthAge = 0;
    std::unique_ptr<RelativeReferenceRegistry> mReferenceMap;
    uint32_t mDocumentFlags = 0;
    int32_t mRedrawHold = 0;
    std::shared_ptr<class imageObj> mImage;
    bool mAppliesCurrentSetting = false;
};

// A new untitled document from the template the preferences name (metric
// or imperial): the template file read as an untitled document, or the
// program's defaults with a first floor when there is no readable template.
// The holder gets the document; on failure it is left empty and the answer
// is false. flags: 0.
bool newDocumentFromTemplate(std::shared_ptr<Document>& holder, int32_t flags);
