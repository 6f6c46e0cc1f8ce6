#include "views/VadreView.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>
#include <wx/gdicmn.h>

#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "objectmodel/lobject.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "utility/FileNames.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "drawing/drawingContext.h"
#include "document/plan.h"
#include "render3d/camera.h"
#include "render3d/viewScene.h"
#include "views/Base3DWindow.h"
#include "views/basePlanWindow.h"
#include "editing/EditInfo.h"
#include "document/genPlanInfo.h"
#include "cad/cadBlockInst.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/DraftUnits.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"

namespace
{
constexpr int kColorOffOption = 15;
// Internal errors traced when "Display Internal Errors" is on.
constexpr uint32_t kTraceUnknownConversion = 314002965;
constexpr uint32_t kTraceSceneCallOf2D = 314003258;
constexpr uint32_t kTraceSceneTransOf2D = 314003259;
int16_t gCurrentToolbarMode = 0;
int gActivateDepth = 0;

double unitBaseLength() { return metricUnits ? 2.5 : 1.0; }

double screenPixelsPerInch()
{
    const wxSize ppi = wxGetDisplayPPI();
    return ppi.y > 0 ? ppi.y : 96.0;
}
} // namespace

// The scene a 3D view's plan is; none without a plan.
static viewScene* sceneOfPlan(basePlan* planObject)
{
    return planObject != nullptr ? viewScene::sceneOf(planObject) : nullptr;
}

namespace
{
// A floor is never a scene; only other plans are asked.
viewScene* sceneOrNull(basePlan* planObject)
{
    if (planObject == nullptr || dynamic_cast<plan*>(planObject) != nullptr)
        return nullptr;
    return sceneOfPlan(planObject);
}
} // namespace

static std::string documentTitleName(Document& document)
{
    // The file's name without its folder and extension ("Untitled 3" for a
    // document without a file).
    return getFileTitle(document.getDisplayName(false));
}

static ViewServices documentViewServices()
{
    ViewServices services;
    services.documentTitleName = [](Document& document) { return documentTitleName(document); };
    services.modificationCount = [](Document& document) { return document.getModificationCount(); };
    services.setModificationCount = [](Document& document, int32_t count) { document.setModificationCount(count); };
    services.autosavePath = [](Document& document) { return document.autoSaveFileName(true); };
    services.saveDocumentTo = [](Document& document, const std::string& path) {
        return document.saveToFile(path, true) == 0;
    };
    services.applyPlanConversion = [](Document& document, VadreView& view) {
        const devTrans& saved = document.getViewTransform();
        if (saved.getXDev() != 0 && saved.getYDev() != 0)
            view._conv2D = saved;
    };
    services.storePlanConversion = [](Document& document, const devTrans& conversion) {
        document.setViewTransform(conversion);
    };
    services.modalDialogRunning = [] { return gApp != nullptr && gApp->modalDepth() > 0; };
    return services;
}

ViewServices& viewServices()
{
    static ViewServices services = documentViewServices();
    return services;
}

// ---- VadreViewBase -------------------------------------------------------------------------

VadreViewBase::VadreViewBase() { VadreViewBase::reset(); }

VadreViewBase::~VadreViewBase() = default;

const layerGroup* VadreViewBase::getLayerGroup() const
{
    return const_cast<VadreViewBase*>(this)->getLayerGroup();
}

layerGroup* VadreViewBase::getLayerGroup()
{
    const bool planOwned = (mWindow != nullptr && mWindow->is3DWindow()) || mType == kViewDetail;
    if (planOwned) {
        // A plan that keeps no layers of its own counts as absent.
        auto* owner = dynamic_cast<LayerOwner*>(mPlan);
        return owner != nullptr ? owner->getLayerGroup() : &getMainLayerGroup();
    }
    if (!mDocument)
        return &getMainLayerGroup();
    return mDocument->getLayerGroup();
}

void VadreViewBase::reset()
{
    mDocument.reset();
    mWindowNumber = 0;
    mLinkedView = -1;
    mCommand = 359;
    mWindow = nullptr;
    mHwnd = nullptr;
    mDetached = false;
    mReferenceDisplay = false;
    mReferenceFloor = 0;
    mSpare = false;
    mDirtyRect = DoubleRect();
    mDirtyRectSet = false;
    mPlan = nullptr;
    mType = 0;
    mPrintPreview = false;
}

void VadreViewBase::setDocument(std::shared_ptr<Document> document) { mDocument = std::move(document); }

void VadreViewBase::setWindow(mdiWindow* window)
{
    mWindow = window;
    if (window != nullptr)
        mHwnd = window->getNativeHandle();
}

