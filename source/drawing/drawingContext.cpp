#include "drawing/drawingContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "app/PrefMgr.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "images/imageObj.h"
#include "geometry/ArtUtil.h"
#include "geometry/SegmentClip.h"
#include "geometry/Timers.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "layers/LayerGroup.h"
#include "layers/patterns/FilePattern.h"
#include "layers/patterns/pattern.h"
#include "views/VadreView.h"
#include "layers/LayerSet.h"
#include "objectmodel/LineStyleTable.h"
#include "printing/sheetSetup.h"

namespace
{
constexpr const char* sourceName = "DrawCtxt";

// ---- the view and its document ---------------------------------------------------
bool viewWindowValid(VadreViewBase* view) { return view != nullptr && view->isWindowValid(); }
basePlan* viewBasePlan(VadreViewBase* view) { return view != nullptr ? view->getBasePlanPtr() : nullptr; }
// The view's 2D device transform. A view object of the table keeps one
// for every kind of view (the 3D views draw their 2D feedback through it
// too); a bare view base has none, and its contexts map through the
// identity.
const devTrans& viewTransform(VadreViewBase* view)
{
    if (auto* planView = dynamic_cast<VadreView*>(view))
        return planView->getDevTrans();
    static const devTrans identity;
    return identity;
}
layerGroup* viewLayerGroup(VadreViewBase* view) { return view != nullptr ? view->getLayerGroup() : nullptr; }
bool viewPrintPreview(VadreViewBase* view) { return view != nullptr && view->isPrintPreview(); }
VadreView* viewPlan(VadreViewBase* view) { return dynamic_cast<VadreView*>(view); }
// Whether the view has a document with its plan-wide defaults; false without a view.
bool viewHasDocument(VadreViewBase* view) { return view != nullptr && view->getGenInfo() != nullptr; }
// Plan-wide option of the view's document; false without a view.
bool documentOption(VadreViewBase* view, int32_t option)
{
    const Document* document = view != nullptr ? view->getDocPtr() : nullptr;
    return document != nullptr && document->testGenInfoFlag(option);
}
int32_t documentFillPatternCount(VadreViewBase* view)
{
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    return info != nullptr ? info->getFilePatternCount() : 0;
}
// The spacing of the document's fill pattern: the closest line spacing of
// its families (0 when it has none).
double documentFillPatternSpacing(VadreViewBase* view, int32_t index)
{
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    filePattern* file = info != nullptr ? info->getFilePattern(index) : nullptr;
    const pattern* fill = file != nullptr ? file->getPattern() : nullptr;
    if (fill == nullptr)
        return 0.0;
    double closest = 0.0;
    for (int i = 0; i < fill->getFamilyCount(); ++i) {
        const double spacing = std::fabs(fill->family(i).spacing);
        if (spacing > 0.0 && (closest == 0.0 || spacing < closest))
            closest = spacing;
    }
    return closest;
}
// The line-style table of the view's document (null without one).
const LineStyleTable* documentLineStyles(VadreViewBase* view)
{
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    return info != nullptr ? &info->getLineStyleTable() : nullptr;
}
// Dots per drawing unit and scale ratio of the base plan's sheet.
double sheetDotsPerUnit(basePlan* plan) { return plan->getSheetSetup().getDotScale().getDotsPerUnit(); }
double sheetRatio(basePlan* plan) { return plan->getSheetSetup().getScale().getRatio(); }
bool planOption(basePlan* plan, int32_t option) { return plan != nullptr && plan->testOption(option); }

rgbColor& highlightColourSetting()
{
    static rgbColor colour(255, 0, 0);
    return colour;
}
uint16_t& highlightStyleSetting()
{
    static uint16_t style = 0;
    return style;
}

bool thickLinesPreference() { return PrefMgr::getBoolPref(drawingContext::prefThickLines) != 0; }
} // namespace

// ---- construction ----------------------------------------------------------------------

