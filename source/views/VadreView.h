// The view object: what one document window shows (document, plan, window,
// world-to-device conversion, view type, title and auto-save state). The
// process holds exactly ten views in one table; a window borrows a free one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/DoubleRect.h"
#include "geometry/devTrans.h"
#include "layers/LayerObject.h"

class Document;
class basePlan;
class plan;
class mdiWindow;
class basePlanWindow;
class genPlanInfo;
class genTrans;
class lobject;
class VadreView;
class devTrans3;
class Location;
class Location3;
class layerGroup;
class picture;
class drawingContext;
class viewScene;
class camera;
class Base3DWindow;
class EditingOverlayWindow;
class EditInfo;
struct EditInfoEntry;
class Edit;
class genPlanInfoOptionBits;
class cadDetail;
class cadBlockInst;
class TwoThreeTrans;

// View types.
enum : int32_t
{
    kViewNone = 0,
    vwPLAN = 1,
    kViewDetail = 2,
    kView3D = 3,
    kViewMaterials = 4,
    kViewRendered3D = 5,
    kViewRaytrace = 8,
};

constexpr int kViewCount = 10;
constexpr int32_t kWindowNumberUnassigned = 0x7FFFFFFF;
constexpr int kAutosaveTimerId = 1000;
constexpr int kAutosavePeriodMs = 30000;
// Preferences used by the views.
constexpr int kPrefAutosaveMinutes = 5;
constexpr int kPrefPrintInColor = 121;

// What the views need of the document and of the scene windows; each
// service is set by the subsystem that provides it. An unset service is a
// missing piece of the program: calling it raises the "not built" error.
struct ViewServices
{
    std::function<std::string(Document&)> documentTitleName;
    std::function<int32_t(Document&)> modificationCount;
    std::function<void(Document&, int32_t)> setModificationCount;
    std::function<std::string(Document&)> autosavePath;
    std::function<bool(Document&, const std::string& path)> saveDocumentTo;
    // The document's saved floor-plan conversion: applied to a view that
    // takes the document, stored when a floor-plan view's conversion changes.
    std::function<void(Document&, VadreView&)> applyPlanConversion;
    std::function<void(Document&, const devTrans&)> storePlanConversion;
    // Whether a modal dialog runs (the current-dialog id is set).
    std::function<bool()> modalDialogRunning;
};
ViewServices& viewServices();

class VadreViewBase : public LayerOwner
{
public:
    VadreViewBase();
    ~VadreViewBase() override;

    // ---- LayerOwner -----------------------------------------------------------------
    const layerGroup* getLayerGroup() const override;
    layerGroup* getLayerGroup() override;

    virtual void reset();
    virtual void setDocument(std::shared_ptr<Document> document);

    // ---- window and liveness ----------------------------------------------------
    bool isWindowValid() const { return (mWindow != nullptr && mHwnd != nullptr) || mDetached; }
    int getLiveState() const { return isWindowValid() ? 0 : -1; }
    mdiWindow* getWindow() const { return mWindow; }
    void setWindow(mdiWindow* window);
    void notifyWindow();
    basePlanWindow* getBasePlanWindow() const;
    bool is3DView() const;
    bool isPlain3DView() const;
    bool isRenderedView() const;
    bool blocksScreenSaver() const;
    bool isSpecialWindow() const;
    void setDetached(bool detached) { mDetached = detached; }
    bool isDetached() const { return mDetached; }
    void* getCachedHandle() const { return mHwnd; }
    void clearCachedHandle() { mHwnd = nullptr; }

    // ---- document and plan --------------------------------------------------------
    Document* getDocPtr() const { return mDocument.get(); }
    const std::shared_ptr<Document>& getDocument() const { return mDocument; }
    Document& getDocPtrChecked(const char* file, int line) const;
    genPlanInfo* getGenInfo() const;
    basePlan* getBasePlanPtr() const { return mPlan; }
    plan* getPlanPtr() const;
    void setPlan(basePlan* planObject) { mPlan = planObject; }
    int getPlanNumber() const;
    bool planHasFlag(int option) const;
    void planNotify(int option, bool value);

    int32_t getType() const { return mType; }
    void setType(int32_t type) { mType = type; }
    bool isPrintPreview() const { return mPrintPreview; }

    using State = std::tuple<std::shared_ptr<Document>, basePlan*, int32_t>;
    State getState() const { return {mDocument, mPlan, mType}; }
    void setState(const State& state);

    int16_t getReferenceFloor() const { return mReferenceFloor; }
    void setReferenceFloor(int16_t floor) { mReferenceFloor = floor; }

    // ---- fields ---------------------------------------------------------------------
    std::shared_ptr<Document> mDocument;
    int32_t mWindowNumber = 0;
    int32_t mLinkedView = -1;
    int32_t mCommand = 359;
    mdiWindow* mWindow = nullptr;
    void* mHwnd = nullptr;
    bool mDetached = false;
    bool mReferenceDisplay = false;
    int16_t mReferenceFloor = 0;
    bool mSpare = false;
    DoubleRect mDirtyRect;
    bool mDirtyRectSet = false;
    basePlan* mPlan = nullptr;
    int32_t mType = 0;
    bool mPrintPreview = false;
};