void VadreViewBase::notifyWindow()
{
    if (mWindow != nullptr)
        mWindow->activate();
}

basePlanWindow* VadreViewBase::getBasePlanWindow() const { return mWindow ? mWindow->asBasePlanWindow() : nullptr; }
bool VadreViewBase::is3DView() const { return mWindow != nullptr && mWindow->is3DWindow(); }
bool VadreViewBase::isPlain3DView() const { return mWindow != nullptr && mWindow->isPlain3DWindow(); }
bool VadreViewBase::isRenderedView() const { return mWindow != nullptr && mWindow->isRenderedWindow(); }
bool VadreViewBase::blocksScreenSaver() const { return mWindow != nullptr && mWindow->blocksScreenSaver(); }
bool VadreViewBase::isSpecialWindow() const { return mWindow != nullptr && mWindow->isSpecialWindow(); }

Document& VadreViewBase::getDocPtrChecked(const char* file, int line) const
{
    Document* document = getDocPtr();
    if (document == nullptr) {
        const void* pointer = nullptr;
        NullPointerCheck check(&pointer, "getDocPtr()", file, line);
        throwArtException(file, line, "getDocPtr()");
    }
    return *document;
}

genPlanInfo* VadreViewBase::getGenInfo() const { return mDocument ? mDocument->getGenInfo() : nullptr; }

plan* VadreViewBase::getPlanPtr() const
{
    if (!isWindowValid() || mPlan == nullptr)
        return nullptr;
    return mPlan->getPlan();
}

int VadreViewBase::getPlanNumber() const { return mPlan ? mPlan->getFloorNumber() : -1; }

bool VadreViewBase::planHasFlag(int option) const { return mPlan != nullptr && mPlan->testOption(option); }

void VadreViewBase::planNotify(int option, bool value)
{
    if (mPlan != nullptr)
        mPlan->setOption(option, value);
}

void VadreViewBase::setState(const State& state)
{
    setDocument(std::get<0>(state));
    mType = std::get<2>(state);
    mPlan = std::get<1>(state);
}

// ---- VadreView ---------------------------------------------------------------------------------

VadreView::VadreView()
{
    _conv2D = devTrans();
    mAutosaveTicks = 0;
    mAutosaveCount = -1;
}

VadreView::~VadreView() = default;

void VadreView::reset()
{
    VadreViewBase::reset();
    _conv2D = devTrans();
    mAutosaveTicks = 0;
    mAutosaveCount = -1;
}

void VadreView::setDocument(std::shared_ptr<Document> document)
{
    const bool changed = document.get() != mDocument.get();
    VadreViewBase::setDocument(std::move(document));
    if (changed && mDocument) {
        if (viewServices().applyPlanConversion)
            viewServices().applyPlanConversion(*mDocument, *this);
        else
            documentViewServices().applyPlanConversion(*mDocument, *this);
    }
}

int VadreView::index() const { return viewIndexOf(this); }

bool VadreView::isDrawingView() const
{
    if (mType == vwPLAN || mType == kViewDetail || mType == kViewMaterials)
        return true;
    if (is3DView()) {
        if (const viewScene* scene = sceneOfPlan(mPlan)) {
            const int32_t kind = scene->getSceneKind();
            return kind == 4 || kind == 6;
        }
    }
    return false;
}

int VadreView::getSceneMode() const
{
    if (mType == kViewRaytrace)
        return 9;
    if (mType == kViewMaterials)
        return 4;
    if (!is3DView())
        return 0;
    const viewScene* scene = sceneOfPlan(mPlan);
    if (scene == nullptr)
        return 1;
    switch (scene->getSceneKind()) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9: return 3;
    default: return 1;
    }
}

int VadreView::getToolbarMode(int flags) const
{
    if (flags & 0x8000)
        return 11;
    if (isSpecialWindow())
        return 6;
    if (!is3DView()) {
        switch (mType) {
        case vwPLAN: return 0;
        case kViewDetail: return 14;
        case kViewMaterials: return 4;
        case kViewRaytrace: return getSceneMode();
        default: return 0;
        }
    }
    return getSceneMode();
}

void VadreView::setConversion(const genTrans& conversion)
{
    if (const auto* flat = dynamic_cast<const devTrans*>(&conversion)) {
        setConversion2D(*flat);
        return;
    }
    if (const auto* deep = dynamic_cast<const devTrans3*>(&conversion)) {
        callScene(*deep);
        return;
    }
    QV_DEBUG_TRACE(kTraceUnknownConversion);
}

Location VadreView::projectToPlan(const Location3& point) const
{
    const viewScene* scene = sceneOfPlan(mPlan);
    QV_CHECK_NOT_NULL(scene);
    return scene->projectToPlan(point);
}