void drawingContext::initialiseBounds()
{
    mClipBounds = DoubleRect(-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX);
    mDrawTimer = std::make_unique<SimpleTimer>(std::string());
}

VadreView& drawingContext::defaultView()
{
    static VadreView view;
    return view;
}

drawingContext::drawingContext(VadreViewBase* view)
{
    initialiseBounds();
    if (view == nullptr)
        view = &defaultView();
    mViewBase = view;
    if (view != nullptr) {
        mTransform = viewTransform(view);
        if (viewWindowValid(view) && viewBasePlan(view) != nullptr)
            layGroup = viewLayerGroup(view);
    }
    // The base's own pass only: an implementation's override runs from its
    // own constructor.
    drawingContext::beginPass();
}

drawingContext::drawingContext(layerGroup* group)
{
    initialiseBounds();
    layGroup = group;
    drawingContext::beginPass();
}

drawingContext::drawingContext(const drawingContext& other) : LayerOwner(other)
{
    initialiseBounds();
    mTextFormat = other.mTextFormat;
    mHighlighted = other.mHighlighted;
    mSkipsSubSymbols = other.mSkipsSubSymbols;
    mSkipsFills = other.mSkipsFills;
    mLocked = other.mLocked;
    mClipBounds = other.mClipBounds;
    layGroup = other.layGroup;
    mColor = other.mColor;
    mLineWeight = other.mLineWeight;
    mLineStyle = other.mLineStyle;
    mColorByLayer = other.mColorByLayer;
    mStyleByLayer = other.mStyleByLayer;
    mWeightByLayer = other.mWeightByLayer;
    mScopedFlag = other.mScopedFlag;
    mCurrentLayer = other.mCurrentLayer;
    mValueA = other.mValueA;
    mValueB = other.mValueB;
    mViewBase = other.mViewBase;
    mTransform = other.mTransform;
    mDeviceResolutionX = other.mDeviceResolutionX;
    mDeviceResolutionY = other.mDeviceResolutionY;
    mConstructed = other.mConstructed;
    mAttributeName = other.mAttributeName;
    mModeByte = other.mModeByte;
    if (!isLocked())
        mTransparentBk = other.mTransparentBk;
    mProjects3D = other.mProjects3D;
    mPrinting = other.mPrinting;
    mPrintLook = other.mPrintLook;
    mMetafileOutput = other.mMetafileOutput;
    mThickLines = other.mThickLines;
    mPassFlag = other.mPassFlag;
    mLineScale = other.mLineScale;
    mEffectiveLineScale = other.mEffectiveLineScale;
    mReferenceResolution = other.mReferenceResolution;
    mAux = other.mAux;
    mBackground = other.mBackground;
    mWindowByte = other.mWindowByte;
}

drawingContext::~drawingContext()
{
    attributeScope* cache = mLayerSelectCache;
    mLayerSelectCache = nullptr;
    mCacheInScope = 1;
    delete cache;
    if (!mLayerStack.empty()) {
        internalErrorTrace(traceLayerStackNotEmpty, __LINE__);
        mLayerStack.clear();
    }
}

void drawingContext::internalErrorTrace(uint32_t value, int32_t line) { debugTrace(sourceName, line, value); }

// ---- view ----------------------------------------------------------------------------------

void drawingContext::attachToView(VadreViewBase* view)
{
    mViewBase = view;
    if (view == nullptr)
        throwArtException(sourceName, __LINE__, "mViewBase->isWindowValid() && mViewBase->getBasePlanPtr() != NULL");
    setDeviceTransform(viewTransform(view));
    if (!viewWindowValid(view) || viewBasePlan(view) == nullptr)
        throwArtException(sourceName, __LINE__, "mViewBase->isWindowValid() && mViewBase->getBasePlanPtr() != NULL");
    setLayerGroup(viewLayerGroup(view));
    setThickLines(thickLinesPreference(), 0.0);
}

VadreView* drawingContext::getPlan() const { return viewPlan(mViewBase); }

basePlan* drawingContext::getBasePlan() const { return viewBasePlan(mViewBase); }