class VadreView : public VadreViewBase
{
public:
    // The view shows the object: the object's own view test passes and the
    // plan takes it (true without a plan).
    bool isWallShown(const lobject& object) const;
    // The first word of the plan's option record: bits 13 (0x2000) and 14
    // (0x4000) switch dimension attachments on.
    uint32_t getDimensionFlags() const;
    // The plan's option record (the 128 plan-wide option bits); without a
    // plan a zeroed record shared by the process.
    const genPlanInfoOptionBits& getPlanDefaults() const;
    // Hands the record to the plan; false without a plan.
    bool setPlanDefaults(const genPlanInfoOptionBits& bits);
    // The plan accepts the block instance (its current page or the shared
    // one); true without a plan.
    bool planAcceptsBlock(const cadBlockInst& instance) const;
    // The document's mode flags; a missing document throws.
    int32_t queryDocumentMode() const;
    // The document's flag that makes the rebuild skip the room-ceiling fix;
    // false without a document.
    bool isRoomFixSkipped() const;
    // The plan-wide default numbers of the document (nothing, or 0, without
    // a document).
    void forwardToGenInfo(int32_t index, int16_t value);
    int16_t queryGenInfo(int32_t index) const;
    // The plan as a CAD detail; null for other plans.
    cadDetail* getCadDetail() const;

    // ---- windows -------------------------------------------------------------------
    // The window as a 3D window; null for other windows and without one.
    Base3DWindow* getBase3DWindow() const;
    // The editing overlay of the plan window; null without a plan window.
    EditingOverlayWindow* getEditingOverlay() const;

    // The window is a plan window.
    bool isPlanWindow() const { return getBasePlanWindow() != nullptr; }
    // A plan window that shows a newly opened view runs its after-open
    // operation; nothing for other windows.
    void afterOpen();

    // ---- the plan window's edits ----------------------------------------------------
    // The plan window's edit stack; a view without a plan window answers a
    // process-wide stack that is made empty again on every such call.
    EditInfo& getEditInfo();
    // The top level's tool (-1 without a plan window), its current and its
    // move edit (null without one).
    int32_t getEditMode() const;
    Edit* getCurrentEdit() const;
    Edit* getMoveEdit() const;
    // Sets the top level's tool and answers the level; null without a plan
    // window.
    EditInfoEntry* setEditMode(int32_t toolId);
    // The plan window's tool selection; false without a plan window.
    bool selectTool(int32_t toolId, bool endFirst);
    // The plan window brings its tool commands on the main frame's menu bar
    // up to date; answers that window, null without one.
    basePlanWindow* refreshToolState(bool useAnswer, bool hasTerrain);

    VadreView();
    ~VadreView() override;

    void reset() override;
    void setDocument(std::shared_ptr<Document> document) override;

    // The view's index in the table (0 to 9).
    int index() const;

    // ---- view type and modes ---------------------------------------------------------
    bool isDrawingView() const;
    int getSceneMode() const;
    int getToolbarMode(int flags) const;

    // ---- conversion -----------------------------------------------------------------
    devTrans& getTransform() { return _conv2D; }
    const devTrans& getTransform() const { return _conv2D; }
    const devTrans& getDevTrans() const { return _conv2D; }
    // The scene conversion of a 3D view (its scene keeps it). For a 2D
    // plan an internal error is traced and a process-wide conversion made
    // from the view's own is answered.
    const devTrans3& getSceneTrans() const;
    // Hands a 3D conversion to the scene; a 2D plan only traces an
    // internal error.
    void callScene(const devTrans3& conversion);
    // The view's 2D conversion becomes the 2D equivalent of the scene's.
    void takeSceneConversion(const devTrans3& conversion);
    // The transforms that drawing and picking use: the scene's (or the
    // view's own) by default, the view's own 2D one, and the scene's.
    void getTwoThreeTrans(TwoThreeTrans& out);
    // The scene has a camera that looks in perspective.
    bool isPerspective() const;
    // The view's option bit (kept by the plan it shows; false without one).
    bool getOption(int32_t option) const { return planHasFlag(option); }
    // A point of a 3D view's scene projected into plan coordinates.
    Location projectToPlan(const Location3& point) const;
    void setConversion(const genTrans& conversion);
    void setConversion2D(const devTrans& conversion);
    double getScreenScale() const;
    IntRect getDeviceRect() const;
    void panBy(double dx, double dy);
    void setDeviceSize(double width, double height);
    void setVisibleRect(const DoubleRect& rect);
    // The extent of a view with nothing to show: from the origin to the
    // device size of the view's conversion.
    DoubleRect getEmptyExtent() const;
    // The view takes the rectangle as its extent (the scene of a 3D view
    // takes it for the view).
    void setExtent(const DoubleRect& rect) { setVisibleRect(rect); }
    void zoomToRect(const DoubleRect& rect);
    // The rectangle zoomToRect fits after its limits (device units).
    static DoubleRect clampZoomRect(const DoubleRect& rect, double scale, double unitBase);
    void saveZoom();
    void restoreZoom();
    bool hasSavedZoom() const;