const devTrans3& VadreView::getSceneTrans() const
{
    if (const viewScene* scene = sceneOrNull(mPlan))
        return scene->getSceneTrans();
    QV_DEBUG_TRACE(kTraceSceneTransOf2D);
    static devTrans3 fallback;
    fallback = devTrans3();
    fallback.matchDevTrans(_conv2D);
    return fallback;
}

void VadreView::callScene(const devTrans3& conversion)
{
    if (viewScene* scene = sceneOrNull(mPlan)) {
        scene->setConversion(conversion);
        return;
    }
    QV_DEBUG_TRACE(kTraceSceneCallOf2D);
}

void VadreView::takeSceneConversion(const devTrans3& conversion) { conversion.toDevTrans(_conv2D); }

void VadreView::getTwoThreeTrans(TwoThreeTrans& out)
{
    if (viewScene* scene = sceneOrNull(mPlan)) {
        // The scene keeps its conversion; the record only points at it.
        auto* deep = const_cast<devTrans3*>(&scene->getSceneTrans());
        out = TwoThreeTrans(deep, &_conv2D, deep);
        return;
    }
    out = TwoThreeTrans(&_conv2D, &_conv2D, nullptr);
}

bool VadreView::isPerspective() const
{
    const viewScene* scene = sceneOrNull(mPlan);
    const camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    return sceneCamera != nullptr && sceneCamera->_perspective != 0;
}

void VadreView::setConversion2D(const devTrans& conversion)
{
    QV_ASSERT(conversion.getXDev() != 0 && conversion.getYDev() != 0);
    _conv2D = conversion;
    if (mType == vwPLAN && mDocument) {
        if (viewServices().storePlanConversion)
            viewServices().storePlanConversion(*mDocument, _conv2D);
        else
            mDocument->setViewTransform(_conv2D);
    }
    if (viewScene* scene = sceneOrNull(mPlan))
        scene->setConversion(_conv2D);
    if (!isSpecialWindow())
        picture::setPictureScale(_conv2D);
}

double VadreView::getScreenScale() const
{
    const double scale = _conv2D.getAbsScale();
    return scale != 0.0 ? screenPixelsPerInch() / scale : 0.0;
}

IntRect VadreView::getDeviceRect() const
{
    return IntRect{0, 0, static_cast<int32_t>(std::ceil(_conv2D.getXDev())),
                   static_cast<int32_t>(std::ceil(_conv2D.getYDev()))};
}

void VadreView::panBy(double dx, double dy) { _conv2D.translate(dx, dy); }

void VadreView::setDeviceSize(double width, double height) { _conv2D.setDeviceSize(width, height); }

void VadreView::setVisibleRect(const DoubleRect& rect) { _conv2D.setWindow(rect); }

DoubleRect VadreView::clampZoomRect(const DoubleRect& rect, double scale, double unitBase)
{
    const double largest = scale * 10000000.0 * unitBase;
    const double smallest = scale * 0.05 * unitBase;
    DoubleRect out = rect;
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const double width = std::abs(rect.width());
    const double height = std::abs(rect.height());
    const double w = std::clamp(width, std::min(smallest, largest), std::max(smallest, largest));
    const double h = std::clamp(height, std::min(smallest, largest), std::max(smallest, largest));
    if (w != width) {
        out.left = cx - w / 2.0;
        out.right = cx + w / 2.0;
    }
    if (h != height) {
        out.top = cy - h / 2.0;
        out.bottom = cy + h / 2.0;
    }
    // A zero size widens to the other half size on each side (1 when that
    // is zero as well).
    if (out.width() == 0.0) {
        double half = std::abs(out.height()) / 2.0;
        if (half == 0.0)
            half = 1.0;
        out.left -= half;
        out.right += half;
    }
    if (out.height() == 0.0) {
        double half = std::abs(out.width()) / 2.0;
        if (half == 0.0)
            half = 1.0;
        out.top -= half;
        out.bottom += half;
    }
    return out;
}

void VadreView::zoomToRect(const DoubleRect& rect)
{
    const DoubleRect fitted = clampZoomRect(rect, _conv2D.getAbsScale(), unitBaseLength());
    if (!mDetached) {
        if (basePlanWindow* planWindow = getBasePlanWindow())
            planWindow->takeDownFeedback();
    }
    if (mPlan != nullptr && is3DView()) {
        if (viewScene* scene = sceneOfPlan(mPlan))
            scene->fitToRect(fitted);
    }
    _conv2D.fitToExtent(fitted);
}

void VadreView::saveZoom()
{
    _conv2D.setFlags(static_cast<int16_t>(_conv2D.getFlags() | 1));
    _conv2D.setThird(_conv2D.getForward());
}

