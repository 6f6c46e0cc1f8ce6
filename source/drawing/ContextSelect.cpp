// The selectors and scopes of drawingContext: each changes one thing when
// it begins and puts the previous state back when it ends.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <span>

#include "app/PrefMgr.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "layers/LayerSet.h"
#include "layers/LayerGroup.h"
#include "document/Document.h"
#include "views/VadreView.h"

namespace
{
constexpr const char* sourceName = "ContextSelect";

void reportAssertion(int32_t line, const char* condition)
{
    MessagingSystem::instance().reportAssertion(sourceName, line, -1, condition);
}

gdi::ColorRef refOf(const rgbColor& c) { return gdi::rgb(c.red, c.green, c.blue); }

// The face name of the "Text Font" preference. That preference holds a font
// object, which the text module reads once it has registered the class;
// until then (and when it names no face) text is drawn in the program's
// standard face.
std::string textFontFace()
{
    const std::string face = drawingContext::textFontFaceSource() ? drawingContext::textFontFaceSource()() : "";
    return face.empty() ? std::string("Arial") : face;
}
} // namespace

std::string drawingContext::textFontFace() { return ::textFontFace(); }

std::function<std::string()>& drawingContext::textFontFaceSource()
{
    static std::function<std::string()> source;
    return source;
}

// ---- GDISelector -----------------------------------------------------------------------------

drawingContext::GDISelector::GDISelector(drawingContext* context, gdi::Object* object) : mContext(context)
{
    if (mContext != nullptr && object != nullptr) {
        if (gdi::GdiDevice* device = mContext->getHDC())
            mPrevious = device->selectObject(object);
    }
}

drawingContext::GDISelector::~GDISelector()
{
    if (mPrevious != nullptr && mContext != nullptr) {
        if (gdi::GdiDevice* device = mContext->getHDC())
            device->selectObject(mPrevious);
    }
}

// ---- fontSelector ------------------------------------------------------------------------------

drawingContext::fontSelector::fontSelector(drawingContext* context, const gdi::LogFont& font)
    : mContext(context), mPrevious(context->getTextFormat())
{
    gdi::LogFont used = font;
    mFont = gdi::createFontIndirect(used);
    if (mFont == nullptr) {
        used.setFace(textFontFace());
        mFont = gdi::createFontIndirect(used);
    }
    mContext->setTextFormat(used);
    mSelector = new GDISelector(mContext, mFont);
}

drawingContext::fontSelector::~fontSelector()
{
    delete mSelector;
    gdi::deleteObject(mFont);
    mContext->setTextFormat(mPrevious);
}

// ---- penSelector ---------------------------------------------------------------------------------

drawingContext::penSelector::penSelector(drawingContext* context, int32_t style, int32_t width,
                                         const rgbColor& colour)
{
    mPen = gdi::createPen(style, width, refOf(colour));
    mSelector = new GDISelector(context, mPen);
}

drawingContext::penSelector::penSelector(drawingContext* context, const gdi::LogPen& pen)
{
    mPen = gdi::createPenIndirect(pen);
    mSelector = new GDISelector(context, mPen);
}

drawingContext::penSelector::~penSelector()
{
    delete mSelector;
    gdi::deleteObject(mPen);
}

drawingContext::nullPenSelector::nullPenSelector(drawingContext* context)
    : penSelector(context, gdi::LogPen{gdi::psNull, 0, 0})
{
}

// ---- brushSelector -------------------------------------------------------------------------------

drawingContext::brushSelector::brushSelector(drawingContext* context, const rgbColor& colour)
{
    mBrush = gdi::createSolidBrush(refOf(colour));
    mSelector = new GDISelector(context, mBrush);
}

drawingContext::brushSelector::~brushSelector()
{
    delete mSelector;
    gdi::deleteObject(mBrush);
}

// ---- clip selectors ------------------------------------------------------------------------------