// ---- mapping ----------------------------------------------------------------------------------

double drawingContext::lengthToDevice(double length) const { return length * std::fabs(mTransform.getXScale()); }

double drawingContext::lengthToModel(double length) const
{
    const double scale = std::fabs(mTransform.getXScale());
    return scale != 0.0 ? length / scale : 0.0;
}

double drawingContext::angleToDevice(double angle) const { return angle + mTransform.getForward().getRotation(); }

double drawingContext::angleToDeviceDegrees(double angle) const
{
    return angle + mTransform.getForward().getRotationDegrees();
}

double drawingContext::getTextAngleRadians() const
{
    return mTextFormat.escapement * 0.1 * std::numbers::pi / 180.0;
}

// ---- flags and attributes ------------------------------------------------------------------

void drawingContext::setHighlighted(bool on)
{
    if (!isLocked())
        mHighlighted = on ? 1 : 0;
}

const layerSpec* drawingContext::specOf(int32_t id) const
{
    if (layGroup == nullptr)
        return getDefaultLayerSet().findLayerSpec(id);
    return LayerOwner::getLayerSpec(id);
}

uint16_t drawingContext::getCurrentLineWeight() const
{
    if (mWeightByLayer != 0) {
        if (const layerSpec* spec = specOf(mCurrentLayer))
            return spec->mLineWeight;
    }
    return mLineWeight;
}

uint16_t drawingContext::getCurrentLineStyle() const
{
    if (mStyleByLayer != 0) {
        if (const layerSpec* spec = specOf(mCurrentLayer))
            return spec->mLineStyle;
    }
    return mLineStyle;
}

rgbColor drawingContext::getCurrentColor() const
{
    if (mColorByLayer != 0) {
        if (const layerSpec* spec = specOf(mCurrentLayer))
            return rgbColor(spec->mColor.red, spec->mColor.green, spec->mColor.blue);
    }
    return mColor;
}

rgbColor drawingContext::getBackgroundColor() const
{
    if (mPrinting != 0 || mPrintLook != 0 || mMetafileOutput != 0)
        return rgbColor(255, 255, 255);
    return mBackground;
}

rgbColor drawingContext::contrastColor(const rgbColor& colour) const
{
    const rgbColor plain(colour.red, colour.green, colour.blue);
    const rgbColor background = getBackgroundColor();
    if (background.rgbDiffers(rgbColor(0, 0, 0)) || mPrinting != 0 || mPrintLook != 0)
        return plain;
    if (!plain.rgbDiffers(rgbColor(0, 0, 0)))
        return rgbColor(255, 255, 255);
    if (!plain.rgbDiffers(rgbColor(255, 255, 255)))
        return rgbColor(0, 0, 0);
    return plain;
}

rgbColor drawingContext::xorColor(const rgbColor& colour)
{
    return rgbColor(static_cast<uint8_t>(255 - colour.red), static_cast<uint8_t>(255 - colour.green),
                    static_cast<uint8_t>(255 - colour.blue));
}

rgbColor drawingContext::highlightColor() { return highlightColourSetting(); }
uint16_t drawingContext::highlightLineStyle() { return highlightStyleSetting(); }
void drawingContext::setHighlightPen(const rgbColor& colour, uint16_t style)
{
    highlightColourSetting() = rgbColor(colour.red, colour.green, colour.blue);
    highlightStyleSetting() = style;
}

// ---- layer stack and cache ---------------------------------------------------------------

int32_t drawingContext::pushLayer(int32_t id)
{
    if (!isLocked())
        mLayerStack.push_back(id);
    return mLayerStack.empty() ? 0 : mLayerStack.back();
}

int32_t drawingContext::popLayer()
{
    if (isLocked())
        return 0;
    if (mLayerStack.empty()) {
        internalErrorTrace(tracePopEmptyLayerStack, __LINE__);
        return 0;
    }
    const int32_t top = mLayerStack.back();
    mLayerStack.pop_back();
    return top;
}