void VadreView::restoreZoom()
{
    _conv2D.setFlags(static_cast<int16_t>(_conv2D.getFlags() & ~1));
    _conv2D.setForward(_conv2D.getThird());
    _conv2D.updateInverse();
}

bool VadreView::hasSavedZoom() const { return (_conv2D.getFlags() & 1) != 0; }

int VadreView::invalidate(bool update)
{
    if (mWindow == nullptr)
        return 0;
    if (update)
        mWindow->setImageStale();
    return mWindow->invalidate();
}

int VadreView::invalidateRect(const IntRect* rect, bool update)
{
    if (mWindow == nullptr)
        return 0;
    if (rect == nullptr)
        return invalidate(update);
    if (update)
        mWindow->setImageStale();
    return mWindow->invalidateRect(WinRect{rect->left, rect->top, rect->right, rect->bottom}, false);
}

void VadreView::addDirtyRect(const DoubleRect& rect)
{
    if (!mDirtyRectSet) {
        mDirtyRect = rect;
    } else {
        mDirtyRect.left = std::min(mDirtyRect.left, rect.left);
        mDirtyRect.top = std::min(mDirtyRect.top, rect.top);
        mDirtyRect.right = std::max(mDirtyRect.right, rect.right);
        mDirtyRect.bottom = std::max(mDirtyRect.bottom, rect.bottom);
    }
    mDirtyRectSet = true;
}

IntRect VadreView::roundOut(const DoubleRect& rect)
{
    auto toInt = [](double value) {
        return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
    };
    return IntRect{toInt(std::floor(rect.left)), toInt(std::floor(rect.top)), toInt(std::ceil(rect.right)),
                   toInt(std::ceil(rect.bottom))};
}

void VadreView::flushDirtyRect()
{
    if (!mDirtyRectSet)
        return;
    mDirtyRectSet = false;
    const IntRect area = roundOut(mDirtyRect);
    invalidateRect(&area, true);
}

void VadreView::refreshDocumentWindows()
{
    if (!isWindowValid())
        return;
    for (VadreView& other : viewTable()) {
        if (other.isWindowValid() && other.mDocument == mDocument && other.mWindow != nullptr)
            other.mWindow->invalidate3D();
    }
}

bool VadreView::checkLayerEditable(const lobject& object)
{
    const int32_t id = object.getLayer();
    if (!isLayerDisplayed(id)) {
        const layerSpec* spec = getLayerSpec(id);
        const std::string name = spec ? spec->getName() : std::string();
        const MessageAnswer answer = MessagingSystem::instance().askWithArgument(
            __FILE__, __LINE__, questionKind, 272032250, yesNoButtons, name);
        if (answer == answerYes) {
            setLayerDisplayed(id, true);
            invalidate(true);
        }
    }
    if (isLayerLocked(id)) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, 272032252);
        return false;
    }
    return true;
}

DoubleRect VadreView::getEmptyExtent() const
{
    return DoubleRect(0.0, 0.0, _conv2D.getXDev(), _conv2D.getYDev());
}

bool VadreView::acceptNewObject(lobject* object)
{
    if (object == nullptr)
        return false;
    if (checkLayerEditable(*object))
        return true;
    if (mPlan != nullptr)
        mPlan->redrawObject(object, -1, true);
    delete object;
    return false;
}

// ---- plan questions ------------------------------------------------------------------------


picture* VadreView::getCadPtr() const
{
    plan* floor = getPlanPtr();
    return floor != nullptr ? floor->getCadPtr() : nullptr;
}

viewScene* VadreView::getViewScene() const { return sceneOrNull(mPlan); }

void VadreView::showFloor(int16_t index)
{
    if (is3DView()) {
        if (viewScene* scene = sceneOrNull(mPlan))
            scene->setCurrentFloor(index);
        return;
    }
    if (mType == vwPLAN)
        mPlan = getDocPtrChecked(__FILE__, __LINE__).getFloorPlan(index);
}

bool VadreView::showsPlan(const basePlan* planObject) const
{
    if (!isWindowValid() || mPlan == nullptr)
        return false;
    if (planObject == mPlan)
        return true;
    if (mType == vwPLAN || mType == kViewMaterials || planObject == nullptr)
        return false;
    const viewScene* scene = sceneOrNull(mPlan);
    return scene != nullptr && scene->showsFloorPlan(planObject);
}

int VadreView::getFloorNumber() const
{
    if (mType != vwPLAN || !isWindowValid() || mPlan == nullptr)
        return -1;
    return mPlan->getFloorNumber();
}