    // ---- redraw ---------------------------------------------------------------------
    int invalidate(bool update);
    int invalidateRect(const IntRect* rect, bool update);
    void addDirtyRect(const DoubleRect& rect);
    void flushDirtyRect();
    void clearDirtyRect() { mDirtyRectSet = false; }
    // The dirty rectangle rounded outwards to whole pixels.
    static IntRect roundOut(const DoubleRect& rect);
    void refreshDocumentWindows();

    // ---- plan questions --------------------------------------------------------------
    // The CAD list of the floor shown, when live; else null.
    picture* getCadPtr() const;
    // The plan as a 3D scene; null for a floor plan or without a plan.
    viewScene* getViewScene() const;
    // A floor plan view takes the document's floor of the index (null when
    // there is none); a 3D view's scene shows that floor; others keep theirs.
    void showFloor(int16_t index);
    // Whether the view shows the plan (for a scene also its floors).
    bool showsPlan(const basePlan* planObject) const;
    // The plan's floor number in a live floor plan view; else -1.
    int getFloorNumber() const;
    // The document's floor whose index is the plan's; null without a
    // document or plan, for an index with the top bit set or past the end.
    plan* getFloorPlanOfPlan() const;
    // The plan's windows that show the object redraw it.
    void redrawObject(lobject* object, int32_t mode);
    // The document's floor at the reference floor index; null when negative.
    plan* getReferencePlan() const;
    // Draws the reference floor into the context (the area given in device
    // units) with the context set up for a reference floor; nothing without
    // one.
    void drawReferencePlan(drawingContext& context, const DoubleRect& rect);
    // Flips the reference display when there is a reference floor (after
    // ending the window's edit).
    void toggleReferenceDisplay();
    // Scene questions; false or null for 2D plans.
    bool isCameraScene() const;
    bool isOverviewScene() const;
    bool isOrthographicOr2D() const;
    bool is3DNonCameraView() const;
    camera* getCamera() const;
    bool isSceneSharedByViews() const;
    // Invalidates the rectangle (all when null) here and, for a floor plan
    // view, in every other live view of the same plan of the document.
    void invalidateAllViewsOfPlan(const IntRect* rect);

    // ---- editing ------------------------------------------------------------------
    bool checkLayerEditable(const lobject& object);
    // Keeps a new object whose layer may be edited (true); otherwise its
    // area is redrawn, the object deleted and the answer is false (also for
    // null).
    bool acceptNewObject(lobject* object);

    // ---- title, auto-save, colour and activation -------------------------------------
    void updateTitle();
    int32_t assignWindowNumber(const std::string& text);
    std::string describeView() const;
    void startAutosaveTimer();
    void stopAutosaveTimer();
    void onTimer(int id);
    bool autosaveNow();
    bool isColorOffChecked() const;
    void updateColorOffCheck() const;
    void setColorOff(bool on);
    void setPrintPreview(bool on);
    void activateView(int flags);

    devTrans _conv2D;
    uint8_t mAutosaveTicks = 0;
    int32_t mAutosaveCount = -1;
};

// The table of views.
std::array<VadreView, kViewCount>& viewTable();
VadreView& getView(int index);
// The index of a view of the table, -1 for another object.
int viewIndexOf(const VadreViewBase* view);

VadreView* findLayoutView();
int countLiveViews();
void updateWindowCycleCommands();
// The toolbar mode last set by activateView.
int16_t currentToolbarMode();

// The 15 view descriptions (string resources 2260 and 2261).
const std::vector<std::string>& viewDescriptions();

// Keeps the views that have a plan; when it ends, closes the window of
// every listed view whose plan has gone meanwhile.
class ViewCloseList
{
public:
    explicit ViewCloseList(const std::vector<VadreView*>& views);
    ~ViewCloseList();
    ViewCloseList(const ViewCloseList&) = delete;
    ViewCloseList& operator=(const ViewCloseList&) = delete;
    const std::vector<VadreView*>& views() const { return mViews; }

private:
    std::vector<VadreView*> mViews;
};

// Switches a view to another conversion for a scope.
class selectConv
{
public:
    selectConv(VadreView* view, const genTrans& conversion);
    virtual ~selectConv();
    selectConv(const selectConv&) = delete;
    selectConv& operator=(const selectConv&) = delete;

private:
    VadreView* mView;
    devTrans mSaved;
    // The scene's own conversion while the scope lasts (3D views only).
    std::unique_ptr<devTrans3> mSceneSaved;
    viewScene* mScene = nullptr;
};

class selectConv2D : public selectConv
{
public:
    using selectConv::selectConv;
};

class selectConv3D : public selectConv
{
public:
    using selectConv::selectConv;
};