drawingContext::clipRegionSelector::clipRegionSelector(drawingContext* context, const std::vector<Location>& points)
    : mContext(context)
{
    if (points.size() <= 2)
        reportAssertion(__LINE__, "pntsLog.size() > 2");
    mPreviousBounds = mContext->getClipBounds();
    if (!points.empty()) {
        DoubleRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
        for (const Location& p : points) {
            const Location d = mContext->modelToDevice(p);
            box.left = std::min(box.left, d.x);
            box.top = std::min(box.top, d.y);
            box.right = std::max(box.right, d.x);
            box.bottom = std::max(box.bottom, d.y);
        }
        mContext->setClipBounds(box);
    }
    gdi::GdiDevice* device = mContext->getHDC();
    std::unique_ptr<gdi::Point[]> pnts = mContext->toDevicePoints(points);
    if (pnts == nullptr) {
        reportAssertion(__LINE__, "pnts != NULL");
    } else {
        const int32_t count = static_cast<int32_t>(std::min<size_t>(points.size(), INT32_MAX));
        if (device != nullptr)
            device->LPtoDP(pnts.get(), count);
        int32_t maxX = INT32_MIN;
        int32_t maxY = INT32_MIN;
        for (int32_t i = 0; i < count; ++i) {
            maxX = std::max(maxX, pnts[i].x);
            maxY = std::max(maxY, pnts[i].y);
        }
        for (int32_t i = 0; i < count; ++i) {
            if (pnts[i].x == maxX)
                ++pnts[i].x;
            if (pnts[i].y == maxY)
                ++pnts[i].y;
        }
        mRegionPoints.assign(pnts.get(), pnts.get() + count);
        mRegion = gdi::createPolygonRgn(pnts.get(), count, gdi::fillAlternate);
        if (mRegion != nullptr && device != nullptr) {
            gdi::Region current;
            if (device->getClipRgn(&current) == 1)
                gdi::combineRgn(mRegion, mRegion, &current, gdi::rgnAnd);
        }
    }
    if (device != nullptr) {
        mSavedLevel = device->saveDC();
        if (mRegion != nullptr)
            device->selectClipRgn(mRegion);
    }
}

drawingContext::clipRegionSelector::clipRegionSelector(drawingContext* context, const DoubleRect& rect)
    : mContext(context)
{
    mPreviousBounds = mContext->getClipBounds();
    mContext->setClipBounds(rect);
    if (gdi::GdiDevice* device = mContext->getHDC())
        mSavedLevel = device->saveDC();
}

drawingContext::clipRegionSelector::~clipRegionSelector()
{
    if (mContext == nullptr) {
        reportAssertion(__LINE__, "mContext != NULL");
        return;
    }
    if (gdi::GdiDevice* device = mContext->getHDC()) {
        if (mSavedLevel > 0)
            device->restoreDC(mSavedLevel);
    }
    if (mRegion != nullptr)
        gdi::deleteObject(mRegion);
    mContext->setClipBounds(mPreviousBounds);
}