plan* VadreView::getFloorPlanOfPlan() const
{
    if (mDocument == nullptr || mPlan == nullptr)
        return nullptr;
    const int16_t index = mPlan->getFloorNumber();
    if ((static_cast<uint16_t>(index) & 0x8000u) != 0 || index >= mDocument->getFloorCount())
        return nullptr;
    return mDocument->getFloorPlan(index);
}

void VadreView::redrawObject(lobject* object, int32_t mode)
{
    if (mPlan != nullptr)
        mPlan->redrawObject(object, mode, true);
}

plan* VadreView::getReferencePlan() const
{
    if (mReferenceFloor < 0 || mDocument == nullptr)
        return nullptr;
    return mDocument->getFloorPlan(mReferenceFloor);
}

void VadreView::drawReferencePlan(drawingContext& context, const DoubleRect& rect)
{
    plan* reference = getReferencePlan();
    if (reference == nullptr)
        return;
    drawingContext::referencePlanScope scope(&context, reference);
    reference->drawPlan(context, rect);
}

void VadreView::toggleReferenceDisplay()
{
    if (basePlanWindow* window = getBasePlanWindow())
        window->endEditOf();
    if (mReferenceFloor < 0)
        return;
    mReferenceDisplay = !mReferenceDisplay;
    invalidate(true);
}

bool VadreView::isCameraScene() const
{
    const viewScene* scene = sceneOrNull(mPlan);
    if (scene == nullptr)
        return false;
    const int32_t kind = scene->getSceneKind();
    return kind >= 4 && kind <= 6;
}

bool VadreView::isOverviewScene() const
{
    const viewScene* scene = sceneOrNull(mPlan);
    if (scene == nullptr)
        return false;
    const int32_t kind = scene->getSceneKind();
    return kind == 2 || kind == 3;
}

bool VadreView::isOrthographicOr2D() const
{
    const viewScene* scene = sceneOrNull(mPlan);
    if (scene == nullptr)
        return true;
    const camera* sceneCamera = scene->getCamera();
    return sceneCamera == nullptr || sceneCamera->_perspective == 0;
}

bool VadreView::is3DNonCameraView() const { return is3DView() && !isCameraScene(); }

camera* VadreView::getCamera() const
{
    if (!is3DView())
        return nullptr;
    const viewScene* scene = sceneOrNull(mPlan);
    return scene != nullptr ? scene->getCamera() : nullptr;
}

bool VadreView::isSceneSharedByViews() const
{
    if (sceneOrNull(mPlan) == nullptr)
        return false;
    QV_ASSERT(isWindowValid());
    int showing = 0;
    for (const VadreView& view : viewTable()) {
        if (view.isWindowValid() && view.getDocPtr() == getDocPtr() && view.getBasePlanPtr() == mPlan)
            ++showing;
    }
    return showing >= 2;
}

void VadreView::invalidateAllViewsOfPlan(const IntRect* rect)
{
    invalidateRect(rect, true);
    if (mType != vwPLAN || mPlan == nullptr)
        return;
    for (VadreView& view : viewTable()) {
        if (&view == this || !view.isWindowValid() || view.getDocPtr() != getDocPtr() || view.getBasePlanPtr() != mPlan)
            continue;
        if (rect == nullptr) {
            view.invalidateRect(nullptr, true);
            continue;
        }
        // Through world units into the other view's device units.
        const Location a = view._conv2D.toDevice(_conv2D.fromDevice(Location(rect->left, rect->top)));
        const Location b = view._conv2D.toDevice(_conv2D.fromDevice(Location(rect->right, rect->bottom)));
        const IntRect other = roundOut(DoubleRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                  std::max(a.y, b.y)));
        view.invalidateRect(&other, true);
    }
}

// ---- title -----------------------------------------------------------------------------------------

const std::vector<std::string>& viewDescriptions()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> items;
        applicationManager::loadStringList(2260, 15, items, ',');
        items.resize(15);
        return items;
    }();
    return list;
}

std::string VadreView::describeView() const
{
    const std::vector<std::string>& texts = viewDescriptions();
    switch (mType) {
    case vwPLAN: return isSpecialWindow() ? texts[3] : texts[1];
    case kViewDetail:
        if (const cadDetail* detail = (mPlan != nullptr ? cadDetail::detailOf(mPlan) : nullptr))
            return detail->getName();
        return texts[2];
    case kView3D:
    case kViewRendered3D: {
        const viewScene* scene = sceneOfPlan(mPlan);
        if (scene == nullptr)
            return texts[0];
        std::string text;
        const int32_t kind = scene->getSceneKind();
        switch (kind) {
        case 2: text = texts[10]; break;
        case 3: text = texts[11]; break;
        case 4: text = texts[8]; break;
        case 6: text = texts[9]; break;
        case 8: text = texts[6]; break;
        case 9: text = texts[7]; break;
        default: return texts[0];
        }
        if (kind == 2 || kind == 3) {
            if (const camera* sceneCamera = scene->getCamera())
                text = getResString(sceneCamera->_perspective != 0 ? 2299 : 2298) + " " + text;
        }
        return text;
    }
    case kViewMaterials: return texts[4];
    case kViewRaytrace: return texts[13];
    default: return texts[0];
    }
}