void drawingContext::setLayerSelectCache(attributeScope* scope)
{
    if (scope != nullptr && mCacheInScope == 0)
        MessagingSystem::instance().reportAssertion(sourceName, __LINE__, -1, "dcLayerSelectCacheInScope");
    if (scope == mLayerSelectCache)
        return;
    attributeScope* old = mLayerSelectCache;
    mLayerSelectCache = nullptr;
    if (old != nullptr) {
        // Ending the old cache must not drop the new one.
        const uint8_t inScope = mCacheInScope;
        mCacheInScope = 1;
        delete old;
        mCacheInScope = inScope;
    }
    mLayerSelectCache = scope;
}

void drawingContext::dropLayerSelectCache()
{
    if (mCacheInScope != 0 || mLayerSelectCache == nullptr)
        return;
    attributeScope* old = mLayerSelectCache;
    mLayerSelectCache = nullptr;
    mCacheInScope = 1;
    delete old;
    mCacheInScope = 0;
}

// ---- line weights -------------------------------------------------------------------------

void drawingContext::setThickLines(bool on, double width)
{
    mThickLines = on ? 1 : 0;
    if (mViewBase != nullptr && usesLineWeights()) {
        basePlan* plan = viewBasePlan(mViewBase);
        if (plan != nullptr) {
            mReferenceResolution = sheetDotsPerUnit(plan);
            const double w = width != 0.0 ? width : sheetRatio(plan);
            const double divisor = w * mReferenceResolution;
            mLineScale = divisor != 0.0 ? std::fabs(mTransform.getXScale() / divisor) : 1.0;
            updateLineScale();
            setLineWeight(0);
        }
    }
}

void drawingContext::updateLineScale()
{
    mEffectiveLineScale = mLineScale;
    basePlan* plan = viewBasePlan(mViewBase);
    if (plan != nullptr && planOption(plan, 81) && mReferenceResolution != 0.0)
        mEffectiveLineScale = mLineScale * 300.0 / mReferenceResolution;
}

int16_t drawingContext::getPenWidth(uint16_t weight) const
{
    uint32_t w = weight == byLayer ? 0 : weight;
    if (!usesLineWeights() && w > 1)
        w = 1;
    if (documentOption(mViewBase, 81))
        w = 1;
    int16_t width = ArtUtil::roundToShort(mLineScale * w);
    if (mPrinting != 0 || mPrintLook != 0 || recordsPrimitives() || mMetafileOutput != 0)
        return width;
    const int32_t minimum = PrefMgr::getIntPref(prefMinimumDisplayLineWeight);
    if (width < minimum)
        width = static_cast<int16_t>(std::min<int32_t>(minimum, INT16_MAX));
    return width;
}

double drawingContext::clampFillScale(double value, int32_t patternId, uint32_t flags) const
{
    if (!viewHasDocument(mViewBase) || (flags & 2u) != 0)
        return value;
    if (patternId >= 20 && isValidFillPattern(patternId)) {
        const double spacing = documentFillPatternSpacing(mViewBase, patternId - 20);
        if (spacing > 0.0 && std::isfinite(spacing))
            return std::max(value, 1.0 / spacing);
    }
    return std::max(value, 0.00001);
}

bool drawingContext::isValidFillPattern(int32_t patternId) const
{
    if (patternId < 20)
        return true;
    if (!viewHasDocument(mViewBase))
        return false;
    return documentFillPatternCount(mViewBase) > patternId - 20;
}

const DoubleRect& drawingContext::setClipBounds(const DoubleRect& rect)
{
    mClipBounds = rect;
    return mClipBounds;
}