drawingContext::clipRectSelector::clipRectSelector(drawingContext* context, const DoubleRect& rect)
    : clipRegionSelector(context, rect)
{
    gdi::Point corners[2] = {{ArtUtil::roundToInt(rect.left), ArtUtil::roundToInt(rect.top)},
                             {ArtUtil::roundToInt(rect.right), ArtUtil::roundToInt(rect.bottom)}};
    gdi::GdiDevice* device = mContext->getHDC();
    if (device != nullptr)
        device->LPtoDP(corners, 2);
    mRegion = gdi::createRectRgnIndirect(gdi::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    if (device != nullptr)
        device->selectClipRgn(mRegion);
}

// ---- attributeScope ------------------------------------------------------------------------------

drawingContext::attributeScope::attributeScope(drawingContext* context, int32_t layerId) : mContext(context)
{
    select(context, layerId, byLayer, byLayer, theDefaultColor, nullptr);
}

drawingContext::attributeScope::attributeScope(drawingContext* context, int32_t layerId, uint16_t weight,
                                               uint16_t style, const rgbColor& colour)
    : mContext(context)
{
    select(context, layerId, weight, style, colour, nullptr);
}

drawingContext::attributeScope::attributeScope(drawingContext* context, int32_t layerId, uint16_t weight,
                                               uint16_t style, const rgbColor& colour, const std::string& name)
    : mContext(context)
{
    select(context, layerId, weight, style, colour, &name);
}

drawingContext::attributeScope::attributeScope(drawingContext* context, int32_t layerId, const rgbColor& colour)
    : mContext(context)
{
    select(context, layerId, byLayer, byLayer, colour, nullptr);
}

void drawingContext::attributeScope::select(drawingContext* context, int32_t layerId, uint16_t weight,
                                            uint16_t style, const rgbColor& colour, const std::string* name)
{
    context->dropLayerSelectCache();
    mPrevWeight = context->getCurrentLineWeight();
    mPrevStyle = context->getCurrentLineStyle();
    mPrevColor = context->getCurrentColor();
    mPrevName = context->getAttributeName();

    if (context->layerStackDepth() != 0 && context->getCurrentLayer() == layerId && mPrevWeight == weight &&
        mPrevStyle == style && !mPrevColor.rgbDiffers(colour) && name == nullptr) {
        mKept = 1;
        return;
    }
    mKept = 0;
    context->pushLayer(layerId);
    const layerSpec* spec = context->getLayerSpec(layerId);
    mPenPushed = 0;

    const bool overrideMode = context->hasOverrideLayer() || context->skipsSubSymbols();
    const std::string givenName = name != nullptr ? *name : std::string();
    const bool mayGoByLayer = !overrideMode && givenName.empty();

    const layerSpec* current = overrideMode ? context->getLayerSpec(context->getCurrentLayer()) : spec;
    context->setCurrentLayer(current, givenName);
    context->setAttributeName(givenName);

    const rgbColor specColour = spec != nullptr ? rgbColor(spec->mColor.red, spec->mColor.green, spec->mColor.blue)
                                                : rgbColor();
    const uint16_t specWeight = spec != nullptr ? spec->mLineWeight : 1;
    const uint16_t specStyle = spec != nullptr ? spec->mLineStyle : 0;

    if (mayGoByLayer && (colour.isDefault() || !colour.rgbDiffers(specColour)))
        context->setColorByLayer(true);
    else if (overrideMode && colour.isDefault())
        context->setColor(specColour);
    else
        context->setColor(rgbColor(colour.red, colour.green, colour.blue));

    if (mayGoByLayer && (weight == byLayer || weight == specWeight))
        context->setWeightByLayer(true);
    else if (overrideMode && weight == byLayer)
        context->setLineWeight(specWeight);
    else
        context->setLineWeight(weight);

    if (mayGoByLayer && (style == byLayer || style == specStyle))
        context->setStyleByLayer(true);
    else if (overrideMode && style == byLayer)
        context->setLineStyle(specStyle);
    else
        context->setLineStyle(style);

    rgbColor pen = context->isHighlighted() ? drawingContext::highlightColor() : context->getCurrentColor();
    if (!context->isColorOutput()) {
        if (context->isGrayscale())
            pen.makeGray();
        else
            pen.toBlackUnlessWhite();
    }
    context->pushPen(context->getCurrentLineStyle(), pen, context->getCurrentLineWeight(), 0);
    mPenPushed = 1;
}

drawingContext::attributeScope::~attributeScope()
{
    drawingContext* context = mContext;
    if (!context->isLayerSelectCacheInScope() && context->getLayerSelectCache() != this)
        context->dropLayerSelectCache();
    if (mKept != 0)
        return;
    context->popLayer();
    if (mPenPushed != 0)
        context->popPen();
    context->setLineStyle(mPrevStyle);
    context->setColor(mPrevColor);
    context->setLineWeight(mPrevWeight);
    context->setAttributeName(mPrevName);
    context->setCurrentLayer(context->getLayerSpec(context->getCurrentLayer()), mPrevName);
}

// ---- small scopes ------------------------------------------------------------------------------------

drawingContext::highlightPenScope::highlightPenScope(drawingContext* context, uint16_t style, uint16_t weight,
                                                     const rgbColor& colour, uint32_t flags)
    : mContext(context), mPrevHighlighted(context->isHighlighted() ? 1 : 0)
{
    mContext->setHighlighted(true);
    mContext->dropLayerSelectCache();
    mContext->pushPen(style, colour, weight, flags);
}

drawingContext::highlightPenScope::highlightPenScope(drawingContext* context, uint32_t flags)
    : highlightPenScope(context, drawingContext::highlightLineStyle(), context->getCurrentLineWeight(),
                        drawingContext::highlightColor(), flags)
{
}

drawingContext::highlightPenScope::highlightPenScope(drawingContext* context) : highlightPenScope(context, 1u) {}

drawingContext::highlightPenScope::~highlightPenScope()
{
    mContext->popPen();
    mContext->setHighlighted(mPrevHighlighted != 0);
}

drawingContext::lockScope::lockScope(drawingContext* context) : mContext(context)
{
    mContext->dropLayerSelectCache();
    mPrevLocked = mContext->isLocked() ? 1 : 0;
    mContext->setLocked(true);
}

drawingContext::lockScope::~lockScope()
{
    mContext->dropLayerSelectCache();
    mContext->setLocked(mPrevLocked != 0);
}

drawingContext::layerSelectCacheScope::layerSelectCacheScope(drawingContext* context)
    : mContext(context), mPrevInScope(context->mCacheInScope)
{
    mContext->mCacheInScope = 1;
}

drawingContext::layerSelectCacheScope::~layerSelectCacheScope() { mContext->mCacheInScope = mPrevInScope; }

drawingContext::transformScope::transformScope(drawingContext* context, const devTrans& transform)
    : mContext(context), mPrevious(context->getDeviceTransform())
{
    mContext->setDeviceTransform(transform);
}

drawingContext::transformScope::transformScope(drawingContext* context)
    : mContext(context), mPrevious(context->getDeviceTransform())
{
}

drawingContext::transformScope::~transformScope() { mContext->setDeviceTransform(mPrevious); }

drawingContext::editHandleScope::editHandleScope(drawingContext* context, const EditHandle& handle)
    : mContext(context), mPrevious(context->getEditHandle())
{
    mContext->setEditHandle(handle);
}

drawingContext::editHandleScope::~editHandleScope()
{
    mContext->setEditHandle(mPrevious);
    mPrevious.reset();
}

drawingContext::viewScope::viewScope(drawingContext* context, VadreViewBase* view)
    : mContext(context), mPrevView(context->getView()), mPrevLineScale(context->mLineScale),
      mPrevReferenceResolution(context->mReferenceResolution)
{
    mContext->setViewPointer(view);
}

drawingContext::viewScope::~viewScope()
{
    mContext->setViewPointer(mPrevView);
    mContext->mLineScale = mPrevLineScale;
    mContext->mReferenceResolution = mPrevReferenceResolution;
    mContext->updateLineScale();
    mContext->setLineWeight(0);
}

drawingContext::referencePlanScope::referencePlanScope(drawingContext* context, basePlan* plan)
    : mContext(context), mView(context->getView()), mGroup(context->getLayerGroup())
{
    if (plan == nullptr || mView == nullptr)
        return;
    Document& document = mView->getDocPtrChecked(__FILE__, __LINE__);
    if (mGroup != nullptr) {
        mPrevGroupName = mGroup->getSetName();
        mGroup->setLayerSet(referenceLayerSet, &document);
    }
    mPrevPlan = mView->getBasePlanPtr();
    mView->setPlan(plan);
    mPrevViewFlag = mView->mReferenceDisplay;
    mView->mReferenceDisplay = false;
    mPrevSkipsSubSymbols = mContext->mSkipsSubSymbols;
    mContext->setSkipsSubSymbols(true);
    if (!document.testGenInfoFlag(optionReferenceFills))
        mContext->setSkipsFills(true);
    mPrevROP2 = mContext->getROP2();
    if (!mContext->isPrinting() && !mContext->isPrintLook() && !mContext->recordsPrimitives() &&
        !document.testGenInfoFlag(optionPlainReferenceLines)) {
        mContext->setROP2(gdi::r2NotXorPen);
        mMutedDevice = mContext->getHDC();
        if (mMutedDevice != nullptr)
            mPrevMuted = mMutedDevice->setMuted(true);
    }
    mActive = 1;
}

drawingContext::referencePlanScope::~referencePlanScope()
{
    if (mActive == 0)
        return;
    if (mMutedDevice != nullptr)
        mMutedDevice->setMuted(mPrevMuted);
    mContext->setROP2(mPrevROP2);
    mContext->mSkipsSubSymbols = mPrevSkipsSubSymbols;
    mContext->setSkipsFills(false);
    mView->mReferenceDisplay = mPrevViewFlag;
    mView->setPlan(mPrevPlan);
    if (mGroup != nullptr)
        mGroup->setName(mPrevGroupName);
}

drawingContext::polylineScope::polylineScope(drawingContext* context, uint32_t flags) : mContext(context)
{
    mContext->beginPolyline(flags);
}

drawingContext::polylineScope::~polylineScope() { mContext->endPolyline(); }

drawingContext::polylineFlagScope::polylineFlagScope(drawingContext* context)
    : mContext(context), mPrevious(context->takePolylineFlag())
{
}

drawingContext::polylineFlagScope::~polylineFlagScope() { mContext->setPolylineFlag(mPrevious); }

drawingContext::flagScope::flagScope(drawingContext* context, bool value)
    : mContext(context), mPrevious(context->getScopedFlag())
{
    mContext->setScopedFlag(value);
}

drawingContext::flagScope::~flagScope() { mContext->setScopedFlag(mPrevious); }

drawingContext::penScope::penScope(drawingContext* context, uint16_t style, const rgbColor& colour, uint16_t weight,
                                   uint32_t flags)
    : mContext(context)
{
    mContext->dropLayerSelectCache();
    mContext->pushPen(style, colour, weight, flags);
}

drawingContext::penScope::~penScope()
{
    mContext->dropLayerSelectCache();
    mContext->popPen();
}