int32_t VadreView::assignWindowNumber(const std::string& text)
{
    if (mWindowNumber != kWindowNumberUnassigned)
        return mWindowNumber;
    bool used[kViewCount] = {};
    for (VadreView& other : viewTable()) {
        if (&other == this || !other.isWindowValid() || other.mWindow == nullptr)
            continue;
        if (other.mWindowNumber == kWindowNumberUnassigned)
            continue;
        if (other.mWindow->getWindowText().find(text) == std::string::npos)
            continue;
        if (other.mWindowNumber >= 0 && other.mWindowNumber < kViewCount)
            used[other.mWindowNumber] = true;
    }
    int32_t number = 0;
    while (number < kViewCount - 1 && used[number])
        ++number;
    mWindowNumber = number;
    return number;
}

void VadreView::updateTitle()
{
    if (mWindow == nullptr || !mDocument)
        return;
    std::string text = (viewServices().documentTitleName ? viewServices().documentTitleName(*mDocument)
                                                         : documentTitleName(*mDocument)) +
                       ": " + describeView();
    if (is3DView()) {
        if (const viewScene* scene = sceneOfPlan(mPlan)) {
            if (const camera* sceneCamera = scene->getCamera())
                text += " - " + sceneCamera->getName();
        }
    }
    const int32_t number = assignWindowNumber(text);
    if (number > 0)
        text += " - " + std::to_string(number + 1);
    mWindow->setWindowText(text);
    if (gFrameWindow != nullptr)
        gFrameWindow->updateWindowList();
}

// ---- auto-save ---------------------------------------------------------------------------------------

void VadreView::startAutosaveTimer()
{
    if (!isWindowValid() || mPlan == nullptr || mPlan->getPlan() == nullptr || mWindow == nullptr)
        return;
    mAutosaveCount = -1;
    mAutosaveTicks = 0;
    if (mWindow->setTimer(kAutosaveTimerId, kAutosavePeriodMs))
        mAutosaveCount = 0;
    else
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, 272030010);
}

void VadreView::stopAutosaveTimer()
{
    if (mAutosaveCount >= 0 && mWindow != nullptr)
        mWindow->killTimer(kAutosaveTimerId);
    mAutosaveCount = -1;
}

void VadreView::onTimer(int id)
{
    if (id != kAutosaveTimerId)
        return;
    ++mAutosaveTicks;
    const int32_t minutes = PrefMgr::getIntPref(kPrefAutosaveMinutes);
    if (minutes == 0 || static_cast<int32_t>(mAutosaveTicks) < 2 * minutes)
        return;
    if (basePlanWindow* planWindow = getBasePlanWindow()) {
        if (planWindow->getMoveEdit() != nullptr)
            return;
    }
    if (autosaveNow())
        mAutosaveTicks = 0;
}

bool VadreView::autosaveNow()
{
    if (gFrameWindow == nullptr)
        return false;
    if (viewServices().modalDialogRunning && viewServices().modalDialogRunning())
        return false;
    if (MessagingSystem::instance().isShowing())
        return false;
    if (mAutosaveCount < 0 || !mDocument)
        return false;
    ViewServices services = documentViewServices();
    {
        const ViewServices& installed = viewServices();
        if (installed.modificationCount)
            services.modificationCount = installed.modificationCount;
        if (installed.setModificationCount)
            services.setModificationCount = installed.setModificationCount;
        if (installed.autosavePath)
            services.autosavePath = installed.autosavePath;
        if (installed.saveDocumentTo)
            services.saveDocumentTo = installed.saveDocumentTo;
    }
    const int32_t count = services.modificationCount(*mDocument);
    if (count == mAutosaveCount)
        return true;
    mAutosaveCount = count;
    const std::string path = services.autosavePath(*mDocument);
    if (path.empty())
        return false;
    std::remove(path.c_str());
    services.saveDocumentTo(*mDocument, path);
    services.setModificationCount(*mDocument, count);
    return true;
}

// ---- colour off and print preview -------------------------------------------------------------------