bool drawingContext::circleMissesRect(const Location& centre, double radius, const DoubleRect& rect) const
{
    const Location c = modelToDevice(centre);
    const double rx = radius * std::fabs(mTransform.getXScale());
    const double ry = radius * std::fabs(mTransform.getYScale());
    const double left = std::min(rect.left, rect.right) - rx;
    const double right = std::max(rect.left, rect.right) + rx;
    const double low = std::min(rect.top, rect.bottom) - ry;
    const double high = std::max(rect.top, rect.bottom) + ry;
    if (c.x < left || c.x > right || c.y < low || c.y > high)
        return true;
    const double r2 = rx * rx;
    const Location corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                                 {rect.left, rect.bottom}};
    for (const Location& corner : corners) {
        const double dx = corner.x - c.x;
        const double dy = corner.y - c.y;
        if (dx * dx + dy * dy > r2)
            return false;
    }
    return true;
}

std::unique_ptr<gdi::Point[]> drawingContext::toDevicePoints(const std::vector<Location>& points) const
{
    if (points.size() < 2)
        return nullptr;
    auto out = std::make_unique<gdi::Point[]>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Location d = modelToDevice(points[i]);
        out[i] = gdi::Point{ArtUtil::roundToInt(d.x), ArtUtil::roundToInt(d.y)};
    }
    return out;
}

gdi::Point drawingContext::getCurrentPosition() const
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return gdi::Point{};
    const gdi::Point position = device->moveTo(0, 0);
    device->moveTo(position.x, position.y);
    return position;
}

void drawingContext::setPixel(const Location& point, const rgbColor& colour)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    const Location d = modelToDevice(point);
    device->setPixel(ArtUtil::roundToInt(d.x), ArtUtil::roundToInt(d.y), gdi::rgb(colour.red, colour.green, colour.blue));
}

namespace
{
gdi::Rect enclosingRect(const DoubleRect& r)
{
    auto fl = [](double v) { return ArtUtil::roundToInt(std::floor(v)); };
    auto ce = [](double v) { return ArtUtil::roundToInt(std::ceil(v)); };
    return gdi::Rect{fl(r.left), fl(r.top), ce(r.right), ce(r.bottom)};
}

gdi::ColorRef systemColour(int32_t index)
{
    // The few system colours the drawing code asks for, in their usual
    // light-theme values.
    switch (index) {
    case 5: // window
        return gdi::rgb(255, 255, 255);
    case 8: // window text
        return gdi::rgb(0, 0, 0);
    case 15: // button face
        return gdi::rgb(240, 240, 240);
    case 16: // button shadow
        return gdi::rgb(160, 160, 160);
    default:
        return gdi::rgb(192, 192, 192);
    }
}
} // namespace

void drawingContext::fillRectWithSystemColor(const DoubleRect& rect, int32_t sysColorIndex)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    const rgbColor bg = getBackgroundColor();
    device->setBkColor(gdi::rgb(bg.red, bg.green, bg.blue));
    device->fillRect(enclosingRect(rect), systemColour(sysColorIndex));
}

void drawingContext::fillRectWithColor(const DoubleRect& rect, const rgbColor& colour)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    const gdi::ColorRef c = gdi::rgb(colour.red, colour.green, colour.blue);
    device->setBkColor(c);
    device->fillRect(enclosingRect(rect), c);
}

void drawingContext::rotateAbout(const Location& point, double angle)
{
    transform rotation;
    rotation.setRotation(point, std::cos(angle), std::sin(angle));
    devTrans changed = mTransform;
    changed.setForward(transform::multiply(mTransform.getForward(), rotation));
    setDeviceTransform(changed);
}

int32_t drawingContext::tessellateArc(const ArcRecord& arc, std::vector<Location>* outPoints)
{
    const double toDegrees = 180.0 / std::numbers::pi;
    const double a0 = std::atan2(arc.start.y - arc.centre.y, arc.start.x - arc.centre.x) * toDegrees;
    const double a1 = std::atan2(arc.end.y - arc.centre.y, arc.end.x - arc.centre.x) * toDegrees;
    double sweep = a1 - a0;
    if (a1 < a0)
        sweep += 360.0;
    const int32_t n = ArtUtil::roundToInt(std::max(sweep / 6.0, 3.0));
    const double r = arc.centre.distance(arc.start);
    const double step = sweep / n * std::numbers::pi / 180.0;
    double angle = a0 / toDegrees;
    Location previous(arc.centre.x + r * std::cos(angle), arc.centre.y + r * std::sin(angle));
    if (outPoints != nullptr) {
        outPoints->clear();
        outPoints->reserve(static_cast<size_t>(n) + 1);
        outPoints->push_back(previous);
    }
    for (int32_t i = 0; i < n; ++i) {
        angle += step;
        const Location next(arc.centre.x + r * std::cos(angle), arc.centre.y + r * std::sin(angle));
        if (outPoints != nullptr)
            outPoints->push_back(next);
        else
            drawLine(previous, next);
        previous = next;
    }
    return n + 1;
}

void drawingContext::drawFigureListXor(const std::vector<FigureSegmentPoints>& outline, const rgbColor& penColour,
                                       const rgbColor& fillColour)
{
    const bool useXor = PrefMgr::getBoolPref(prefUseXorEditFeedback) != 0;
    brushSelector brush(this, useXor ? xorColor(fillColour) : fillColour);
    penSelector pen(this, gdi::psSolid, 0, useXor ? xorColor(penColour) : penColour);
    drawFigureList(outline);
}

void drawingContext::fillPolygonPointsXor(const std::vector<Location>& points, const rgbColor& penColour,
                                          const rgbColor& fillColour)
{
    const bool useXor = PrefMgr::getBoolPref(prefUseXorEditFeedback) != 0;
    brushSelector brush(this, useXor ? xorColor(fillColour) : fillColour);
    penSelector pen(this, gdi::psSolid, 0, useXor ? xorColor(penColour) : penColour);
    fillPolygonPoints(points);
}

imageObj* drawingContext::captureRect(const gdi::Rect& rect)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return nullptr;
    return imageObj::fromDeviceRect(*device, rect);
}

void drawingContext::drawClippedDeviceSegment(const Location& p1, const Location& p2)
{
    gdi::GdiDevice* device = getHDC();
    if (device == nullptr)
        return;
    Location a = p1;
    Location b = p2;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    if (!clipSegmentToRect(a, b, mClipBounds))
        return;
    const int32_t x1 = ArtUtil::roundToInt(a.x);
    const int32_t y1 = ArtUtil::roundToInt(a.y);
    const int32_t x2 = ArtUtil::roundToInt(b.x);
    const int32_t y2 = ArtUtil::roundToInt(b.y);
    if (x1 == x2 && y1 == y2) {
        const gdi::Pen* pen = device->currentPen();
        device->setPixel(x1, y1, pen != nullptr ? pen->logPen.color : 0);
        return;
    }
    device->moveTo(x1, y1);
    device->lineTo(x2, y2);
}

// ---- LayerOwner --------------------------------------------------------------------------------

const layerGroup* drawingContext::getLayerGroup() const
{
    if (layGroup == nullptr)
        MessagingSystem::instance().reportAssertion(sourceName, __LINE__, -1, "layGroup != NULL");
    return layGroup;
}

layerGroup* drawingContext::getLayerGroup()
{
    if (layGroup == nullptr)
        layGroup = &getMainLayerGroup();
    return layGroup;
}

// ---- virtual operations with base bodies -------------------------------------------------------