bool VadreView::isColorOffChecked() const
{
    if (mType == 0 || !isWindowValid())
        return false;
    if (mPrintPreview)
        return PrefMgr::getIntPref(kPrefPrintInColor) == 0;
    return planHasFlag(kColorOffOption);
}

void VadreView::updateColorOffCheck() const
{
    if (gFrameWindow == nullptr)
        return;
    if (wxMenuBarWrapper* bar = gFrameWindow->getMenuBar())
        bar->checkItem(427, isColorOffChecked());
}

void VadreView::setColorOff(bool on)
{
    if (mPlan != nullptr && mPlan->testOption(kColorOffOption) != on) {
        mPlan->setOption(kColorOffOption, on);
        updateColorOffCheck();
    }
}

void VadreView::setPrintPreview(bool on)
{
    mPrintPreview = on;
    if (mWindow != nullptr)
        mWindow->updateMenus();
    updateColorOffCheck();
}

// ---- activation ----------------------------------------------------------------------------------------

void VadreView::activateView(int flags)
{
    if (gFrameWindow == nullptr || gFrameWindow->isStartingUp() || gActivateDepth > 0)
        return;
    ++gActivateDepth;
    struct DepthGuard
    {
        ~DepthGuard() { --gActivateDepth; }
    } guard;

    const int mode = getToolbarMode(flags);
    wxMenuBarWrapper* bar = gFrameWindow->getMenuBar();
    if (bar == nullptr)
        return;
    MenuManager::instance().updateRecentFilesMenu();
    bool layoutFound = false;
    if (!(flags & 0x8000) && mDocument) {
        for (VadreView& other : viewTable()) {
            if (other.isWindowValid() && other.mDocument == mDocument && other.isSpecialWindow())
                layoutFound = true;
        }
    }
    gCurrentToolbarMode = static_cast<int16_t>(mode);
    if (!(flags & 0x8000)) {
        if (mWindow != nullptr) {
            mWindow->updateMenus();
            mWindow->updatePrintPreviewItem();
        }
        if (mType == kViewMaterials)
            bar->enableItem(654, false);
        bar->enableItem(657, false);
        if (mType != vwPLAN)
            bar->enableItem(118, false);
        if (mode == 14 && layoutFound)
            bar->enableItem(837, false);
    }
    updateWindowCycleCommands();
}

// ---- the table -------------------------------------------------------------------------------------------

std::array<VadreView, kViewCount>& viewTable()
{
    static std::array<VadreView, kViewCount> table;
    return table;
}

VadreView& getView(int index) { return viewTable().at(static_cast<size_t>(index)); }

int viewIndexOf(const VadreViewBase* view)
{
    const auto& table = viewTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (&table[i] == view)
            return static_cast<int>(i);
    }
    return -1;
}

VadreView* findLayoutView()
{
    for (VadreView& view : viewTable()) {
        if (view.getWindow() != nullptr && view.getWindow()->isSpecialWindow())
            return &view;
    }
    return nullptr;
}

int countLiveViews()
{
    int count = 0;
    for (const VadreView& view : viewTable())
        count += view.isWindowValid() ? 1 : 0;
    return count;
}

void updateWindowCycleCommands()
{
    if (gFrameWindow == nullptr)
        return;
    const bool several = countLiveViews() > 1;
    if (wxMenuBarWrapper* bar = gFrameWindow->getMenuBar()) {
        bar->enableItem(4004, several);
        bar->enableItem(4006, several);
    }
}

int16_t currentToolbarMode() { return gCurrentToolbarMode; }

// ---- scopes ------------------------------------------------------------------------------------------------

ViewCloseList::ViewCloseList(const std::vector<VadreView*>& views)
{
    for (VadreView* view : views) {
        if (view != nullptr && view->getBasePlanPtr() != nullptr)
            mViews.push_back(view);
    }
}

ViewCloseList::~ViewCloseList()
{
    for (VadreView* view : mViews) {
        if (view->getBasePlanPtr() == nullptr && view->getWindow() != nullptr)
            view->getWindow()->Close(false);
    }
}

selectConv::selectConv(VadreView* view, const genTrans& conversion) : mView(view)
{
    QV_ASSERT(view != NULL);
    if (mView == nullptr)
        return;
    mScene = sceneOrNull(mView->getBasePlanPtr());
    if (mScene != nullptr)
        mSceneSaved = std::make_unique<devTrans3>(mScene->getSceneTrans());
    mSaved = mView->_conv2D;
    // A 2D conversion is the view's for the scope only: it never becomes
    // the document's saved plan conversion, which a save would keep.
    if (const auto* flat = dynamic_cast<const devTrans*>(&conversion)) {
        QV_ASSERT(flat->getXDev() != 0 && flat->getYDev() != 0);
        mView->_conv2D = *flat;
        if (mScene != nullptr)
            mScene->setConversion(*flat);
        if (!mView->isSpecialWindow())
            picture::setPictureScale(*flat);
        return;
    }
    mView->setConversion(conversion);
}