void drawingContext::beginPass()
{
    mValueA = 0;
    mValueB = 1;
    setTransparentBk(false);
    mProjects3D = 1;
    setModeByte(0);

    mDeviceResolutionX = 96.0;
    mDeviceResolutionY = 96.0;
    mLineScale = 1.0;
    mEffectiveLineScale = 1.0;
    mLineWeight = 1;
    mPassFlag = 1;
    mReferenceResolution = mDeviceResolutionX;

    // Dropped without restoring: the pass starts from scratch.
    mLayerSelectCache = nullptr;
    mCacheInScope = 0;
    mPrinting = 0;
    mPrintLook = 0;
    mMetafileOutput = 0;
    mAux = nullptr;
    mLineStyle = 0;
    mColorByLayer = 0;
    mStyleByLayer = 0;
    mWeightByLayer = 0;
    mScopedFlag = 0;
    mCurrentLayer = 0;

    setThickLines(thickLinesPreference(), 0.0);

    if (mViewBase != nullptr) {
        const bool preview = viewPrintPreview(mViewBase);
        mPrintLook = preview ? 1 : 0;
        if (mPrinting != 0 || mPrintLook != 0)
            setColorOutput(PrefMgr::getIntPref(prefPrintInColor) == 1);
        if (preview)
            setThickLines(true, 0.0);
    }

    const rgbColor& bg = PrefMgr::instance().color(prefBackgroundColor);
    mBackground = rgbColor(bg.red, bg.green, bg.blue);
    mTextFormat = gdi::LogFont();
    refreshDeviceResolution();
}

void drawingContext::refreshDeviceResolution() { readDeviceResolution(); }
void drawingContext::readDeviceResolution() {}
bool drawingContext::isRectVisible(const DoubleRect& /*rect*/) { return true; }

void drawingContext::drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour,
                               int32_t /*weight*/, int32_t /*value1*/, int32_t /*value2*/, int32_t /*flags*/)
{
    if (fillKind == 1) {
        std::vector<Location> gon;
        gon.reserve(36);
        for (int i = 0; i < 36; ++i) {
            const double a = i * std::numbers::pi / 18.0;
            gon.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        }
        brushSelector brush(this, colour);
        fillPolygon(gon);
    }
    const Location start(centre.x + radius, centre.y);
    drawArc(centre, radius, start, start, true);
}

void drawingContext::drawLineSegment(const Location& from, const Location& to) { drawLine(from, to); }

void drawingContext::drawTextXY(double x, double y, const std::string& text, int32_t alignment, uint32_t flags)
{
    drawText(Location(x, y), text, alignment, flags);
}

const gdi::LogFont& drawingContext::getTextFormat() const { return mTextFormat; }
void drawingContext::setTextFormat(const gdi::LogFont& format) { mTextFormat = format; }

void drawingContext::fillArea(const std::vector<Location>&, int32_t, double, double, const rgbColor&, double, double,
                              bool)
{
}

void drawingContext::fillPolygonPoints(const std::vector<Location>& points) { fillPolygon(points); }

void drawingContext::drawFigureList(const std::vector<FigureSegmentPoints>& outline)
{
    std::vector<Location> collected;
    bool first = true;
    for (const FigureSegmentPoints& segment : outline) {
        // Each segment gives at most the buffer's worth of points.
        const size_t count = std::min<size_t>(segment.points.size(), drawBufferPoints);
        if (count == 0)
            continue;
        const size_t take = first ? count : count - 1;
        collected.insert(collected.end(), segment.points.begin(), segment.points.begin() + static_cast<long>(take));
        first = false;
    }
    fillPolygon(collected);
}

void drawingContext::fillPolygon(const std::vector<Location>& /*points*/) {}
bool drawingContext::recordsPrimitives() const { return false; }
bool drawingContext::usesLineWeights() const { return mThickLines != 0; }
bool drawingContext::isOverviewContext() const { return false; }

bool drawingContext::is3DContext() const { return mViewBase != nullptr && mViewBase->is3DView(); }

bool drawingContext::wantsTightExtents() const { return false; }

const lineStyle& drawingContext::getLineStyleAt(uint16_t index) const
{
    static const LineStyleTable noStyles;
    const LineStyleTable* table = documentLineStyles(mViewBase);
    return (table != nullptr ? *table : noStyles).getLineStyle(static_cast<int16_t>(index));
}

void drawingContext::setCurrentLayer(const layerSpec* spec, const std::string& /*name*/)
{
    mCurrentLayer = spec != nullptr ? spec->mId : 0;
}