selectConv::~selectConv()
{
    if (mView == nullptr)
        return;
    mView->_conv2D = mSaved;
    if (!mView->isSpecialWindow())
        picture::setPictureScale(mSaved);
    if (mScene == nullptr)
        return;
    // The scene takes its own conversion back, then the view's 2D one. A
    // destructor must not throw: a scene that refuses keeps what it has.
    try {
        if (mSceneSaved != nullptr)
            mScene->setConversion(*mSceneSaved);
        mScene->setConversion(mSaved);
    } catch (const std::exception&) {
    }
}

void VadreView::afterOpen()
{
    if (basePlanWindow* planWindow = getBasePlanWindow())
        planWindow->afterOpen();
}

bool VadreView::isWallShown(const lobject& object) const
{
    const std::function<bool(const VadreView&)>& shownIn = object.getViewFilter();
    if (shownIn && !shownIn(*this))
        return false;
    // The plan takes objects of its current page and of the shared page.
    return mPlan == nullptr || mPlan->acceptsObject(object, true);
}

uint32_t VadreView::getDimensionFlags() const { return getPlanDefaults().words()[0]; }

const genPlanInfoOptionBits& VadreView::getPlanDefaults() const
{
    if (mPlan != nullptr) {
        if (const genPlanInfoOptionBits* bits = mPlan->getOptionBits())
            return *bits;
    }
    static genPlanInfoOptionBits none;
    none = genPlanInfoOptionBits();
    return none;
}

bool VadreView::setPlanDefaults(const genPlanInfoOptionBits& bits)
{
    if (mPlan == nullptr)
        return false;
    mPlan->setOptionBits(bits);
    return true;
}

bool VadreView::planAcceptsBlock(const cadBlockInst& instance) const
{
    return mPlan == nullptr || mPlan->acceptsObject(instance, true);
}

int32_t VadreView::queryDocumentMode() const { return getDocPtrChecked(__FILE__, __LINE__).getModeFlags(); }

bool VadreView::isRoomFixSkipped() const { return mDocument != nullptr && mDocument->isRoomFixSkipped(); }

void VadreView::forwardToGenInfo(int32_t index, int16_t value)
{
    if (genPlanInfo* gInfo = getGenInfo())
        gInfo->setDefaultValue(index, value);
}

int16_t VadreView::queryGenInfo(int32_t index) const
{
    const genPlanInfo* gInfo = getGenInfo();
    return gInfo != nullptr ? gInfo->getDefaultValue(index) : 0;
}

cadDetail* VadreView::getCadDetail() const
{
    // A floor is never a detail; only other plans are asked.
    if (mPlan == nullptr || dynamic_cast<plan*>(mPlan) != nullptr)
        return nullptr;
    return cadDetail::detailOf(mPlan);
}

// ---- windows and edits ---------------------------------------------------------------------------

Base3DWindow* VadreView::getBase3DWindow() const { return dynamic_cast<Base3DWindow*>(mWindow); }

EditingOverlayWindow* VadreView::getEditingOverlay() const
{
    const basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr ? planWindow->getEditingOverlay() : nullptr;
}

EditInfo& VadreView::getEditInfo()
{
    if (basePlanWindow* planWindow = getBasePlanWindow())
        return planWindow->getEditInfo();
    static EditInfo empty;
    empty = EditInfo();
    return empty;
}

int32_t VadreView::getEditMode() const
{
    const basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr ? planWindow->getEditMode() : -1;
}

Edit* VadreView::getCurrentEdit() const
{
    const basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr ? planWindow->getEditInfo().getCurrentEdit() : nullptr;
}

Edit* VadreView::getMoveEdit() const
{
    const basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr ? planWindow->getMoveEdit() : nullptr;
}

EditInfoEntry* VadreView::setEditMode(int32_t toolId)
{
    basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr ? planWindow->getEditInfo().setTopMode(toolId) : nullptr;
}

bool VadreView::selectTool(int32_t toolId, bool endFirst)
{
    basePlanWindow* planWindow = getBasePlanWindow();
    return planWindow != nullptr && planWindow->selectTool(toolId, endFirst);
}

basePlanWindow* VadreView::refreshToolState(bool useAnswer, bool hasTerrain)
{
    basePlanWindow* planWindow = getBasePlanWindow();
    if (planWindow != nullptr)
        planWindow->updateFrameTerrainMenus(useAnswer, hasTerrain);
    return planWindow;
}