const layerSpec* drawingContext::getCurrentLayerSpec() { return getLayerSpec(mCurrentLayer); }
void drawingContext::declareLayer(const layerSpec* /*layer*/, uint32_t /*flags*/) {}
int32_t drawingContext::setROP2(int32_t /*mode*/) { return 0; }
int32_t drawingContext::getROP2() const { return 0; }

void drawingContext::setTransparentBk(bool on)
{
    if (!isLocked())
        mTransparentBk = on ? 1 : 0;
}

bool drawingContext::isTransparentBk() const { return mTransparentBk != 0; }

void drawingContext::setLineStyle(uint16_t style)
{
    if (isLocked())
        return;
    mLineStyle = style;
    mStyleByLayer = style == byLayer ? 1 : 0;
}

void drawingContext::setLineWeight(uint16_t weight)
{
    if (isLocked())
        return;
    mLineWeight = weight;
    mWeightByLayer = weight == byLayer ? 1 : 0;
}

void drawingContext::setColor(const rgbColor& colour)
{
    if (isLocked())
        return;
    mColor = rgbColor(colour.red, colour.green, colour.blue);
    mColorByLayer = colour.isDefault() ? 1 : 0;
}

void drawingContext::setColorByLayer(bool on)
{
    if (!isLocked())
        mColorByLayer = on ? 1 : 0;
}

void drawingContext::setStyleByLayer(bool on)
{
    if (!isLocked())
        mStyleByLayer = on ? 1 : 0;
}

void drawingContext::setWeightByLayer(bool on)
{
    if (!isLocked())
        mWeightByLayer = on ? 1 : 0;
}

void drawingContext::applyColor(const rgbColor& colour) { setColor(colour); }
void drawingContext::setColorOutput(bool /*on*/) {}
bool drawingContext::isColorOutput() const { return false; }
void drawingContext::setGrayscale(bool /*on*/) {}
bool drawingContext::isGrayscale() const { return false; }

void drawingContext::setAttributeName(const std::string& name)
{
    if (!isLocked())
        mAttributeName = name;
}

const std::string& drawingContext::getAttributeName() const { return mAttributeName; }
void drawingContext::setOptionFlag(bool /*on*/) {}
bool drawingContext::getOptionFlag() const { return false; }
bool drawingContext::isValid() const { return false; }
void drawingContext::pushPen(uint16_t, const rgbColor&, uint16_t, uint32_t) {}
void drawingContext::reselectPen() {}
void drawingContext::popPen() {}
gdi::GdiDevice* drawingContext::getHDC() const { return nullptr; }
std::shared_ptr<gdi::GdiDevice> drawingContext::getDCHolder() const { return {}; }
void drawingContext::setLayerGroup(layerGroup* group) { layGroup = group; }
int32_t drawingContext::getCurrentLayer() const { return mLayerStack.empty() ? 0 : mLayerStack.back(); }

void drawingContext::setDeviceTransform(const devTrans& transform)
{
    mTransform = transform;
    setThickLines(usesLineWeights(), 0.0);
}

double drawingContext::getScale() const { return mEffectiveLineScale; }
double drawingContext::getDisplayScale() const { return getScale(); }
void drawingContext::setModeByte(uint8_t value) { mModeByte = value; }
uint8_t drawingContext::getModeByte() const { return mModeByte; }

const EditHandle& drawingContext::getEditHandle() const
{
    static const EditHandle none;
    MessagingSystem::instance().reportAssertion(sourceName, __LINE__, -1, "false");
    return none;
}

void drawingContext::setEditHandle(const EditHandle& /*handle*/) {}
void drawingContext::pushOverrideLayer(int32_t /*id*/) {}
void drawingContext::popOverrideLayer() {}
bool drawingContext::hasOverrideLayer() const { return false; }
void drawingContext::beginPolyline(uint32_t /*flags*/) {}
void drawingContext::endPolyline() {}
bool drawingContext::takePolylineFlag() { return false; }
void drawingContext::setPolylineFlag(bool /*on*/) {}
void drawingContext::beginTextGroup() {}
void drawingContext::endTextGroup() {}
